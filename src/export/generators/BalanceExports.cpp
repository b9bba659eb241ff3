/*
 * Writes the budget-expense and verification trial balance files, and reads the trial balance rows
 * that other files also use. The verification file first calls recalcula, which takes results that
 * startBalanceAhead began computing on another thread, or computes the same periods in place.
 * readBalancete then picks one of four queries, splits each balance into debit and credit columns
 * by the account's nature, and the rows with no amount are dropped. Despesa reads the fichas once,
 * then runs each amount query once into a hash keyed by ficha, and joins them by ficha number row
 * by row. startBalanceAhead must run before Balancete for the head start to be used, because
 * recalcula takes ctx.balanceAhead at most once.
 */
#include "export/generators/BalanceExports.h"

#include "balance/TrialBalance.h"
#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/generators/BalanceAhead.h"
#include "export/generators/GeneratorSupport.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace sigap {
namespace {

const QString N = QStringLiteral("N");

// The budget accounts with their initial and updated appropriation; the
// entity column is the audit-court code of the ficha's entity.
const char* const kFichas =
    "SELECT A.FICHA, B.CODAUDESP, A.PODER, A.ORGAO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA,"
    " A.PROJATIV, A.CATEGORIA || A.GRUPO || A.MODALIDADE || A.ELEMENTO || A.DESDOBRO,"
    " A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO, SUM(A.DOTAC),"
    " SUM(A.DOTAC) + COALESCE((SELECT SUM(D.VALOR) FROM DESALD D"
    "  WHERE D.FICHA = A.FICHA AND D.DTLAN <= ?), 0)"
    " FROM DESDIS A JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA"
    " WHERE A.EXTRA = 'N' %1"
    " GROUP BY A.FICHA, B.CODAUDESP, A.PODER, A.ORGAO, A.EMPRESA, A.FUNCAO, A.SUBFUNCAO,"
    " A.PROGRAMA, A.PROJATIV, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO,"
    " A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO"
    " ORDER BY A.PODER, A.ORGAO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PROJATIV, A.CATEGORIA,"
    " A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO,"
    " A.FONRO, A.FICHA";

// Positions follow the select list of kFichas. ELEMENTO is the ninth column, the concatenation
// CATEGORIA through DESDOBRO. DOTACAO is SUM(DOTAC). ATUALIZADA adds the DESALD changes up to the
// bound date.
enum FichaColumn {
    FICHA,
    CODAUDESP,
    PODER,
    ORGAO,
    FUNCAO,
    SUBFUNCAO,
    PROGRAMA,
    PROJATIV,
    ELEMENTO,
    FONINDUSO,
    FONGRUPO,
    FONCODIGO,
    FONRO,
    DOTACAO,
    ATUALIZADA,
};

// Budget changes up to the reference month (MES, ANO), per ficha.
#define ALTERACOES                                                                                 \
    " FROM DESALD D JOIN DESDIS F ON F.FICHA = D.FICHA"                                            \
    " WHERE EXTRACT(MONTH FROM D.DTLAN) <= ? AND EXTRACT(YEAR FROM D.DTLAN) = ?"                   \
    " AND F.EXTRA = 'N'"
// Same rows as ALTERACOES, but the inner join on VINCODIGO keeps only fichas whose VINGRUPO and
// VINCODIGO pair is there.
#define POR_VINCULO                                                                                \
    " FROM DESALD D JOIN DESDIS F ON F.FICHA = D.FICHA"                                            \
    " JOIN VINCODIGO V ON V.VINGRUPO = F.VINGRUPO AND V.VINCODIGO = F.VINCODIGO"                   \
    " WHERE EXTRACT(MONTH FROM D.DTLAN) <= ? AND EXTRACT(YEAR FROM D.DTLAN) = ?"                   \
    " AND F.EXTRA = 'N'"

// The ten amounts of a budget account, in the order of their tags. Each is
// one grouped query (ficha, amount) bound to (MES, ANO), except the
// limitation, bound to (MES): read once for all fichas, not once per ficha.
const struct {
    // Column of the output row this amount is written to: Despesa passes it to setValue. The
    // entries fill 12 to 21, while 11 and 22 are written as fixed zeros.
    int field; // bdeCreditoSuplementar = 12 ...
    const char* sql;
    // Must match the number of ? in sql: true binds (mes, ano), false binds mes alone.
    bool withYear;
} kValores[] = {
    {12, "SELECT F.FICHA, SUM(D.VALOR)" ALTERACOES " AND F.DOTAC <> 0 AND D.VALOR >= 0", true},
    {13,
     "SELECT F.FICHA, SUM(D.VALOR)" ALTERACOES
     " AND F.DOTAC = 0 AND D.VALOR >= 0 AND (F.CREDITO = 'ES' OR F.CREDITO IS NULL)",
     true},
    {14,
     "SELECT F.FICHA, SUM(D.VALOR)" ALTERACOES
     " AND F.DOTAC = 0 AND D.VALOR >= 0 AND F.CREDITO = 'EX'",
     true},
    {15, "SELECT F.FICHA, -SUM(D.VALOR)" POR_VINCULO " AND D.VALOR < 0", true},
    {16,
     "SELECT F.FICHA, SUM(D.VALOR)" POR_VINCULO " AND D.IE > 5 AND D.VALOR > 0 AND V.TIPO <> 'R'",
     true},
    {17,
     "SELECT F.FICHA, -SUM(D.VALOR)" POR_VINCULO " AND D.IE > 5 AND D.VALOR < 0 AND V.TIPO <> 'R'",
     true},
    {18,
     "SELECT E.FICHA, SUM(E.VADEM) FROM DESPES E JOIN DESDIS F ON F.FICHA = E.FICHA"
     " WHERE EXTRACT(MONTH FROM E.DATAE) <= ? AND EXTRACT(YEAR FROM E.DATAE) = ?"
     " AND F.EXTRA = 'N' AND E.TPEM <> 'RD'"
     " AND NOT EXISTS (SELECT 1 FROM DESPES Z WHERE Z.TPEM = 'RD' AND Z.PKEMP = E.PKEMPA)",
     true},
    // Summed per commitment first: each commitment is joined once, not once
    // per liquidation.
    {19,
     "SELECT E.FICHA, SUM(L.VADEM) FROM (SELECT PKEMP, SUM(VADEM) AS VADEM FROM VIEWLIQ"
     "  WHERE EXTRACT(MONTH FROM DATAE) <= ? AND EXTRACT(YEAR FROM DATAE) = ? GROUP BY PKEMP) L"
     " JOIN DESPES E ON E.PKEMP = L.PKEMP JOIN DESDIS F ON F.FICHA = E.FICHA"
     " WHERE F.EXTRA = 'N'",
     true},
    {20,
     "SELECT P.FICHA, SUM(P.VAPAG) FROM VIEWVAPAG P"
     " WHERE EXTRACT(MONTH FROM P.DTPAG) <= ? AND EXTRACT(YEAR FROM P.DTPAG) = ?",
     true},
    {21, "SELECT C.FICHA, SUM(C.VALOR) FROM COTAS C WHERE C.MES = ?", false},
};

#undef POR_VINCULO

// FONINDUSO ‖ FONGRUPO ‖ FONCODIGO (two digits at least) ‖ FONRO (likewise),
// only when every part is there.
QString recursoVinculado(const Value& induso, const Value& grupo, const Value& codigo,
                         const Value& ro) {
    // If any one part is missing, column 9 is sent empty rather than partly built.
    for (const Value* v : {&induso, &grupo, &codigo, &ro})
        if (!filled(*v)) return {};
    // Parses the trimmed text as an integer and pads it to two digits: " 7" gives "07" and "123"
    // stays "123". Text that does not parse becomes 0, giving "00".
    const auto twoDigits = [](const Value& v) {
        return QString::number(v.toString().trimmed().toLongLong()).rightJustified(2, u'0');
    };
    // Example: induso "1", grupo "5", codigo "3" and ro "12" give "1" + "5" + "03" + "12" =
    // "150312".
    return induso.toString().trimmed() + columnText(grupo) + twoDigits(codigo) + twoDigits(ro);
}

// The entity code of every row of a file: the chosen entity's CodAudesp as
// the host keeps it in a consolidated remittance, else the one of the first
// source row in four digits.
QString entidadeDoArquivo(RunContext& ctx, const QString& primeira) {
    // A consolidated remittance ignores the rows: every row carries the remittance's entity.
    if (ctx.consolidada) return entidadeDaRemessa(ctx);
    // An empty first code gives an empty entity, and each row of the file then logs kEntidadeVazia
    // with its row number.
    return primeira.trimmed().isEmpty() ? QString() : Retorna(N, primeira, 4);
}

const QString kEntidadeVazia = QStringLiteral("CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO");
const QString kParametrosEntidade = QStringLiteral("MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE");
const QString kModuloContas = QStringLiteral("MÓDULO CONTAS");

// Period recalculations of the export: the window's messages go to the log.
class QuietPort : public UserPort {
public:
    explicit QuietPort(UserPort& outer) : outer_(outer) {}
    // Messages are dropped and every question is answered no. yield and stopRequested go to the
    // outer port, so the window keeps processing events and a user's stop still reaches the
    // calculation.
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
    void yield() override { outer_.yield(); }
    bool stopRequested() const override { return outer_.stopRequested(); }

private:
    UserPort& outer_;
};

// Where the user fixes what stopped a recalculation.
QString ondeCorrigir(balance::BalanceResult::Outcome outcome) {
    using O = balance::BalanceResult::Outcome;
    switch (outcome) {
    case O::ChartNotPrepared:
        return QStringLiteral("MÓDULO AUDESP - MENU PLANO DE CONTAS > ATUALIZAR PLANO");
    case O::NoClosing:
    case O::NoFinalisation:
        return QStringLiteral("MÓDULO DIÁRIO - RO - LANÇAMENTOS DE ENCERRAMENTO DO EXERCÍCIO");
    case O::UnknownEntity:
        return QStringLiteral("PARÂMETROS - CONFIG. DA ENTIDADE");
    case O::WriteRefused:
    case O::Stored:
    case O::Stopped:
    case O::UnknownAccounts: // the export runs no checks of its own
        break;
    }
    // Where WriteRefused, Stored, Stopped, UnknownAccounts and any outcome the switch does not
    // name are sent.
    return QStringLiteral("MÓDULO TCE/RO - BALANCETE DE VERIFICAÇÃO > RECALCULAR");
}

// The periods the file reads, recomputed before it is read.
QList<BalanceStep> passosDoBalancete(const RunContext& ctx) {
    using balance::BalanceType;
    // A closed balance recomputes December, the closing period and the finalisation period, in
    // that order; an open one recomputes only the reference month.
    QList<int> periodos;
    if (ctx.balancoFechado)
        periodos = {12, balance::kMesEncerramento, balance::kMesFinalizacao};
    else
        periodos = {ctx.mes.toInt()};
    QList<BalanceStep> passos;
    // Example: an open Normal run for month 5 gives one step {5, Isolado, entidade}. A closed
    // consolidated run gives three Conjunto steps for entity "0", and then two Consolidado steps
    // from the block below.
    for (const int mes : periodos)
        passos.append(ctx.consolidada ? BalanceStep{mes, BalanceType::Conjunto, QStringLiteral("0")}
                                      : BalanceStep{mes, BalanceType::Isolado, ctx.entidade});
    // A closed consolidated file reads the consolidated rows (entity 0) of the
    // closing periods: they are recomputed as well, never read stale.
    if (ctx.consolidada && ctx.balancoFechado)
        for (const int mes : {balance::kMesEncerramento, balance::kMesFinalizacao})
            passos.append({mes, BalanceType::Consolidado, QStringLiteral("0")});
    return passos;
}

// The four-iterator form of std::equal also compares lengths. Order matters, so the same steps in
// another order do not match and the head start is discarded.
bool sameSteps(const QList<BalanceStep>& a, const QList<BalanceStep>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BalanceStep& x, const BalanceStep& y) {
                          return x.mes == y.mes && x.tipo == y.tipo && x.entidade == y.entidade;
                      });
}

