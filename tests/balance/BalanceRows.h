#pragma once

#include "data/Amount.h"
#include "data/Firebird.h"

#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

namespace sigap::test {

// A 15-digit audit-court code from its significant digits: "111" → "111000000000000".
inline QString code15(const QString& digits) {
    return digits.leftJustified(15, u'0');
}

inline constexpr int kLevelDigits[10] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};

// Level of a 15-digit code: its last digit group that is not all zeros.
inline int levelOf(const QString& code) {
    int level = 0;
    for (int k = 0; k < 10; ++k) {
        const int from = k == 0 ? 0 : kLevelDigits[k - 1];
        if (code.mid(from, kLevelDigits[k] - from).contains(QRegularExpression("[1-9]")))
            level = k + 1;
    }
    return level;
}

// Ancestor columns N1..N10 of a 15-digit code: null below its level, or, as the
// start-up rebuild of the chart writes them, all ten filled (the code's own
// prefixes completed with zeros, so the deeper ones repeat the code).
inline QList<db::Value> ancestors(const QString& code, bool filled = false) {
    const int level = levelOf(code);
    QList<db::Value> n;
    for (int k = 0; k < 10; ++k)
        n << (filled || k < level ? db::Value(code15(code.left(kLevelDigits[k]))) : db::Value());
    return n;
}

// One stored row as a line "UG BALCO SALDO_INICIAL DEBIT CREDI SALDO_FINAL",
// so that a failed comparison shows the rows that differ.
inline std::string rowLine(qint64 ug, const QString& balco, Amount si, Amount d, Amount c,
                           Amount sf) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(ug)
        .arg(balco, si.toString(4), d.toString(4), c.toString(4), sf.toString(4))
        .toStdString();
}

namespace detail {
inline std::vector<std::string> rows(db::Transaction& tr, const QString& where,
                                     const db::Params& params, bool withPeriod) {
    db::Query q(tr, "SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL "
                    "FROM CONPLA_TCE_MES WHERE " +
                        where + " ORDER BY MES, UG, BALCO");
    q.open(params);
    std::vector<std::string> out;
    while (q.next()) {
        const std::string line = rowLine(q.value(1).toInt(), q.value(2).toString(),
                                         q.value(3).toAmountOrZero(), q.value(4).toAmountOrZero(),
                                         q.value(5).toAmountOrZero(), q.value(6).toAmountOrZero());
        out.push_back(withPeriod ? std::to_string(q.value(0).toInt()) + " " + line : line);
    }
    return out;
}
inline std::vector<std::string> rows(db::Connection& c, const QString& where,
                                     const db::Params& params, bool withPeriod) {
    db::Transaction tr(c);
    return rows(tr, where, params, withPeriod);
}
} // namespace detail

// The stored rows of one period whose entity satisfies `ugCondition` ("UG = ?").
inline std::vector<std::string> periodRows(db::Connection& c, int month, const QString& ugCondition,
                                           const db::Params& params = {}) {
    return detail::rows(c, "MES = ? AND " + ugCondition, db::Params{month} + params, false);
}

// Every stored row, each line led by its period.
inline std::vector<std::string> allRows(db::Connection& c) {
    return detail::rows(c, "1 = 1", {}, true);
}
// Every row as `tr` sees it, its own uncommitted writes included.
inline std::vector<std::string> allRows(db::Transaction& tr) {
    return detail::rows(tr, "1 = 1", {}, true);
}

} // namespace sigap::test
