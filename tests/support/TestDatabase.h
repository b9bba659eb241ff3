#pragma once

#include "data/Firebird.h"

#include <QTemporaryDir>
#include <memory>

namespace sigap::test {

// An embedded database in a temporary folder, created in the host's code page
// and removed with the object.
class TestDatabase {
public:
    // script: DDL run after creation; hostSchema() gives the host's tables.
    explicit TestDatabase(const QString& script = {}, const QString& fileName = "TEST.FDB");
    ~TestDatabase();

    db::Connection& connection() { return conn_; }
    const QString& path() const { return path_; }
    QString dir() const { return dirHolder_.path(); }
    db::ConnectionSettings settings() const;

    static QString hostSchema();

private:
    QTemporaryDir dirHolder_;
    QString path_;
    db::Connection conn_;
};

} // namespace sigap::test
