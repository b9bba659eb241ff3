/*
 * Reads a SIGAP XML file into a table of byte ranges without building a tree. parse walks the tags
 * once, taking depth 1 as the root, depth 2 as rows and depth 3 as fields, and records each
 * field's offset and length into the file's bytes. Columns start from the catalogue layout when
 * there is one and grow as unknown tags appear. text() alone decodes and resolves entities; key()
 * and totals() work on the raw bytes, and amountOf turns a cell into a fixed-scale Amount.
 */
#include "history/SigapRows.h"

#include "data/Error.h"
#include "data/Win1252.h"

#include <cstring>

namespace sigap::history {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// Resolves the five predefined XML entities, and numeric references below 256, into single bytes
// to match the single-byte cells. Anything else, or an ampersand with no semicolon after it, is
// copied as written. "&#233;" gives the one byte 233, while "&#x2014;" is 8212 and stays as text.
QByteArray unescape(QByteArrayView v) {
    QByteArray out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != '&') {
            out.append(v[i]);
            continue;
        }
        const qsizetype end = v.indexOf(';', i);
        if (end < 0) {
            out.append(v.sliced(i));
            break;
        }
        const QByteArrayView name = v.sliced(i + 1, end - i - 1);
        if (name == "amp")
            out.append('&');
        else if (name == "lt")
            out.append('<');
        else if (name == "gt")
            out.append('>');
        else if (name == "quot")
            out.append('"');
        else if (name == "apos")
            out.append('\'');
        else if (name.startsWith('#')) {
            bool ok = false;
            const uint code = name.startsWith("#x") ? name.sliced(2).toByteArray().toUInt(&ok, 16)
                                                    : name.sliced(1).toByteArray().toUInt(&ok, 10);
            if (ok && code < 256)
                out.append(char(code));
            else
                out.append(v.sliced(i, end - i + 1));
        } else {
            out.append(v.sliced(i, end - i + 1));
        }
        // The loop's increment then steps past the semicolon.
        i = end;
    }
    return out;
}

} // namespace

