#pragma once

#include "data/Firebird.h"

#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sigap {

// A query a file of the run will make, with its parameters.
struct PlannedQuery {
    QString sql;
    db::Params params;
};

// Reads the planned queries of the files still to come, in order, on a
// connection and thread of their own, while the files before them are
// written; the rows of one query at most wait to be taken, unless a file
// waits for a later one. Read committed as the run's own reading, so the rows
// are those the file would have read itself.
class QueryAhead {
public:
    QueryAhead(const db::ConnectionSettings& settings, QList<PlannedQuery> queries);
    ~QueryAhead(); // stops the reading and waits for it
    QueryAhead(const QueryAhead&) = delete;
    QueryAhead& operator=(const QueryAhead&) = delete;

    // The rows of `query` once read, waiting for them and asking the reading
    // to stop as soon as `stopped` says so; nullopt when the query was not
    // planned (or was taken already), or could not be read ahead (no
    // connection, a stop): the caller then reads it itself. Rethrows what
    // reading the query threw.
    std::optional<QList<QList<db::Value>>> take(const PlannedQuery& query,
                                                const std::function<bool()>& stopped);

private:
    struct Slot {
        PlannedQuery query;
        QList<QList<db::Value>> rows;
        std::exception_ptr error;
        bool read = false;  // rows (or error) are there
        bool taken = false; // handed out; the rows are gone
    };

    void readAll(const db::ConnectionSettings& settings);
    bool held() const; // rows read and not yet taken; under the mutex

    std::vector<Slot> slots_; // fixed once the thread starts
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false; // the thread reads no more
    int waiting_ = 0;       // files waiting in take
    std::thread thread_;
};

} // namespace sigap
