#pragma once

#include "data/Amount.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace sigap::db {
class Transaction;
class Value;
} // namespace sigap::db

namespace sigap::balance {

struct Sums {
    Amount debit;
    Amount credit;
};

// The audit-court chart as the calculation needs it: for every account, the
// rows its postings count in (its ancestors N1..N10 and itself). Summing each
// posted account into those rows gives, for every code, all the postings at or
// under it — the level rows of the chart, one scan of the journal being enough.
class ChartRollup {
public:
    // Reads CONPLA_TCE.
    explicit ChartRollup(db::Transaction& transaction);

    // (entity, code) → totals of one pass.
    using Totals = QHash<quint64, Sums>;

    static quint64 key(qint64 ug, int code) { return (quint64(quint32(ug)) << 32) | quint32(code); }
    static qint64 ugOf(quint64 key) { return qint32(quint32(key >> 32)); }
    static int codeOf(quint64 key) { return int(quint32(key)); }

    // Adds the totals of one posted account and entity to every row at or above
    // the account. A code missing from the chart adds nothing: false.
    bool add(Totals& totals, const QString& balco, qint64 ug, Sums sums) const;

    const QString& code(int index) const { return codes_[index]; }

    // Whether the chart has the account, as the database compares codes
    // (blanks on the right do not count; a null code is no account).
    bool has(const db::Value& balco) const;
    // Whether the chart marks the account synthetic (TIPO 'S').
    bool synthetic(const db::Value& balco) const;

private:
    int intern(const QString& code);

    QList<QString> codes_;
    QHash<QString, int> codeIndex_;
    QHash<QString, QList<int>> targets_; // chart account → row codes
    QSet<QString> synthetic_;
};

} // namespace sigap::balance
