#pragma once

#include "data/DbValue.h"
#include "data/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

// A thin layer over the Firebird client's object API. Text crosses it as
// Unicode; the connection speaks the host's single-byte code page.
namespace sigap::db {

// A refusal or failure reported by the Firebird client; message() holds the
// engine's text, which the database error messages routine reads.
class DbError : public Error {
public:
    DbError(const QString& message, qint64 gdsCode = 0, int sqlCode = 0)
        : Error(message), gdsCode_(gdsCode), sqlCode_(sqlCode) {}
    qint64 gdsCode() const { return gdsCode_; }
    int sqlCode() const { return sqlCode_; }

private:
    qint64 gdsCode_;
    int sqlCode_;
};

// The client library could not be loaded.
class ClientLoadError : public Error {
    using Error::Error;
};

// The loaded client library. The host names it in sirca.ini (`DLL`); a Windows
// library name stands for this platform's default client.
class Client {
public:
    static Client& load(const QString& libraryName);
    // Closes every attachment and stops the engine's threads of every loaded
    // client. A program calls it last, once its connections are closed, so
    // that the engine is not still running while the exit handlers tear the
    // process down.
    static void shutdownAll();
    Firebird::IMaster* master() const { return master_; }
    const QString& path() const { return path_; }

private:
    Client(Firebird::IMaster* master, QString path) : master_(master), path_(std::move(path)) {}
    Firebird::IMaster* master_;
    QString path_;
};

struct ConnectionSettings {
    QString database; // a local file, or "server:path"
    QString user = QStringLiteral("OBSIRCA8");
    QString password; // never logged
    QString clientLibrary = QStringLiteral("fbclient.dll");
    QString role;
    QString charset = QStringLiteral("WIN1252");
};

class Transaction;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionSettings& settings);
    // Creates a new database file in the host's code page (the demo and the tests).
    void create(const ConnectionSettings& settings, int pageSize = 8192);
    void close();
    bool isOpen() const { return attachment_ != nullptr; }
    const QString& database() const { return database_; }

    // Runs one statement in a transaction of its own, committed (DDL, scripts).
    void executeImmediate(const QString& sql);

    Firebird::IAttachment* attachment() const { return attachment_; }
    Client& client() const { return *client_; }

private:
    void attach(const ConnectionSettings& settings, bool create, int pageSize);

    Client* client_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
    QString database_;
};

class Transaction {
public:
    enum class Mode { ReadCommitted, ReadOnly };

    explicit Transaction(Connection& connection, Mode mode = Mode::ReadCommitted);
    ~Transaction(); // rolls back what was not committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return transaction_ != nullptr; }

    Connection& connection() const { return connection_; }
    Firebird::ITransaction* handle() const;

private:
    Connection& connection_;
    Firebird::ITransaction* transaction_ = nullptr;
};

using Params = QList<Value>;

// A prepared statement with positional "?" parameters. Select statements are
// read row by row with next(); others run with execute().
class Query {
public:
    Query(Transaction& transaction, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void open(const Params& params = {});
    bool next();
    void close();
    // Returns the number of rows the statement changed.
    qint64 execute(const Params& params = {});

    int columnCount() const;
    QString columnName(int index) const;
    // Case-insensitive; -1 when the statement has no such column.
    int columnIndex(const QString& name) const;
    const Value& value(int index) const;
    const Value& value(const QString& name) const;
    const QList<Value>& row() const { return row_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QList<Value> row_;
};

// Convenience for the common "one value" look-up; null when there is no row.
Value scalar(Transaction& transaction, const QString& sql, const Params& params = {});

} // namespace sigap::db
