#pragma once

#include <QList>

namespace sigap::validate {

// The fields of a row that are out of order, given the layout positions of
// its fields as they came (each once): those outside the longest run that
// keeps the layout's order. Of two swapped fields, the one that came first is
// named.
QList<int> outOfOrder(const QList<int>& positions);

} // namespace sigap::validate
