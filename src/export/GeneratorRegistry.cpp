/*
 * Maps each generator name a run can ask for to the function that produces that export. The table
 * is built once, on the first call, as a function-local static and is shared by every later call.
 * Lookups on a QHash of QString are case-sensitive, so a name must be spelled exactly as listed
 * here. Each entry's key is its function's own name, grouped by the family header that declares
 * it.
 */
#include "export/ExportRun.h"

#include "export/AccountExports.h"
#include "export/BalanceExports.h"
#include "export/CommitmentExports.h"
#include "export/LiquidationExports.h"
#include "export/PaymentExports.h"
#include "export/PlanningExports.h"
#include "export/RegistryExports.h"
#include "export/RevenueExports.h"

namespace sigap {

// Each generator family adds its entries here as it is built.
const QHash<QString, Generator>& builtInGenerators() {
    // The static is initialised once, even with concurrent first calls, as C++ guarantees for
    // function-local statics.
    static const QHash<QString, Generator> generators = {
        // Commitments and registries.
        {QStringLiteral("EMPENHOS"), EMPENHOS},
        {QStringLiteral("Vereador"), Vereador},
        {QStringLiteral("orgao"), orgao},
        {QStringLiteral("UnidOrc"), UnidOrc},
        {QStringLiteral("funcao"), funcao},
        {QStringLiteral("SubFuncao"), SubFuncao},
        {QStringLiteral("Programa"), Programa},
        {QStringLiteral("Projativ"), Projativ},
        {QStringLiteral("RubricaDespesa"), RubricaDespesa},
        {QStringLiteral("Recurso"), Recurso},
        {QStringLiteral("Credor"), Credor},
        // Revenue.
        {QStringLiteral("BalRec"), BalRec},
        {QStringLiteral("Receita"), Receita},
        {QStringLiteral("Decreto"), Decreto},
        {QStringLiteral("Extra"), Extra},
        // Planning laws.
        {QStringLiteral("Ppa"), Ppa},
        {QStringLiteral("PpaLoa"), PpaLoa},
        {QStringLiteral("LoaDespesa"), LoaDespesa},
        {QStringLiteral("LoaReceita"), LoaReceita},
        // Trial balances and accounts.
        {QStringLiteral("Despesa"), Despesa},
        {QStringLiteral("Balancete"), Balancete},
        {QStringLiteral("Conta"), Conta},
        {QStringLiteral("ContaOperacao"), ContaOperacao},
        // Liquidations and payments.
        {QStringLiteral("Liquidacao"), Liquidacao},
        {QStringLiteral("ComprovanteLiquidacao"), ComprovanteLiquidacao},
        {QStringLiteral("Pagamento"), Pagamento},
        {QStringLiteral("PagamentoFinanceiro"), PagamentoFinanceiro},
    };
    // The reference stays valid for the rest of the program.
    return generators;
}

} // namespace sigap
