#pragma once

#include "data/Firebird.h"
#include "data/UserPort.h"
#include "db/demo/Catalog.h"

#include <QStringList>
#include <memory>
#include <vector>

// Bulk inserts into a new host database: each statement prepared once and
// reused, rows committed in batches. Without a connection it only counts the
// rows, which gives the progress its total before the real run.
namespace sigap::demo {

class Progress {
public:
    explicit Progress(UserPort& port) : port_(port) {}
    void setTotal(qint64 total) { total_ = total; }
    // Reports now and then; throws sigap::Error when the user asked to stop.
    void step();
    void finish();

private:
    UserPort& port_;
    qint64 done_ = 0;
    qint64 total_ = 0;
};

class Loader {
public:
    static constexpr qint64 kCommitEvery = 20000;

    Loader(db::Connection* connection, Progress* progress);
    ~Loader();

    // "insert into TABLE (A, B, ...) values (?, ?, ...)"; the handle survives the commits.
    int prepare(const QString& table, const QString& columns);
    void insert(int statement, const db::Params& values);
    // A statement outside the batches (setting the generators).
    void execute(const QString& sql);
    void commit();

    qint64 rows() const { return rows_; }

private:
    db::Transaction& transaction();

    db::Connection* connection_;
    Progress* progress_;
    QStringList sql_;
    std::unique_ptr<db::Transaction> transaction_;
    std::vector<std::unique_ptr<db::Query>> queries_;
    qint64 rows_ = 0;
    qint64 pending_ = 0;
};

// Values in the host's forms.
db::Value money(Cents c);
db::Value text(const QString& s); // null when empty
db::Value day(QDate d);           // null when invalid
db::Value midnight(QDate d);      // TIMESTAMP columns hold days at 00:00

} // namespace sigap::demo