// Recomputes the periods the file reads, or takes what was recomputed ahead.
// The stored rows of a period whose recalculation failed are stale: the
// failure is logged and false returned.
bool recalcula(RunContext& ctx, const QString& arq) {
    // Built from the context as it is now. If the run's month, entity or closed flag differs from
    // what startBalanceAhead saw, the steps differ and the head start is not used.
    const QList<BalanceStep> passos = passosDoBalancete(ctx);
    // Moving it out of the context means a second call finds no head start and computes in place.
    // This reference is then the one released below.
    std::shared_ptr<BalanceAhead> ahead = std::move(ctx.balanceAhead);
    std::optional<QList<balance::BalanceResult>> taken;
    if (ahead && sameSteps(ahead->steps(), passos))
        taken = ahead->take([&ctx] {
            // Called between short waits: yield lets the window process events, so a stop the user
            // asks for during the wait is seen and passed to the calculation.
            ctx.port.yield();
            return ctx.stopped();
        });
    ahead.reset(); // what was not taken is rolled back
    QList<balance::BalanceResult> results;
    // nullopt also comes back when the head start had no connection of its own; then the periods
    // are computed here.
    if (taken) {
        results = std::move(*taken);
    } else {
        // A dry run computes on its reading transaction, a real run on ctx.dm. The loop stops at
        // the first period not stored, so later periods are never built on a failed one.
        QuietPort quiet(ctx.port);
        for (const BalanceStep& p : passos) {
            results.append(
                ctx.dryRun
                    ? balance::calculaBalancete(ctx.reader(), quiet, p.mes, p.tipo, p.entidade)
                    : balance::calculaBalancete(ctx.dm, quiet, p.mes, p.tipo, p.entidade));
            if (!results.last().stored()) break;
        }
    }
    // Both loops stop at the first failure, so at most the last result is not stored, and only
    // that one decides.
    for (const balance::BalanceResult& r : results) {
        if (r.stored()) continue;
        // A stop is the run's, not a problem of the file.
        if (r.outcome == balance::BalanceResult::Outcome::Stopped && ctx.stopped()) return false;
        ctx.Log(arq, r.message, ondeCorrigir(r.outcome), 0);
        return false;
    }
    return true;
}

