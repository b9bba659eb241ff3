#pragma once

#include "export/run/RunContext.h"

#include <QDate>

// The checks of the host data that an export run makes before generating.
// Each shows its own message and returns false when the run must stop.
namespace sigap::runchecks {

// Payments of the period not apportioned to their commitments.
bool pagamentosRateados(RunContext& ctx);
// The host's monthly routine has reached the reference month.
bool rotinaDoMes(RunContext& ctx, const QString& monthItem);
// Budget revenue and commitments of the period agree with the audit-court journal.
bool CONFRONTA_RECEITA_CONTAS_CONDIA_TCE(RunContext& ctx, QDate inicio, QDate fim);
bool CONFRONTA_DESPESA_CONTAS_CONDIA_TCE(RunContext& ctx, QDate inicio, QDate fim);
// Logs (does not stop) every revenue code whose collection forecast differs from its budget.
void previsaoReceita(RunContext& ctx);
// Restos a pagar carry their prior-year classification.
bool restosClassificados(RunContext& ctx);

} // namespace sigap::runchecks
