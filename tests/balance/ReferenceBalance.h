#pragma once

#include "data/Firebird.h"

#include <optional>
#include <string>
#include <vector>

namespace sigap::test {

// The trial balance as the host module's own statements define it: per pass one
// UNION of eleven selects (levels N1..N10 and the posted account), its rows
// applied in turn to the pending rows. Dates and entity are bound, not spliced.
// Two rules of ours are applied to its result: where a synthetic account's level
// row and posted-account row differ, the level row counts; a code missing from
// the chart gets no row. Lines as periodRows gives them; nullopt when a closing
// period has no finalisation posting.
std::optional<std::vector<std::string>> referenceRows(db::Connection& connection, int month,
                                                      int type, int entity);

} // namespace sigap::test
