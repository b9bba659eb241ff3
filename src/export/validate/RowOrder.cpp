#include "export/validate/RowOrder.h"

namespace sigap::validate {

QList<int> outOfOrder(const QList<int>& positions) {
    const qsizetype n = positions.size();
    bool sorted = true;
    for (qsizetype i = 1; i < n && sorted; ++i)
        sorted = positions[i - 1] < positions[i];
    if (sorted) return {};

    // Longest increasing subsequence; rows have a few dozen fields, so the
    // quadratic form is plenty. Ties keep the later predecessor.
    QList<int> length(n, 1), previous(n, -1);
    qsizetype best = 0;
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = 0; j < i; ++j)
            if (positions[j] < positions[i] && length[j] + 1 >= length[i]) {
                length[i] = length[j] + 1;
                previous[i] = int(j);
            }
        if (length[i] >= length[best]) best = i;
    }
    QList<bool> kept(n, false);
    for (qsizetype i = best; i >= 0; i = previous[i])
        kept[i] = true;
    QList<int> out;
    for (qsizetype i = 0; i < n; ++i)
        if (!kept[i]) out.append(positions[i]);
    return out;
}

} // namespace sigap::validate
