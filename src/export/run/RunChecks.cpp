/*
 * Checks the host database before an export run, each check reading through the run context's
 * shared reader transaction. Most return false after showing their own message on the context's
 * port, and the run stops on the first false. The two confronta checks compare a total from a host
 * module with a total from the CONDIA_TCE journal over the same dates. previsaoReceita only writes
 * log rows, so it marks the run with errors without stopping it. restosClassificados tests three
 * classification columns in turn and reports only the first one found missing.
 */
#include "export/run/RunChecks.h"

#include "export/files/Formatting.h"

namespace sigap::runchecks {
namespace {

// The total is read with toAmountOrZero, so a SUM over no rows is not compared as a null value.
Amount total(RunContext& ctx, const QString& sql, const db::Params& params) {
    return db::scalar(ctx.reader(), sql, params).toAmountOrZero();
}

bool confronta(RunContext& ctx, const QString& moduleSql, const QString& journalSql, QDate inicio,
               QDate fim, const QString& heading) {
    // Both totals pass through the same Arredonda(2, ...) call, so they are compared at the same
    // two-decimal precision rather than as raw sums.
    const Amount a = Arredonda(2, total(ctx, moduleSql, {inicio, fim}));
    const Amount b = Arredonda(2, total(ctx, journalSql, {inicio, fim}));
    if (a == b) return true;
    // The heading ends with "= ", so the module total follows it directly, then the journal total
    // on its own line, then a dashed rule.
    ctx.port.message(
        QStringLiteral("Atenção"),
        heading + a.toBrazilian(2) + QStringLiteral("\rMÓDULO DIÁRIO-SIGAP = ") + b.toBrazilian(2) +
            QStringLiteral("\r") +
            QStringLiteral("-----------------------------------------------------------"
                           "----------------------------"),
        UserPort::Icon::Warning);
    return false;
}

} // namespace

bool pagamentosRateados(RunContext& ctx) {
    // The LEFT JOIN with ID IS NULL keeps only payments with COMP='S' that have no apportionment
    // row, from January up to the reference month of the reference year.
    db::Query q(ctx.reader(),
                QStringLiteral("SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON "
                               "RP.ORDPG=ORDPAG.ORDPG WHERE ID IS NULL AND ORDPAG.COMP='S' AND "
                               "EXTRACT(MONTH FROM ORDPAG.DTPAG) <= ? AND EXTRACT(YEAR FROM "
                               "ORDPAG.DTPAG) = ?"));
    q.open({ctx.mes.toInt(), ctx.ano.toInt()});
    // A single such payment is enough to stop the run; an empty result passes.
    if (!q.next()) return true;
    ctx.port.message(
        QStringLiteral("Atenção"),
        QStringLiteral("Foram encontrados alguns pagamentos sem especificação do "
                       "empenho!\rEntre no módulo contas, no menu \"Conta Corrente\" - "
                       "\"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ "
                       "empenhos\""),
        UserPort::Icon::Warning);
    return false;
}

bool rotinaDoMes(RunContext& ctx, const QString& monthItem) {
    // COALESCE turns a CADCLI row with no TRAVA date into month 0.
    const qint64 mes =
        db::scalar(
            ctx.reader(),
            QStringLiteral("SELECT COALESCE(EXTRACT(MONTH FROM TRAVA),0) AS MES FROM CADCLI"))
            .toInt();
    // Month 0 passes, and so does a month at or past the reference month; with TRAVA in March and
    // a May run, 3 < 5 stops the run, while a May run with TRAVA in May passes.
    if (mes < 1 || mes >= ctx.mes.toInt()) return true;
    ctx.port.message(QStringLiteral("Geração Interrompida!!!"),
                     QStringLiteral("Lançamento de Rotina do Mês ") + monthItem +
                         QStringLiteral(" não efetuado!!!"),
                     UserPort::Icon::Error);
    return false;
}

// Module side: budget revenue dated in the period with EXTRA='N' and no code starting with '9'.
// Journal side: credits minus debits of accounts starting with '4', leaving out IE '33' and '34'.
bool CONFRONTA_RECEITA_CONTAS_CONDIA_TCE(RunContext& ctx, QDate inicio, QDate fim) {
    return confronta(
        ctx,
        QStringLiteral("SELECT SUM(VAREC)TOTAL FROM RECEIT INNER JOIN RECDIS ON "
                       "RECDIS.FICHA=RECEIT.FICHA WHERE RECEIT.DTLAN>=? AND RECEIT.DTLAN<=? AND "
                       "EXTRA='N' AND NOT RECDIS.CODRE LIKE '9%' "),
        QStringLiteral("SELECT SUM(CREDI)-SUM(DEBIT) TOTAL FROM CONDIA_TCE WHERE DATAE>=? AND "
                       "DATAE<=? AND (BALCO LIKE '4%') AND IE NOT IN ('33','34')"),
        inicio, fim,
        QStringLiteral("Receitas orçamentárias lançadas no periodo não estão atualizadas no diário "
                       "Razão.\rEfetue novamente no diário razão os lançamentos de rotina do "
                       "periodo ! \r\r-----------------TOTAL ORÇAMENTÁRIO DE "
                       "RECEITAS------------------------\rMÓDULO CONTAS           = "));
}

// Module side: positive commitments of types OR, GL, ES and AD with EXTRA='N'. Journal side:
// debits minus credits of accounts under 192410101, again leaving out IE '33' and '34'.
bool CONFRONTA_DESPESA_CONTAS_CONDIA_TCE(RunContext& ctx, QDate inicio, QDate fim) {
    return confronta(
        ctx,
        QStringLiteral("SELECT SUM(DESPES.VADEM)TOTAL FROM DESPES INNER JOIN DESDIS ON "
                       "DESDIS.FICHA=DESPES.FICHA WHERE DESPES.DATAE>=? AND DESPES.DATAE<=? AND "
                       "EXTRA='N'  AND TPEM IN ('OR','GL','ES','AD')  AND VADEM>0 "),
        QStringLiteral("SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE WHERE DATAE>=? AND "
                       "DATAE<=? AND BALCO LIKE '192410101%' AND IE NOT IN ('33','34')"),
        inicio, fim,
        QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão "
                       "atualizadas no diário Razão. \rEfetue novamente no diário razão os "
                       "lançamentos de rotina do periodo ! \r\r-----------------TOTAL ORÇAMENTÁRIO "
                       "DE DESPESAS EMPENHADAS-------------\rMÓDULO CONTAS           = "));
}

