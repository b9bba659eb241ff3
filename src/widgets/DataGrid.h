#pragma once

#include <QAbstractItemView>
#include <QColor>

class QAbstractItemModel;
class QTableView;

namespace sigap {

// Typing or a double click starts editing the cell, as in the host's grids.
inline constexpr QAbstractItemView::EditTriggers kTypingEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;

// The editable grid of the dialogs that type rows directly: no row numbers,
// one cell selected at a time, the host's colour for the selected cell.
QTableView* makeDataGrid(QAbstractItemModel* model, const QColor& selected, QWidget* parent);

} // namespace sigap
