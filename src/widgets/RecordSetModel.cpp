/*
 * Presents a TableEditor's rows as a Qt table whose columns are the listed fields, and turns each
 * value into text by its column's format, both for display and for editing. Reads go straight to
 * the record set on every data() call. So when the set changes behind the model, the window calls
 * refresh() if only values changed, or reload() if rows may have changed. Writes pass through
 * setData to the record set's setValue, and an Error it throws becomes the editRefused signal
 * instead of reaching the view.
 */
#include "widgets/RecordSetModel.h"

#include "data/Amount.h"
#include "data/Error.h"
#include "data/TableEditor.h"

namespace sigap {
namespace {

// Display and edit text differ for amounts: 1234.5 shows as 1.234,50 but is edited as 1234,50.
// TwoDigits pads 5 to 05 and leaves 123 as it is. MoneyText shows an amount only when its text
// parses as one; otherwise, and while editing, it shows the stored text. A null value is always an
// empty string.
QString shown(const Value& v, RecordSetModel::Format format, bool editing) {
    if (v.isNull()) return {};
    switch (format) {
    case RecordSetModel::Format::Money:
        return editing ? v.toAmount().toString(2, u',') : v.toAmount().toBrazilian(2);
    case RecordSetModel::Format::TwoDigits:
        return QString::number(v.toInt()).rightJustified(2, u'0');
    case RecordSetModel::Format::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case RecordSetModel::Format::MoneyText:
        if (editing) break;
        if (const std::optional<Amount> a = Amount::parse(v.toString())) return a->toBrazilian(2);
        break;
    case RecordSetModel::Format::AsStored:
        break;
    }
    return v.toString();
}

} // namespace

RecordSetModel::RecordSetModel(TableEditor& set, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), set_(set), columns_(std::move(columns)) {}

int RecordSetModel::columnOf(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void RecordSetModel::setRowColors(const QColor& odd, const QColor& even) {
    odd_ = odd;
    even_ = even;
}

void RecordSetModel::setEditable(bool editable) {
    editable_ = editable;
    // Both the edit text and the flags depend on this flag, so every cell is announced again.
    refresh();
}

void RecordSetModel::refresh() {
    // An empty role list tells views that any role may have changed. With no rows there is nothing
    // to announce, which also keeps index(-1, …) from being built.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

void RecordSetModel::reload() {
    // An empty reset is enough because nothing is cached here: views ask rowCount and data again
    // afterwards, and GridWindow refits its columns on this signal.
    beginResetModel();
    endResetModel();
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
    // A record set that is not open shows no rows.
    return parent.isValid() || !set_.isOpen() ? 0 : int(set_.rowCount());
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Text also for numbers: the editor stays a line, which may be left blank.
        return shown(set_.value(index.row(), columns_[index.column()].field),
                     columns_[index.column()].format, role == Qt::EditRole);
    case Qt::TextAlignmentRole:
        return int(columns_[index.column()].alignment);
    case Qt::BackgroundRole: {
        // Row 0 is record 1 and takes the odd colour. Row 1 takes the even colour, which is
        // invalid by default and so leaves the view's own background.
        const QColor& c = (index.row() + 1) % 2 == 1 ? odd_ : even_;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section < columns_.size()) {
        if (role == Qt::DisplayRole) return columns_[section].title;
        // MaskDelegate reads this to find the column's mask.
        if (role == Qt::UserRole) return columns_[section].field; // for the masks
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only while the model is editable and its column is not read-only.
    if (index.isValid() && editable_ && !columns_[index.column()].readOnly) f |= Qt::ItemIsEditable;
    return f;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags() keeps programmatic writes under the same rule as the view's editors.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // A null variant clears the field; any other value is passed on as text for the record set
        // to convert.
        set_.setValue(index.row(), columns_[index.column()].field,
                      value.isNull() ? Value() : Value(value.toString()));
    } catch (const Error& e) {
        emit editRefused(e.message());
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

} // namespace sigap
