#include "db/demo/Writer.h"

#include <QMap>

// The planning laws behind the budget: the four-year plan (PPA) whose cycle
// contains the exercise, the guidelines law (LDO) of the year and one action
// of the plan for every project or activity the appropriations use.
namespace sigap::demo {

void writePlanning(Loader& l, const Catalog& c, const Exercise& ex) {
    const int year = ex.year;
    const int first = (year - 2) / 4 * 4 + 2; // plans run 2022-2025, 2026-2029, ...
    const QString press =
        QStringLiteral("DIÁRIO OFICIAL DOS MUNICÍPIOS DO ESTADO DE RONDÔNIA – AROM");
    const int laws = l.prepare("PPA_CADASTRO",
                               "CODLEI, LEI, DTLEI, DTENVIO, DTAPROV, DTPUBL, DTINIALT, VEICPUBL, "
                               "JUSTIFICA, TIPO_LANC, MODULO, LEI_PROJ, ANOINI");
    l.insert(laws, {1, QStringLiteral("%1/%2").arg(1702 + (first - 2022) * 57).arg(first - 1),
                    QDate(first - 1, 11, 30), QDate(first - 1, 8, 31), QDate(first - 1, 11, 25),
                    QDate(first - 1, 12, 1), QDate(first, 1, 1), press,
                    QStringLiteral("PLANO PLURIANUAL DO MUNICÍPIO DE SÃO JOÃO DO SUL PARA O "
                                   "QUADRIÊNIO %1–%2.")
                        .arg(first)
                        .arg(first + 3),
                    "NV", "PPA", QStringLiteral("PL %1/%2").arg(31).arg(first - 1), first});
    l.insert(laws, {2, QStringLiteral("%1/%2").arg(1801 + (year - 2024) * 57).arg(year - 1),
                    QDate(year - 1, 7, 15), QDate(year - 1, 4, 15), QDate(year - 1, 7, 10),
                    QDate(year - 1, 7, 20), QDate(year, 1, 1), press,
                    QStringLiteral("DISPÕE SOBRE AS DIRETRIZES PARA A ELABORAÇÃO E EXECUÇÃO DA LEI "
                                   "ORÇAMENTÁRIA DE %1 E DÁ OUTRAS PROVIDÊNCIAS.")
                        .arg(year),
                    "NV", "LDO", QStringLiteral("PL %1/%2").arg(12).arg(year - 1), year});

    const int programas = l.prepare("PPA_PROGRAMA", "CODPROG, PROGRAMA, PPA");
    QMap<QString, int> codprog;
    for (const CodeName& p : c.programas) {
        codprog[p.code] = int(codprog.size()) + 1;
        l.insert(programas, {codprog[p.code], p.code, "S"});
    }

    // One action per entity, unit, programme and project/activity, with the
    // appropriations of the year as its first-year financial goal.
    struct Action {
        const ExpenseItem* item;
        Cents amount = 0;
    };
    QMap<QString, Action> actions;
    for (const Ficha& f : ex.fichas) {
        if (!f.item) continue;
        const ExpenseItem& i = *f.item;
        Action& a = actions[QStringLiteral("%1.%2.%3.%4.%5.%6")
                                .arg(i.entity)
                                .arg(i.codlo, i.programa, i.projativ, i.funcao, i.subfuncao)];
        a.item = &i;
        a.amount += f.dotac;
    }
    const int acoes = l.prepare("PPA_ACOES", "CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, "
                                             "UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, "
                                             "META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4");
    int codacao = 0;
    for (const Action& a : std::as_const(actions)) {
        const ExpenseItem& i = *a.item;
        // Goals grow 5 % a year from the year of the plan the exercise is in.
        db::Params row{++codacao,
                       1,
                       codprog.value(i.programa),
                       i.entity,
                       i.codlo.mid(0, 2),
                       i.codlo.mid(2, 2),
                       i.codlo.mid(4, 2),
                       i.projativ,
                       i.funcao,
                       i.subfuncao,
                       "NV"};
        for (int k = 0; k < 4; ++k)
            row << money(100 * (100 + 5 * k));
        for (int k = 0; k < 4; ++k)
            row << money(a.amount * (100 + 5 * (k - (year - first))) / 100);
        l.insert(acoes, row);
    }
}

} // namespace sigap::demo
