/*
 * Checks a stored trial balance against its consistency rules and runs the two journal checks
 * around a recalculation, collecting panel lines and flags in an Analysis. inconsistencias runs
 * rule T on totals already summed. Unless an isolated balance lacks a valid entity code, it then
 * opens one read-only transaction and runs rules C and O per accounting system, rule J for period
 * 1 only, and rule N, each appending lines in that order. Every rule query pairs the monthly rows
 * with the chart through kJoin and narrows them by the Scope that the balance type gives.
 * recalcula hands contasNaoCadastradas to calculaBalancete as a callback and reads
 * lancamentosTitulo only after a stored calculation whose scan flagged synthetic postings.
 */
#include "balance/Analysis.h"

#include "data/DataModule.h"
#include "data/Firebird.h"

namespace sigap::balance {
namespace {

// Rows of dashes separate the entries of rules J and N, and rows of stars frame the heading of
// rule N.
const QString kSeparator(74, u'-');
const QString kStars(72, u'*');

QString amount(Amount a) {
    return a.toBrazilian(2);
}

// Debit and credit totals match when they match in cents.
bool sameInCents(Amount a, Amount b) {
    // Both sides are rounded to cents before comparing, so 100.004 against 100.00 raises no
    // movement line in rule T, C or O.
    return a.rounded(2) == b.rounded(2);
}

// The entity condition of the rule queries and its parameter.
struct Scope {
    QString sql;
    db::Params params;
};

// Only the isolated type binds a parameter, its entity trimmed of surrounding blanks. Each
// fragment starts with " AND" because it is appended after a WHERE clause, and its placeholder
// comes after those of that clause. The consolidated case breaks out to share the fallback, which
// also covers any value outside the enum.
Scope scopeOf(BalanceType type, const QString& entity) {
    switch (type) {
    case BalanceType::Isolado:
        return {QStringLiteral(" AND A.UG = ?"), {entity.trimmed()}};
    case BalanceType::Conjunto:
        // The entities, not the consolidated rows stored under entity 0.
        return {QStringLiteral(" AND A.UG <> 0"), {}};
    case BalanceType::Consolidado:
        break;
    }
    return {QStringLiteral(" AND A.UG = 0"), {}};
}

// Inner join: rows of accounts absent from the chart drop out of every rule query.
const QString kJoin =
    QStringLiteral(" FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON A.BALCO = B.BALCO ");

// Rule T and, per system, rules C and O: the three sums checked alike.
struct SumTexts {
    QString opening, movement, closing;
};

// Openings and closings are reported when not exactly zero, while the movement pair is compared in
// cents. This leaves a.error alone: the callers set it from how many lines were added.
void checkSums(Analysis& a, const SumTexts& t, Amount saldoInicial, Amount credi, Amount debit,
               Amount saldoFinal) {
    if (!saldoInicial.isZero()) a.lines << t.opening + amount(saldoInicial);
    if (!sameInCents(credi, debit))
        a.lines << t.movement + amount(credi) + QStringLiteral(" D->") + amount(debit);
    if (!saldoFinal.isZero()) a.lines << t.closing + amount(saldoFinal);
}

// Works on totals already summed, without a database read, so it runs before the entity check and
// even for an isolated balance with no entity.
void ruleT(Analysis& a, const BalanceTotals& totals) {
    checkSums(a,
              {QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:"),
               QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS "
                              "VALOR ATUAL É: C->"),
               QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:")},
              totals.saldoInicial, totals.credi, totals.debit, totals.saldoFinal);
}

// Rules C and O: the analytic accounts of one accounting system.
void ruleSystem(Analysis& a, db::Transaction& tr, const Scope& scope, int period,
                const QString& grupo, const QString& name) {
    // Sums the analytic rows (TIPO 'A') of one system group for the period. The grupo and month
    // placeholders come before the scope's entity placeholder, which fixes the parameter order on
    // the next line.
    db::Query q(tr, QStringLiteral("SELECT SUM(A.SALDO_INICIAL), SUM(A.CREDI), SUM(A.DEBIT), "
                                   "SUM(A.SALDO_FINAL)") +
                        kJoin + QStringLiteral("WHERE B.TIPO = 'A' AND B.GRUPO = ? AND A.MES = ?") +
                        scope.sql);
    q.open(db::Params{grupo, period} + scope.params);
    // An aggregate without GROUP BY returns one row even when nothing matches, with null sums.
    // toAmountOrZero turns these into zero, so an empty system reports nothing.
    if (!q.next()) return;
    const QString system = u'"' + name + u'"';
    checkSums(a,
              {QStringLiteral("SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA ") + system +
                   QStringLiteral(" DEVEM SER ZERO O VALOR ATUAL É:"),
               QStringLiteral("SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA ") +
                   system + QStringLiteral(" DEVEM SER IGUAIS! O VALOR ATUAL É: C->"),
               QStringLiteral("SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA ") + system +
                   QStringLiteral(" DEVEM SER ZERO O VALOR ATUAL É:")},
              q.value(0).toAmountOrZero(), q.value(1).toAmountOrZero(), q.value(2).toAmountOrZero(),
              q.value(3).toAmountOrZero());
}

// Budget and result accounts that must open the exercise at zero. Each entry:
// a prefix, and prefixes excluded from it.
struct OpeningPrefix {
    // ruleJ turns each entry into LIKE prefix patterns. An account matches when it starts with the
    // prefix and with none of its exceptions: one starting with "5223301" falls outside the entry
    // "5".
    const char* prefix;
    std::initializer_list<const char*> except;
};
const OpeningPrefix kZeroOpening[] = {
    {"3", {}},
    {"4", {}},
    {"5", {"5223301", "5223302"}},
    {"6", {"6223301", "6223302"}},
    {"19311", {}},
    {"1931301", {}},
    {"193130203", {}},
    {"193130204", {}},
    {"193130205", {}},
    {"19520", {}},
    {"19590", {}},
    {"196", {}},
    {"29311", {}},
    {"2931301", {}},
    {"296", {}},
};

// Expects (account, opening balance) rows. Every nonzero opening adds a separator and a message
// and sets error. Zero or null balances are skipped.
void openingLines(Analysis& a, db::Query& q) {
    while (q.next()) {
        const Amount saldo = q.value(1).toAmountOrZero();
        if (saldo.isZero()) continue;
        a.error = true;
        a.lines << kSeparator
                << QStringLiteral("A CONTA ") + q.value(0).toString().trimmed() +
                       QStringLiteral(" DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->") +
                       amount(saldo);
    }
}

// Rule J, January: the budget accounts open January at zero, and so do the
// accounts above in the opening period.
void ruleJ(Analysis& a, db::Transaction& tr, const Scope& scope) {
    {
        // Period 1 rows of group 'O', summed per account across the scope's entities, so in the
        // joint scope each account is reported once with its total.
        db::Query q(tr, QStringLiteral("SELECT A.BALCO, SUM(A.SALDO_INICIAL)") + kJoin +
                            QStringLiteral("WHERE B.TIPO = 'A' AND B.GRUPO = 'O' AND A.MES = 1") +
                            scope.sql + QStringLiteral(" GROUP BY A.BALCO ORDER BY A.BALCO"));
        q.open(scope.params);
        openingLines(a, q);
    }
    // Each entry becomes one parenthesised condition, and the conditions are ORed. The entry {"5",
    // {"5223301", "5223302"}} gives "(A.BALCO LIKE ? AND A.BALCO NOT LIKE ? AND A.BALCO NOT LIKE
    // ?)" and the patterns "5%", "5223301%", "5223302%", pushed in placeholder order.
    QStringList any;
    db::Params patterns;
    for (const OpeningPrefix& p : kZeroOpening) {
        QString condition = QStringLiteral("A.BALCO LIKE ?");
        patterns << QString::fromLatin1(p.prefix) + u'%';
        for (const char* except : p.except) {
            condition += QStringLiteral(" AND A.BALCO NOT LIKE ?");
            patterns << QString::fromLatin1(except) + u'%';
        }
        any << u'(' + condition + u')';
    }
    // Opening period 0, one row per account and entity. The cast to NUMERIC(14,2) lets the
    // database drop balances that round to zero cents.
    db::Query q(tr, QStringLiteral("SELECT A.BALCO, A.SALDO_INICIAL") + kJoin +
                        QStringLiteral("WHERE B.TIPO = 'A' AND A.MES = 0") + scope.sql +
                        QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) +
                        QStringLiteral(") AND CAST(A.SALDO_INICIAL AS NUMERIC(14,2)) <> 0 "
                                       "ORDER BY A.BALCO, A.UG"));
    // The scope's placeholder precedes the LIKE ones in the text, so its parameters go first.
    q.open(scope.params + patterns);
    openingLines(a, q);
}

// Rule N: analytic accounts whose final balance stands against their nature.
void ruleN(Analysis& a, db::Transaction& tr, const Scope& scope, int period) {
    // Inverted means a credit-nature account with a positive final balance, or a debit-nature one
    // with a negative final balance, among the analytic rows of the period.
    db::Query q(tr, QStringLiteral("SELECT A.BALCO, B.TITCO, B.D_C, A.SALDO_FINAL") + kJoin +
                        QStringLiteral("WHERE B.TIPO = 'A' AND A.MES = ? AND ((B.D_C = 'C' AND "
                                       "A.SALDO_FINAL > 0) OR (B.D_C = 'D' AND A.SALDO_FINAL < "
                                       "0))") +
                        scope.sql + QStringLiteral(" ORDER BY A.BALCO, A.UG"));
    q.open(db::Params{period} + scope.params);
    // The heading is written once, before the first hit, and the solution line only when there was
    // a hit. Rule N sets alert, never error.
    bool first = true;
    while (q.next()) {
        if (first) {
            a.alert = true;
            a.lines << QString() << QString() << kStars
                    << QStringLiteral("ERROS INDICATIVOS: AS CONTAS LISTADAS A SEGUIR POSSUEM "
                                      "SALDOS FINAIS INVERTIDOS EM RELAÇÃO A SUA NATUREZA! ")
                    << kStars;
            first = false;
        }
        // One line per account and entity: code-title, nature and final balance, then a separator.
        a.lines << QStringLiteral("->CONTA \"") + q.value(0).toString().trimmed() + u'-' +
                       q.value(1).toString().trimmed() + QStringLiteral("\" NATUREZA ->") +
                       q.value(2).toString().trimmed() + QStringLiteral(" SALDO FINAL:") +
                       amount(q.value(3).toAmountOrZero())
                << kSeparator;
    }
    if (!first)
        a.lines << QStringLiteral(
            "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ SALDO "
            "INICIAL E SE OS SEUS LANÇAMENTOS ESTÃO CORRETOS!");
}

} // namespace

