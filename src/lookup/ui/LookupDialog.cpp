/*
 * LookupModel shows a LookupRows value in a QTableView; LookupDialog owns both for its subclasses.
 * load runs a query through lookup::runLookup, drops the hidden-prefix rows, swaps the rest into
 * the model in one reset and selects row 0. Each reset also refits the columns. Callers read the
 * current row back through text(); Enter or a double click on the grid accepts the dialog.
 */
#include "lookup/ui/LookupDialog.h"

#include "data/DataModule.h"
#include "data/UserPort.h"
#include "widgets/BeigeGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace sigap {

void LookupModel::setRows(lookup::LookupRows rows) {
    // Every change is a full reset, so views drop their indexes into the old rows and the dialog's
    // column refit runs.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void LookupModel::sortBy(int column) {
    beginResetModel();
    rows_.sortBy(column);
    endResetModel();
}

int LookupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.rowCount();
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.columns().size());
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return rows_.value(index.row(), index.column()).toString().trimmed();
    case Qt::BackgroundRole:
        return BeigeGrid::rowColor(index.row());
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole ||
        section >= rows_.columns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString name = rows_.columns()[section];
    // Titles are keyed by the upper-cased column name, so setTitles keys must be upper case:
    // column "nome" finds "NOME" and shows "Descrição", and unmatched names show as read.
    return titles_.value(name.toUpper(), name);
}

LookupDialog::LookupDialog(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port) {
    setModal(true);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    model_ = new LookupModel(this);
    grid_->setModel(model_);
    BeigeGrid::apply(grid_);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, &QDialog::accept);
    // Columns fitted to what they hold; the last one takes the room left.
    connect(model_, &QAbstractItemModel::modelReset, grid_, [this] {
        grid_->resizeColumnsToContents();
        if (model_->columnCount() > 0)
            grid_->horizontalHeader()->setSectionResizeMode(model_->columnCount() - 1,
                                                            QHeaderView::Stretch);
    });
}

std::optional<int> LookupDialog::currentRow() const {
    const QModelIndex i = grid_->currentIndex();
    if (!i.isValid() || i.row() >= model_->rowCount()) return std::nullopt;
    return i.row();
}

QString LookupDialog::text(const QString& column) const {
    const std::optional<int> row = currentRow();
    if (!row) return {};
    return model_->rows().value(*row, column).toString().trimmed();
}

bool LookupDialog::load(const lookup::LookupQuery& query) {
    // Cleared first, so a refused query leaves the grid empty rather than showing the previous
    // result.
    model_->clear();
    lookup::LookupRows rows;
    try {
        rows = lookup::runLookup(dm_, query);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
        return false;
    }
    // The filter works in memory, before the model sees the rows; with no filter column set,
    // nothing is hidden.
    if (!hiddenColumn_.isEmpty()) rows.hidePrefix(hiddenColumn_, hiddenPrefix_);
    model_->setRows(std::move(rows));
    // On an empty result moveTo does nothing, so there is no current row and text() returns an
    // empty string.
    moveTo(0);
    return true;
}

void LookupDialog::setHiddenPrefix(const QString& column, const QString& prefix) {
    hiddenColumn_ = column;
    hiddenPrefix_ = prefix;
}

void LookupDialog::sortOnTitleClick() {
    grid_->horizontalHeader()->setSectionsClickable(true);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        QApplication::processEvents();
        model_->sortBy(column);
        // The reset loses the current index, so row 0 is selected again after sorting.
        moveTo(0);
    });
}

void LookupDialog::moveTo(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    grid_->setCurrentIndex(model_->index(row, 0));
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consumed after accepting so the view does not also act on Enter; a double click
            // accepts the same way.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace sigap
