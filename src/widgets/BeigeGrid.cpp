#include "widgets/BeigeGrid.h"

#include <QAbstractItemView>

namespace sigap {

void BeigeGrid::apply(QAbstractItemView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setItemDelegate(new BeigeGrid(view));
}

void BeigeGrid::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected)) return;
    // The highlight is a background like the others: the text keeps its colour.
    option->state &= ~QStyle::State_Selected;
    if (!index.data(KeepsBackgroundRole).toBool()) option->backgroundBrush = kSelected;
}

} // namespace sigap
