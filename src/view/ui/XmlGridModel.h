#pragma once

#include "view/TextGrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>

namespace sigap::view {

// The viewer's grid over a table of texts (the file's rows or their pivot):
// odd rows tinted, amounts right-aligned. Cells or whole rows can be marked
// with a text, shown as a tooltip on a tinted background (the problems a check
// found in the file).
class XmlGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QColor kOddRow{234, 244, 234};
    static inline const QColor kMarked{255, 205, 205};
    // Column of a mark that covers the whole row.
    static constexpr int kWholeRow = -1;

    explicit XmlGridModel(QObject* parent = nullptr);

    // Shows the grid (kept by the caller; null shows nothing); marks go.
    void setGrid(const TextGrid* grid);
    const TextGrid* grid() const { return grid_; }

    // Marks the cell (or the row, with kWholeRow); a second mark of the same
    // cell adds its text on a new line.
    void setMark(qsizetype row, int column, const QString& text);
    void clearMarks();
    QString mark(qsizetype row, int column) const;
    qsizetype markCount() const { return marks_.size(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static quint64 key(qsizetype row, int column) { return (quint64(row) << 32) | quint32(column); }

    const TextGrid* grid_ = nullptr;
    QHash<quint64, QString> marks_;
};

} // namespace sigap::view
