#pragma once

#include "history/Compare.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace sigap::history {

// How one version of a month differs from another: per file a line with its
// counts, under it the rows (key and fields, old and new) and the totals
// that moved.
class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPanel(QWidget* parent = nullptr);

    void showComparison(const QString& caption, const Comparison& comparison);
    void showMessage(const QString& text);
    void clear();

    QTreeWidget* list() const { return list_; }
    QString caption() const;

private:
    QLabel* caption_;
    QTreeWidget* list_;
};

} // namespace sigap::history
