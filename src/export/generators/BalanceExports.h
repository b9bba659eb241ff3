#pragma once

#include "data/Amount.h"
#include "export/run/RunContext.h"

#include <QList>
#include <QString>

namespace sigap {

// BALANCETEDESPESA.XML: the expense trial balance of the budget, one row per
// budget ficha up to the reference month; leaves "baldesro.xml" in the program
// folder for the checks after the run.
void Despesa(RunContext& ctx);

// BALANCETEVERIFICACAO.XML: the verification trial balance, recomputed for the
// reference month (or 12, 13 and 14 for a closed exercise) before it is read.
void Balancete(RunContext& ctx);

// Starts recomputing, on a connection of its own, the periods Balancete will
// read, so that the files before it are written meanwhile. Balancete takes
// the result (and commits it) at its turn; a run that ends before then rolls
// it back.
void startBalanceAhead(RunContext& ctx);

// One account of the verification trial balance as the export reads it: the
// six amounts already split into their debit and credit columns.
struct BalanceteRow {
    QString entidade; // the entity column of the query, as text
    QString balco;
    QString titco;
    QString tipo;
    QString nivel; // "01".."10", empty when every digit group is zero
    QString grupo;
    Amount anteriorDevedora, anteriorCredora;
    Amount movimentoDevedora, movimentoCredora;
    Amount atualDevedora, atualCredora;

    bool anyAmount() const;
};

// Reads the stored trial balance of period `mes` in the variant of the run
// (remittance type, closed exercise), ordered by account. A "Normal" run keeps
// the rows of the selected entity's audit-court code only.
QList<BalanceteRow> readBalancete(RunContext& ctx, int mes, bool fechado);

// Level of an account as the trial-balance query computes it, tested from the
// deepest digit group of 15; a missing group is not "00".
QString nivelContaBalancete(const QString& balco);

// A signed balance (debit positive) in the debit and credit columns of an
// account of nature "D" or "C"; any other nature gets zero in both.
std::pair<Amount, Amount> splitBalance(Amount saldo, const QString& natureza);

} // namespace sigap