const FileLayout* catalogueLayout(const QString& fileName) {
    for (const FileLayout& l : catalogue())
        if (l.fileName().compare(fileName, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

// Reads an optional sign, digits and at most one point. A sign alone, a second point, any other
// character, or more than kScale decimals makes the result zero. The units are then scaled up to
// kScale places, so "5" and "5.0" give the same Amount.
Amount amountOf(QByteArrayView text) {
    qint64 units = 0;
    int decimals = -1;
    bool negative = false;
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return {};
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < Amount::kScale && units < (qint64(1) << 58)) {
            units = units * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        } else {
            return {};
        }
    }
    for (int d = std::max(decimals, 0); d < Amount::kScale; ++d)
        units *= 10;
    return Amount::fromUnits(negative ? -units : units);
}

SigapRows::SigapRows(const QString& name, QByteArray bytes, const FileLayout* layout)
    : name_(name), bytes_(std::move(bytes)) {
    // Without a layout the columns start empty and key_ and amounts_ stay empty, so rows have no
    // key and totals() sums nothing.
    if (layout) {
        for (qsizetype i = 0; i < layout->fields.size(); ++i) {
            const QString tag = layout->fields[i].tag();
            columns_.append(tag);
            tags_.append(tag.toLatin1());
            if (layout->rules[i].form == ValueForm::Money) amounts_.append(int(i));
        }
        for (const QString& k : layout->key)
            key_.append(int(columns_.indexOf(k)));
    }
    parse();
}

// The column after the previous field is tried first, so a file in layout order finds each tag
// with one comparison; otherwise the tags are scanned, and an unseen tag becomes a new column at
// the end.
int SigapRows::columnOf(QByteArrayView tag, int expected) {
    if (expected < tags_.size() && tags_[expected] == tag) return expected;
    for (qsizetype i = 0; i < tags_.size(); ++i)
        if (tags_[i] == tag) return int(i);
    tags_.append(tag.toByteArray());
    columns_.append(QString::fromLatin1(tag));
    return int(tags_.size() - 1);
}

void SigapRows::parse() {
    const char* p = bytes_.constData();
    const qsizetype n = bytes_.size();
    qsizetype line = 1;
    // The line number is counted only on failure, from the newlines before the offset.
    auto fail = [&](qsizetype at, const char* why) {
        for (qsizetype i = 0; i < at && i < n; ++i)
            line += p[i] == '\n';
        throw Error(
            QStringLiteral("%1, linha %2: %3").arg(name_).arg(line).arg(QLatin1String(why)));
    };
    // Element by element; declarations, comments and processing instructions skipped.
    struct Pending {
        int column;
        Cell cell;
    };
    std::vector<Pending> row;
    std::vector<std::vector<Pending>> rows;
    // depth is 0 outside, 1 in the root, 2 in a row and 3 in a field; expected is the column
    // columnOf tries first.
    int depth = 0;
    int expected = 0;
    qsizetype i = 0;
    qsizetype textStart = -1;
    QByteArrayView open;
    while (i < n) {
        const char* lt = static_cast<const char*>(std::memchr(p + i, '<', size_t(n - i)));
        if (!lt) break;
        const qsizetype at = lt - p;
        if (at + 1 >= n) fail(at, "marcação incompleta");
        const char c = p[at + 1];
        if (c == '?' || c == '!') {
            const bool comment = c == '!' && at + 3 < n && p[at + 2] == '-' && p[at + 3] == '-';
            // A comment ends at "-->", and other declarations and instructions end at the first
            // '>'.
            const qsizetype found = comment ? bytes_.indexOf("-->", at) : bytes_.indexOf('>', at);
            const char* end = found < 0 ? nullptr : p + found;
            if (!end) fail(at, "marcação incompleta");
            i = end - p + 1;
            continue;
        }
        const char* gt = static_cast<const char*>(std::memchr(p + at, '>', size_t(n - at)));
        if (!gt) fail(at, "marcação incompleta");
        const qsizetype close = gt - p;
        if (c == '/') {
            const QByteArrayView tag(p + at + 2, close - at - 2);
            // Closing a field: it must match the open tag, and the cell spans from just after the
            // opening tag to this '<', raw, with entities included.
            if (depth == 3) {
                if (tag != open) fail(at, "elemento fechado fora de ordem");
                const int col = columnOf(tag, expected);
                expected = col + 1;
                row.push_back({col, {qint32(textStart), qint32(at - textStart)}});
            } else if (depth == 2) {
                rows.push_back(std::move(row));
                row.clear();
                expected = 0;
            }
            --depth;
            if (depth < 0) fail(at, "elemento fechado sem abertura");
        } else {
            // A self-closing field in a row is a cell of length zero, distinct from the -1 of a
            // missing tag; a self-closing element directly in the root is an empty row.
            const bool empty = p[close - 1] == '/';
            qsizetype nameEnd = at + 1;
            while (nameEnd < close && !isSpace(p[nameEnd]) && p[nameEnd] != '/')
                ++nameEnd;
            const QByteArrayView tag(p + at + 1, nameEnd - at - 1);
            if (tag.isEmpty()) fail(at, "elemento sem nome");
            if (depth == 2 && empty) {
                const int col = columnOf(tag, expected);
                expected = col + 1;
                row.push_back({col, {qint32(close + 1), 0}});
            } else if (depth == 1 && empty) {
                rows.emplace_back();
            } else if (!empty) {
                ++depth;
                if (depth == 3) {
                    open = tag;
                    textStart = close + 1;
                } else if (depth > 3) {
                    fail(at, "elemento dentro de um campo");
                }
            }
        }
        i = close + 1;
    }
    if (depth != 0) fail(n, "arquivo incompleto");
    // A file with no '<' leaves the loop at depth 0, so it is rejected here.
    if (!std::memchr(p, '<', size_t(n))) fail(0, "não é um arquivo XML");
    rows_ = qsizetype(rows.size());
    const size_t width = size_t(columns_.size());
    // Rows are placed only now because new columns may appear until the end. cells_ is row by row,
    // width cells each, and cells with no tag keep length -1.
    cells_.assign(size_t(rows_) * width, Cell{});
    for (size_t r = 0; r < rows.size(); ++r)
        for (const Pending& c : rows[r]) {
            Cell& target = cells_[r * width + size_t(c.column)];
            if (target.length < 0) target = c.cell; // a repeated tag: the first counts
        }
}

QByteArrayView SigapRows::raw(qsizetype row, int column) const {
    const Cell& c = cell(row, column);
    // A missing tag and an empty one both read as empty bytes.
    if (c.length <= 0) return {};
    return QByteArrayView(bytes_.constData() + c.offset, c.length);
}

QString SigapRows::text(qsizetype row, int column) const {
    const QByteArrayView v = raw(row, column);
    return win1252::decode(v.contains('&') ? QByteArrayView(unescape(v)) : v);
}

QByteArray SigapRows::key(qsizetype row) const {
    QByteArray k;
    for (int col : key_) {
        if (col >= 0) k.append(raw(row, col));
        // The separator is added even for an absent column, so cells cannot run together: "1","23"
        // and "12","3" give different keys.
        k.append('\x1f');
    }
    return k;
}

QString SigapRows::keyText(qsizetype row) const {
    QStringList parts;
    for (qsizetype i = 0; i < key_.size(); ++i)
        if (key_[i] >= 0) parts.append(columns_[key_[i]] + u'=' + text(row, key_[i]));
    // With no usable key column, the row is named by its one-based number.
    return parts.isEmpty() ? QStringLiteral("registro %1").arg(row + 1) : parts.join(u", ");
}

QList<Amount> SigapRows::totals() const {
    QList<Amount> sums(amounts_.size());
    for (qsizetype r = 0; r < rows_; ++r)
        for (qsizetype a = 0; a < amounts_.size(); ++a)
            sums[a] += amountOf(raw(r, amounts_[a]));
    return sums;
}

} // namespace sigap::history