// The four variants of the verification trial balance query. Each gives the
// entity column, the account and its chart data, the nature of its level-1
// ancestor and the raw sums; the split into columns is done afterwards.
const char* const kAberto =
    "SELECT %1, A.BALCO, C.TITCO, C.TIPO, C.GRUPO, N.D_C,"
    " SUM(A.SALDO_INICIAL), SUM(A.DEBIT), SUM(A.CREDI), SUM(A.SALDO_FINAL), CAST(NULL AS INTEGER)"
    " FROM CONPLA_TCE_MES A JOIN CONPLA_TCE C ON C.BALCO = A.BALCO"
    " JOIN TABEMPRESA B ON B.EMPRESA = A.UG"
    " LEFT JOIN CONPLA_TCE N ON N.BALCO = C.N1"
    " WHERE A.MES = ? AND (A.CREDI <> 0 OR A.DEBIT <> 0 OR A.SALDO_FINAL <> 0) %2"
    " GROUP BY %3 C.N1, C.TITCO, C.GRUPO, C.TIPO, A.BALCO, N.D_C"
    " ORDER BY A.BALCO";

// The opening balance comes from month 13 and the movements from months 13 and 14. The final
// balance comes from the bound month, which Balancete binds to kMesFinalizacao. Entities are
// matched by CODAUDESP with null read as 0, so every UG sharing that code is summed together.
const char* const kFechadoNormal =
    "SELECT B.CODAUDESP, A.BALCO, C.TITCO, C.TIPO, C.GRUPO, N.D_C,"
    " (SELECT SUM(X.SALDO_INICIAL) FROM CONPLA_TCE_MES X JOIN TABEMPRESA Y ON Y.EMPRESA = X.UG"
    "  WHERE X.MES = 13 AND X.BALCO = A.BALCO AND COALESCE(Y.CODAUDESP, 0) = COALESCE(B.CODAUDESP, "
    "0)),"
    " (SELECT SUM(X.DEBIT) FROM CONPLA_TCE_MES X JOIN TABEMPRESA Y ON Y.EMPRESA = X.UG"
    "  WHERE X.MES IN (13, 14) AND X.BALCO = A.BALCO AND COALESCE(Y.CODAUDESP, 0) = "
    "COALESCE(B.CODAUDESP, 0)),"
    " (SELECT SUM(X.CREDI) FROM CONPLA_TCE_MES X JOIN TABEMPRESA Y ON Y.EMPRESA = X.UG"
    "  WHERE X.MES IN (13, 14) AND X.BALCO = A.BALCO AND COALESCE(Y.CODAUDESP, 0) = "
    "COALESCE(B.CODAUDESP, 0)),"
    " SUM(A.SALDO_FINAL), CAST(NULL AS INTEGER)"
    " FROM CONPLA_TCE_MES A JOIN CONPLA_TCE C ON C.BALCO = A.BALCO"
    " JOIN TABEMPRESA B ON B.EMPRESA = A.UG"
    " LEFT JOIN CONPLA_TCE N ON N.BALCO = C.N1"
    " WHERE A.MES = ? AND COALESCE(B.CODAUDESP, 0) = ?"
    " GROUP BY B.CODAUDESP, C.N1, C.TITCO, C.GRUPO, C.TIPO, A.BALCO, N.D_C"
    " ORDER BY A.BALCO";

