/*
 * Loads the chart once and then adds journal sums into every row an account counts in. The
 * constructor reads each account with its ten ancestor columns, numbers each distinct code through
 * intern, and records each account's target list and its synthetic mark. add, has and synthetic
 * then look codes up with the same trailing-blank trimming.
 */
#include "balance/ChartRollup.h"

#include "data/Error.h"
#include "data/Firebird.h"

namespace sigap::balance {
namespace {

// The database compares VARCHAR codes ignoring trailing blanks; so do we.
QString codeKey(const QString& text) {
    // Only spaces on the right are dropped: "111 " and "111" share a key, while leading blanks
    // still count.
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return n == text.size() ? text : text.left(n);
}

} // namespace

ChartRollup::ChartRollup(db::Transaction& transaction) {
    db::Query q(transaction,
                QStringLiteral("SELECT BALCO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, "
                               "TIPO FROM CONPLA_TCE"));
    q.open();
    while (q.next()) {
        const QString account = codeKey(q.value(0).toString());
        QList<int> rows;
        // Empty and repeated codes are skipped, so an account that also appears among its own
        // ancestor columns is summed once.
        auto addRow = [&](const QString& code) {
            if (code.isEmpty()) return;
            const int i = intern(code);
            if (!rows.contains(i)) rows.append(i);
        };
        for (int level = 1; level <= 10; ++level) {
            const db::Value& n = q.value(level);
            if (!n.isNull()) addRow(codeKey(n.toString()));
        }
        // The account's own row also when its ancestor columns omit it.
        addRow(account);
        // If two chart rows trim to the same code, the later list replaces the earlier one.
        targets_.insert(account, rows);
        if (!q.value(0).isNull() && codeKey(q.value(11).toString()) == u"S")
            synthetic_.insert(account);
    }
}

bool ChartRollup::has(const db::Value& balco) const {
    return !balco.isNull() && targets_.contains(codeKey(balco.toString()));
}

bool ChartRollup::synthetic(const db::Value& balco) const {
    return !balco.isNull() && synthetic_.contains(codeKey(balco.toString()));
}

int ChartRollup::intern(const QString& code) {
    auto it = codeIndex_.constFind(code);
    if (it != codeIndex_.constEnd()) return *it;
    const int i = int(codes_.size());
    codes_.append(code);
    codeIndex_.insert(code, i);
    return i;
}

// Each target gets its Sums under key(ug, code), created at zero on first use. An overflow caught
// from Amount is rethrown, naming the row code, the entity and the posted account. Sums already
// added to earlier targets stay in totals.
bool ChartRollup::add(Totals& totals, const QString& balco, qint64 ug, Sums sums) const {
    const auto it = targets_.constFind(codeKey(balco));
    if (it == targets_.constEnd()) return false;
    for (const int code : *it) {
        Sums& s = totals[key(ug, code)];
        try {
            s.debit += sums.debit;
            s.credit += sums.credit;
        } catch (const Error&) {
            throw Error(QStringLiteral("Estouro numérico no balancete: a conta %1 (entidade %2) "
                                       "passa do maior valor que o balancete guarda ao somar os "
                                       "lançamentos da conta %3.\rVerifique os valores lançados "
                                       "na conta %3 no diário (CONDIA_TCE).")
                            .arg(codes_[code], QString::number(ug), balco.trimmed()));
        }
    }
    return true;
}

} // namespace sigap::balance
