#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace sigap {

// "TCE/RO": the lines of a cross-file check, read-only, with "Fecha&r".
class AnalysisWindow : public QDialog {
    Q_OBJECT

public:
    explicit AnalysisWindow(QWidget* parent = nullptr);

    void append(const QString& line);
    void append(const QStringList& lines);
    QStringList lines() const;

private:
    QPlainTextEdit* Memo;
    QPushButton* btFechar;
};

} // namespace sigap
