/*
 * Tests calculaBalancete, the trial balance calculation, on a fixed installation. The fixture
 * creates three entities, a seven-code chart with each code's ten ancestor levels, and a journal
 * of postings. Each test then runs the calculation for a period, type and entity, and reads back
 * CONPLA_TCE_MES as text lines through test::periodRows and test::allRows. Those lines are
 * compared with lines built by lines(). A ScriptedPort records every message the calculation
 * shows, and StopAtCheck makes it ask for a stop at a chosen check. Each run is judged by its
 * outcome, the message shown and whether the stored rows changed, also when it runs inside a
 * caller's transaction.
 */
#include "balance/TrialBalance.h"
#include "balance/Entities.h"

#include "balance/BalanceRows.h"
#include "support/ScriptedPort.h"
#include "support/TestInstallation.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::balance;
using sigap::test::code15;
using sigap::test::ScriptedPort;
using sigap::test::TestInstallation;
using Outcome = BalanceResult::Outcome;

namespace {

// Dereferences the parsed optional without a check, so every literal passed here must be text
// Amount::parse accepts, such as "0" or "9999999999999.99".
Amount money(const char* text) {
    return *Amount::parse(QString::fromLatin1(text));
}

// One journal row as post() writes it to CONDIA_TCE. ug is the entity and ie the posting kind: 6
// for the movements here, 32 and 33 for closing, 34 for finalisation. code is widened to fifteen
// digits by code15 before it is bound.
struct Posting {
    int ug;
    const char* date; // yyyy-MM-dd
    int ie;
    const char* code; // significant digits
    const char* debit;
    const char* credit;
};

// Entity 1: openings on 1 January, a January movement, a posting on an account
// missing from the chart, a synthetic account posted directly, closing (32/33)
// and finalisation (34) on 31 December. Entity 2: the worked case. Entity 3:
// postings on both sides of February's bounds.
const Posting kJournal[] = {
    {1, "2011-01-01", 1, "111", "500.00", "0"},
    {1, "2011-01-01", 1, "211", "0", "500.00"},
    {1, "2011-01-02", 6, "112", "30.25", "0"},
    {1, "2011-01-02", 6, "211", "0", "30.25"},
    {2, "2011-03-10", 6, "111", "100.00", "0"},
    {1, "2011-05-15", 6, "999999999999999", "7.00", "0"},
    {1, "2011-05-20", 6, "21", "0", "10.00"},
    {1, "2011-05-20", 6, "211", "10.00", "0"},
    {1, "2011-12-31", 32, "211", "520.25", "0"},
    {1, "2011-12-31", 32, "21", "10.00", "0"},
    {1, "2011-12-31", 33, "111", "0", "500.00"},
    {1, "2011-12-31", 33, "112", "0", "30.25"},
    {1, "2011-12-31", 34, "112", "1.00", "0"},
    {1, "2011-12-31", 34, "211", "0", "1.00"},
    {3, "2011-01-31", 6, "111", "1.00", "0"},
    {3, "2011-02-01", 6, "111", "2.00", "0"},
    {3, "2011-02-28", 6, "111", "4.00", "0"},
    {3, "2011-03-01", 6, "111", "8.00", "0"},
};

// Each code with its kind: the S codes are the levels above the A accounts, so 211 adds to 21 and
// 2, and 112 adds to 11 and 1. The journal's 999999999999999 is absent here, which makes it the
// account missing from the chart.
const char* kChart[][2] = {{"1", "S"}, {"11", "S"}, {"111", "A"}, {"112", "A"},
                           {"2", "S"}, {"21", "S"}, {"211", "A"}};

class TrialBalanceTest : public ::testing::Test {
protected:
    // Each chart row binds the fifteen-digit code, its kind and the ten level columns N1..N10 that
    // test::ancestors gives for it, matching the twelve placeholders. The chart is committed
    // before the journal, and each posting then commits on its own. The stop case "chart not
    // prepared" sets one of these level columns to NULL.
    TrialBalanceTest()
        : inst("INSERT INTO CADCLI (MEXER, EST) VALUES ('2011', 'RO');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDACAO');") {
        db::Transaction tr(conn());
        db::Query chart(tr,
                        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, N3, N4, N5, N6, "
                        "N7, N8, N9, N10) VALUES (?, 'CONTA', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& account : kChart) {
            const QString code = code15(account[0]);
            db::Params params{code, QString(account[1])};
            params << test::ancestors(code);
            chart.execute(params);
        }
        tr.commit();
        for (const Posting& p : kJournal)
            post(p);
    }

