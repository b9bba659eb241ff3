#pragma once

#include <QString>

namespace sigap {

// Level of an audit-court account code (BALCO): the number, 1 to 10, of the last
// digit group that is not all zeros. Groups: single digits at positions 1-5, then
// pairs at 6-7, 8-9, 10-11, 12-13 and 14-15. Trailing blanks (CHAR padding) are
// ignored and positions past the end count as zeros, so a short code is read as
// if completed with zeros; 0 when every group is zero.
int nivelConta(const QString& balco);

} // namespace sigap
