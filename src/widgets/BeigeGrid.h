#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace sigap {

// The look of the trial-balance and lookup grids: rows tinted alternately by
// record number (the first row is record 1, odd) and the current row
// highlighted, its text keeping the colour the model gives.
class BeigeGrid : public QStyledItemDelegate {
    Q_OBJECT
public:
    static inline const QColor kOddRow{239, 239, 230};
    static inline const QColor kEvenRow{247, 247, 239};
    static inline const QColor kSelected{247, 222, 156};
    // A model answering true here keeps its own background on the current row
    // too (the trial balance's inverted balances stay red).
    static constexpr int KeepsBackgroundRole = Qt::UserRole + 77;

    static QColor rowColor(int row) { return (row + 1) % 2 == 1 ? kOddRow : kEvenRow; }
    // Read-only, whole rows, one at a time, painted by this delegate.
    static void apply(QAbstractItemView* view);

    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace sigap
