#pragma once

#include "export/validate/Validation.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace sigap {

// The problems the validation found in the output folder, apart from the
// run's own log: one line per problem (file, record, field, what is wrong,
// where to fix it), and above them how many there are and which checks
// across files could not be made.
class ValidationPanel : public QWidget {
    Q_OBJECT
public:
    explicit ValidationPanel(QWidget* parent = nullptr);

    void showReading(const QString& file);
    void showReport(const validate::Report& report);
    void showError(const QString& message);
    void clear();

private:
    QLabel* caption_;
    QTreeWidget* list_;
};

} // namespace sigap