void previsaoReceita(RunContext& ctx) {
    db::Query q(ctx.reader(),
                QStringLiteral("SELECT R.CODRE, SUM(R.TOTOR) AS TOTOR, COALESCE((SELECT "
                               "SUM(P.TOTAL) FROM PREREC P WHERE P.CODRE = R.CODRE), 0) AS "
                               "VALPREREC FROM RECDIS R WHERE R.CODRE NOT LIKE '9%' GROUP BY "
                               "R.CODRE"));
    q.open();
    // linha counts every row read, matching ones included, so the logged line is the code's
    // position in the query result and not a count of problems.
    qint64 linha = 0;
    while (q.next()) {
        ++linha;
        const Amount totor = q.value(1).toAmountOrZero();
        const Amount prevista = q.value(2).toAmount();
        // A code whose budget and forecast match leaves nothing in the log; the forecast is
        // already 0 by COALESCE when it has no PREREC rows.
        if ((totor - prevista).isZero()) continue;
        ctx.Log(QStringLiteral("LOARECEITA.XML"),
                QStringLiteral("Código de receita ") + q.value(0).toString() +
                    QStringLiteral(" - O valor ") + prevista.toString(2, u',') +
                    QStringLiteral(" da previsão de receita está diferente do valor ") +
                    totor.toString(2, u',') +
                    QStringLiteral(" da receita orçada!!!\r verifique!!!"),
                QStringLiteral("MÓDULO ORÇAMENTO - CRONOGRAMA - PREVISÃO DE ARRECADAÇÃO"), linha);
    }
}

bool restosClassificados(RunContext& ctx) {
    // Columns are the program's own constants, never user input.
    static const struct {
        const char* column;
        const char* what;
    } checks[] = {
        {"CODLO_ANT", "a Unidade Orçamentária"},
        {"CATEC_ANT", "a Categoria Econômica"},
        {"CFPRO_ANT", "a Funcional"},
    };
    // The checks run in array order and the first column found empty returns, so a later column is
    // reported only once the earlier ones are filled.
    for (const auto& c : checks) {
        const Value any = db::scalar(
            ctx.reader(),
            QStringLiteral("SELECT FIRST 1 A.PKEMP FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = "
                           "A.FICHA WHERE SUBSTRING(B.BALCO FROM 1 FOR 4) = '3211' AND A.") +
                QLatin1String(c.column) + QStringLiteral(" IS NULL"));
        // A null scalar means no row matched, and FIRST 1 keeps the lookup to one commitment.
        if (any.isNull()) continue;
        ctx.port.message(QStringLiteral("Atenção"),
                         QStringLiteral("Existem Empenhos de Restos à Pagar sem ") +
                             QString::fromUtf8(c.what) +
                             QStringLiteral(" do Exercício Anterior!!!\rEntre em Parâmetros > "
                                            "Restos à Pagar e verifique!!!"),
                         UserPort::Icon::Warning);
        return false;
    }
    return true;
}

} // namespace sigap::runchecks