    // The installation's own connection, through which the helpers read and write; reads through
    // it in these tests show what has been committed.
    db::Connection& conn() { return inst.dm().Conexao; }

    // Each posting commits in its own transaction, so postings added after construction, as the
    // later tests add them, are visible to the next calculation.
    void post(const Posting& p) {
        db::Transaction tr(conn());
        db::Query(tr, "INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) "
                      "VALUES (?, ?, ?, ?, ?, ?)")
            .execute({p.ug, QDate::fromString(p.date, Qt::ISODate), p.ie, code15(p.code),
                      money(p.debit), money(p.credit)});
        tr.commit();
    }

    // Runs the calculation on the installation's data module with the shared recording port. The
    // entity is passed as text, exactly as typed, and defaults to "0" for the joint runs.
    BalanceResult run(int month, BalanceType type, const QString& entity = "0") {
        return calculaBalancete(inst.dm(), port, month, type, entity);
    }

    TestInstallation inst;
    ScriptedPort port;
};

// An expected stored row: entity, code, then the opening balance, debit, credit and closing
// balance as decimal text. In every case below the closing balance is opening plus debit minus
// credit: for 211 in January, -500 + 0 - 30.25 = -530.25.
struct Row {
    qint64 ug;
    const char* code;
    const char* si;
    const char* d;
    const char* c;
    const char* sf;
};

// Builds each expected line with test::rowLine after widening the code with code15 and parsing the
// amounts with money. The result compares equal to the lines periodRows reads back, in the order
// listed here.
std::vector<std::string> lines(std::initializer_list<Row> rows) {
    std::vector<std::string> out;
    for (const Row& r : rows)
        out.push_back(
            test::rowLine(r.ug, code15(r.code), money(r.si), money(r.d), money(r.c), money(r.sf)));
    return out;
}

TEST_F(TrialBalanceTest, StoresTheBalanceOfEachPeriodTypeAndEntity) {
    struct Case {
        const char* what;
        int month;
        BalanceType type;
        const char* entity;
        std::vector<std::string> rows;
    };
    // Worked numbers for entity 3: February opens at 1 (31 January) and moves 2 + 4 = 6, leaving
    // out 8 (1 March). The joint March run then opens at 1 + 2 + 4 = 7 and moves 8. The
    // consolidated 111 adds entity 1's 500 and entity 3's 7 into an opening of 507, and entity 2's
    // 100 and entity 3's 8 into a debit of 108.
    const Case cases[] = {
        {"worked case: the posting counts on its account and on every level above it", 3,
         BalanceType::Isolado, "02",
         lines({{2, "1", "0", "100", "0", "100"},
                {2, "11", "0", "100", "0", "100"},
                {2, "111", "0", "100", "0", "100"}})},
        {"worked case, next month: the movement has become the opening balance", 4,
         BalanceType::Isolado, "2",
         lines({{2, "1", "100", "0", "0", "100"},
                {2, "11", "100", "0", "0", "100"},
                {2, "111", "100", "0", "0", "100"}})},
        {"period 0: the postings of 1 January are movement, with no opening balance", 0,
         BalanceType::Isolado, "1",
         lines({{1, "1", "0", "500", "0", "500"},
                {1, "11", "0", "500", "0", "500"},
                {1, "111", "0", "500", "0", "500"},
                {1, "2", "0", "0", "500", "-500"},
                {1, "21", "0", "0", "500", "-500"},
                {1, "211", "0", "0", "500", "-500"}})},
        {"January: 1 January is the opening; 111 has no movement, 112 no opening", 1,
         BalanceType::Isolado, "1",
         lines({{1, "1", "500", "30.25", "0", "530.25"},
                {1, "11", "500", "30.25", "0", "530.25"},
                {1, "111", "500", "0", "0", "500"},
                {1, "112", "0", "30.25", "0", "30.25"},
                {1, "2", "-500", "0", "30.25", "-530.25"},
                {1, "21", "-500", "0", "30.25", "-530.25"},
                {1, "211", "-500", "0", "30.25", "-530.25"}})},
        {"February: 1 and 28 February are the month, 31 January and 1 March are not", 2,
         BalanceType::Isolado, "3",
         lines({{3, "1", "1", "6", "0", "7"},
                {3, "11", "1", "6", "0", "7"},
                {3, "111", "1", "6", "0", "7"}})},
        {"May: the account missing from the chart has no row and adds to no level; the "
         "synthetic account posted directly gets its level row",
         5, BalanceType::Isolado, "1",
         lines({{1, "1", "530.25", "0", "0", "530.25"},
                {1, "11", "530.25", "0", "0", "530.25"},
                {1, "111", "500", "0", "0", "500"},
                {1, "112", "30.25", "0", "0", "30.25"},
                {1, "2", "-530.25", "10", "10", "-530.25"},
                {1, "21", "-530.25", "10", "10", "-530.25"},
                {1, "211", "-530.25", "10", "0", "-520.25"}})},
        {"June: the direct posting's opening is part of its level row", 6, BalanceType::Isolado,
         "1",
         lines({{1, "1", "530.25", "0", "0", "530.25"},
                {1, "11", "530.25", "0", "0", "530.25"},
                {1, "111", "500", "0", "0", "500"},
                {1, "112", "30.25", "0", "0", "30.25"},
                {1, "2", "-530.25", "0", "0", "-530.25"},
                {1, "21", "-530.25", "0", "0", "-530.25"},
                {1, "211", "-520.25", "0", "0", "-520.25"}})},
        {"period 13: ordinary postings up to the closing date open it, 32 and 33 move it", 13,
         BalanceType::Isolado, "1",
         lines({{1, "1", "530.25", "0", "530.25", "0"},
                {1, "11", "530.25", "0", "530.25", "0"},
                {1, "111", "500", "0", "500", "0"},
                {1, "112", "30.25", "0", "30.25", "0"},
                {1, "2", "-530.25", "530.25", "0", "0"},
                {1, "21", "-530.25", "530.25", "0", "0"},
                {1, "211", "-520.25", "520.25", "0", "0"}})},
        {"period 14: everything but 34 opens it, 34 moves it; zero balances keep their rows", 14,
         BalanceType::Isolado, "1",
         lines({{1, "1", "0", "1", "0", "1"},
                {1, "11", "0", "1", "0", "1"},
                {1, "111", "0", "0", "0", "0"},
                {1, "112", "0", "1", "0", "1"},
                {1, "2", "0", "0", "1", "-1"},
                {1, "21", "0", "0", "1", "-1"},
                {1, "211", "0", "0", "1", "-1"}})},
        {"joint: each entity's rows under its own code", 3, BalanceType::Conjunto, "0",
         lines({{1, "1", "530.25", "0", "0", "530.25"},
                {1, "11", "530.25", "0", "0", "530.25"},
                {1, "111", "500", "0", "0", "500"},
                {1, "112", "30.25", "0", "0", "30.25"},
                {1, "2", "-530.25", "0", "0", "-530.25"},
                {1, "21", "-530.25", "0", "0", "-530.25"},
                {1, "211", "-530.25", "0", "0", "-530.25"},
                {2, "1", "0", "100", "0", "100"},
                {2, "11", "0", "100", "0", "100"},
                {2, "111", "0", "100", "0", "100"},
                {3, "1", "7", "8", "0", "15"},
                {3, "11", "7", "8", "0", "15"},
                {3, "111", "7", "8", "0", "15"}})},
        {"consolidated: every entity summed under entity 0", 3, BalanceType::Consolidado, "",
         lines({{0, "1", "537.25", "108", "0", "645.25"},
                {0, "11", "537.25", "108", "0", "645.25"},
                {0, "111", "507", "108", "0", "615"},
                {0, "112", "30.25", "0", "0", "30.25"},
                {0, "2", "-530.25", "0", "0", "-530.25"},
                {0, "21", "-530.25", "0", "0", "-530.25"},
                {0, "211", "-530.25", "0", "0", "-530.25"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BalanceResult r = run(c.month, c.type, c.entity);
        ASSERT_TRUE(r.stored()) << r.message.toStdString();
        EXPECT_EQ(r.rows, qint64(c.rows.size()));
        // Picks the stored rows the case owns: one entity for isolated, every non-zero entity for
        // joint, UG 0 for consolidated. Only the isolated scope binds a parameter, the entity text
        // through toInt, so "02" reads back entity 2.
        const QString scope = c.type == BalanceType::Isolado    ? "UG = ?"
                              : c.type == BalanceType::Conjunto ? "UG <> 0"
                                                                : "UG = 0";
        const db::Params params =
            c.type == BalanceType::Isolado ? db::Params{QString(c.entity).toInt()} : db::Params{};
        EXPECT_EQ(test::periodRows(conn(), c.month, scope, params), c.rows);
    }
    // No successful run in the table may show any message.
    EXPECT_TRUE(port.shown.isEmpty());
}

// Seeded rows read as month, entity, code and four amounts, as the expected lines show. They
// include other months (4 and -1), entity 0 in March, and stale March rows of entities 1 and 5.
// Three March runs in turn must each replace only their own scope.
TEST_F(TrialBalanceTest, ReplacesOnlyThePeriodAndScopeItComputes) {
    // Rows the runs below must not touch, and stale rows they must replace.
    inst.exec({"INSERT INTO CONPLA_TCE_MES VALUES (-1, 1, '111000000000000', 1, 0, 0, 1)",
               "INSERT INTO CONPLA_TCE_MES VALUES (3, 0, '999000000000000', 9, 0, 0, 9)",
               "INSERT INTO CONPLA_TCE_MES VALUES (4, 1, '999000000000000', 9, 0, 0, 9)",
               "INSERT INTO CONPLA_TCE_MES VALUES (3, 1, '998000000000000', 9, 0, 0, 9)",
               "INSERT INTO CONPLA_TCE_MES VALUES (3, 5, '998000000000000', 9, 0, 0, 9)"});
    // A posting under entity 0 must not make the joint balance write entity 0's rows.
    post({0, "2011-03-05", 6, "112", "3.00", "0"});

    ASSERT_TRUE(run(3, BalanceType::Isolado, "2").stored());
    // Rereads every stored row on each call, so each check sees the state left by the latest run.
    auto has = [&](const std::string& line) {
        const auto all = test::allRows(conn());
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    // An isolated run of entity 2 must keep entity 1's stale March row.
    EXPECT_TRUE(has("3 1 998000000000000 9.0000 0.0000 0.0000 9.0000"))
        << "the isolated balance of entity 2 replaced entity 1's rows";

    // The joint run replaces every non-zero entity's March rows, including entity 5 which has no
    // postings at all.
    ASSERT_TRUE(run(3, BalanceType::Conjunto).stored());
    EXPECT_FALSE(has("3 1 998000000000000 9.0000 0.0000 0.0000 9.0000"));
    EXPECT_FALSE(has("3 5 998000000000000 9.0000 0.0000 0.0000 9.0000"))
        << "the joint balance keeps a stale row of an entity without postings";
    // Exactly one UG 0 row remains in March, the seeded one, although entity 0 now has a March
    // posting.
    EXPECT_TRUE(test::periodRows(conn(), 3, "UG = 0").size() == 1 &&
                has("3 0 999000000000000 9.0000 0.0000 0.0000 9.0000"))
        << "the joint balance touched entity 0";
    EXPECT_TRUE(has("4 1 999000000000000 9.0000 0.0000 0.0000 9.0000"));
    EXPECT_TRUE(has("-1 1 111000000000000 1.0000 0.0000 0.0000 1.0000"));

    // The consolidated run replaces UG 0's March rows. Its 112 row counts entity 0's posting:
    // 30.25 + 3.00 = 33.25. Rows under other entities and months stay.
    ASSERT_TRUE(run(3, BalanceType::Consolidado).stored());
    EXPECT_FALSE(has("3 0 999000000000000 9.0000 0.0000 0.0000 9.0000"));
    EXPECT_TRUE(has("3 0 112000000000000 30.2500 3.0000 0.0000 33.2500"));
    EXPECT_TRUE(has("3 2 111000000000000 0.0000 100.0000 0.0000 100.0000"));
    EXPECT_TRUE(has("-1 1 111000000000000 1.0000 0.0000 0.0000 1.0000"));
}

// Every way the calculation can stop leaves the whole stored balance as it was,
// also the rows of the very period and scope it was computing.
struct StopCase {
    const char* what;
    // Statements run after the stored state is captured and before the run that must stop.
    QStringList setup;
    int month;
    BalanceType type;
    const char* entity;
    Outcome outcome;
    // Title of the single message the port must show.
    QString title;
    QString message; // empty: the refusal of a row, checked by its frame
};

// Lets gtest print a parameter as its description alone when a case fails.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.what;
}

class TrialBalanceStopTest : public TrialBalanceTest,
                             public ::testing::WithParamInterface<StopCase> {};

// Stores the case's own scope first, then a consolidated run of another month (4 for March cases,
// else 3), so stored rows exist both inside and outside the scope. After setup the rerun must end
// with the case's outcome, show one message equal to the result's message, and leave every stored
// row as it was.
TEST_P(TrialBalanceStopTest, LeavesTheStoredBalanceUntouched) {
    const StopCase& c = GetParam();
    ASSERT_TRUE(run(c.month, c.type, c.entity).stored());
    ASSERT_TRUE(run(c.month == 3 ? 4 : 3, BalanceType::Consolidado).stored());
    const std::vector<std::string> before = test::allRows(conn());
    inst.exec(c.setup);

    const BalanceResult r = run(c.month, c.type, c.entity);
    EXPECT_EQ(r.outcome, c.outcome);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, c.title);
    EXPECT_EQ(port.shown[0].text, r.message);
    // A refused write carries the text of the trigger's exception inside a fixed frame, so only
    // the frame and that text are checked.
    if (c.message.isEmpty()) {
        EXPECT_TRUE(r.message.startsWith("Atenção: O seguinte erro ocorreu: \r\r") &&
                    r.message.contains("linha recusada pelo teste") &&
                    r.message.endsWith("\r\rOperação Cancelada !!!"))
            << r.message.toStdString();
    } else {
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_EQ(test::allRows(conn()), before);
}

// The export's dry run calculates inside its own transaction: a refusal there
// must undo the calculation's writes only, and leave the transaction usable.
TEST_P(TrialBalanceStopTest, InTheCallersTransactionUndoesOnlyItsOwnWrites) {
    const StopCase& c = GetParam();
    ASSERT_TRUE(run(c.month, c.type, c.entity).stored());
    const std::vector<std::string> before = test::allRows(conn());
    inst.exec(c.setup);

    // The caller's transaction first writes its own row (month 9, entity 7). After the stopped
    // calculation that row must still be visible in tr next to the unchanged rows. Both sides are
    // sorted, so only the set of rows is compared. Rolling back tr must then restore the committed
    // rows.
    db::Transaction tr(conn());
    db::Query(tr, "INSERT INTO CONPLA_TCE_MES VALUES (9, 7, '111000000000000', 1, 0, 0, 1)")
        .execute();
    const BalanceResult r = calculaBalancete(tr, port, c.month, c.type, c.entity);
    EXPECT_EQ(r.outcome, c.outcome);
    std::vector<std::string> expected = before;
    expected.push_back("9 7 111000000000000 1.0000 0.0000 0.0000 1.0000");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> seen = test::allRows(tr);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);
    tr.rollback();
    EXPECT_EQ(test::allRows(conn()), before);
}

// One case per stop outcome apart from Stopped and UnknownEntity, which have tests of their own.
// Deleting the IE 34 postings yields NoClosing for period 13 and NoFinalisation for period 14. The
// refusal case adds a trigger that raises on inserting the row for 211, plus a March posting that
// makes the rerun differ from what is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrialBalanceStopTest,
    ::testing::Values(StopCase{"chart not prepared",
                               {"UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '112000000000000'"},
                               3,
                               BalanceType::Consolidado,
                               "",
                               Outcome::ChartNotPrepared,
                               kPlanoDesatualizadoTitle,
                               kPlanoDesatualizado},
                      StopCase{"no closing posting",
                               {"DELETE FROM CONDIA_TCE WHERE IE = 34"},
                               13,
                               BalanceType::Isolado,
                               "1",
                               Outcome::NoClosing,
                               "Atenção",
                               kSemEncerramento},
                      StopCase{"no finalisation posting",
                               {"DELETE FROM CONDIA_TCE WHERE IE = 34"},
                               14,
                               BalanceType::Conjunto,
                               "",
                               Outcome::NoFinalisation,
                               "Atenção",
                               kSemFinalizacao},
                      StopCase{"a row refused by the database",
                               {"CREATE EXCEPTION E_RECUSA 'linha recusada pelo teste'",
                                "CREATE TRIGGER T_RECUSA FOR CONPLA_TCE_MES BEFORE INSERT AS BEGIN "
                                "IF (NEW.BALCO = '211000000000000') THEN EXCEPTION E_RECUSA; END",
                                "INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) "
                                "VALUES (1, '2011-03-02', 6, '111000000000000', 5, 0)"},
                               3,
                               BalanceType::Isolado,
                               "1",
                               Outcome::WriteRefused,
                               "Atenção",
                               {}}),
    [](const ::testing::TestParamInfo<StopCase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so spaces in the
        // description become underscores.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The isolated balance is stored under the entity's code, and the consolidated
// under UG 0: a code that is no entity is refused before any row is touched.
TEST_F(TrialBalanceTest, AnIsolatedBalanceOfNoEntityIsRefusedBeforeAnythingIsDeleted) {
    // Rows of both the consolidated and entity 1's balance are stored first, so any deletion
    // before the refusal would show. The texts cover UG 0, a code with no entity, a negative, a
    // non-number and the empty text. The port is cleared each time, so exactly one message per
    // text is counted.
    ASSERT_TRUE(run(3, BalanceType::Consolidado).stored());
    ASSERT_TRUE(run(3, BalanceType::Isolado, "1").stored());
    const std::vector<std::string> before = test::allRows(conn());
    ASSERT_FALSE(before.empty());
    for (const char* entity : {"0", "99", "-1", "abc", ""}) {
        SCOPED_TRACE(entity);
        port.shown.clear();
        const BalanceResult r = run(3, BalanceType::Isolado, entity);
        EXPECT_EQ(r.outcome, Outcome::UnknownEntity);
        ASSERT_EQ(port.shown.size(), 1);
        EXPECT_EQ(port.shown[0].text, entidadeInexistente(entity));
        EXPECT_TRUE(r.message.startsWith(QString("A entidade %1 não existe").arg(entity)))
            << r.message.toStdString();
        EXPECT_EQ(test::allRows(conn()), before);
    }
}

// A port whose stop request comes at its n-th look (counting from 0).
class StopAtCheck : public ScriptedPort {
public:
    // With n, the first n looks answer false and every look from n onward answers true, so
    // StopAtCheck(0) stops at the very first check. looks_ is mutable because stopRequested is
    // const.
    explicit StopAtCheck(int n) : n_(n) {}
    bool stopRequested() const override { return looks_++ >= n_; }
    int looks() const { return looks_; }

private:
    int n_;
    mutable int looks_ = 0;
};

TEST_F(TrialBalanceTest, InTheCallersTransactionIsSeenThereUntilRolledBack) {
    // Both runs start from the same single seeded row, restored after the committed run, so the
    // rows seen inside tr must equal the committed result. Outside tr nothing changes, before the
    // rollback or after it.
    inst.exec({"INSERT INTO CONPLA_TCE_MES VALUES (3, 2, '999000000000000', 9, 0, 0, 9)"});
    const std::vector<std::string> before = test::allRows(conn());
    ASSERT_TRUE(run(3, BalanceType::Isolado, "2").stored());
    const std::vector<std::string> committed = test::allRows(conn());
    inst.exec({"DELETE FROM CONPLA_TCE_MES",
               "INSERT INTO CONPLA_TCE_MES VALUES (3, 2, '999000000000000', 9, 0, 0, 9)"});

    db::Transaction tr(conn());
    ASSERT_TRUE(calculaBalancete(tr, port, 3, BalanceType::Isolado, "2").stored());
    EXPECT_EQ(test::allRows(tr), committed) << "the same rows as a stored calculation";
    EXPECT_EQ(test::allRows(conn()), before) << "seen outside before any commit";
    tr.rollback();
    EXPECT_EQ(test::allRows(conn()), before);
}

// A port that never stops counts the checks a full joint run makes. Then, for each n, the joint
// balance is stored again and 111's March rows are deleted, so a finished run would write them
// back. A stop at look n must give Stopped, show kCalculoInterrompido once, and leave that stale
// state unchanged.
TEST_F(TrialBalanceTest, AStopAtAnyCheckStoresNothing) {
    ASSERT_TRUE(run(3, BalanceType::Conjunto).stored());
    // Make the run's result differ from what is stored.
    post({1, "2011-03-20", 6, "111", "1.00", "0"});
    post({1, "2011-03-20", 6, "211", "0", "1.00"});
    const std::vector<std::string> before = test::allRows(conn());
    StopAtCheck never(1000000);
    ASSERT_TRUE(calculaBalancete(inst.dm(), never, 3, BalanceType::Conjunto, "0").stored());
    const std::vector<std::string> after = test::allRows(conn());
    ASSERT_NE(after, before);
    ASSERT_GE(never.looks(), 3); // after the chart, after the scan, before the commit

    for (int n = 0; n < never.looks(); ++n) {
        SCOPED_TRACE(n);
        // Back to the stored state the stop must keep.
        ASSERT_TRUE(run(3, BalanceType::Conjunto).stored());
        inst.exec({"DELETE FROM CONPLA_TCE_MES WHERE BALCO = '111000000000000' AND MES = 3"});
        const std::vector<std::string> stale = test::allRows(conn());
        StopAtCheck stop(n);
        const BalanceResult r = calculaBalancete(inst.dm(), stop, 3, BalanceType::Conjunto, "0");
        EXPECT_EQ(r.outcome, Outcome::Stopped);
        EXPECT_EQ(r.message, kCalculoInterrompido);
        ASSERT_EQ(stop.shown.size(), 1);
        EXPECT_EQ(stop.shown[0].text, kCalculoInterrompido);
        EXPECT_EQ(test::allRows(conn()), stale);
    }
}

// Sums past the largest amount the balance keeps name the account to look at.
TEST_F(TrialBalanceTest, AnOverflowNamesTheAccount) {
    const std::vector<std::string> before = test::allRows(conn());
    const struct {
        const char* what;
        QList<std::pair<const char*, int>> postings; // account, how many of the largest amount
        QStringList named;
    } cases[] = {
        {"one account's postings",
         {{"111", 93}},
         {"a soma dos lançamentos da conta 111000000000000 (entidade 1)",
          "Verifique os valores lançados na conta 111000000000000 no diário (CONDIA_TCE)"}},
        {"two accounts under one ancestor",
         {{"111", 50}, {"112", 50}},
         // The first ancestor the sums outgrow, and the account that took it there.
         {"(entidade 1) passa do maior valor que o balancete guarda ao somar os lançamentos da "
          "conta 11",
          "Verifique os valores lançados na conta 11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [account, count] : c.postings)
            for (int i = 0; i < count; ++i)
                post({1, "2011-03-15", 6, account, "9999999999999.99", "0"});
        QString message;
        try {
            run(3, BalanceType::Isolado, "1");
        } catch (const Error& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.startsWith("Estouro numérico no balancete: ")) << message.toStdString();
        for (const QString& part : c.named)
            EXPECT_TRUE(message.contains(part)) << message.toStdString();
        EXPECT_EQ(test::allRows(conn()), before);
        inst.exec({"DELETE FROM CONDIA_TCE WHERE DEBIT = 9999999999999.99"});
    }
}

// The text looks like a condition, yet it must be refused as UnknownEntity with every stored row
// unchanged.
TEST_F(TrialBalanceTest, TheEntityTextIsBoundAndNeverRunAsSql) {
    ASSERT_TRUE(run(3, BalanceType::Isolado, "1").stored());
    ASSERT_TRUE(run(3, BalanceType::Isolado, "2").stored());
    ASSERT_TRUE(run(3, BalanceType::Consolidado).stored());
    const std::vector<std::string> before = test::allRows(conn());
    ASSERT_FALSE(before.empty());

    // Refused as no entity's code before any statement uses it.
    EXPECT_EQ(run(3, BalanceType::Isolado, "1 OR 1=1").outcome, Outcome::UnknownEntity);
    EXPECT_EQ(test::allRows(conn()), before);
}

} // namespace
