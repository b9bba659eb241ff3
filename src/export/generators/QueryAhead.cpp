#include "export/generators/QueryAhead.h"

#include <algorithm>
#include <chrono>

namespace sigap {
namespace {

bool sameParams(const db::Params& a, const db::Params& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].type() != b[i].type() || a[i].toString() != b[i].toString()) return false;
    return true;
}

} // namespace

QueryAhead::QueryAhead(const db::ConnectionSettings& settings, QList<PlannedQuery> queries) {
    for (PlannedQuery& q : queries)
        slots_.push_back(Slot{std::move(q), {}, {}, false, false});
    thread_ = std::thread([this, settings] { readAll(settings); });
}

QueryAhead::~QueryAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void QueryAhead::readAll(const db::ConnectionSettings& settings) {
    try {
        db::Connection connection;
        connection.open(settings);
        db::Transaction tr(connection, db::Transaction::Mode::ReadOnly);
        for (Slot& slot : slots_) {
            if (stop_) break;
            {
                // One query's rows ahead at most: the rows of every query
                // to come held at once grow with the data.
                // A file waiting for a later query lets the reader go on.
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || !held() || waiting_ > 0; });
            }
            if (stop_) break;
            QList<QList<db::Value>> rows;
            std::exception_ptr error;
            try {
                db::Query q(tr, slot.query.sql);
                q.open(slot.query.params);
                while (!stop_ && q.next())
                    rows.append(q.row());
            } catch (...) {
                error = std::current_exception();
            }
            if (stop_) break; // a part of the rows is no answer
            const std::lock_guard<std::mutex> lock(mutex_);
            slot.rows = std::move(rows);
            slot.error = error;
            slot.read = true;
            changed_.notify_all();
        }
    } catch (...) {
        // No connection of its own: each file reads its query itself.
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

bool QueryAhead::held() const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [](const Slot& s) { return s.read && !s.taken; });
}

std::optional<QList<QList<db::Value>>> QueryAhead::take(const PlannedQuery& query,
                                                        const std::function<bool()>& stopped) {
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (!s.taken && s.query.sql == query.sql && sameParams(s.query.params, query.params)) {
            slot = &s;
            break;
        }
    if (!slot) return std::nullopt;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            const bool ready = changed_.wait_for(lock, std::chrono::milliseconds(20),
                                                 [&] { return slot->read || finished_; });
            --waiting_;
            if (ready) {
                slot->taken = true;
                changed_.notify_all(); // the reader may go on to the next query
                if (!slot->read) return std::nullopt;
                if (slot->error) std::rethrow_exception(slot->error);
                return std::move(slot->rows);
            }
        }
        // Asked outside the lock: the window's port may process events.
        if (!stop_ && stopped()) {
            stop_ = true;
            changed_.notify_all();
            return std::nullopt;
        }
    }
}

} // namespace sigap
