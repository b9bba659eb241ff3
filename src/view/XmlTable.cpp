/*
 * Stores a table of interned texts. setCell interns each text into a pool and writes its id per
 * column and row, and text() and hasCell() read the ids back. addColumn and setCell keep
 * per-column flags that decide whether a column counts as numeric. The reader drives the building
 * calls in file order.
 */
#include "view/XmlTable.h"

namespace sigap::view {

namespace {

qsizetype skipDigits(QStringView text, qsizetype i) {
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    return i;
}

} // namespace

bool isDecimalText(QStringView text) {
    // "-12.5" passes (start 1, point 3, end 5, one decimal); "12" fails for lacking the point, and
    // "12." for lacking decimals.
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    const qsizetype point = skipDigits(text, start);
    if (point == start || point >= text.size() || text[point] != u'.') return false;
    const qsizetype end = skipDigits(text, point + 1);
    const qsizetype decimals = end - point - 1;
    return end == text.size() && decimals >= 1 && decimals <= 4;
}

QString XmlTable::text(qsizetype row, int column) const {
    const std::vector<quint32>& c = cells_[size_t(column)];
    // Cells past the end of a column's vector belong to rows that never had the tag and read as no
    // cell.
    const quint32 id = size_t(row) < c.size() ? c[size_t(row)] : 0;
    return id == 0 ? QString() : pool_[qsizetype(id - 1)];
}

bool XmlTable::hasCell(qsizetype row, int column) const {
    const std::vector<quint32>& c = cells_[size_t(column)];
    return size_t(row) < c.size() && c[size_t(row)] != 0;
}

bool XmlTable::isNumeric(int column) const {
    // A column with no non-empty text is not numeric, though its decimal flag is still set.
    return decimal_[size_t(column)] && seenValue_[size_t(column)];
}

int XmlTable::addColumn(const QString& tag) {
    const auto found = index_.constFind(tag);
    if (found != index_.constEnd()) return found.value();
    const int c = int(columns_.size());
    columns_ << tag;
    index_.insert(tag, c);
    cells_.emplace_back();
    decimal_.push_back(1);
    seenValue_.push_back(0);
    return c;
}

void XmlTable::renameColumn(int column, const QString& tag) {
    index_.remove(columns_[column]);
    columns_[column] = tag;
    index_.insert(tag, column);
}

qsizetype XmlTable::appendRow() {
    return rows_++;
}

quint32 XmlTable::intern(const QString& text) {
    const auto found = pooled_.constFind(text);
    if (found != pooled_.constEnd()) return found.value();
    pool_ << text;
    // Ids start at 1 so 0 stays free for "no cell"; the empty text gets an id too, so an empty
    // element counts as a cell.
    const quint32 id = quint32(pool_.size());
    pooled_.insert(text, id);
    return id;
}

void XmlTable::setCell(qsizetype row, int column, const QString& text) {
    std::vector<quint32>& c = cells_[size_t(column)];
    // Cells grow with the rows that have them; a column seen late starts empty.
    if (c.size() <= size_t(row)) {
        // Doubling the capacity keeps a column filled row by row from reallocating on every row.
        if (c.capacity() <= size_t(row)) c.reserve(std::max(size_t(row) + 1, c.capacity() * 2));
        c.resize(size_t(row) + 1, 0);
    }
    c[size_t(row)] = intern(text);
    if (!text.isEmpty()) {
        seenValue_[size_t(column)] = 1;
        if (decimal_[size_t(column)] && !isDecimalText(text)) decimal_[size_t(column)] = 0;
    }
}

} // namespace sigap::view