// Passes periodRead, the stored period actually shown (-1 for a loaded opening), not the chosen
// period.
Analysis inconsistencias(TDM& dm, const BalanceView& view) {
    return inconsistencias(dm, view.periodRead, view.type, view.entity, view.totals);
}

Analysis inconsistencias(TDM& dm, int period, BalanceType type, const QString& entity,
                         const BalanceTotals& totals) {
    Analysis a;
    ruleT(a, totals);
    // At this point error reflects rule T alone.
    a.error = !a.lines.isEmpty();
    // Returns before any database access. entityMissing tells this case apart from a balance with
    // no findings, and any rule T lines are kept.
    if (type == BalanceType::Isolado && !isEntityCode(entity)) {
        a.entityMissing = true;
        return a;
    }

    const Scope scope = scopeOf(type, entity);
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    // Lines added by rules C and O are counted, because checkSums leaves error to its caller.
    // ruleJ sets error itself.
    const qsizetype before = a.lines.size();
    ruleSystem(a, tr, scope, period, QStringLiteral("C"), QStringLiteral("COMPENSADO"));
    ruleSystem(a, tr, scope, period, QStringLiteral("O"), QStringLiteral("ORÇAMENTÁRIO"));
    if (a.lines.size() > before) a.error = true;
    if (period == 1) ruleJ(a, tr, scope);
    ruleN(a, tr, scope, period);
    return a;
}

