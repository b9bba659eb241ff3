/*
 * Builds LIQUIDACAO.XML and COMPROVANTELIQUIDACAO.XML from SQL assembled out of shared ficha and
 * period macros, with positional parameters from the run's entity code, year and month. Each
 * generator reads all its rows first and numbers each commitment through one CommitmentNumber. It
 * checks the number against what EMPENHOS left in ctx.empenhos, logs gaps against the row's
 * 1-based number and clears each row once used. After the loop it saves an auxiliary copy, then
 * writes the file; a false rowDone ends it before both. ComprovanteLiquidacao first runs
 * Verificar_NotasLiquidacao, which only logs.
 */
#include "export/generators/LiquidationExports.h"

#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/CommitmentNumber.h"
#include "export/generators/GeneratorSupport.h"

namespace sigap {
namespace {

// Budget fichas, and the extra-budget fichas that carry restos a pagar.
#define FICHA_ORCAMENTO "C.EXTRA = 'N'"
#define FICHA_RESTOS "(C.EXTRA = 'S' AND C.BALCO LIKE '3211%')"

// Takes two parameters, year then month, and keeps movements from January up to the reference
// month.
#define ATE_O_MES "EXTRACT(YEAR FROM A.DATAE) = ? AND EXTRACT(MONTH FROM A.DATAE) <= ?"
// Takes one parameter, the year, and keeps any movement dated in another year.
#define OUTRO_ANO "EXTRACT(YEAR FROM A.DATAE) <> ?"
// A resto's own year when ANO_RESTO is set, otherwise the year its commitment was issued.
#define ANO_DO_RESTO "COALESCE(B.ANO_RESTO, EXTRACT(YEAR FROM B.DATAE))"

// Budget fichas and restos up to the reference month, then the restos'
// liquidations of other years, which every month's file repeats: one pass over
// the liquidations for the three. The fichas' kind (last column) keeps a
// budget and a restos liquidation that read alike apart, as separate
// selections would. Parameters: CODAUDESP, year, month, year, month, year.
// A commitment without its supplier row is written and logged, not lost.
// clang-format off
const char* const kLiquidacao =
    "SELECT DISTINCT C.EMPRESA, D.CODAUDESP, B.NEMPG,"
    " CASE WHEN " FICHA_ORCAMENTO " THEN EXTRACT(YEAR FROM B.DATAE)"
    " ELSE " ANO_DO_RESTO " END,"
    " CAST(CASE WHEN A.VADEM > 0 THEN A.NUMSUB ELSE A.NUMSUBA END AS VARCHAR(11)),"
    " A.DATAE,"
    " CASE WHEN A.NUMSUB = 0 OR B.DTLIQ IS NOT NULL THEN B.VADEM ELSE A.VADEM END,"
    " CASE WHEN A.VADEM > 0 THEN '+' WHEN A.VADEM < 0 THEN '-' ELSE '+' END,"
    " SUBSTRING(COALESCE(A.PRODU, B.PRODU) FROM 1 FOR 255), E.INSMF, B.PROC, C.EXTRA"
    " FROM VIEWLIQ A"
    " JOIN DESPES B ON B.PKEMP = A.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA"
    " JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"
    " LEFT JOIN DESFOR E ON E.CODIF = B.CODIF"
    " WHERE COALESCE(D.CODAUDESP, 0) = ? AND A.VADEM <> 0"
    " AND ((" FICHA_ORCAMENTO " AND " ATE_O_MES ")"
    " OR (" FICHA_RESTOS " AND ((" ATE_O_MES ") OR " OUTRO_ANO ")))"
    " ORDER BY 1, 2, 3, 4, 5, 6, 8, 7";
// clang-format on

enum LiquidacaoColumn {
    // Positions of kLiquidacao's first eleven columns in SELECT order. The twelfth, C.EXTRA, has
    // no name because it is read only to keep DISTINCT from merging a budget row with a restos
    // row. DATA_EMP holds a year, not a date.
    EMPRESA,
    LIQCODIGOENTIDADE,
    LIQEMPENHONUMERO,
    DATA_EMP,
    LIQNUMEROLIQUIDACAO,
    LIQDATALIQUIDACAO,
    LIQVALORLIQUIDACAO,
    LIQSINAL,
    LIQHISTORICOLIQUIDACAO,
    LIQCNPJCPF,
    LIQPROCESSO,
};

// Every liquidation movement of the reference month that has no document,
// none when the window's year is not the database's exercise. The consolidated
// remittance looks at every entity.
const char* const kSemComprovante =
    "SELECT C.EMPRESA, B.NEMPG, B.FICHA, A.NUMSUB"
    " FROM VIEWLIQ A"
    " LEFT JOIN DESPES B ON B.PKEMP = A.PKEMP"
    " LEFT JOIN DESDIS C ON C.FICHA = B.FICHA"
    " JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"
    " WHERE (" FICHA_ORCAMENTO " OR " FICHA_RESTOS ")"
    " AND CAST(? AS CHAR(4)) = (SELECT MEXER FROM CADCLI)"
    " AND EXTRACT(MONTH FROM A.DATAE) = ?"
    " AND 0 = (SELECT COUNT(N.PKEMP) FROM NOTA N WHERE N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB)";
// Appended only on a non-consolidated run, between the WHERE and the ORDER BY, with its parameter
// added last.
const char* const kDaEntidade = " AND D.CODAUDESP = ?";
const char* const kOrdemSemComprovante = " ORDER BY A.PKEMP, A.NUMSUB";

// One row per document of a liquidation movement of the year up to the month.
const char* const kComprovantes =
    "SELECT C.EMPRESA, E.CODAUDESP, " ANO_DO_RESTO ", B.NEMPG, A.NOTA,"
    " CAST(CASE WHEN D.VADEM > 0 THEN D.NUMSUB ELSE D.NUMSUBA END AS VARCHAR(11)),"
    " A.DTLAN, D.DOC, A.SERIE, A.AUTORIZANF,"
    " CAST(ABS(A.VALOR) AS NUMERIC(18, 2)), CASE WHEN A.VALOR < 0 THEN '-' ELSE '+' END"
    " FROM VIEWLIQ D"
    " JOIN DESPES B ON B.PKEMP = D.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA"
    " JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"
    " JOIN NOTA A ON A.PKEMP = D.PKEMP AND A.NUMSUB = D.NUMSUB"
    " WHERE (" FICHA_ORCAMENTO " OR " FICHA_RESTOS ")"
    " AND COALESCE(E.CODAUDESP, 0) = ?"
    " AND EXTRACT(YEAR FROM D.DATAE) = ? AND EXTRACT(MONTH FROM D.DATAE) <= ? AND D.VADEM <> 0"
    " ORDER BY D.PKEMP, D.NUMSUB, A.NOTA";

// Positions of kComprovantes' columns in SELECT order. CLI_DATA_EMP is the ANO_DO_RESTO year.
// CLI_VALORNOTA is already positive, with the sign in CLI_SINAL.
enum ComprovanteColumn {
    CLI_EMPRESA,
    CLI_CODIGOENTIDADE,
    CLI_DATA_EMP,
    CLI_EMPENHONUMERO,
    CLI_NUMDOCUMENTO,
    CLI_NUMEROLIQUIDACAO,
    CLI_DATADOCUMENTO,
    CLI_DOC,
    CLI_SERIE,
    CLI_AUTORIZACAO,
    CLI_VALORNOTA,
    CLI_SINAL,
};

// The commitments EMPENHOS read, by host number; none when it has not run.
bool empenhoConhecido(const RunContext& ctx, const Value& nempg) {
    // When ctx.empenhos is null every row reads as unknown and is logged. The key is the host
    // number alone, as text.
    return ctx.empenhos && ctx.empenhos->contains(nempg.toString());
}

QString parametrosEntidade(const QString& n) {
    return QStringLiteral("MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE (EMPENHO Nº ") + n + u')';
}

// Parameter order follows the placeholders: CODAUDESP, then year and month for budget fichas, then
// year and month for restos, then the year that other-year restos must differ from.
SourceQuery consultaLiquidacao(const RunContext& ctx) {
    const int ano = ctx.ano.toInt();
    return {QString::fromLatin1(kLiquidacao),
            {ctx.CODAUDESP, ano, ctx.mes.toInt(), ano, ctx.mes.toInt(), ano}};
}

// CODAUDESP, year and month, in the order of kComprovantes' placeholders.
SourceQuery consultaComprovantes(const RunContext& ctx) {
    return {QString::fromLatin1(kComprovantes), {ctx.CODAUDESP, ctx.ano.toInt(), ctx.mes.toInt()}};
}

} // namespace

void Liquidacao(RunContext& ctx) {
    ctx.Error = false;
    const FileLayout& l = layout(QStringLiteral("LIQUIDACAO.XML"));
    const QString& arq = l.listedName;
    ctx.CRIAR_ARQ(arq);
    RecordSet out = l.createRecordSet();

    // Every row is read before the first one is written, and CommitmentNumber then uses the same
    // reader inside the loop.
    QList<QList<Value>> rows = readRows(ctx, consultaLiquidacao(ctx));

    CommitmentNumber numero(ctx.reader());
    const QDate mesAno = mesAnoMovimento(ctx);
    const QString N = QStringLiteral("N");
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const qint64 linha = r + 1;
        const QString n = s[LIQEMPENHONUMERO].toString();

        const qsizetype o = out.appendRow();
        // Field 0 gets the four-digit entity code, or stays unset with a log entry naming the
        // commitment.
        entidadeDaLinha(ctx, out, o, arq, s[LIQCODIGOENTIDADE], parametrosEntidade(n), linha);
        out.setValue(o, 1, mesAno);
        // A commitment without DATAE is numbered with year 0 after anoDoEmpenho logs it.
        const QString empenho =
            numero.empNumero(anoDoEmpenho(ctx, arq, s[DATA_EMP], s[LIQEMPENHONUMERO], linha),
                             s[EMPRESA].toString(), s[LIQEMPENHONUMERO]);
        // An empty number is reported with the liquidation date and company, and the row is still
        // written.
        if (empenho.isEmpty())
            semNumeroDeEmpenho(
                ctx, arq,
                movimentoDoEmpenho("LIQUIDAÇÃO", s[LIQDATALIQUIDACAO], s[EMPRESA].toString()),
                linha);
        setNumero(out, o, 2, empenho, QString());
        // The check comes after numbering, so an unknown commitment still gets its fields filled.
        if (!empenhoConhecido(ctx, s[LIQEMPENHONUMERO]))
            ctx.Log(arq,
                    QStringLiteral("EMPENHO Nº ") + n +
                        QStringLiteral(" NÃO ENCONTRATO NA TABELA DE EMPENHOS"),
                    QStringLiteral("VERIFIQUE AS DATAS DO EMPENHO E DAS LIQUIDAÇÕES"), linha);
        // The liquidation number goes through Retorna with width 3 and is set in field 3 together
        // with the commitment number.
        setNumero(out, o, 3, empenho, Retorna(N, s[LIQNUMEROLIQUIDACAO].toString(), 3));
        out.setValue(o, 4, s[LIQDATALIQUIDACAO]);
        // The sign travels in liqSinal.
        if (!s[LIQVALORLIQUIDACAO].isNull())
            out.setValue(o, 5, s[LIQVALORLIQUIDACAO].toAmount().toString(2, u'.').remove(u'-'));
        out.setValue(o, 6, LimpaTexto(u'C', s[LIQSINAL].toString()));
        out.setValue(o, 7, LimpaTexto(u'C', s[LIQHISTORICOLIQUIDACAO].toString()));
        // The supplier comes from a LEFT JOIN, so a commitment without its DESFOR row arrives with
        // a null INSMF and is logged with field 9 unset.
        if (filled(s[LIQCNPJCPF]))
            out.setValue(o, 9, LimpaTexto(u'I', s[LIQCNPJCPF].toString()));
        else
            ctx.Log(arq, QStringLiteral("CAMPO CNPJ/CPF NÃO PODE SER VAZIO"),
                    QStringLiteral("MÓDULO CONTAS - MENU CADASTRO AUXILIARES - FORNCEDORES "
                                   "(EMPENHO Nº ") +
                        n + u')',
                    linha);
        out.setValue(o, 10, s[LIQPROCESSO]);
        // s refers to rows[r], so nothing after this line may read s: it is now an empty list.
        rows[r] = {}; // done: its room goes to the file's rows
        // A false rowDone returns before both the auxiliary save and the file write.
        if (!ctx.rowDone()) return;
    }
    // The checks after the run compare the payments' liquidations with these.
    saveAuxiliary(ctx, out, QStringLiteral("liqro.xml"));
    // A failed auxiliary save is only logged, so it does not keep this write from happening.
    ctx.writeFile(arq, l.root, out);
}

