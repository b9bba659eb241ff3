/*
 * Builds the audit-court ledger from the journal joined to its chart, and maps a trial-balance
 * period to the date range of its ledger. razao runs two queries in one read-only transaction with
 * the same request conditions. The opening query must run first, because the running balance of
 * each posting starts from the opening the map already holds. The request check and the period
 * mapping stand apart and can run before any ledger is read.
 */
#include "balance/Ledger.h"

#include "balance/BalanceView.h"
#include "balance/TrialBalance.h"
#include "data/DataModule.h"
#include "data/Firebird.h"

#include <QMap>

namespace sigap::balance {
namespace {

// The conditions the request adds, and their parameters.
struct Conditions {
    // Appended to kJournal's WHERE, which already holds a condition, so each fragment starts with
    // AND. Parameters are pushed in the same order as their placeholders.
    QString sql;
    db::Params params;
    void add(const QString& condition, const db::Value& value) {
        sql += QStringLiteral(" AND ") + condition;
        params << value;
    }
};

// Blank or whitespace-only inputs add nothing; the trimmed values are bound.
Conditions common(const LedgerRequest& r) {
    Conditions c;
    if (!r.account.trimmed().isEmpty())
        c.add(QStringLiteral("CONDIA_TCE.BALCO = ?"), r.account.trimmed());
    if (!r.entity.trimmed().isEmpty())
        c.add(QStringLiteral("CONDIA_TCE.UG = ?"), r.entity.trimmed());
    return c;
}

// The inner join drops postings on accounts the chart lacks. The always-present condition lets
// every added fragment begin with AND.
const QString kJournal = QStringLiteral(
    " FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO WHERE NOT "
    "CONDIA_TCE.BALCO IS NULL");

} // namespace

QString ledgerRequestProblem(const LedgerRequest& r) {
    const QString account = r.account.trimmed();
    if (account.size() > kAccountLength)
        return QStringLiteral("A conta %1 tem %2 caracteres; o máximo é %3.")
            .arg(account)
            .arg(account.size())
            .arg(kAccountLength);
    // The dates are compared only when both are valid. A start of 10/03 with an end of 01/03 is
    // refused.
    if (r.from.isValid() && r.to.isValid() && r.from > r.to)
        return QStringLiteral("A data inicial %1 é posterior à data final %2.")
            .arg(r.from.toString(QStringLiteral("dd/MM/yyyy")),
                 r.to.toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

QString balanceLetter(Amount balance) {
    // Zero counts as debit, so an account at zero shows "D".
    return balance >= Amount() ? QStringLiteral("D") : QStringLiteral("C");
}

QString LedgerAccount::movementLetter() const {
    if (debitTotal > creditTotal) return QStringLiteral("D");
    if (creditTotal > debitTotal) return QStringLiteral("C");
    return {};
}

std::vector<LedgerAccount> razao(TDM& dm, const LedgerRequest& request) {
    if (!request.entity.trimmed().isEmpty() && !isEntityCode(request.entity))
        throw Error(QStringLiteral("Entidade inválida: %1").arg(request.entity));
    // QMap keeps its keys sorted, so the result comes out in string order of the account code.
    QMap<QString, LedgerAccount> accounts;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);

    // The opening is the net debit minus credit of the postings strictly before the start date.
    // With no start date every account opens at its default Amount.
    if (request.from.isValid()) {
        Conditions c = common(request);
        c.add(QStringLiteral("CONDIA_TCE.DATAE < ?"), request.from);
        db::Query q(tr, QStringLiteral("SELECT CONDIA_TCE.BALCO, CONPLA_TCE.TITCO, "
                                       "CONPLA_TCE.D_C, SUM(CONDIA_TCE.DEBIT) - "
                                       "SUM(CONDIA_TCE.CREDI)") +
                            kJournal + c.sql +
                            QStringLiteral(" GROUP BY CONDIA_TCE.BALCO, CONPLA_TCE.TITCO, "
                                           "CONPLA_TCE.D_C"));
        q.open(c.params);
        while (q.next()) {
            LedgerAccount a;
            a.balco = q.value(0).toString().trimmed();
            a.titco = q.value(1).toString().trimmed();
            a.nature = q.value(2).toString().trimmed();
            a.saldoAnterior = q.value(3).toAmountOrZero();
            accounts.insert(a.balco, a);
        }
    }

    Conditions c = common(request);
    // Both bounds are inclusive.
    if (request.from.isValid()) c.add(QStringLiteral("CONDIA_TCE.DATAE >= ?"), request.from);
    if (request.to.isValid()) c.add(QStringLiteral("CONDIA_TCE.DATAE <= ?"), request.to);
    // Sorting by account first keeps each account's postings together, so one running balance
    // continues across its entities.
    db::Query q(tr, QStringLiteral("SELECT CONDIA_TCE.BALCO, CONDIA_TCE.UG, CONPLA_TCE.D_C, "
                                   "CONPLA_TCE.TITCO, CONDIA_TCE.DATAE, CONDIA_TCE.DISCRI, "
                                   "CONDIA_TCE.DEBIT, CONDIA_TCE.CREDI") +
                        kJournal + c.sql +
                        QStringLiteral(" ORDER BY CONDIA_TCE.BALCO, CONDIA_TCE.UG, "
                                       "CONDIA_TCE.DATAE, CONDIA_TCE.SEQUENCIA"));
    q.open(c.params);
    while (q.next()) {
        const QString balco = q.value(0).toString().trimmed();
        auto it = accounts.find(balco);
        // An account with postings but no earlier ones gets an entry here with a default opening.
        if (it == accounts.end()) {
            LedgerAccount a;
            a.balco = balco;
            a.nature = q.value(2).toString().trimmed();
            a.titco = q.value(3).toString().trimmed();
            it = accounts.insert(balco, a);
        }
        LedgerAccount& a = *it;
        LedgerPosting p;
        // A null UG becomes 0, and a null date leaves datae invalid.
        p.ug = q.value(1).isNull() ? 0 : q.value(1).toInt();
        if (!q.value(4).isNull()) p.datae = q.value(4).toDate();
        p.discri = q.value(5).toString();
        p.debit = q.value(6).toAmountOrZero();
        p.credi = q.value(7).toAmountOrZero();
        // One running balance per account, over its entities in turn.
        p.saldo = a.saldoAtual() + p.debit - p.credi;
        p.dc = balanceLetter(p.saldo);
        a.debitTotal += p.debit;
        a.creditTotal += p.credi;
        a.postings.push_back(std::move(p));
    }

    std::vector<LedgerAccount> out;
    // An account whose opening nets to zero and that has no posting in the range is dropped.
    for (LedgerAccount& a : accounts)
        if (!a.postings.empty() || !a.saldoAnterior.isZero()) out.push_back(std::move(a));
    return out;
}

LedgerPeriod ledgerPeriod(TDM& dm, int period) {
    // Indexes outside 0..14 throw before the database is read.
    if (period < kMesAbertura || period > kMesFinalizacao)
        throw Error(QStringLiteral("Período do balancete inválido: %1").arg(period));
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    const int year = exerciseYear(tr);
    LedgerPeriod p;
    if (period == kMesAbertura) {
        p.from = p.to = QDate(year, 1, 1);
    } else if (period <= 12) {
        const QDate first(year, period, 1);
        // For example, period 2 of 2024 runs from 1 to 29 February. Period 1 starts on 2 January,
        // because the opening postings dated 1 January belong to period 0.
        p.from = period == 1 ? first.addDays(1) : first;
        p.to = QDate(year, period, first.daysInMonth());
    } else {
        const bool closing = period == kMesEncerramento;
        // Period 13 takes the earliest posting with IE 32 to 34, and period 14 the earliest with
        // IE 34.
        const db::Value d = db::scalar(
            tr, closing ? QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE >= 32 AND "
                                         "IE <= 34")
                        : QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE = 34"));
        if (d.isNull()) {
            // When there is no such posting, the refusal is returned and both dates are left
            // invalid.
            p.refusal = closing ? kSemEncerramento : kSemFinalizacao;
            return p;
        }
        p.from = QDate(year, 1, 1);
        p.to = d.toDate();
    }
    return p;
}

} // namespace sigap::balance
