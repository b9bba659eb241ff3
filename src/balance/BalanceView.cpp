/*
 * Reads the stored monthly trial-balance rows for the window, checks the user's inputs and picks
 * which opening an isolated balance shows. loadBalance runs one of two queries: the entity's rows,
 * or, for the joint and consolidated types, every nonzero entity's rows plus a per-account sum
 * labelled entity 0. It then sorts by account and entity and totals the analytic rows.
 * openingToShow and loadBalance each open their own read-only transaction.
 */
#include "balance/BalanceView.h"

#include "balance/BalanceTexts.h"
#include "data/DataModule.h"
#include "data/Firebird.h"

#include <algorithm>

namespace sigap::balance {
namespace {

// MES, UG, BALCO, the four amounts, then the chart's columns.
const QString kColumns = QStringLiteral(
    "A.MES, A.UG, A.BALCO, A.SALDO_INICIAL, A.DEBIT, A.CREDI, A.SALDO_FINAL, B.GRUPO, B.TIPO, "
    "B.D_C, B.TITCO");
const QString kJoin =
    QStringLiteral(" FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON A.BALCO = B.BALCO ");

// Every entity's rows and, under entity 0, their sum per account.
const QString kJointRows =
    QStringLiteral("SELECT ") + kColumns + kJoin +
    QStringLiteral("WHERE A.MES = ? AND A.UG <> 0 "
                   "UNION ALL "
                   "SELECT A.MES, CAST(0 AS INTEGER), A.BALCO, SUM(A.SALDO_INICIAL), "
                   "SUM(A.DEBIT), SUM(A.CREDI), SUM(A.SALDO_FINAL), B.GRUPO, B.TIPO, B.D_C, "
                   "B.TITCO") +
    kJoin +
    QStringLiteral("WHERE A.MES = ? AND A.UG <> 0 "
                   "GROUP BY A.MES, A.BALCO, B.GRUPO, B.TIPO, B.D_C, B.TITCO");

const QString kEntityRows =
    QStringLiteral("SELECT ") + kColumns + kJoin + QStringLiteral("WHERE A.MES = ? AND A.UG = ?");

QString trimmed(const db::Value& v) {
    return v.toString().trimmed();
}

} // namespace

// Accepts 1 to 9 ASCII digits after trimming: " 12 " passes, while "", "12a" and "1234567890"
// fail.
bool isEntityCode(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Checks period, then type, then entity. A default result means nothing is missing and tests
// false.
MissingInput missingInput(const BalanceInputs& in) {
    using Which = MissingInput::Which;
    if (in.period < 0) return {Which::Period, kEspecifiqueMes};
    if (in.type < 0) return {Which::Type, kEspecifiqueTipo};
    if (in.type == int(BalanceType::Isolado) && !isEntityCode(in.entity))
        return {Which::Entity, kEspecifiqueEntidade};
    return {};
}

// Each probe reads at most one row of the entity for that period. With no loaded opening, the
// calculated one is shown. With only the loaded one, that one is shown. With both, the calculated
// one is shown when exerciseYear gives a year after 2009; otherwise the user is asked.
Opening openingToShow(TDM& dm, const QString& entity) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    const auto stored = [&](int mes) {
        return !db::scalar(tr,
                           QStringLiteral("SELECT FIRST 1 MES FROM CONPLA_TCE_MES WHERE MES = ? "
                                          "AND UG = ?"),
                           {mes, entity.trimmed()})
                    .isNull();
    };
    if (!stored(kMesAberturaCarregada)) return Opening::Calculated;
    if (!stored(kMesAbertura)) return Opening::Loaded;
    return exerciseYear(tr) > 2009 ? Opening::Calculated : Opening::Ask;
}

BalanceView loadBalance(TDM& dm, int period, int periodRead, BalanceType type,
                        const QString& entity) {
    BalanceView view;
    view.period = period;
    view.periodRead = periodRead;
    view.type = type;
    const bool isolated = type == BalanceType::Isolado;
    if (isolated) view.entity = entity.trimmed();

    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, isolated ? kEntityRows : kJointRows);
    // The joint query has one month placeholder per UNION branch, hence periodRead twice.
    q.open(isolated ? db::Params{periodRead, view.entity} : db::Params{periodRead, periodRead});
    while (q.next()) {
        BalanceRow r;
        r.mes = int(q.value(0).toInt());
        r.ug = q.value(1).toInt();
        r.balco = trimmed(q.value(2));
        r.saldoInicial = q.value(3).toAmountOrZero();
        r.debit = q.value(4).toAmountOrZero();
        r.credi = q.value(5).toAmountOrZero();
        r.saldoFinal = q.value(6).toAmountOrZero();
        r.grupo = trimmed(q.value(7));
        r.tipo = trimmed(q.value(8));
        r.dc = trimmed(q.value(9));
        r.titco = trimmed(q.value(10));
        view.rows.push_back(std::move(r));
    }
    // Rows are ordered by account code, then by entity. A sum row under entity 0 precedes the rows
    // of that account whose entity codes are positive. The sort is stable, so equal keys keep
    // their query order.
    std::stable_sort(view.rows.begin(), view.rows.end(),
                     [](const BalanceRow& a, const BalanceRow& b) {
                         return a.balco != b.balco ? a.balco < b.balco : a.ug < b.ug;
                     });

    // The analytic accounts as the chart marks them, of the entities shown:
    // the sums under entity 0 of the joint view are not counted twice.
    for (const BalanceRow& r : view.rows) {
        if (r.tipo != u"A" || (!isolated && r.ug == 0)) continue;
        view.totals.saldoInicial += r.saldoInicial;
        view.totals.debit += r.debit;
        view.totals.credi += r.credi;
        view.totals.saldoFinal += r.saldoFinal;
    }
    return view;
}

// Linear scan in the sorted order, so the first match is the lowest code. An empty typed text
// matches row 0, and an empty list gives -1.
int findAccount(const std::vector<BalanceRow>& rows, const QString& typed) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].balco.startsWith(typed, Qt::CaseInsensitive)) return int(i);
    return -1;
}

} // namespace sigap::balance
