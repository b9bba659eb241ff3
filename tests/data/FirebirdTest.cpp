/*
 * Exercises the db layer against a throwaway database built from kScript. It covers text in a
 * single-byte code page, exact NUMERIC values through Amount, dates and nulls as parameters, bound
 * parameters, rollback of uncommitted work, and errors carrying the engine's text. Most tests open
 * a Transaction on the fixture's connection and run Query or scalar inside it; reads in the same
 * transaction see its own uncommitted rows. The last tests load the client library and split SQL
 * scripts.
 */
#include "data/Firebird.h"
#include "data/SqlScript.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::db;
using sigap::test::TestDatabase;

namespace {

// One column per kind under test: padded CHAR, VARCHAR, text BLOB, NUMERIC at scales 2 and 4, DATE
// and TIMESTAMP.
const char* kScript = R"(
CREATE TABLE T (
  ID INTEGER NOT NULL,
  NOME CHAR(12),
  HIST VARCHAR(60),
  OBS BLOB SUB_TYPE TEXT,
  VALOR NUMERIC(15,2),
  SALDO NUMERIC(18,4),
  DATA DATE,
  MOMENTO TIMESTAMP,
  CONSTRAINT PK_T PRIMARY KEY (ID)
);
)";

class FirebirdTest : public ::testing::Test {
protected:
    TestDatabase db{kScript};
};

TEST_F(FirebirdTest, AccentedTextRoundTripsThroughEveryTextColumn) {
    const QString text = QStringLiteral("São João Nº 1 – ação");
    Transaction tr(db.connection());
    Query ins(tr, "insert into T (ID, NOME, HIST, OBS) values (?, ?, ?, ?)");
    ins.execute({1, QStringLiteral("Açaí"), text, text + QStringLiteral(" & <obs>")});
    tr.commit();

    Transaction rd(db.connection(), Transaction::Mode::ReadOnly);
    Query q(rd, "select NOME, HIST, OBS, octet_length(HIST) from T where HIST = ?");
    // The bound text is compared with HIST by the engine, so the match also proves the stored
    // bytes equal the sent ones.
    q.open({text});
    ASSERT_TRUE(q.next());
    // CHAR keeps its padding: the host compares and cuts these values as stored.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Açaí        "));
    EXPECT_EQ(q.value("HIST").toString(), text);
    // Columns can be found by name in any case, as well as by index.
    EXPECT_EQ(q.value("obs").toString(), text + QStringLiteral(" & <obs>"));
    // One byte per character: stored in the single-byte code page.
    EXPECT_EQ(q.value(3).toInt(), text.size());
    EXPECT_FALSE(q.next());
}

TEST_F(FirebirdTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    Transaction tr(db.connection());
    // The emoji is two UTF-16 units in QString, yet it comes back as a single ?, just like the one
    // CJK character.
    Query(tr, "insert into T (ID, HIST) values (1, ?)").execute({QStringLiteral("a\u4E2Db😀c")});
    EXPECT_EQ(scalar(tr, "select HIST from T").toString(), QStringLiteral("a?b?c"));
}

