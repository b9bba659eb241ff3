#pragma once

#include "db/demo/Demo.h"
#include "db/demo/Exercise.h"

namespace sigap::demo {

// The demo of --balance-faults: postings that the trial balance's checks find,
// each in a balance (period, type, entity) where no other one shows: a balance
// inverted against the account's nature, a budget account opening January, an
// unbalanced compensation system, a posting on an account missing from the
// chart (which refuses the recalculation of its entity and of the joint and
// consolidated balances), and postings on synthetic accounts (reported after
// every recalculation).
QList<Fault> seedBalanceFaults(const QString& database, const Exercise& exercise);

} // namespace sigap::demo
