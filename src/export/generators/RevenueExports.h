#pragma once

#include "export/run/RunContext.h"

#include <QString>

namespace sigap {

// BALANCETERECEITA.XML: budgeted, realised and updated forecast revenue per
// chart level, account and source of funds; logs the budget fichas whose
// source of funds is incomplete.
void BalRec(RunContext& ctx);
// RECEITA.XML: revenue realised month by month and the collection targets by
// bimester, for every level of every revenue account.
void Receita(RunContext& ctx);
// DECRETO.XML: the decrees that changed the budget up to the reference month.
void Decreto(RunContext& ctx);
// RECEITADESPESAEXTRAORCAMENTARIA.XML: the extra-budget movements of the
// journal; rows only in the December export.
void Extra(RunContext& ctx);

// The code SIGAP gives a revenue account of the audit-court chart: "4..."
// loses its "4" and gains a "0" at the end, anything else stays; then the
// identifier digits, right-padded with "0" to 20.
QString codigoReceitaSigap(const QString& balco);

} // namespace sigap