// The last column is the sign source of the opening balance: December's
// closing balance of the entities.
const char* const kFechadoConsolidado =
    "SELECT A.UG, A.BALCO, C.TITCO, C.TIPO, C.GRUPO, N.D_C,"
    " (SELECT SUM(X.SALDO_INICIAL) FROM CONPLA_TCE_MES X"
    "  WHERE X.MES = 13 AND X.BALCO = A.BALCO AND X.UG = 0),"
    " (SELECT SUM(X.DEBIT) FROM CONPLA_TCE_MES X"
    "  WHERE X.MES IN (13, 14) AND X.BALCO = A.BALCO AND X.UG = 0),"
    " (SELECT SUM(X.CREDI) FROM CONPLA_TCE_MES X"
    "  WHERE X.MES IN (13, 14) AND X.BALCO = A.BALCO AND X.UG = 0),"
    " SUM(A.SALDO_FINAL),"
    " (SELECT SUM(X.SALDO_FINAL) FROM CONPLA_TCE_MES X"
    "  WHERE X.MES = 12 AND X.BALCO = A.BALCO AND X.UG <> 0)"
    " FROM CONPLA_TCE_MES A JOIN CONPLA_TCE C ON C.BALCO = A.BALCO"
    " LEFT JOIN CONPLA_TCE N ON N.BALCO = C.N1"
    " WHERE A.MES = ? AND A.UG = 0"
    " GROUP BY A.UG, C.N1, C.TITCO, C.GRUPO, C.TIPO, A.BALCO, N.D_C"
    " ORDER BY A.BALCO";

