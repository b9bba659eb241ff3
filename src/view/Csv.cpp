#include "view/Csv.h"

#include "data/Error.h"
#include "data/Win1252.h"

#include <QSaveFile>
#include <functional>

namespace sigap::view {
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
            if (decimalComma && grid.isNumeric(c)) t.replace(u'.', u',');
            return t;
        });
    return out;
}

QByteArray csv(const TextGrid& grid) {
    return win1252::encode(csvText(grid, true, QStringLiteral("\r\n")));
}

void writeCsv(const TextGrid& grid, const QString& path) {
    const QByteArray bytes = csv(grid);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        const QString why = f.errorString();
        f.cancelWriting();
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, why));
    }
}

} // namespace sigap::view
