#include "data/HostTextFile.h"

#include "data/Error.h"
#include "data/Win1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace sigap {

void saveHostText(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        win1252::encodeAppend(line, bytes);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo ") +
                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
}

QStringList loadHostText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo ") +
                    QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    QString text = win1252::decode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace sigap
