/*
 * Builds the fixed table from step names to the generator functions declared by the generator
 * family headers, which the export run uses when a request brings no generators of its own. The
 * table is built on the first call and then returned by reference, so every caller shares one
 * instance.
 */
#include "export/run/ExportRun.h"

#include "export/generators/AccountExports.h"
#include "export/generators/BalanceExports.h"
#include "export/generators/CommitmentExports.h"
#include "export/generators/LiquidationExports.h"
#include "export/generators/PaymentExports.h"
#include "export/generators/PlanningExports.h"
#include "export/generators/RegistryExports.h"
#include "export/generators/RevenueExports.h"

namespace sigap {

// Each generator family adds its entries here as it is built.
const QHash<QString, Generator>& builtInGenerators() {
    // A function-local static is initialised once, on the first call, and never rebuilt; adding a
    // generator means adding an entry here and including its header.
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
    // Keys are matched case-sensitively by QHash, so a step must use the exact spelling listed,
    // for example "orgao" in lower case next to "UnidOrc".
    return generators;
}

} // namespace sigap
