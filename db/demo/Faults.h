#pragma once

#include "db/demo/Demo.h"
#include "db/demo/Exercise.h"

namespace sigap::demo {

// Breaks, in the exercise's database already written from `exercise`, one link
// for each fault of Fault::Kind, and says what it broke.
QList<Fault> seedFaults(const QString& database, const Exercise& exercise);

} // namespace sigap::demo
