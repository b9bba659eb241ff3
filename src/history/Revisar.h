#pragma once

#include "export/run/ExportRun.h"
#include "history/Compare.h"
#include "history/RunArchive.h"

#include <functional>

// The retroactive-change check: each month already sent is generated again as
// a dry run (no lock, no stored balance changed, nothing written to an output
// folder) and compared with the last archive of that month.
namespace sigap::history {

struct MonthReview {
    QString period; // "03", or "13" for a closed December
    ArchivedRun sent;
    Comparison comparison;
    // Why the month could not be checked (its archive unreadable, its
    // regeneration refused or stopped); empty when it was compared.
    QString problem;

    bool changed() const { return problem.isEmpty() && comparison.differs(); }
};

struct Review {
    QList<MonthReview> months; // in month order
    bool stopped = false;

    qsizetype changedMonths() const;
    qsizetype uncheckedMonths() const;
};

struct ReviewRequest {
    QString entity; // "01"; its normal remittances
    int untilMonth = 12;
    // Called before each month: months done, months to check, the month.
    std::function<void(int, int, const QString&)> progress;
};

// `port` answers the stop flag (checked between months and inside each run)
// and receives nothing else: the dry runs' own messages are kept in `problem`.
Review revisar(TDM& dm, UserPort& port, const ReviewRequest& request);

// The months compared, one line each, with the differing rows of those that
// changed (up to `rowsPerFile` per file).
QStringList reviewLines(const Review& review, int rowsPerFile);

} // namespace sigap::history
