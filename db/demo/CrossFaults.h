#pragma once

#include "db/demo/Demo.h"
#include "db/demo/Exercise.h"

namespace sigap::demo {

// The demo of --cross-faults: a reinforcement commitment and a resto whose
// liquidations share a number, which the check before every export finds in
// the whole database. `description` of each fault is the analysis line.
QList<Fault> seedCrossFaults(const QString& database, const Exercise& exercise);

} // namespace sigap::demo
