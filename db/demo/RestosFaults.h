#pragma once

#include "db/demo/Demo.h"
#include "db/demo/Exercise.h"

namespace sigap::demo {

// The demo of --restos-faults: restos a pagar of the prefeitura without, or
// with an invalid, prior-year classification or source of funds, one problem
// each, as the restos window and its problem list show them. The resto
// without its unit also stops every export of the business files.
QList<Fault> seedRestosFaults(const QString& database, const Exercise& exercise);

} // namespace sigap::demo