// Postings of any date whose account has no chart row at all. Only the isolated type filters by
// entity, and the lines follow SEQUENCIA order, naming the account, the control number and the UG.
QStringList contasNaoCadastradas(TDM& dm, BalanceType type, const QString& entity) {
    QString sql = QStringLiteral(
        "SELECT CONDIA_TCE.SEQUENCIA, CONDIA_TCE.BALCO, CONDIA_TCE.UG FROM CONDIA_TCE WHERE NOT "
        "EXISTS (SELECT 1 FROM CONPLA_TCE WHERE CONPLA_TCE.BALCO = CONDIA_TCE.BALCO)");
    db::Params params;
    // The joint balance reads every entity's postings, as the consolidated one.
    if (type == BalanceType::Isolado) {
        sql += QStringLiteral(" AND CONDIA_TCE.UG = ?");
        params << entity.trimmed();
    }
    sql += QStringLiteral(" ORDER BY CONDIA_TCE.SEQUENCIA");
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, sql);
    q.open(params);
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("CONTA N.º ") + q.value(1).toString().trimmed() +
                     QStringLiteral(" NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º ") +
                     q.value(0).toString() + QStringLiteral(" - UG ") + q.value(2).toString() +
                     u')';
    return lines;
}

// Postings on accounts that the chart marks 'S', of every entity and date, in sequence order.
std::vector<TitlePosting> lancamentosTitulo(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("SELECT A.SEQUENCIA, A.UG, A.BALCO, A.DISCRI, A.DATAE, "
                                   "A.DEBIT, A.CREDI FROM CONDIA_TCE A INNER JOIN CONPLA_TCE B "
                                   "ON A.BALCO = B.BALCO WHERE B.TIPO = 'S' ORDER BY "
                                   "A.SEQUENCIA"));
    q.open();
    std::vector<TitlePosting> out;
    while (q.next()) {
        TitlePosting p;
        p.sequencia = q.value(0).toInt();
        // A null UG becomes 0, a null date leaves datae as a default QDate, and null amounts
        // become zero.
        p.ug = q.value(1).isNull() ? 0 : q.value(1).toInt();
        p.balco = q.value(2).toString().trimmed();
        p.discri = q.value(3).toString();
        if (!q.value(4).isNull()) p.datae = q.value(4).toDate();
        p.debit = q.value(5).toAmountOrZero();
        p.credi = q.value(6).toAmountOrZero();
        out.push_back(std::move(p));
    }
    return out;
}

Recalculation recalcula(TDM& dm, UserPort& port, int month, BalanceType type,
                        const QString& entity) {
    Recalculation r;
    JournalChecks checks;
    // The lambda holds dm, type and entity by reference, so it must not outlive this call.
    // calculaBalancete receives it through checks and may call it.
    checks.unknownAccounts = [&] { return contasNaoCadastradas(dm, type, entity); };
    r.result = calculaBalancete(dm, port, month, type, entity, &checks);
    r.unknown = checks.unknown;
    // Without a stored result or a synthetic posting found by the scan, titles stays empty.
    if (r.result.stored() && checks.syntheticPosted) r.titles = lancamentosTitulo(dm);
    return r;
}

} // namespace sigap::balance
