#pragma once

#include "db/demo/Exercise.h"

#include <functional>

// The audit-court journal (CONDIA_TCE) as the host's monthly routine derives
// it from the movements of the modules: every movement gives balanced pairs of
// postings, each pair within one accounting system.
namespace sigap::demo {

// Entry indicator (IE) of the routine that made the posting: below 32 the
// ordinary routines, then those of the closing of the exercise.
enum class Routine {
    Opening = 1,
    BudgetLaw = 2,
    BudgetChange = 3,
    Revenue = 4,
    ExtraRevenue = 5,
    Commitment = 6,
    CommitmentAnnulment = 7,
    Liquidation = 8,
    LiquidationAnnulment = 9,
    Payment = 10,
    ExtraPayment = 11,
    Transfer = 12,
    Restos = 13,
    ClosingResults = 32, // expense and transfer accounts closed into net assets
    ClosingBudget = 33,  // the budget system and the revenue closed
    Finalisation = 34    // restos a pagar of the year inscribed
};

struct Posting {
    int ug = 0;
    QString balco;
    QDate date;
    Cents debit = 0;
    Cents credit = 0;
    Routine routine = Routine::Opening;
    QString history;
    int pkemp = 0; // commitment movement posted
    int nlanc = 0; // revenue entry posted
    int conta = 0; // bank account posted
};

using PostingSink = std::function<void(const Posting&)>;

// Emits the year's postings in the order the routine makes them: openings on
// 1 January, the budget on 2 January, then month by month, and the closing of
// the exercise on 31 December.
void deriveJournal(const Exercise& exercise, const PostingSink& sink);

} // namespace sigap::demo
