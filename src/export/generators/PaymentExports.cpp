/*
 * Builds PAGAMENTO.XML and PAGAMENTOFINANCEIRO.XML from the entity's payments and payment
 * apportionments of the year up to the reference month. Both start through startFile, read all
 * source rows first and number commitments with CommitmentNumber. Both take the credit account
 * from ContaDoCheque, whose map from order to account is read once and kept in
 * ctx.contasDosCheques for any later generator of the run. Pagamento also loads the keys of the
 * liquidations a payment may settle and logs each payment whose liquidation is missing. Each saves
 * an auxiliary copy before writing its file; a false rowDone ends it before both.
 */
#include "export/generators/PaymentExports.h"

#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/CommitmentNumber.h"
#include "export/generators/GeneratorSupport.h"

#include <QHash>
#include <QSet>

namespace sigap {
namespace {

// These are the same ficha and resto-year conditions the liquidation queries use, so payments and
// liquidations select the same fichas.
#define FICHA_ORCAMENTO "C.EXTRA = 'N'"
#define FICHA_RESTOS "(C.EXTRA = 'S' AND C.BALCO LIKE '3211%')"
#define ANO_DO_RESTO "COALESCE(B.ANO_RESTO, EXTRACT(YEAR FROM B.DATAE))"

// The liability a payment settles, first match: restos by their prior-year
// classification (social security, ordinary, legislative), current
// commitments by the ficha's category.
// clang-format off
#define RP FICHA_RESTOS " AND "
// Each RP_ macro ends in "AND ", so the text that follows it inside a WHEN is one more condition
// of the same branch.
#define RP_PREV RP "C.TIPO = 'PR' AND B.CFPRO_ANT LIKE '09%' AND "
// A null C.TIPO counts as not 'PR'. Without the IS NULL test, SQL's unknown would make the branch
// skip those rows.
#define RP_COMUM RP "D.TIPO <> 2 AND (C.TIPO <> 'PR' OR C.TIPO IS NULL)" \
    " AND B.CFPRO_ANT NOT LIKE '09%' AND B.CFPRO_ANT NOT LIKE '01%' AND "
#define RP_LEGISLATIVO RP "D.TIPO = 2 AND B.CFPRO_ANT LIKE '01%' AND "
#define ORC FICHA_ORCAMENTO " AND "
#define PESSOAL(COL) COL " LIKE '3.1%' AND " COL " NOT LIKE '3.1.__.13%'"
#define CONTA_DEBITO "CASE" \
    " WHEN " RP_PREV "B.CATEC_ANT NOT LIKE '3.1%' THEN '21211020004000000000'" \
    " WHEN " RP_PREV PESSOAL("B.CATEC_ANT") " THEN '21212020004000000000'" \
    " WHEN " RP_PREV "B.CATEC_ANT LIKE '3.1.__.13%' THEN '21213010004000000000'" \
    " WHEN " RP_COMUM "B.CATEC_ANT NOT LIKE '3.1%' THEN '21211020002000000000'" \
    " WHEN " RP_COMUM PESSOAL("B.CATEC_ANT") " THEN '21212020002000000000'" \
    " WHEN " RP_COMUM "B.CATEC_ANT LIKE '3.1.91.13%' THEN '21213160002000000000'" \
    " WHEN " RP_COMUM "B.CATEC_ANT LIKE '3.1.__.13%' THEN '21213010002000000000'" \
    " WHEN " RP_LEGISLATIVO "B.CATEC_ANT NOT LIKE '3.1%' THEN '21211020003000000000'" \
    " WHEN " RP_LEGISLATIVO PESSOAL("B.CATEC_ANT") " THEN '21212020003000000000'" \
    " WHEN " RP_LEGISLATIVO "B.CATEC_ANT LIKE '3.1.90.13%' THEN '21213010003000000000'" \
    " WHEN " RP_LEGISLATIVO "B.CATEC_ANT LIKE '3.1.91.13%' THEN '21213160002000000000'" \
    " WHEN " FICHA_RESTOS " THEN '21212020002000000000'" \
    " WHEN " ORC "C.CATEC NOT LIKE '3.1%' THEN '21211010000000000000'" \
    " WHEN " ORC PESSOAL("C.CATEC") " THEN '21212010000000000000'" \
    " WHEN " ORC "C.CATEC LIKE '3.1.90.13%' THEN '21213010001000000000'" \
    " WHEN " ORC "C.CATEC LIKE '3.1.91.13%' THEN '21213160001000000000'" \
    " ELSE '21211010000000000000' END"
// clang-format on

// The entity's payments of the year up to the month, with their order.
const char* const kPagamento =
    "SELECT C.EMPRESA, D.CODAUDESP, " ANO_DO_RESTO ", A.NEMPG,"
    " CASE WHEN A.NUMSUB = 0 THEN '1' WHEN A.VAPAG < 0 THEN CAST(E.NUMSUBA AS VARCHAR(11))"
    " ELSE CAST(E.NUMSUB AS VARCHAR(11)) END,"
    " CASE WHEN E.NUMLIQ = 0 OR B.DTLIQ IS NOT NULL THEN '1'"
    " ELSE CAST(E.NUMLIQ AS VARCHAR(11)) END,"
    " A.DTPAG, A.VAPAG,"
    " CASE WHEN A.VAPAG > 0 THEN '+' WHEN A.VAPAG < 0 THEN '-' ELSE '+' END,"
    " SUBSTRING(COALESCE(E.PRODU, B.PRODU) FROM 1 FOR 255), " CONTA_DEBITO ", F.ORDPG,"
    " CASE WHEN " FICHA_RESTOS " THEN SUBSTRING(B.CODLO_ANT FROM 1 FOR 2) ELSE C.PODER END,"
    " CASE WHEN " FICHA_RESTOS " THEN SUBSTRING(B.CODLO_ANT FROM 3 FOR 2) ELSE C.UNIDADE END,"
    " B.PROC, B.PKEMP"
    " FROM VIEWVAPAG A"
    " JOIN DESPES B ON B.PKEMP = A.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA"
    " JOIN DESSUB E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB"
    " JOIN SUBORD F ON F.PKEMP = E.PKEMP AND F.NUMSUB = E.NUMSUB"
    " JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"
    " WHERE (" FICHA_ORCAMENTO " OR " FICHA_RESTOS ") AND COALESCE(D.CODAUDESP, 0) = ?"
    " AND EXTRACT(YEAR FROM A.DTPAG) = ? AND EXTRACT(MONTH FROM A.DTPAG) <= ?"
    " ORDER BY B.PKEMP, A.NUMSUB, A.DTPAG";

// Positions of kPagamento's columns in SELECT order. DATA_EMP is the ANO_DO_RESTO year. PKEMP, the
// last column, serves only to build the liquidation key.
enum PagamentoColumn {
    EMPRESA,
    PAGCODIGOENTIDADE,
    DATA_EMP,
    PAGEMPENHONUMERO,
    PAGNUMEROPAGAMENTO,
    PAGNUMEROLIQUIDACAO,
    PAGDATAPAGAMENTO,
    PAGVALORPAGAMENTO,
    PAGSINALPAGAMANETO,
    PAGHISTORICOPAGAMENTO,
    PAGDEBITOB,
    ORDPG, // the credit account is the one of the order's first cheque
    ORGAO,
    UNIDADE,
    PAGPROCESSO,
    PKEMP,
};

// The liquidations a payment may pay, numbered as the payments number them:
// the entity's liquidations of the year up to the month and the restos'
// liquidations of other years.
const char* const kLiquidacoes =
    "SELECT A.PKEMP,"
    " CASE WHEN A.NUMSUB = 0 OR B.DTLIQ IS NOT NULL THEN '1'"
    " ELSE CAST(A.NUMSUB AS VARCHAR(11)) END"
    " FROM VIEWLIQ A"
    " JOIN DESPES B ON B.PKEMP = A.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA"
    " JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA"
    " WHERE COALESCE(D.CODAUDESP, 0) = ? AND ("
    " ((" FICHA_ORCAMENTO " OR " FICHA_RESTOS ")"
    " AND EXTRACT(YEAR FROM A.DATAE) = ? AND EXTRACT(MONTH FROM A.DATAE) <= ?)"
    " OR (" FICHA_RESTOS " AND EXTRACT(YEAR FROM A.DATAE) <> ?))";

// The apportionments of the year up to the month over financial documents. A
// resto is numbered by its own year, as in every other file: the year of its
// inscription would name no commitment.
const char* const kPagamentoFinanceiro =
    "SELECT C.EMPRESA, E.CODAUDESP, " ANO_DO_RESTO ", B.NEMPG, G.NUMSUB,"
    " CASE WHEN A.NUMSUB = 0 THEN '1' WHEN D.VAPAG < 0 THEN CAST(D.NUMSUBA AS VARCHAR(11))"
    " ELSE CAST(D.NUMSUB AS VARCHAR(11)) END,"
    " F.ORDPG, CASE WHEN A.VALOR < 0 THEN '-' ELSE '+' END,"
    " A.CHEQN, D.DATAE, A.TIPODOCFINAN, ABS(A.VALOR)"
    " FROM RATEIO_PAGAMENTO A"
    " JOIN DESPES B ON B.PKEMP = A.PKEMP"
    " JOIN DESDIS C ON C.FICHA = B.FICHA"
    " JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"
    " LEFT JOIN DESSUB D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB"
    " LEFT JOIN SUBORD F ON F.PKEMP = D.PKEMP AND F.NUMSUB = D.NUMSUB"
    " LEFT JOIN VIEWLIQ G ON G.PKEMP = D.PKEMP AND G.NUMSUB = D.NUMLIQ"
    " WHERE (" FICHA_ORCAMENTO " OR " FICHA_RESTOS ") AND COALESCE(E.CODAUDESP, 0) = ?"
    " AND EXTRACT(YEAR FROM A.DTLAN) = ? AND EXTRACT(MONTH FROM A.DTLAN) <= ?"
    " ORDER BY A.PKEMP, A.NUMSUB, A.ID";

// Positions of kPagamentoFinanceiro's columns. PFI_NUMEROLIQUIDACAO comes through LEFT JOINs and
// may be null. PFI_VALORPAGAMENTO is already positive, with the sign in PFI_SINALPAGAMENTO.
enum FinanceiroColumn {
    PFI_EMPRESA,
    PFI_CODIGOENTIDADE,
    PFI_DATA_EMP,
    PFI_EMPENHONUMERO,
    PFI_NUMEROLIQUIDACAO,
    PFI_NUMEROPAGAMENTO,
    PFI_ORDPG, // the account is the one of the order's first cheque
    PFI_SINALPAGAMENTO,
    PFI_NUMDOCUMENTO,
    PFI_DATADOCUMENTO,
    PFI_TIPODOCUMENTO,
    PFI_VALORPAGAMENTO,
};

// The bank account a payment order paid from, as the payment files name it:
// the audit-court account of the account of the order's first cheque (the
// lowest CHEQORD whose account is registered) followed by "00000"; null when
// that account has none or the order has no such cheque. Read once for every
// order rather than once per payment.
class ContaDoCheque {
public:
    // The first construction in a run reads the map and stores it in the context. Later ones share
    // it, so both payment files see the same accounts without a second query.
    explicit ContaDoCheque(RunContext& ctx) {
        if (!ctx.contasDosCheques) ctx.contasDosCheques = read(ctx);
        contas_ = ctx.contasDosCheques;
    }
    Value of(const Value& ordpg) const {
        // A null order gives a null Value. An order missing from the map gives QHash::value's
        // default Value.
        return ordpg.isNull() ? Value() : contas_->value(ordpg.toInt());
    }

private:
    static std::shared_ptr<const QHash<qint64, Value>> read(RunContext& ctx) {
        auto contas = std::make_shared<QHash<qint64, Value>>();
        // Sorted by order and then CHEQORD, so the first row of each order is its lowest cheque
        // with a registered account.
        db::Query q(ctx.reader(), QStringLiteral("SELECT Q.ORDPG, K.BALCO_TCE FROM CHEQORD Q"
                                                 " JOIN DESCON K ON K.CONTA = Q.CONTA"
                                                 " WHERE Q.ORDPG IS NOT NULL"
                                                 " ORDER BY Q.ORDPG, Q.CHEQORD"));
        q.open();
        while (q.next()) {
            const qint64 ordpg = q.value(0).toInt();
            // Only an order's first row is kept. If that cheque's account has no BALCO_TCE, the
            // order maps to null even when a later cheque's account has one.
            if (contas->contains(ordpg)) continue;
            const Value& balco = q.value(1);
            // A BALCO_TCE of 123 is stored as "12300000".
            contas->insert(ordpg, balco.isNull()
                                      ? Value()
                                      : Value(balco.toString() + QStringLiteral("00000")));
        }
        return contas;
    }

