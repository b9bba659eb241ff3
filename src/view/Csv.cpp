/*
 * Builds semicolon-separated text from a TextGrid: a header line, then one line per row, with
 * fields quoted only when needed and, optionally, a decimal comma in numeric columns. csv() fixes
 * the file form as CRLF line ends in Windows-1252, and writeCsv saves those bytes whole.
 */
#include "view/Csv.h"

#include "data/Error.h"
#include "data/SafeFile.h"
#include "data/Win1252.h"

#include <functional>

namespace sigap::view {
// A field is quoted only if it holds a semicolon, a quote, CR or LF; inner quotes are doubled, so
// a"b;c becomes "a""b;c".
QString csvField(const QString& text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvLine(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        out << csvField(f);
    return out.join(u';');
}

QString csvText(const TextGrid& grid, bool decimalComma, const QString& lineEnd) {
    QString out;
    // Writes one line: columnCount fields, separated by ';' and ended by lineEnd.
    const auto line = [&](const std::function<QString(int)>& text) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (c > 0) out += u';';
            out += csvField(text(c));
        }
        out += lineEnd;
    };
    line([&](int c) { return grid.header(c); });
    for (qsizetype r = 0; r < grid.rowCount(); ++r)
        line([&](int c) {
            QString t = grid.text(r, c);
            // In numeric columns each '.' becomes ',', so 1234.56 becomes 1234,56, which has no
            // ';' and stays unquoted.
            if (decimalComma && grid.isNumeric(c)) t.replace(u'.', u',');
            return t;
        });
    return out;
}

QByteArray csv(const TextGrid& grid) {
    return win1252::encode(csvText(grid, true, QStringLiteral("\r\n")));
}

void writeCsv(const TextGrid& grid, const QString& path) {
    saveWhole(path, csv(grid));
}

} // namespace sigap::view
