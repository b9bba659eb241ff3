#pragma once

#include "data/Amount.h"

#include <QDate>
#include <QString>
#include <vector>

namespace sigap {
class TDM;
}

// The ledger ("Razão") of the audit-court journal: per account, its opening
// balance, every posting of a date range with the running balance, and the
// period's totals.
namespace sigap::balance {

// Each input is optional: empty (or a null date) adds no condition. Without a
// start date every account opens at zero.
struct LedgerRequest {
    QString entity;  // UG, digits only
    QString account; // BALCO, the chart's digits
    QDate from, to;
};

// The account column of the journal (CONDIA_TCE.BALCO) holds this many characters.
constexpr int kAccountLength = 18;
// Why the request cannot be read (an account longer than its column, a
// period that ends before it starts); empty when it can. Checked before the
// database is used.
QString ledgerRequestProblem(const LedgerRequest& request);

// "D" for a balance of zero or more (debit), "C" below zero.
QString balanceLetter(Amount balance);

struct LedgerPosting {
    qint64 ug = 0;
    QDate datae;
    QString discri;
    Amount debit, credi;
    Amount saldo; // running balance after the posting
    QString dc;   // balanceLetter(saldo)
};

struct LedgerAccount {
    QString balco, titco;
    QString nature; // CONPLA_TCE.D_C
    Amount saldoAnterior;
    std::vector<LedgerPosting> postings; // by entity, then date
    Amount debitTotal, creditTotal;

    QString dcAnterior() const { return balanceLetter(saldoAnterior); }
    // The net movement without sign and its letter; no letter when debit and
    // credit totals are equal.
    Amount movement() const { return (debitTotal - creditTotal).abs(); }
    QString movementLetter() const;
    // The last posting's balance, or the opening when there is none.
    Amount saldoAtual() const { return postings.empty() ? saldoAnterior : postings.back().saldo; }
    QString dcAtual() const { return balanceLetter(saldoAtual()); }
};

// The accounts with postings in the range, and those with a nonzero opening
// balance and none, ordered by account. Postings on accounts missing from the
// chart are left out. A non-numeric entity throws sigap::Error.
std::vector<LedgerAccount> razao(TDM& dm, const LedgerRequest& request);

// The date range of a trial-balance period, as the window opens the ledger of
// one of its rows: 0, 1 January; 1, from 2 January (the openings stay in the
// opening balance); 2 .. 12, the month; 13 and 14, from 1 January to the
// closing date (of the closing or of the finalisation postings). When the
// closing postings are missing `refusal` says so.
struct LedgerPeriod {
    QDate from, to;
    QString refusal;
};
LedgerPeriod ledgerPeriod(TDM& dm, int period);

} // namespace sigap::balance