    std::shared_ptr<const QHash<qint64, Value>> contas_;
};

// A liquidation is known by its commitment and its number together: the
// number alone would take liquidation 1 of any commitment for this one's.
QString chaveLiquidacao(const Value& pkemp, const Value& numero) {
    // The '|' keeps keys apart: commitment 5 with liquidation 71 gives "5|71" and commitment 57
    // with liquidation 1 gives "57|1". Without it both would read "571".
    return pkemp.toString() + u'|' + numero.toString();
}

// A code read "as an integer": blank is 0.
qint64 inteiro(const Value& v) {
    // toLongLong gives 0 for blank or non-numeric text, and " 07" gives 7.
    return v.toString().trimmed().toLongLong();
}

SourceQuery consultaLiquidacoesPagas(const RunContext& ctx) {
    const int ano = ctx.ano.toInt();
    // CODAUDESP, then year and month for the year's liquidations, then the year that other-year
    // restos must differ from.
    return {QString::fromLatin1(kLiquidacoes), {ctx.CODAUDESP, ano, ctx.mes.toInt(), ano}};
}

SourceQuery consultaPagamento(const RunContext& ctx) {
    // CODAUDESP, year and month, in the order of kPagamento's placeholders.
    return {QString::fromLatin1(kPagamento), {ctx.CODAUDESP, ctx.ano.toInt(), ctx.mes.toInt()}};
}

SourceQuery consultaPagamentoFinanceiro(const RunContext& ctx) {
    // CODAUDESP, year and month, in the order of kPagamentoFinanceiro's placeholders.
    return {QString::fromLatin1(kPagamentoFinanceiro),
            {ctx.CODAUDESP, ctx.ano.toInt(), ctx.mes.toInt()}};
}

} // namespace

void Pagamento(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "PAGAMENTO.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    // Both this set and the payment rows number a liquidation '1' when its number is 0 or its
    // commitment has DTLIQ, so keys built on either side compare equal.
    QSet<QString> liquidacoes;
    for (const QList<Value>& row : readRows(ctx, consultaLiquidacoesPagas(ctx)))
        liquidacoes.insert(chaveLiquidacao(row[0], row[1]));
    QList<QList<Value>> rows = readRows(ctx, consultaPagamento(ctx));
    // Built after the rows are read. The account map is reused from the context when an earlier
    // generator has already read it.
    const ContaDoCheque cheques(ctx);

    CommitmentNumber numero(ctx.reader());
    const QDate mesAno = mesAnoMovimento(ctx);
    const QString N = QStringLiteral("N");
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const qint64 linha = r + 1;

        const qsizetype o = out.appendRow();
        // An entity without its code goes as 0000.
        out.setValue(o, 0, Retorna(N, s[PAGCODIGOENTIDADE].toString(), 4));
        out.setValue(o, 1, mesAno);
        const QString empenho =
            numero.empNumero(anoDoEmpenho(ctx, arq, s[DATA_EMP], s[PAGEMPENHONUMERO], linha),
                             s[EMPRESA].toString(), s[PAGEMPENHONUMERO]);
        if (empenho.isEmpty())
            semNumeroDeEmpenho(
                ctx, arq,
                movimentoDoEmpenho("PAGAMENTO", s[PAGDATAPAGAMENTO], s[EMPRESA].toString()), linha);
        setNumero(out, o, 2, empenho, QString());
        // Fields 2, 3 and 4 share the commitment number: field 2 takes it alone, field 3 with the
        // payment number and field 4 with the liquidation number, each through Retorna with width
        // 3.
        setNumero(out, o, 3, empenho, Retorna(N, s[PAGNUMEROPAGAMENTO].toString(), 3));
        // A payment whose commitment and liquidation number are not among the loaded liquidations
        // is logged, and still written.
        if (!liquidacoes.contains(chaveLiquidacao(s[PKEMP], s[PAGNUMEROLIQUIDACAO])))
            ctx.Log(arq,
                    QStringLiteral("LIQUIDAÇÃO ") + s[PAGNUMEROLIQUIDACAO].toString() +
                        QStringLiteral(" NÃO ENCONTRADA NA TABELA DE LIQUIDAÇÃO"),
                    QStringLiteral("VERIFIQUE AS DATAS DE LIQUIDAÇÃO E PAGAMENTO SE ESTÃO "
                                   "CORRETAS (EMPENHO Nº ") +
                        s[PAGEMPENHONUMERO].toString() + u')',
                    linha);
        setNumero(out, o, 4, empenho, Retorna(N, s[PAGNUMEROLIQUIDACAO].toString(), 3));
        out.setValue(o, 5, s[PAGDATAPAGAMENTO]);
        // The sign travels in pagSinalPagamento.
        if (!s[PAGVALORPAGAMENTO].isNull())
            out.setValue(o, 6, s[PAGVALORPAGAMENTO].toAmount().toString(2, u'.').remove(u'-'));
        out.setValue(o, 7, LimpaTexto(u'C', s[PAGSINALPAGAMANETO].toString()));
        out.setValue(o, 8, LimpaTexto(u'C', s[PAGHISTORICOPAGAMENTO].toString()));
        out.setValue(o, 10, LimpaTexto(u'C', s[PAGDEBITOB].toString()));
        // The credit account of the order's first cheque, looked up in the shared map.
        out.setValue(o, 11, LimpaTexto(u'C', cheques.of(s[ORDPG]).toString()));
        // The órgão is zero-padded to two digits and the unidade is not: órgão "3" gives "03" and
        // unidade "05" gives "5". Each value goes to two fields, 12 and 14 for órgão, 13 and 15
        // for unidade.
        const QString orgao = QStringLiteral("%1").arg(inteiro(s[ORGAO]), 2, 10, QLatin1Char('0'));
        const QString unidade = QString::number(inteiro(s[UNIDADE]));
        out.setValue(o, 12, orgao);
        out.setValue(o, 13, unidade);
        out.setValue(o, 14, orgao);
        out.setValue(o, 15, unidade);
        out.setValue(o, 16, s[PAGPROCESSO]);
        // s refers to rows[r], so nothing after this line may read s: it is now an empty list.
        rows[r] = {}; // done: its room goes to the file's rows
        if (!ctx.rowDone()) return;
    }
    // The checks after the run compare these with the liquidations.
    saveAuxiliary(ctx, out, QStringLiteral("pagro.xml"));
    ctx.writeFile(arq, f->layout.root, out);
}

