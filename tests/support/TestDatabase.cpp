/*
 * Builds the embedded test database: the constructor places the file inside the temporary folder,
 * creates it with settings() and runs any DDL given, and the destructor closes the connection.
 */
#include "support/TestDatabase.h"

#include "data/SqlScript.h"
#include "db/demo/Demo.h"

#include <QDir>

namespace sigap::test {

TestDatabase::TestDatabase(const QString& script, const QString& fileName) {
    if (!dirHolder_.isValid()) throw Error(QStringLiteral("pasta temporária indisponível"));
    path_ = QDir(dirHolder_.path()).filePath(fileName);
    conn_.create(settings());
    if (!script.isEmpty()) db::runScript(conn_, script);
}

TestDatabase::~TestDatabase() {
    // A destructor must not throw, so any failure from close is swallowed.
    try {
        conn_.close();
    } catch (...) {
    }
}

db::ConnectionSettings TestDatabase::settings() const {
    db::ConnectionSettings s;
    s.database = path_;
    s.user = QStringLiteral("OBSIRCA8");
    return s;
}

QString TestDatabase::hostSchema() {
    return demo::hostSchema();
}

} // namespace sigap::test
