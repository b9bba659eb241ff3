#pragma once

#include "export/generators/QueryAhead.h"
#include "export/run/RunContext.h"

namespace sigap {

// PAGAMENTO.XML: the selected entity's payments and their annulments of the
// exercise up to the reference month, with the accounts debited and credited;
// each payment's liquidation must exist among the entity's liquidations of
// the same commitment. Leaves "pagro.xml" for the checks after the run.
void Pagamento(RunContext& ctx);

// PAGAMENTOFINANCEIRO.XML: the apportionments of those payments over the
// financial documents that settled them (RATEIO_PAGAMENTO). Leaves "pfiro.xml".
void PagamentoFinanceiro(RunContext& ctx);

// The big queries of the two files as they make them, for the run to read
// ahead (QueryAhead).
PlannedQuery consultaLiquidacoesPagas(const RunContext& ctx);
PlannedQuery consultaPagamento(const RunContext& ctx);
PlannedQuery consultaPagamentoFinanceiro(const RunContext& ctx);

} // namespace sigap
