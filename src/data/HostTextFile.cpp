/*
 * Writes and reads the host's plain text files as Windows-1252 with CR LF line breaks. Saving
 * encodes the lines and writes them in one piece through saveWhole, and loading decodes them and
 * splits the text back into lines.
 */
#include "data/HostTextFile.h"

#include "data/Error.h"
#include "data/SafeFile.h"
#include "data/Win1252.h"

#include <QDir>
#include <QFile>

namespace sigap {

void saveHostText(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        win1252::encodeAppend(line, bytes);
        // Every line, the last one included, gets CR LF, so an empty list writes an empty file.
        bytes += "\r\n";
    }
    saveWhole(path, bytes);
}

QStringList loadHostText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo ") +
                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    QString text = win1252::decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // One final break is dropped so saved lines load back unchanged: "a\r\nb\r\n" gives "a" and
    // "b". A lone CR does not split lines.
    if (text.endsWith(u'\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace sigap
