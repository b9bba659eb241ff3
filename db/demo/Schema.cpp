/*
 * Loads the host database schema SQL, compiled in as a Qt resource, and throws when it is absent.
 */
#include "db/demo/Demo.h"

#include "data/Error.h"
#include "data/Win1252.h"

#include <QFile>

namespace sigap::demo {

QString hostSchema() {
    QFile f(QStringLiteral(":/db/host-schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Esquema da base de dados não incluído no programa"));
    return QString::fromUtf8(f.readAll());
}

} // namespace sigap::demo