// 0.005 stored in NUMERIC(15,2) reads back as 100 units (0.01), and -0.005 as -100, so halves
// round away from zero. SALDO, at scale 4, keeps the exact parsed value.
TEST_F(FirebirdTest, NumericValuesAreExact) {
    struct Case {
        const char* text;
        qint64 valorUnits; // NUMERIC(15,2) read back, in 1/10000
    } cases[] = {
        {"0.10", 1000},  {"0.20", 2000}, {"1234567890123.45", 12345678901234500},
        {"-0.01", -100}, {"0.005", 100}, {"-0.005", -100},
    };
    Transaction tr(db.connection());
    Query ins(tr, "insert into T (ID, VALOR, SALDO) values (?, ?, ?)");
    int id = 0;
    for (const auto& c : cases) {
        const Amount a = *Amount::parse(QString::fromLatin1(c.text));
        // The same Amount goes into both columns, so only the column scale differs.
        ins.execute({++id, a, a});
    }
    Query q(tr, "select VALOR, SALDO from T order by ID");
    q.open();
    for (const auto& c : cases) {
        ASSERT_TRUE(q.next()) << c.text;
        EXPECT_EQ(q.value(0).toAmount().units(), c.valorUnits) << c.text;
        EXPECT_EQ(q.value(1).toAmount(), *Amount::parse(QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(q.value(0).toNumeric().scale, 2);
    }
    // Sums are done by the engine in exact arithmetic too.
    EXPECT_EQ(scalar(tr, "select sum(VALOR) from T where ID <= 2").toAmount(),
              *Amount::parse(QStringLiteral("0.30")));
    // The sum keeps scale 2, so it prints as "0.30", not "0.3".
    EXPECT_EQ(scalar(tr, "select sum(VALOR) from T where ID <= 2").toString(), "0.30");
}

TEST_F(FirebirdTest, DatesTimestampsAndNullsBind) {
    Transaction tr(db.connection());
    Query ins(tr, "insert into T (ID, DATA, MOMENTO, HIST) values (?, ?, ?, ?)");
    // The 500 ms must survive the round trip, so TIMESTAMP keeps milliseconds.
    const QDateTime moment(QDate(2011, 2, 28), QTime(23, 59, 58, 500));
    ins.execute({1, QDate(2011, 12, 31), moment, Value()});
    ins.execute({2, Value(), Value(), QStringLiteral("x")});

    // Row 1 matches the date range. Row 2 has a null DATA but a non-null HIST, so exactly one row
    // comes back.
    Query q(tr, "select ID, DATA, MOMENTO, HIST from T where DATA between ? and ? or HIST is null");
    q.open({QDate(2011, 1, 1), QDate(2011, 12, 31)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toDate(), QDate(2011, 12, 31));
    // Dates convert to text as day/month/year.
    EXPECT_EQ(q.value(1).toString(), "31/12/2011");
    EXPECT_EQ(q.value(2).toDateTime(), moment);
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_FALSE(q.next());

    // Counts row 2, whose DATA was bound as a null Value.
    EXPECT_EQ(scalar(tr, "select count(*) from T where DATA is null").toInt(), 1);
}

TEST_F(FirebirdTest, ParametersAreNeverPartOfTheStatementText) {
    Transaction tr(db.connection());
    Query ins(tr, "insert into T (ID, HIST) values (?, ?)");
    // The apostrophe is bound as data, so the lookup finds id 1 without any quoting.
    ins.execute({1, QStringLiteral("D'Ávila")});
    ins.execute({2, QStringLiteral("outro")});
    EXPECT_EQ(scalar(tr, "select ID from T where HIST = ?", {QStringLiteral("D'Ávila")}).toInt(),
              1);
    // The whole quoted text is one value to compare, so the delete matches nothing and both rows
    // remain.
    EXPECT_EQ(Query(tr, "delete from T where HIST = ?").execute({QStringLiteral("1' OR '1'='1")}),
              0);
    EXPECT_EQ(scalar(tr, "select count(*) from T").toInt(), 2);
}

// The transaction leaves scope without commit, so its insert is undone and a new transaction
// counts 0.
TEST_F(FirebirdTest, UncommittedWorkIsRolledBack) {
    {
        Transaction tr(db.connection());
        Query(tr, "insert into T (ID) values (1)").execute();
    }
    Transaction tr(db.connection());
    EXPECT_EQ(scalar(tr, "select count(*) from T").toInt(), 0);
}

TEST_F(FirebirdTest, EngineRefusalsCarryTheEngineText) {
    Transaction tr(db.connection());
    Query ins(tr, "insert into T (ID) values (?)");
    ins.execute({1});
    try {
        ins.execute({1});
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("PK_T")) << e.message().toStdString();
        EXPECT_TRUE(e.message().toUpper().contains("PRIMARY")) << e.message().toStdString();
    }
    // The Query constructor itself throws for an unknown column, so the statement is checked when
    // the Query is built, before any execute.
    EXPECT_THROW(Query(tr, "select NADA from T"), DbError);
    try {
        Query(tr, "select NADA from T");
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().toUpper().contains("COLUMN UNKNOWN")) << e.message().toStdString();
    }
    // The transaction is still usable after a refusal.
    EXPECT_EQ(scalar(tr, "select count(*) from T").toInt(), 1);
}

TEST_F(FirebirdTest, WrongParameterCountIsAnError) {
    Transaction tr(db.connection());
    Query q(tr, "select ID from T where ID = ?");
    // One placeholder takes exactly one value; zero or two both throw.
    EXPECT_THROW(q.open({}), Error);
    EXPECT_THROW(q.open({1, 2}), Error);
}

TEST(FirebirdClient, MissingDatabaseIsADbError) {
    Connection c;
    ConnectionSettings s;
    s.database = QStringLiteral("/nonexistent/folder/SIRCA2011.FDB");
    EXPECT_THROW(c.open(s), DbError);
    // A failed open leaves the connection closed.
    EXPECT_FALSE(c.isOpen());
}

TEST(FirebirdClient, UnknownClientLibraryFailsToLoad) {
    EXPECT_THROW(Client::load(QStringLiteral("/nonexistent/libfbclient.so")), ClientLoadError);
    // A Windows client name in sirca.ini stands for this platform's client.
    EXPECT_NO_THROW(Client::load(QStringLiteral("fbclient.dll")));
    // A blank name is accepted as well.
    EXPECT_NO_THROW(Client::load(QStringLiteral("  ")));
}

// Semicolons inside comments, string literals and double-quoted identifiers do not end a
// statement. SET TERM lines yield no statement of their own, terminators are stripped, and a last
// statement without one is still kept: five in all.
TEST(SqlScript, SplitsStatementsHonouringTermQuotesAndComments) {
    const QString script = QStringLiteral("-- a comment; with a semicolon\n"
                                          "CREATE TABLE A (X VARCHAR(5) DEFAULT ';');\n"
                                          "/* block; comment */ INSERT INTO A VALUES ('it''s;');\n"
                                          "SET TERM ^ ;\n"
                                          "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
                                          "SET TERM ; ^\n"
                                          "SELECT \"A;B\" FROM A;\n"
                                          "COMMIT");
    const QStringList s = db::splitScript(script);
    ASSERT_EQ(s.size(), 5) << s.join("|").toStdString();
    EXPECT_EQ(s[0], "CREATE TABLE A (X VARCHAR(5) DEFAULT ';')");
    EXPECT_EQ(s[1], "INSERT INTO A VALUES ('it''s;')");
    EXPECT_EQ(s[2], "CREATE PROCEDURE P AS BEGIN EXIT; END");
    EXPECT_EQ(s[3], "SELECT \"A;B\" FROM A");
    EXPECT_EQ(s[4], "COMMIT");
}

TEST(SqlScript, RunsProceduresAgainstARealDatabase) {
    // The procedure body holds semicolons, so it can only be created by way of SET TERM ^.
    TestDatabase db(QStringLiteral(
        "CREATE TABLE A (X INTEGER);\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE DOBRO (V INTEGER) RETURNS (R INTEGER) AS BEGIN R = V * 2; SUSPEND; END^\n"
        "SET TERM ; ^\n"));
    Transaction tr(db.connection());
    EXPECT_EQ(scalar(tr, "select R from DOBRO(?)", {21}).toInt(), 42);
}

} // namespace
