/*
 * Checks QueryAhead, which is built from connection settings and a list of planned queries and
 * later hands out the rows of a matching query through take. The fixture seeds three companies,
 * and direct reads the same query through the installation's own connection as the reference
 * result. A query matches only with the same text, parameter values and parameter types, and each
 * planned query is handed once. A database error surfaces at take, and without a usable connection
 * take hands nothing.
 */
#include "export/generators/QueryAhead.h"

#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::TestInstallation;

namespace {

const QString kSql = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA >= ? "
                                    "ORDER BY EMPRESA");

class QueryAheadTest : public ::testing::Test {
protected:
    QueryAheadTest()
        : inst("INSERT INTO CADCLI (MEXER) VALUES ('2011');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO');") {}

    db::ConnectionSettings settings() {
        return inst.dm().settingsFor(inst.dm().Conexao.database());
    }

    // What the file would have read itself.
    QStringList direct(const PlannedQuery& q) {
        db::Transaction tr(inst.dm().Conexao, db::Transaction::Mode::ReadOnly);
        db::Query query(tr, q.sql);
        query.open(q.params);
        QStringList out;
        while (query.next())
            out << query.value(0).toString() + u' ' + query.value(1).toString();
        return out;
    }

    static QStringList lines(const QList<QList<db::Value>>& rows) {
        QStringList out;
        for (const auto& r : rows)
            out << r[0].toString() + u' ' + r[1].toString();
        return out;
    }

    TestInstallation inst;
};

// This is take's second argument; every test passes this one, which always returns false.
const auto never = [] { return false; };

} // namespace

TEST_F(QueryAheadTest, HandsEachPlannedQueryOnceWithTheRowsItWouldHaveRead) {
    const PlannedQuery fromTwo{kSql, {2}};
    const PlannedQuery fromOne{kSql, {1}};
    // The queries are planned in one order and taken in the other, to show that take does not
    // depend on the planned order.
    QueryAhead ahead(settings(), {fromTwo, fromOne});

    const struct {
        const char* what;
        PlannedQuery query;
        bool handed;
    } cases[] = {
        {"the second planned first", fromOne, true},
        {"the first planned", fromTwo, true},
        {"taken already", fromOne, false},
        {"other parameters", {kSql, {3}}, false},
        {"another text", {kSql + QStringLiteral(" "), {2}}, false},
        {"another parameter type", {kSql, {QStringLiteral("2")}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = ahead.take(c.query, never);
        ASSERT_EQ(rows.has_value(), c.handed);
        if (rows) {
            EXPECT_EQ(lines(*rows), direct(c.query));
        }
    }
    // Confirms the fixture rows and their order, which is what direct compares against.
    EXPECT_EQ(direct(fromOne), QStringList({"1 PREFEITURA", "2 CÂMARA", "3 FUNDO"}));
}

TEST_F(QueryAheadTest, AQueryTheDatabaseRefusesFailsWhereTheFileTakesIt) {
    const PlannedQuery bad{QStringLiteral("SELECT NADA FROM TABEMPRESA WHERE EMPRESA = ?"), {1}};
    const PlannedQuery good{kSql, {3}};
    QueryAhead ahead(settings(), {bad, good});
    // The failure of one planned query is raised when that query is taken, and it leaves the other
    // query available.
    EXPECT_THROW(ahead.take(bad, never), db::DbError);
    const auto rows = ahead.take(good, never);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(lines(*rows), QStringList{"3 FUNDO"});
}

TEST_F(QueryAheadTest, WithoutAConnectionOfItsOwnTheFileReadsItself) {
    db::ConnectionSettings broken = settings();
    // A database name that does not exist leaves QueryAhead without a connection, so take returns
    // an empty result and the caller reads for itself.
    broken.database += QStringLiteral(".nao-existe");
    QueryAhead ahead(broken, {{kSql, {1}}});
    EXPECT_FALSE(ahead.take({kSql, {1}}, never).has_value());
}