// Indices shared by the select lists of all four variants. B_SINAL is a typed NULL except in
// kFechadoConsolidado.
enum BalanceteColumn {
    B_ENTIDADE,
    B_BALCO,
    B_TITCO,
    B_TIPO,
    B_GRUPO,
    B_NATUREZA,
    B_INICIAL,
    B_DEBIT,
    B_CREDI,
    B_FINAL,
    B_SINAL,
};

} // namespace

// Conta uses this to decide which accounts are active: a row counts if any of its six columns is
// non-zero.
bool BalanceteRow::anyAmount() const {
    for (const Amount a : {anteriorDevedora, anteriorCredora, movimentoDevedora, movimentoCredora,
                           atualDevedora, atualCredora})
        if (!a.isZero()) return true;
    return false;
}

// Returns the level of the deepest segment that is not all zeros, with segments read by position.
// Example: "311100000000000" has zeros from position 4 on, so the first non-zero segment found is
// position 3, giving "04". A code with only zeros gives an empty level, which Balancete logs.
QString nivelContaBalancete(const QString& balco) {
    // Segments from the deepest: 14-15, 12-13, 10-11, 8-9, 6-7, then 5..1.
    const struct {
        int from, size;
        const char* nivel;
    } segments[] = {{13, 2, "10"}, {11, 2, "09"}, {9, 2, "08"}, {7, 2, "07"}, {5, 2, "06"},
                    {4, 1, "05"},  {3, 1, "04"},  {2, 1, "03"}, {1, 1, "02"}, {0, 1, "01"}};
    for (const auto& s : segments) {
        const QString part = balco.mid(s.from, s.size);
        if (part != QString(s.size, u'0')) return QString::fromLatin1(s.nivel);
    }
    return {};
}

