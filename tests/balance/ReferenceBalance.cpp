#include "balance/ReferenceBalance.h"

#include "balance/BalanceRows.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <map>

namespace sigap::test {
namespace {

using Key = std::pair<qint64, QString>; // entity, account
using Values = QList<db::Value>;        // a result row after its key

// One of the eleven selects of a pass, with "?" where the host splices dates
// and entity: select 1..10 groups by that ancestor column, 11 by the posted account.
QString selectText(bool opening, int type, const QString& f, int which) {
    const QString g = type == 2 ? " " : ",UG ";
    const QString w = type == 0 ? "B.UG= ? AND " : "";
    const QString range = opening ? "B.DATAE<?" : "B.DATAE>=? AND B.DATAE<=?";
    const QString sums = opening ? ",SUM(B.CREDI),SUM(B.DEBIT),SUM(B.DEBIT)-SUM(B.CREDI)"
                                 : ",SUM(B.CREDI),SUM(B.DEBIT)";
    if (which == 11)
        return "SELECT B.BALCO" + g + sums + " FROM CONDIA_TCE B " + "WHERE " + w + range + " " +
               f + "GROUP BY B.BALCO " + g;
    if (which == 1)
        return "SELECT A.N1 BALCO" + g +
               (opening ? ",SUM(B.CREDI)CREDI,SUM(B.DEBIT)DEBIT,SUM(B.DEBIT)-SUM(B.CREDI)SALDO"
                        : ",SUM(B.CREDI)CREDI,SUM(B.DEBIT)DEBIT") +
               " FROM CONDIA_TCE B " + "LEFT JOIN CONPLA_TCE A ON B.BALCO=A.BALCO WHERE " + w +
               range + (opening ? " AND A.N1 IS NOT NULL " : " ") + f + "GROUP BY A.N1" + g;
    const QString k = QString::number(which);
    return "SELECT A.N" + k + g + sums + " FROM CONDIA_TCE B " +
           "LEFT JOIN CONPLA_TCE A ON B.BALCO=A.BALCO WHERE " + w + range + " AND A.N" + k +
           (opening ? " IS NOT NULL  " : " IS NOT NULL ") + f + "GROUP BY A.N" + k + g;
}

QString unionText(bool opening, int type, const QString& f) {
    QString sql = selectText(opening, type, f, 1);
    for (int which = 2; which <= 11; ++which)
        sql += "UNION " + selectText(opening, type, f, which);
    return sql;
}

// Result rows by key, in the order returned.
QHash<Key, QList<Values>> runSelect(db::Transaction& tr, const QString& sql, int type, int entity,
                                    const db::Params& dates, int selects) {
    db::Params params;
    for (int i = 0; i < selects; ++i) {
        if (type == 0) params << entity;
        params << dates;
    }
    db::Query q(tr, sql);
    q.open(params);
    QHash<Key, QList<Values>> out;
    const int first = type == 2 ? 1 : 2;
    while (q.next()) {
        const qint64 ug = type == 2 ? 0 : q.value(1).toInt();
        const Key key{ug, q.value(0).isNull() ? QString() : q.value(0).toString()};
        out[key].append(q.row().mid(first));
    }
    return out;
}

// One pass: the UNION's rows by key, each key reduced to one row. The UNION
// gives a code several rows when selects disagree on it: a synthetic account
// posted directly (level and posted-account rows), or ancestor columns filled
// below the account's level as the start-up rebuild fills them (a level-4 code
// is then also N5..N10 of some accounts). The row of the code's own level, all
// postings at or under the account, is the one kept.
QHash<Key, Values> runPass(db::Transaction& tr, bool opening, int type, int entity,
                           const QString& f, const db::Params& dates) {
    const auto all = runSelect(tr, unionText(opening, type, f), type, entity, dates, 11);
    QHash<int, QHash<Key, QList<Values>>> byLevel;
    QHash<Key, Values> out;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it->size() == 1) {
            out.insert(it.key(), it->first());
            continue;
        }
        const int level = levelOf(it.key().second);
        if (!byLevel.contains(level))
            byLevel.insert(
                level, runSelect(tr, selectText(opening, type, f, level), type, entity, dates, 1));
        const QList<Values> own = byLevel[level].value(it.key());
        if (own.size() != 1 || !it->contains(own.first()))
            throw Error("sem linha do próprio nível na referência para " + it.key().second);
        out.insert(it.key(), own.first());
    }
    return out;
}

} // namespace

std::optional<std::vector<std::string>> referenceRows(db::Connection& connection, int month,
                                                      int type, int entity) {
    db::Transaction tr(connection, db::Transaction::Mode::ReadOnly);
    const int y = db::scalar(tr, "SELECT MEXER FROM CADCLI").toString().trimmed().toInt();

    // Bounds and entry filters of the two passes.
    QDate start, end;
    QString f = " AND IE<32 ";
    if (month == 0) {
        start = end = QDate(y, 1, 1);
    } else if (month <= 12) {
        start = QDate(y, month, month == 1 ? 2 : 1);
        end = QDate(y, month, QDate(y, month, 1).daysInMonth());
    }
    QDate start2 = start, end2 = end;
    QString f2 = f;
    if (month >= 13) {
        const db::Value closing =
            db::scalar(tr, "SELECT FIRST 1 DATAE FROM CONDIA_TCE WHERE IE=34");
        if (closing.isNull()) return std::nullopt;
        start = end = closing.toDate().addDays(1);
        start2 = end2 = closing.toDate();
        f = month == 13 ? " AND IE<32 " : " AND IE<=33  ";
        f2 = month == 13 ? " AND (IE>=32 and IE<=33) " : " AND (IE=34) ";
    }

    struct Pending {
        db::Value si, d, c, sf;
    };
    std::map<Key, Pending> pending;

    const auto opening = runPass(tr, true, type, entity, f, {start});
    for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
        const Values& v = *it; // CREDI, DEBIT, SALDO
        pending[it.key()] = {v[2], Amount(), Amount(), v[2]};
    }

    const auto movement = runPass(tr, false, type, entity, f2, {start2, end2});
    for (auto it = movement.cbegin(); it != movement.cend(); ++it) {
        if (it.key().second.isEmpty()) continue;
        const Values& v = *it; // CREDI, DEBIT
        Pending& p = pending[it.key()];
        if (p.si.isNull()) p.si = Amount();
        p.c = v[0];
        p.d = v[1];
        p.sf = p.si.toAmountOrZero() + v[1].toAmountOrZero() - v[0].toAmountOrZero();
    }

    QSet<QString> chart;
    db::Query accounts(tr, "SELECT BALCO FROM CONPLA_TCE");
    accounts.open();
    while (accounts.next())
        chart.insert(accounts.value(0).toString());

    std::vector<std::string> out;
    for (const auto& [key, p] : pending)
        if (chart.contains(key.second))
            out.push_back(rowLine(key.first, key.second, p.si.toAmountOrZero(),
                                  p.d.toAmountOrZero(), p.c.toAmountOrZero(),
                                  p.sf.toAmountOrZero()));
    return out;
}

} // namespace sigap::test