void Verificar_NotasLiquidacao(RunContext& ctx) {
    QString sql = QString::fromLatin1(kSemComprovante);
    // The year is passed as text because the query casts it to CHAR(4) to compare with
    // CADCLI.MEXER. In any other exercise the query returns no rows.
    db::Params params{ctx.ano, ctx.mes.toInt()};
    if (!ctx.consolidada) {
        // Consolidated runs skip this filter and list the undocumented liquidations of every
        // entity.
        sql += QLatin1String(kDaEntidade);
        params.append(ctx.CODAUDESP);
    }
    // ORDER BY has to come last, after the optional entity filter.
    sql += QLatin1String(kOrdemSemComprovante);
    db::Query q(ctx.reader(), sql);
    q.open(params);
    // linha counts the logged movements from 1; they have no rows of their own in the file.
    qint64 linha = 0;
    while (q.next()) {
        ++linha;
        // Each entry carries the commitment, ficha and company numbers so the movement can be
        // found in the accounts module.
        ctx.Log(QStringLiteral("COMPROVANTELIQUIDACAO.XML"),
                QStringLiteral("Liquidação não possui comprovante informado."),
                QStringLiteral("Informe o documento na liquidação. MÓDULO CONTAS - LIQUIDAÇÃO "
                               "(EMPENHO Nº ") +
                    q.value(1).toString() + QStringLiteral(", FICHA Nº ") + q.value(2).toString() +
                    QStringLiteral(" DA EMPRESA Nº ") + q.value(0).toString() + u')',
                linha);
    }
}