// Nature D puts a balance of zero or more in the debit column and a negative one, negated, in
// credit. Nature C puts a positive balance in debit and zero or less, negated, in credit. Example:
// D with -50 gives (0, 50), and C with 30 gives (30, 0). Any other nature gives (0, 0).
std::pair<Amount, Amount> splitBalance(Amount saldo, const QString& natureza) {
    const bool d = natureza == u"D";
    const bool c = natureza == u"C";
    const Amount zero;
    const Amount devedora = (d && saldo >= zero) || (c && saldo > zero) ? saldo : zero;
    const Amount credora = (c && saldo <= zero) || (d && saldo < zero) ? -saldo : zero;
    return {devedora, credora};
}

// The query is chosen by the two flags, and mes is always the first bound value. CODAUDESP is
// appended only where a variant filters by it, keeping the binds in placeholder order.
QList<BalanceteRow> readBalancete(RunContext& ctx, int mes, bool fechado) {
    QString sql;
    db::Params params{mes};
    if (!fechado && !ctx.consolidada) {
        sql = QString::fromLatin1(kAberto).arg(QStringLiteral("B.CODAUDESP"),
                                               QStringLiteral("AND COALESCE(B.CODAUDESP, 0) = ?"),
                                               QStringLiteral("B.CODAUDESP,"));
        params.append(ctx.CODAUDESP);
    } else if (!fechado) {
        // The consolidated open variant sums every entity except UG 0 into one row per account,
        // with the literal 0 as the entity column.
        sql = QString::fromLatin1(kAberto).arg(QStringLiteral("0"), QStringLiteral("AND A.UG <> 0"),
                                               QString());
    } else if (!ctx.consolidada) {
        sql = QString::fromLatin1(kFechadoNormal);
        params.append(ctx.CODAUDESP);
    } else {
        sql = QString::fromLatin1(kFechadoConsolidado);
    }
    QList<BalanceteRow> rows;
    db::Query q(ctx.reader(), sql);
    q.open(params);
    while (q.next()) {
        BalanceteRow r;
        const QList<Value>& v = q.row();
        r.entidade = v[B_ENTIDADE].toString().trimmed();
        r.balco = v[B_BALCO].toString();
        r.titco = v[B_TITCO].toString();
        r.tipo = columnText(v[B_TIPO]);
        r.nivel = nivelContaBalancete(r.balco);
        r.grupo = columnText(v[B_GRUPO]);
        const QString natureza = columnText(v[B_NATUREZA]);
        std::tie(r.anteriorDevedora, r.anteriorCredora) =
            splitBalance(v[B_INICIAL].toAmountOrZero(), natureza);
        // The amount is still the consolidated opening, but its column follows the sign of P, the
        // entities' December closing. Example: nature D with P = 40 and an opening of 100 gives
        // debit 100 and credit 0.
        if (fechado && ctx.consolidada) {
            // The consolidated opening takes its column from the entities'
            // December balance P.
            const Amount valor = v[B_INICIAL].toAmountOrZero();
            const Amount p = v[B_SINAL].toAmountOrZero();
            const bool d = natureza == u"D", c = natureza == u"C";
            r.anteriorDevedora = (d && p >= Amount()) || (c && p > Amount()) ? valor : Amount();
            r.anteriorCredora = (c && p <= Amount()) || (d && p < Amount()) ? -valor : Amount();
        }
        // Movements are sent as summed, without the nature split.
        r.movimentoDevedora = v[B_DEBIT].toAmountOrZero();
        r.movimentoCredora = v[B_CREDI].toAmountOrZero();
        std::tie(r.atualDevedora, r.atualCredora) =
            splitBalance(v[B_FINAL].toAmountOrZero(), natureza);
        rows.append(std::move(r));
    }
    return rows;
}