// Unlike Pagamento, it checks no liquidation and passes r + 1 directly as the row number. Rows
// follow A.PKEMP, A.NUMSUB, A.ID order.
void PagamentoFinanceiro(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "PAGAMENTOFINANCEIRO.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    QList<QList<Value>> rows = readRows(ctx, consultaPagamentoFinanceiro(ctx));
    const ContaDoCheque cheques(ctx);

    CommitmentNumber numero(ctx.reader());
    const QString mesAno = mesAnoTexto(ctx);
    const QString N = QStringLiteral("N");
    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<Value>& s = rows[r];
        const qsizetype o = out.appendRow();
        out.setValue(o, 0, Retorna(N, s[PFI_CODIGOENTIDADE].toString(), 4));
        out.setValue(o, 1, mesAno);
        // Here the account takes field 2, ahead of the commitment fields.
        out.setValue(o, 2, LimpaTexto(u'C', cheques.of(s[PFI_ORDPG]).toString()));
        const QString empenho =
            numero.empNumero(anoDoEmpenho(ctx, arq, s[PFI_DATA_EMP], s[PFI_EMPENHONUMERO], r + 1),
                             s[PFI_EMPRESA].toString(), s[PFI_EMPENHONUMERO]);
        if (empenho.isEmpty())
            semNumeroDeEmpenho(
                ctx, arq,
                movimentoDoEmpenho("PAGAMENTO", s[PFI_DATADOCUMENTO], s[PFI_EMPRESA].toString()),
                r + 1);
        // Fields 3, 4 and 5 share the commitment number. A null liquidation number from the LEFT
        // JOIN still goes through Retorna.
        setNumero(out, o, 3, empenho, QString());
        setNumero(out, o, 4, empenho, Retorna(N, s[PFI_NUMEROLIQUIDACAO].toString(), 3));
        setNumero(out, o, 5, empenho, Retorna(N, s[PFI_NUMEROPAGAMENTO].toString(), 3));
        out.setValue(o, 6, LimpaTexto(u'C', s[PFI_SINALPAGAMENTO].toString()));
        out.setValue(o, 7, LimpaTexto(u'C', s[PFI_NUMDOCUMENTO].toString()));
        out.setValue(o, 8, s[PFI_DATADOCUMENTO]);
        out.setValue(o, 9, LimpaTexto(u'C', s[PFI_TIPODOCUMENTO].toString()));
        // Cleaned with LimpaTexto's 'V' mode; the amount is already positive from the query's ABS.
        out.setValue(o, 10, LimpaTexto(u'V', s[PFI_VALORPAGAMENTO].toString()));
        // s refers to rows[r], so nothing after this line may read s.
        rows[r] = {}; // done: its room goes to the file's rows
        if (!ctx.rowDone()) return;
    }
    // pfiro.xml is saved before the file is written, as in Pagamento.
    saveAuxiliary(ctx, out, QStringLiteral("pfiro.xml"));
    ctx.writeFile(arq, f->layout.root, out);
}

} // namespace sigap
