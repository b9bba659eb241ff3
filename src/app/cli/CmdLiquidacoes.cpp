/*
 * Lists restos a pagar liquidations that share a number and can renumber them. calcula finds the
 * groups and propoe fills each liquidation's new number. imprime prints a table per commitment,
 * and confirma applies the proposal only when --corrigir is given. It answers the port's questions
 * from --yes when that flag is given.
 */
#include "Cli.h"

#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "maintenance/LiquidationNumbering.h"

#include <QDate>

namespace sigap::cli {
namespace {

// For each group it prints a commitment header, the column titles, then the group's liquidations.
// liquidacoesDoGrupo gives indices into lista.liquidacoes. A negative arg width left-aligns, so
// numbers and dates pad to 10 on the right, while the value is right-aligned in 15.
void imprime(const params::liquidacao::Lista& lista) {
    for (int g = 0; g < lista.grupos.size(); ++g) {
        const params::liquidacao::Grupo& e = lista.grupos[g];
        printLine(
            QStringLiteral("Empenho: %1/%2 - Entidade: %3 - Fornecedor: %4 - Data: %5")
                .arg(e.nempg)
                .arg(e.anoResto)
                .arg(e.empresa)
                .arg(e.codif.toString(), e.datae.date().toString(QStringLiteral("dd/MM/yyyy"))));
        printLine(QStringLiteral("  %1 %2 %3 %4")
                      .arg(QStringLiteral("Liquidação"), -10)
                      .arg(QStringLiteral("Data"), -10)
                      .arg(QStringLiteral("Valor"), 15)
                      .arg(QStringLiteral("Novo Número")));
        for (int i : lista.liquidacoesDoGrupo(g)) {
            const params::liquidacao::Liquidacao& l = lista.liquidacoes[i];
            printLine(QStringLiteral("  %1 %2 %3 %4")
                          .arg(l.numsub.toString(), -10)
                          .arg(l.dtliq.toString(QStringLiteral("dd/MM/yyyy")), -10)
                          .arg(l.vadem.toBrazilian(2), 15)
                          .arg(l.novoNumero));
        }
    }
}

} // namespace

int runLiquidacoes(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    const bool corrigir = args.flag(QStringLiteral("corrigir"));
    const bool yes = args.flag(QStringLiteral("yes"));
    // --yes only answers --corrigir's questions, so alone it is refused.
    if (yes && !corrigir)
        throw UsageError{QStringLiteral("--yes responde às perguntas de --corrigir")};

    const std::unique_ptr<TDM> dm = connectedDataModule(args.iniPath());
    params::liquidacao::Lista lista = params::liquidacao::calcula(*dm);
    // No commitment with duplicated numbers means nothing to show or fix, and the command ends Ok.
    if (lista.empenhos.isEmpty()) {
        ConsolePort().message(QStringLiteral("TCE/RO"),
                              QStringLiteral("Nenhuma liquidação de restos a pagar com numeração "
                                             "duplicada."),
                              UserPort::Icon::Information);
        return Ok;
    }
    // Must run before imprime, which prints the proposed number in the last column.
    params::liquidacao::propoe(lista);
    imprime(lista);
    // Without --corrigir the duplicates remain, so the listing ends with Problems.
    if (!corrigir) return Problems;
    ConsolePort port(stderr, yes);
    // Only a Corrigida result counts as Ok; any other answer or result returns Refused.
    return params::liquidacao::confirma(*dm, lista, port) ==
                   params::liquidacao::Resultado::Corrigida
               ? Ok
               : Refused;
}

} // namespace sigap::cli