void Despesa(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "BALANCETEDESPESA.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    const int ano = ctx.ano.toInt();
    const int mes = ctx.mes.toInt();
    const QDate movimento = mesAnoMovimento(ctx);

    // Binds the date for DTLAN <= ? first, then CODAUDESP only when the %1 filter was inserted.
    const QList<QList<Value>> fichas = readRows(
        ctx,
        QString::fromLatin1(kFichas).arg(
            ctx.consolidada ? QString() : QStringLiteral("AND COALESCE(B.CODAUDESP, 0) = ?")),
        ctx.consolidada ? db::Params{movimento} : db::Params{movimento, ctx.CODAUDESP});
    const QString entidade =
        entidadeDoArquivo(ctx, fichas.isEmpty() ? QString() : fichas.first()[CODAUDESP].toString());

    // Each amount by ficha; a ficha without rows has zero.
    std::vector<QHash<qint64, Amount>> valores;
    // One hash per kValores entry, in the same order, so valores[i] pairs with kValores[i].field.
    // The appended GROUP BY 1 groups each query by its ficha column.
    for (const auto& v : kValores) {
        QHash<qint64, Amount>& porFicha = valores.emplace_back();
        for (const QList<Value>& row :
             readRows(ctx, QString::fromLatin1(v.sql) + QStringLiteral(" GROUP BY 1"),
                      v.withYear ? db::Params{mes, ano} : db::Params{mes})) {
            // A null ficha is never added to a hash. It is logged only when its sum is non-zero.
            if (row[0].isNull()) {
                // Movements of commitments without their ficha count in no budget account.
                if (!row[1].toAmountOrZero().isZero())
                    ctx.Log(arq,
                            QStringLiteral("VALOR ") + row[1].toAmountOrZero().toBrazilian() +
                                QStringLiteral(" DE EMPENHOS SEM FICHA (DESPES.FICHA VAZIA) NÃO "
                                               "ENTRA NO BALANCETE"),
                            QStringLiteral("MÓDULO CONTAS - EMPENHOS: INFORME A FICHA (DOTAÇÃO) "
                                           "DOS EMPENHOS"),
                            0);
                continue;
            }
            // Grouping by ficha gives one row per key, so each insert adds a new key.
            porFicha.insert(row[0].toInt(), row[1].toAmountOrZero());
        }
    }

    ctx.beginRows(fichas.size());
    for (qsizetype r = 0; r < fichas.size(); ++r) {
        const QList<Value>& s = fichas[r];
        const qint64 linha = r + 1;
        const qsizetype o = out.appendRow();
        if (!entidade.trimmed().isEmpty())
            out.setValue(o, 0, entidade);
        else
            ctx.Log(arq, kEntidadeVazia, kParametrosEntidade, linha);
        out.setValue(o, 1, movimento);
        // PODER through PROJATIV, six columns in query order, go to output columns 2 to 7.
        for (int c = PODER; c <= PROJATIV; ++c)
            out.setValue(o, 2 + (c - PODER), LimpaTexto(u'I', s[c].toString()));
        out.setValue(o, 8, CompletaZeros(LimpaTexto(u'I', s[ELEMENTO].toString()), 15));
        out.setValue(o, 9, recursoVinculado(s[FONINDUSO], s[FONGRUPO], s[FONCODIGO], s[FONRO]));
        out.setValue(o, 10, FormataValor(ArredondaValor(s[DOTACAO].toAmountOrZero())));
        out.setValue(o, 11, QStringLiteral("0.00"));
        for (size_t i = 0; i < valores.size(); ++i)
            out.setValue(o, kValores[i].field,
                         FormataValor(ArredondaValor(valores[i].value(s[FICHA].toInt()))));
        out.setValue(o, 22, QStringLiteral("0.00"));
        const QString atualizada = FormataValor(ArredondaValor(s[ATUALIZADA].toAmountOrZero()));
        // The updated appropriation fills both column 23 and column 24.
        out.setValue(o, 23, atualizada);
        out.setValue(o, 24, atualizada);
        // A stop leaves the file and baldesro.xml unwritten.
        if (!ctx.rowDone()) return;
    }
    // The checks after the run read the rubrics back from here.
    saveAuxiliary(ctx, out, QStringLiteral("baldesro.xml"));
    ctx.writeFile(arq, f->layout.root, out, fichas.size());
}

