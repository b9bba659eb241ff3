#pragma once

#include <QList>
#include <QtGlobal>

namespace sigap::demo {

// splitmix64: the same numbers on every platform and library, which the
// standard distributions do not promise. Not for anything but sample data.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}

    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // 0 .. n-1; n > 0.
    qint64 below(qint64 n) { return qint64(next() % quint64(n)); }
    // lo .. hi, both included.
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
    bool percent(int chance) { return below(100) < chance; }

    template <typename T> const T& pick(const QList<T>& items) {
        return items[qsizetype(below(items.size()))];
    }

    // rate / 100 events on average, the fraction decided by chance: counts
    // that grow smoothly with the volume.
    int count(qint64 ratePercent) {
        return int(ratePercent / 100 + (below(100) < ratePercent % 100 ? 1 : 0));
    }

private:
    quint64 state_;
};

} // namespace sigap::demo
