/*
 * Tests for the balance checks: inconsistencias turns the totals it is given and the stored
 * monthly rows into report lines with error and alert flags, while contasNaoCadastradas and
 * lancamentosTitulo scan the postings for codes missing from the chart or synthetic. recalcula
 * runs the calculation and returns those lists along with its result. Each test seeds rows through
 * the fixture's stored and post helpers, then compares the exact lines in order, since QStringList
 * equality is positional. Rows under entity 0 are the consolidated ones, and the isolated type
 * needs an entity text.
 */
#include "balance/Analysis.h"

#include "balance/BalanceFixture.h"

using namespace sigap;
using namespace sigap::balance;
using namespace sigap::test;

namespace {

// The report prints these rules verbatim: 74 dashes between items and 72 stars around the
// inverted-balance heading. A different length fails every comparison that includes them.
const QString kSeparator(74, u'-');
const QString kStars(72, u'*');

// Builds the block expected for inverted balances: two empty lines, the heading framed by star
// lines, each account line followed by a separator, then the advice line last.
QStringList invertedBlock(const QStringList& accounts) {
    QStringList out{QString(), QString(), kStars,
                    "ERROS INDICATIVOS: AS CONTAS LISTADAS A SEGUIR POSSUEM SALDOS FINAIS "
                    "INVERTIDOS EM RELAÇÃO A SUA NATUREZA! ",
                    kStars};
    for (const QString& a : accounts)
        out << a << kSeparator;
    out << "SOLUÇÃO: IMPRIMA O RAZÃO DE CADA UMA DAS CONTAS E VERIFIQUE SE A CONTA POSSUÍ SALDO "
           "INICIAL E SE OS SEUS LANÇAMENTOS ESTÃO CORRETOS!";
    return out;
}

// gtest builds a new fixture for each test, so rows and postings stored by one test never reach
// another.
class AnalysisTest : public BalanceFixture {};

// Rule T reads only the totals it is given.
TEST_F(AnalysisTest, TotalsMustOpenAndCloseAtZeroAndMoveAlikeInCents) {
    // The four totals are given as decimal text in the order initial, debit, credit, final, with
    // the lines they must produce.
    struct Case {
        const char *si, *d, *c, *sf;
        QStringList lines;
    };
    // Movements are compared in cents: 100.004 and 100.001 both show 100,00 and pass, while
    // 100.005 against 100.004 shows D 100,01 against C 100,00 and fails. An initial total of
    // 0.0001 is still reported although it prints as 0,00, so the zero rule on initial totals is
    // not rounded the way the movement comparison is.
    const Case cases[] = {
        {"0", "0", "0", "0", {}},
        {"0", "100.004", "100.001", "0", {}}, // both 100,00
        {"0",
         "100.005",
         "100.004",
         "0",
         {"SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DEVEM SER IGUAIS VALOR ATUAL É: "
          "C->100,00 D->100,01"}},
        {"0.0001",
         "5",
         "5",
         "0",
         {"SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:0,00"}},
        {"-1234.5",
         "0",
         "0",
         "-1234.5",
         {"SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:-1.234,50",
          "SOMATÓRIA DOS SALDOS FINAIS DEVEM SER ZERO O VALOR ATUAL É:-1.234,50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.si) + " " + c.d + " " + c.c + " " + c.sf);
        // Month 2 of the joint type with no stored rows, so every line comes from the totals
        // passed in.
        const Analysis a = inconsistencias(dm(), 2, BalanceType::Conjunto, {},
                                           {money(c.si), money(c.d), money(c.c), money(c.sf)});
        EXPECT_EQ(a.lines, c.lines);
        // The error flag is set exactly when a line is reported. These total rules never raise the
        // alert.
        EXPECT_EQ(a.error, !c.lines.isEmpty());
        EXPECT_FALSE(a.alert);
    }
}

TEST_F(AnalysisTest, CompensationAndBudgetSystemsBalanceOnTheirOwn) {
    // Compensation accounts (group C) debit 5 and credit 4, and their finals sum 15 - 14 = 1, so
    // both of that system's rules fire. Budget accounts (group O) move 100,00 on each side in
    // cents, but their finals sum to 0.003. That sum is still reported while it prints as 0,00.
    // Initial totals cancel in both systems: 10 - 10 and 0 + 0.
    stored(3, 1, "199", "10", "5", "0", "15");
    stored(3, 1, "299", "-10", "0", "4", "-14");
    stored(3, 1, "191", "0", "100.004", "0", "100.004");
    stored(3, 1, "291", "0", "0", "100.001", "-100.001");
    // Other systems and synthetic accounts have no rule.
    stored(3, 1, "111", "7", "0", "0", "7");
    stored(3, 1, "1", "99", "0", "0", "99");
    // Empty totals are passed in, so no totals line appears and only the per-system rules on the
    // stored rows report.
    const Analysis a = inconsistencias(dm(), 3, BalanceType::Isolado, "1", {});
    EXPECT_EQ(a.lines,
              (QStringList{"SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA "
                           "\"COMPENSADO\" DEVEM SER IGUAIS! O VALOR ATUAL É: C->4,00 D->5,00",
                           "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"COMPENSADO\" DEVEM SER ZERO "
                           "O VALOR ATUAL É:1,00",
                           "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"ORÇAMENTÁRIO\" DEVEM SER "
                           "ZERO O VALOR ATUAL É:0,00"}));
    EXPECT_TRUE(a.error);
    EXPECT_FALSE(a.alert);
    // No rows of a system: nothing to report.
    EXPECT_EQ(inconsistencias(dm(), 4, BalanceType::Isolado, "1", {}).lines, QStringList());
}

TEST_F(AnalysisTest, BudgetAccountsOpenTheExerciseAtZeroCheckedInJanuaryOnly) {
    // The same budget rows, initial 50 and -50, are stored for January and February. Their sums
    // cancel, so only the opening rule can report them.
    for (const int mes : {1, 2}) {
        stored(mes, 1, "191", "50", "0", "0", "50");
        stored(mes, 1, "291", "-50", "0", "0", "-50");
    }
    // The opening period: prefixes 3, 4, 5 (but not 5223301), 6, 19311 ...
    stored(0, 1, "311", "0.004", "0", "0", "0.004"); // 0,00 in cents: not reported
    stored(0, 1, "511", "7", "0", "0", "7");
    stored(0, 1, "5223301", "9", "0", "0", "9");
    stored(0, 1, "111", "3", "0", "0", "3");
    stored(0, 2, "511", "8", "0", "0", "8"); // another entity

    // January lists 191 and 291 from the month 1 rows and 511 from the month 0 rows, each after a
    // separator. The 0.004 balance, the excluded 5223301, the unnamed 111 prefix and entity 2's
    // row add nothing.
    const Analysis january = inconsistencias(dm(), 1, BalanceType::Isolado, "1", {});
    EXPECT_EQ(january.lines,
              (QStringList{kSeparator,
                           "A CONTA 191000000000000 DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO "
                           "INICIAL->50,00",
                           kSeparator,
                           "A CONTA 291000000000000 DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO "
                           "INICIAL->-50,00",
                           kSeparator,
                           "A CONTA 511000000000000 DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO "
                           "INICIAL->7,00"}));
    EXPECT_TRUE(january.error);
    // February repeats January's rows yet reports nothing, so the opening rule runs for month 1
    // alone.
    EXPECT_EQ(inconsistencias(dm(), 2, BalanceType::Isolado, "1", {}).lines, QStringList());
}

TEST_F(AnalysisTest, InvertedBalancesOfAnalyticAccountsAreListedPerEntityRow) {
    // The cases show the sign rule: a debit-nature account is inverted with a negative final, and
    // a credit-nature one with a positive final. A single cent is enough in either case.
    stored(4, 1, "211", "0", "0", "0", "0"); // credit nature at zero: not inverted
    stored(4, 1, "111", "0", "0", "0.01", "-0.01");
    stored(4, 2, "211", "0", "0.01", "0", "0.01");
    stored(4, 2, "111", "0", "0", "5", "-5");
    stored(4, 2, "1", "0", "0", "5", "-5");  // synthetic: no nature, no rule
    stored(4, 0, "211", "0", "9", "0", "9"); // the consolidated rows
    // Builds an expected account line, widening the code to 15 digits with code15 as the report
    // does.
    const auto line = [](const char* code, const char* title, const char* dc, const char* v) {
        return QStringLiteral("->CONTA \"%1-%2\" NATUREZA ->%3 SALDO FINAL:%4")
            .arg(code15(QString::fromLatin1(code)), QString::fromUtf8(title),
                 QString::fromLatin1(dc), QString::fromLatin1(v));
    };
    struct Case {
        BalanceType type;
        const char* entity;
        QStringList lines;
    };
    // The joint type lists the rows of entities 1 and 2 but not entity 0, so 111 appears once per
    // entity row. Isolated entity "2" sees only its own rows. Consolidated sees only the entity-0
    // row of 211.
    const Case cases[] = {
        {BalanceType::Conjunto, "",
         invertedBlock({line("111", "CAIXA", "D", "-0,01"), line("111", "CAIXA", "D", "-5,00"),
                        line("211", "FORNECEDORES", "C", "0,01")})},
        {BalanceType::Isolado, "2",
         invertedBlock(
             {line("111", "CAIXA", "D", "-5,00"), line("211", "FORNECEDORES", "C", "0,01")})},
        {BalanceType::Consolidado, "", invertedBlock({line("211", "FORNECEDORES", "C", "9,00")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        const Analysis a = inconsistencias(dm(), 4, c.type, c.entity, {});
        EXPECT_EQ(a.lines, c.lines);
        // Inverted balances raise only the alert, and found() reports true on the alert alone.
        EXPECT_TRUE(a.alert);
        EXPECT_FALSE(a.error);
        EXPECT_TRUE(a.found());
    }
}

// The joint view's totals are those of the entities; the consolidated balance
// is checked on its own rows, under entity 0.
TEST_F(AnalysisTest, EachTypeChecksItsOwnRows) {
    // The consolidated type checks the entity-0 rows: the 199 debit of 5 unbalances compensation,
    // and the 191 initial of 3 fails both budget sums and the January opening rule. The joint type
    // ignores those rows and reports the given initial total of 1, then entity 1's 299 credit of
    // 7.
    stored(1, 0, "199", "0", "5", "0", "5");
    stored(1, 0, "191", "3", "0", "0", "3");
    stored(1, 1, "299", "0", "0", "7", "-7");
    const QString consolidated[] = {
        "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA \"COMPENSADO\" DEVEM SER "
        "IGUAIS! O VALOR ATUAL É: C->0,00 D->5,00",
        "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"COMPENSADO\" DEVEM SER ZERO O VALOR ATUAL "
        "É:5,00",
        "SOMATÓRIA DOS SALDOS INICIAIS NO SISTEMA \"ORÇAMENTÁRIO\" DEVEM SER ZERO O VALOR ATUAL "
        "É:3,00",
        "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"ORÇAMENTÁRIO\" DEVEM SER ZERO O VALOR ATUAL "
        "É:3,00",
        kSeparator,
        "A CONTA 191000000000000 DEVE INICIAR O EXERCÍCIO COM ZERO! SALDO INICIAL->3,00"};
    const QString joint[] = {
        "SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:1,00",
        "SOMATÓRIA DOS MOVIMENTOS DE CRÉDITOS E DÉBITO DO SISTEMA \"COMPENSADO\" DEVEM SER "
        "IGUAIS! O VALOR ATUAL É: C->7,00 D->0,00",
        "SOMATÓRIA DOS SALDOS FINAIS DO SISTEMA \"COMPENSADO\" DEVEM SER ZERO O VALOR ATUAL "
        "É:-7,00"};
    // Only the initial total is set. The other three are left default and produce no line.
    const BalanceTotals shownTotals{money("1"), {}, {}, {}};
    // The consolidated type is given empty totals, so no totals line precedes its system lines.
    EXPECT_EQ(inconsistencias(dm(), 1, BalanceType::Consolidado, {}, {}).lines,
              QStringList(std::begin(consolidated), std::end(consolidated)));
    EXPECT_EQ(inconsistencias(dm(), 1, BalanceType::Conjunto, {}, shownTotals).lines,
              QStringList(std::begin(joint), std::end(joint)));
}

TEST_F(AnalysisTest, IsolatedBalanceWithoutEntityStopsAfterTheTotals) {
    stored(1, 1, "199", "0", "5", "0", "5");
    // Empty, blank and non-numeric entity texts are all treated as missing. The totals line is
    // still reported, then the checks stop before the mismatched 199 row is read.
    for (const char* entity : {"", "  ", "1 OR 1=1"}) {
        SCOPED_TRACE(entity);
        const Analysis a =
            inconsistencias(dm(), 1, BalanceType::Isolado, entity, {money("2"), {}, {}, {}});
        EXPECT_TRUE(a.entityMissing);
        EXPECT_EQ(a.lines,
                  QStringList{"SOMATÓRIA DOS SALDOS INICIAIS DEVEM SER ZERO O VALOR ATUAL É:2,00"});
    }
}

TEST_F(AnalysisTest, PostingsOnAccountsMissingFromTheChart) {
    // 111 is in the chart, while the two 15-digit codes are not, each under a different entity and
    // year. Isolated entity 1 sees only its own entity's posting. The joint and consolidated types
    // list both, whatever entity text is passed. Each line cites the posting's SEQUENCIA and UG.
    post(1, 1, "2011-03-01", "111", "10", "0");
    post(2, 1, "2011-03-01", "999999999999999", "0", "10");
    post(3, 2, "2010-12-31", "888888888888888", "4", "0");
    const QString one = "CONTA N.º 999999999999999 NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE "
                        "N.º 2 - UG 1)";
    const QString two = "CONTA N.º 888888888888888 NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE "
                        "N.º 3 - UG 2)";
    EXPECT_EQ(contasNaoCadastradas(dm(), BalanceType::Isolado, "1"), QStringList{one});
    EXPECT_EQ(contasNaoCadastradas(dm(), BalanceType::Isolado, "3"), QStringList());
    EXPECT_EQ(contasNaoCadastradas(dm(), BalanceType::Conjunto, {}), (QStringList{one, two}));
    EXPECT_EQ(contasNaoCadastradas(dm(), BalanceType::Consolidado, "0"), (QStringList{one, two}));
}

TEST_F(AnalysisTest, PostingsOnSyntheticAccountsOfEveryEntityAndDate) {
    // Before any posting the list is empty.
    EXPECT_TRUE(lancamentosTitulo(dm()).empty());
    // Postings on the synthetic codes 1 and 2 are found across entities and dates, in SEQUENCIA
    // order. The posting on analytic 111 is skipped. Each result carries the history, date, debit
    // and credit of its posting.
    post(7, 2, "2011-08-12", "1", "50", "0", "CAUÇÃO RECEBIDA");
    post(8, 2, "2011-08-12", "111", "0", "50");
    post(9, 1, "2010-06-01", "2", "0", "1.5", "OUTRA");
    const std::vector<TitlePosting> found = lancamentosTitulo(dm());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].sequencia, 7);
    EXPECT_EQ(found[0].ug, 2);
    EXPECT_EQ(found[0].balco, code15("1"));
    EXPECT_EQ(found[0].discri, "CAUÇÃO RECEBIDA");
    EXPECT_EQ(found[0].datae, QDate(2011, 8, 12));
    EXPECT_EQ(found[0].debit, money("50"));
    EXPECT_EQ(found[1].sequencia, 9);
    EXPECT_EQ(found[1].credi, money("1.5"));
}

// "Recalcular" finds both checks' postings of any date and entity through the
// calculation's own scan, and lists them as the checks alone do.
TEST_F(AnalysisTest, RecalculationFindsTheChecksPostingsOutsideItsPeriodAndScope) {
    struct Case {
        const char* name;
        BalanceType type;
        const char* entity;
        int ug;           // of the posting on `code`
        const char* date; // after March, the period computed
        const char* code;
        int ie;
        bool refused; // an unknown account in scope
    };
    // A posting of another entity does not refuse an isolated run. A synthetic code never refuses
    // and is only listed among the titles.
    const Case cases[] = {
        {"unknown, later, joint", BalanceType::Conjunto, "0", 2, "2011-08-01", "888888888888888", 6,
         true},
        {"unknown, closing, consolidated", BalanceType::Consolidado, "0", 0, "2011-12-31",
         "888888888888888", 32, true},
        {"unknown, other entity, isolated", BalanceType::Isolado, "1", 2, "2011-08-01",
         "888888888888888", 6, false},
        {"unknown, isolated", BalanceType::Isolado, "1", 1, "2011-09-01", "888888888888888", 6,
         true},
        {"synthetic, other entity, isolated", BalanceType::Isolado, "1", 2, "2011-08-12", "1", 34,
         false},
        {"clean", BalanceType::Conjunto, "0", 1, "2011-08-12", "111", 6, false},
    };
    int sequencia = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Postings and stored monthly rows are cleared for each case, so the row count and the
        // title list reflect this case alone.
        inst.exec({"DELETE FROM CONDIA_TCE", "DELETE FROM CONPLA_TCE_MES"});
        // Two balanced March postings give month 3 something to calculate before the case's own
        // posting is added.
        post(++sequencia, 1, "2011-03-01", "111", "10", "0");
        post(++sequencia, 1, "2011-03-01", "211", "0", "10");
        post(++sequencia, c.ug, c.date, c.code, "5", "0", "LANÇAMENTO", c.ie);
        // The standalone checks run first, and their results are the reference for the lists
        // recalcula returns.
        const QStringList unknown = contasNaoCadastradas(dm(), c.type, c.entity);
        const std::vector<TitlePosting> titles = lancamentosTitulo(dm());
        EXPECT_EQ(!unknown.isEmpty(), c.refused);

        const Recalculation r = recalcula(dm(), port, 3, c.type, c.entity);
        EXPECT_EQ(r.unknown, unknown);
        if (c.refused) {
            EXPECT_EQ(r.result.outcome, BalanceResult::Outcome::UnknownAccounts);
            // After a refusal, a read-only query finds no monthly rows and no titles are returned,
            // so the refusal happens before anything is stored.
            db::Transaction tr(dm().Conexao, db::Transaction::Mode::ReadOnly);
            EXPECT_EQ(db::scalar(tr, "SELECT COUNT(*) FROM CONPLA_TCE_MES").toInt(), 0);
            EXPECT_TRUE(r.titles.empty());
            continue;
        }
        EXPECT_TRUE(r.result.stored());
        EXPECT_GT(r.result.rows, 0);
        // When the run is stored, its titles match the standalone scan item by item, in the same
        // SEQUENCIA order.
        ASSERT_EQ(r.titles.size(), titles.size());
        for (size_t i = 0; i < titles.size(); ++i)
            EXPECT_EQ(r.titles[i].sequencia, titles[i].sequencia);
    }
}

// The unknown accounts' lines come before the calculation's own refusals.
TEST_F(AnalysisTest, RecalculationListsUnknownAccountsBeforeAnUnpreparedChart) {
    // An unknown posting in entity 2, and an ancestor column cleared on account 311 in the chart.
    post(1, 2, "2011-11-01", "888888888888888", "4", "0");
    inst.exec(
        {QStringLiteral("UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '%1'").arg(code15("311"))});
    const Recalculation r = recalcula(dm(), port, 3, BalanceType::Conjunto, "0");
    // The outcome is UnknownAccounts despite the cleared chart column, and nothing reached the
    // port. The unknown-account check therefore runs before the chart is examined.
    EXPECT_EQ(r.result.outcome, BalanceResult::Outcome::UnknownAccounts);
    EXPECT_EQ(r.unknown, contasNaoCadastradas(dm(), BalanceType::Conjunto, "0"));
    EXPECT_EQ(r.unknown.size(), 1);
    EXPECT_TRUE(port.shown.isEmpty());
}

} // namespace