void ComprovanteLiquidacao(RunContext& ctx) {
    ctx.Error = false;
    // Runs before CRIAR_ARQ and before any row of the file is read, so its entries are logged
    // first.
    Verificar_NotasLiquidacao(ctx);
    const FileLayout& l = layout(QStringLiteral("COMPROVANTELIQUIDACAO.XML"));
    const QString& arq = l.listedName;
    ctx.CRIAR_ARQ(arq);
    RecordSet out = l.createRecordSet();

    QList<QList<Value>> rows = readRows(ctx, consultaComprovantes(ctx));

    CommitmentNumber numero(ctx.reader());
    // This file carries the movement date as yyyy-mm-dd text, whereas LIQUIDACAO.XML carries a
    // QDate.
    const QString mesAno = mesAnoTexto(ctx);
    const QString N = QStringLiteral("N");
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const qint64 linha = r + 1;
        const QString n = s[CLI_EMPENHONUMERO].toString();

        const qsizetype o = out.appendRow();
        entidadeDaLinha(ctx, out, o, arq, s[CLI_CODIGOENTIDADE], parametrosEntidade(n), linha);
        out.setValue(o, 1, mesAno);
        const QString empenho =
            numero.empNumero(anoDoEmpenho(ctx, arq, s[CLI_DATA_EMP], s[CLI_EMPENHONUMERO], linha),
                             s[CLI_EMPRESA].toString(), s[CLI_EMPENHONUMERO]);
        // An empty number is reported with the document date and company, and the row is still
        // written.
        if (empenho.isEmpty())
            semNumeroDeEmpenho(
                ctx, arq,
                movimentoDoEmpenho("COMPROVANTE", s[CLI_DATADOCUMENTO], s[CLI_EMPRESA].toString()),
                linha);
        setNumero(out, o, 2, empenho, QString());
        if (!empenhoConhecido(ctx, s[CLI_EMPENHONUMERO]))
            ctx.Log(arq,
                    QStringLiteral("EMPENHO Nº ") + n +
                        QStringLiteral(" NÃO ENCONTRADO NA TABELA DE EMPENHOS"),
                    QStringLiteral("VERIFIQUE AS DATAS DO EMPENHO E DAS LIQUIDAÇÕES"), linha);
        setNumero(out, o, 3, empenho, Retorna(N, s[CLI_NUMEROLIQUIDACAO].toString(), 3));
        out.setValue(o, 4, LimpaTexto(u'C', s[CLI_NUMDOCUMENTO].toString()));
        // A null document date leaves field 5 unset.
        if (!s[CLI_DATADOCUMENTO].isNull())
            out.setValue(o, 5,
                         s[CLI_DATADOCUMENTO].toDate().toString(QStringLiteral("yyyy-MM-dd")));
        // The description is mapped to a two-digit type before cleaning; an unmatched description
        // gives "99".
        out.setValue(o, 6, LimpaTexto(u'I', tipoDocumentoLiquidacao(s[CLI_DOC].toString())));
        out.setValue(o, 7, LimpaTexto(u'C', s[CLI_SERIE].toString()));
        out.setValue(o, 8, s[CLI_AUTORIZACAO]);
        // The sign comes straight from the query's CASE: '-' only for a negative VALOR.
        out.setValue(o, 9, s[CLI_SINAL]);
        // A document without value counts as zero.
        const Amount valor = s[CLI_VALORNOTA].toAmountOrZero();
        // kComprovantes has already applied ABS and cast the value to two decimals.
        out.setValue(o, 10, valor.toString(2, u'.'));
        rows[r] = {}; // done: its room goes to the file's rows
        if (!ctx.rowDone()) return;
    }
    // Saved before the file is written. A failed save is logged against the run's current file.
    saveAuxiliary(ctx, out, QStringLiteral("Compliqro.xml"));
    ctx.writeFile(arq, l.root, out);
}

// Tests run in order on the upper-cased text and the first substring match wins: "NOTA FISCAL /
// RECIBO" gives "01" and "RECIBO DE DIÁRIA" gives "02". Empty text gives "99".
QString tipoDocumentoLiquidacao(const QString& doc) {
    const QString t = doc.toUpper();
    if (t.contains(QStringLiteral("NOTA FISCAL"))) return QStringLiteral("01");
    if (t.contains(QStringLiteral("RECIBO"))) return QStringLiteral("02");
    if (t.contains(QStringLiteral("DIÁRIA"))) return QStringLiteral("03");
    if (t.contains(QStringLiteral("FOLHA DE PAGAM"))) return QStringLiteral("04");
    if (t.contains(QStringLiteral("BILHETE PASS"))) return QStringLiteral("05");
    return QStringLiteral("99");
}

} // namespace sigap
