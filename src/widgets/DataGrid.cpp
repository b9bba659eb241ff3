/*
 * Creates an editable table view for a model: no row header, rows 22 pixels high, one cell
 * selected at a time, editing started by typing or a double click, and the given colour behind the
 * selected cell with black text.
 */
#include "widgets/DataGrid.h"

#include <QHeaderView>
#include <QTableView>

namespace sigap {

QTableView* makeDataGrid(QAbstractItemModel* model, const QColor& selected, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(kTypingEditTriggers);
    grid->setStyleSheet(QStringLiteral("QTableView { selection-background-color: %1; "
                                       "selection-color: black; }")
                            .arg(selected.name()));
    return grid;
}

} // namespace sigap
