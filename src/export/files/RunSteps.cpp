/*
 * Generators are listed once, in run order, with their group and first exercise year, and the
 * other functions read that list to answer group questions. filesOfGroups matches catalogue files
 * to steps by generator name, filtering by the ticked groups and the year. groupOf maps a file
 * back to its group. groupsOfList turns a command-line list into the four ticks that filesOfGroups
 * expects.
 */
#include "export/files/RunSteps.h"

#include "data/Error.h"

namespace sigap {

const QList<RunStep>& runSteps() {
    static const QList<RunStep> steps = {
        {"EMPENHOS", 0, 0},
        {"Liquidacao", 0, 0},
        {"ComprovanteLiquidacao", 0, 2011},
        {"Pagamento", 0, 0},
        {"PagamentoFinanceiro", 0, 2011},
        {"BalRec", 0, 0},
        {"Receita", 0, 0},
        {"Despesa", 0, 0},
        {"Decreto", 0, 0},
        {"Balancete", 0, 0},
        {"Extra", 0, 0},
        {"Vereador", 0, 0},
        {"orgao", 1, 0},
        {"UnidOrc", 1, 0},
        {"funcao", 1, 0},
        {"SubFuncao", 1, 0},
        {"Programa", 1, 0},
        {"Projativ", 1, 0},
        {"RubricaDespesa", 1, 0},
        {"Recurso", 1, 0},
        {"Credor", 1, 0},
        {"Conta", 2, 0},
        {"ContaOperacao", 2, 0},
        {"Ppa", 3, 0},
        {"PpaLoa", 3, 0},
        {"LoaDespesa", 3, 0},
        {"LoaReceita", 3, 0},
    };
    return steps;
}

const QStringList& groupNames() {
    static const QStringList names = {
        QStringLiteral("Arquivos de Negócios"), QStringLiteral("Arquivos Complementares"),
        QStringLiteral("Arquivos de Relacionamento"), QStringLiteral("Arquivos do Orçamento")};
    return names;
}

// The catalogue is the outer loop, so files come out in catalogue order, not run order. With the
// list above, where each generator appears once, a file is added at most once. A fromYear of 0
// lets every year pass; for example, ComprovanteLiquidacao is left out for year 2010 but kept for
// 2011 or for year 0.
QList<const FileLayout*> filesOfGroups(const std::array<bool, 4>& groups, int year) {
    QList<const FileLayout*> files;
    for (const FileLayout& l : catalogue())
        for (const RunStep& step : runSteps())
            if (step.generator == l.generator && groups[size_t(step.group)] &&
                (year == 0 || year >= step.fromYear))
                files << &l;
    return files;
}

// The first step with the file's generator decides the group.
int groupOf(const FileLayout& file) {
    for (const RunStep& step : runSteps())
        if (step.generator == file.generator) return step.group;
    return -1;
}

// Parts are trimmed and compared in lower case, and empty parts are skipped, so an empty list
// ticks no group. "all" ticks every group, and the other names may still follow it.
std::array<bool, 4> groupsOfList(const QString& list) {
    static const QStringList names = {"negocios", "complementares", "relacionamento", "orcamento"};
    std::array<bool, 4> groups{};
    for (const QString& part : list.split(u',', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().toLower();
        if (p == QLatin1String("all")) {
            groups.fill(true);
            continue;
        }
        const qsizetype i = names.indexOf(p);
        if (i < 0) throw Error(QStringLiteral("grupo desconhecido: %1").arg(part));
        groups[size_t(i)] = true;
    }
    return groups;
}

} // namespace sigap
