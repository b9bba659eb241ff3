#include "export/generators/BalanceAhead.h"

#include <chrono>

namespace sigap {
namespace {

// The calculation's port on its thread: it shows nothing (the export logs the
// outcome at the file's turn) and stops when the run asks it to.
class AheadPort : public UserPort {
public:
    explicit AheadPort(const std::atomic<bool>& stop) : stop_(stop) {}
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
    bool stopRequested() const override { return stop_.load(); }

private:
    const std::atomic<bool>& stop_;
};

} // namespace

BalanceAhead::BalanceAhead(const db::ConnectionSettings& settings, QList<BalanceStep> steps)
    : steps_(std::move(steps)), thread_([this, settings] { calculate(settings); }) {}

BalanceAhead::~BalanceAhead() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    try {
        transaction_.reset(); // rolls back
        connection_.reset();
    } catch (...) {
    }
}

void BalanceAhead::calculate(const db::ConnectionSettings& settings) {
    try {
        connection_ = std::make_unique<db::Connection>();
        connection_->open(settings);
        transaction_ = std::make_unique<db::Transaction>(*connection_);
    } catch (...) {
        // No connection of its own: the file calculates at its turn.
        transaction_.reset();
        connection_.reset();
        finish();
        return;
    }
    try {
        AheadPort port(stop_);
        for (const BalanceStep& s : steps_) {
            results_.append(
                balance::calculaBalancete(*transaction_, port, s.mes, s.tipo, s.entidade));
            if (!results_.last().stored()) break;
        }
    } catch (...) {
        error_ = std::current_exception();
    }
    finish();
}

void BalanceAhead::finish() {
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    done_.notify_all();
}

std::optional<QList<balance::BalanceResult>>
BalanceAhead::take(const std::function<bool()>& stopped) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (done_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; }))
                break;
        }
        // Asked outside the lock: the window's port may process events.
        if (!stop_ && stopped()) stop_ = true;
    }
    thread_.join();
    if (!transaction_) return std::nullopt;
    if (error_) std::rethrow_exception(error_);
    // What the steps stored before one stopped or failed is kept, as when each
    // committed on its own.
    if (!results_.isEmpty() && results_.first().stored()) transaction_->commit();
    transaction_.reset();
    connection_.reset();
    return results_;
}

} // namespace sigap
