/*
 * Adapts a TextGrid to Qt's item views. data() reads texts straight from the grid, reformats
 * amount columns for the screen, and layers marks, kept in a hash keyed by row and column, as
 * tooltips and backgrounds. setGrid resets the view and drops all marks. setMark and clearMarks
 * emit dataChanged for the cells they touch, so the view repaints them.
 */
#include "view/ui/XmlGridModel.h"

#include "data/Amount.h"

namespace sigap::view {
namespace {

// Amounts as accountants write them, "11.996.834,63", with the decimals the
// file has; the text itself (and the CSV) keeps the file's form.
QString onScreen(const QString& text) {
    const std::optional<Amount> value = Amount::parse(text);
    // Texts that do not parse as an amount, or that already hold a comma, are shown unchanged.
    if (!value || text.contains(u',')) return text;
    const qsizetype point = text.indexOf(u'.');
    // The places come from the text: "11996834.63" has its point 2 from the end, so it shows 2
    // decimals; a text with no point shows none.
    return value->toBrazilian(point < 0 ? 0 : int(text.size() - point - 1));
}

} // namespace

XmlGridModel::XmlGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void XmlGridModel::setGrid(const TextGrid* grid) {
    beginResetModel();
    grid_ = grid;
    marks_.clear();
    endResetModel();
}

void XmlGridModel::setMark(qsizetype row, int column, const QString& text) {
    // The mark is stored even for a row outside the grid; only the repaint signal is skipped.
    QString& m = marks_[key(row, column)];
    m = m.isEmpty() ? text : m + u'\n' + text;
    if (!grid_ || row >= grid_->rowCount()) return;
    const int last = columnCount() - 1;
    if (column == kWholeRow)
        emit dataChanged(index(int(row), 0), index(int(row), last));
    else if (column <= last)
        emit dataChanged(index(int(row), column), index(int(row), column));
}

void XmlGridModel::clearMarks() {
    marks_.clear();
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString XmlGridModel::mark(qsizetype row, int column) const {
    const QString cell = marks_.value(key(row, column));
    // A whole-row mark comes first, then the cell's own.
    const QString whole = column == kWholeRow ? QString() : marks_.value(key(row, kWholeRow));
    if (cell.isEmpty()) return whole;
    return whole.isEmpty() ? cell : whole + u'\n' + cell;
}

int XmlGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : int(grid_->rowCount());
}

int XmlGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !grid_ ? 0 : grid_->columnCount();
}

QVariant XmlGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !grid_) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = grid_->text(index.row(), index.column());
        return grid_->isNumeric(index.column()) ? onScreen(text) : text;
    }
    case Qt::ToolTipRole: {
        const QString m = mark(index.row(), index.column());
        return m.isEmpty() ? QVariant() : QVariant(m);
    }
    case Qt::BackgroundRole:
        // Checking for no marks first spares the hash lookups for every cell when nothing is
        // marked.
        if (!marks_.isEmpty() && !mark(index.row(), index.column()).isEmpty()) return kMarked;
        // Rows 0, 2, 4 are tinted, which the vertical header numbers 1, 3, 5.
        if ((index.row() + 1) % 2 == 1) return kOddRow;
        return {};
    case Qt::TextAlignmentRole:
        return int(grid_->isNumeric(index.column()) ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant XmlGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::DisplayRole && grid_) {
        if (orientation == Qt::Horizontal && section < grid_->columnCount())
            return grid_->header(section);
        if (orientation == Qt::Vertical) return section + 1;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace sigap::view
