#pragma once

#include "balance/TrialBalance.h"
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

namespace sigap {

// One period the verification trial balance file reads, to be recomputed.
struct BalanceStep {
    int mes;
    balance::BalanceType tipo;
    QString entidade;
};

// Recomputes the periods on a connection of its own, on another thread, while
// the files before the verification trial balance are written: the
// calculation is the longest wait of a run. Nothing is committed before the
// file's turn (take), so a run that stops earlier leaves the stored balance
// as it was.
class BalanceAhead {
public:
    BalanceAhead(const db::ConnectionSettings& settings, QList<BalanceStep> steps);
    ~BalanceAhead(); // stops the calculation and rolls back what was not taken
    BalanceAhead(const BalanceAhead&) = delete;
    BalanceAhead& operator=(const BalanceAhead&) = delete;

    const QList<BalanceStep>& steps() const { return steps_; }

    // Waits for the calculation, asking it to stop as soon as `stopped` says
    // so, commits the periods it stored and returns each step's result up to
    // the first that stored nothing; nullopt when it had no connection of its
    // own (the caller calculates). Rethrows what the calculation threw.
    std::optional<QList<balance::BalanceResult>> take(const std::function<bool()>& stopped);

private:
    void calculate(const db::ConnectionSettings& settings);
    void finish();

    QList<BalanceStep> steps_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Transaction> transaction_;
    QList<balance::BalanceResult> results_;
    std::exception_ptr error_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace sigap
