#pragma once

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

} // namespace sigap