void Balancete(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "BALANCETEVERIFICACAO.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    // Rows are read only after every period in the file was recomputed and stored.
    if (!recalcula(ctx, arq)) {
        // Nothing is written from the rows of an earlier calculation; a stop
        // has closed the row already.
        if (!ctx.stopped()) ctx.Fecha_arq(arq, 0, false);
        return;
    }

    // A closed run reads the finalisation period with the closed queries; otherwise it reads the
    // reference month with the open ones.
    const QList<BalanceteRow> rows = readBalancete(
        ctx, ctx.balancoFechado ? balance::kMesFinalizacao : ctx.mes.toInt(), ctx.balancoFechado);
    const QString entidade =
        entidadeDoArquivo(ctx, rows.isEmpty() ? QString() : rows.first().entidade);

    const QDate movimento = mesAnoMovimento(ctx);
    const QString orgao = QString::number(ctx.orgaoReceita).rightJustified(2, u'0');
    const QString unidade = QString::number(ctx.unidadeReceita).rightJustified(2, u'0');

    ctx.beginRows(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const BalanceteRow& s = rows[r];
        const qint64 linha = r + 1;
        const qsizetype o = out.appendRow();
        if (!entidade.trimmed().isEmpty())
            out.setValue(o, 0, entidade);
        else
            ctx.Log(arq, kEntidadeVazia, kParametrosEntidade, linha);
        out.setValue(o, 1, movimento);
        if (!s.balco.trimmed().isEmpty())
            out.setValue(o, 2, CompletaZeros(LimpaTexto(u'I', s.balco), 20));
        else
            ctx.Log(arq, QStringLiteral("CAMPO CÓDIGO DA CONTA NÃO PODE SER VAZIO"), kModuloContas,
                    linha);
        out.setValue(o, 3, orgao);
        out.setValue(o, 4, unidade);
        // The six amounts fill columns 5 to 10, in the same order that the zero-row pass checks
        // below.
        int f = 5;
        for (const Amount a : {s.anteriorDevedora, s.anteriorCredora, s.movimentoDevedora,
                               s.movimentoCredora, s.atualDevedora, s.atualCredora})
            out.setValue(o, f++, FormataValor(a));
        if (!s.titco.trimmed().isEmpty())
            out.setValue(o, 11, LimpaTexto(u'C', s.titco));
        else
            ctx.Log(arq, QStringLiteral("CAMPO DESCRIÇÃO DA CONTA NÃO PODE SER VAZIO"),
                    kModuloContas, linha);
        if (!s.tipo.trimmed().isEmpty())
            out.setValue(o, 12, s.tipo);
        else
            ctx.Log(arq, QStringLiteral("CAMPO TIPO DO NIVEL DA CONTA NÃO PODE SER VAZIO"),
                    kModuloContas, linha);
        if (!s.nivel.isEmpty())
            out.setValue(o, 13, s.nivel);
        else
            ctx.Log(arq, QStringLiteral("CAMPO NUMERO DO NIVEL DA CONTA NÃO PODE SER VAZIO"),
                    kModuloContas, linha);
        // When tipo is "S", an empty grupo leaves column 14 unset and logs nothing.
        if (!s.grupo.trimmed().isEmpty())
            out.setValue(o, 14, s.grupo);
        else if (s.tipo.trimmed() != u"S")
            ctx.Log(arq, QStringLiteral("CAMPO SISTEMA CONTABIL NÃO PODE SER VAZIO"),
                    QStringLiteral("MÓDULO DIÁRIO - RO - MENU PLANO DE CONTAS > MANUTENÇÃO (CONTA "
                                   "N.º ") +
                        s.balco + u')',
                    linha);
        if (!ctx.rowDone()) return;
    }
    // Accounts without any amount are not sent.
    const QString zero = QStringLiteral("0.00");
    // Goes from the last row to the first, so removing a row never shifts a row not yet checked.
    // The test compares the formatted text with "0.00".
    for (qsizetype o = out.rowCount() - 1; o >= 0; --o) {
        bool vazia = true;
        for (int f = 5; f <= 10 && vazia; ++f)
            vazia = out.value(o, f).toString() == zero;
        if (vazia) out.removeRow(o);
    }
    // The count passed is the number of rows read, taken before the empty rows were removed.
    ctx.writeFile(arq, f->layout.root, out, rows.size());
}

// Must run before Balancete to help. The steps come from the context at this point, and the thread
// starts in BalanceAhead's constructor on a second connection to the same database.
void startBalanceAhead(RunContext& ctx) {
    // A dry run reads its balance inside its own reading transaction.
    if (ctx.dryRun) return;
    ctx.balanceAhead = std::make_shared<BalanceAhead>(ctx.dm.settingsFor(ctx.dm.Conexao.database()),
                                                      passosDoBalancete(ctx));
}

} // namespace sigap
