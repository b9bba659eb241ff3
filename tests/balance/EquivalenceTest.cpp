/*
 * Checks calculaBalancete against test::referenceRows, which rebuilds each period's expected rows
 * from the host's UNION of selects. One test grows a seeded random chart and journal twice: once
 * with ancestor columns left null below each code's level, and once with them filled. The other
 * test builds the demo installation. For every period from 0 to 14 and every scope, the rows
 * stored by the calculation must equal the reference rows line by line, and so must their count.
 */
#include "balance/BalanceRows.h"
#include "balance/ReferenceBalance.h"
#include "balance/TrialBalance.h"
#include "db/demo/Demo.h"
#include "support/ScriptedPort.h"
#include "support/TestInstallation.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace sigap;
using namespace sigap::balance;
using sigap::test::code15;

namespace {

// A chart of four roots grown to levels 3, 5, 8 and 10 with one or two children
// per account, and a year of postings of three entities on it: openings,
// ordinary movement on every day, closing postings (one on 15 December, the
// rest on the closing date 30 December, ordinary postings after it),
// finalisation, a tenth on synthetic accounts and a few on accounts missing
// from the chart. `filled`: ancestor columns as the start-up rebuild writes them.
void generate(db::Connection& c, quint32 seed, bool filled) {
    // The fixed seed makes every run produce the same chart and journal.
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    // Digit widths of levels 1 to 10 add up to the 15 digits of a code. widths[level] is the width
    // of the group added for the next level down.
    const int widths[10] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    QStringList analytic, synthetic;

    db::Transaction tr(c);
    db::Query chart(tr, "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1, N2, N3, N4, N5, N6, N7, "
                        "N8, N9, N10) VALUES (?, 'CONTA', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The first child's group is 3..5 and the second's is 6..8, so siblings never collide and no
    // group is zero, which keeps levelOf exact. Only accounts at the root's deepest level are
    // analytic.
    std::function<void(const QString&, int, int)> grow = [&](const QString& digits, int level,
                                                             int deepest) {
        const bool leaf = level == deepest;
        const QString code = code15(digits);
        db::Params params{code, QString(leaf ? "A" : "S")};
        params << test::ancestors(code, filled);
        chart.execute(params);
        (leaf ? analytic : synthetic) << code;
        if (leaf) return;
        const int children = 1 + below(2);
        for (int i = 1; i <= children; ++i)
            grow(digits + QString::number(i * 3 + below(3)).rightJustified(widths[level], u'0'),
                 level + 1, deepest);
    };
    const int deepest[4] = {3, 5, 8, 10};
    for (int root = 1; root <= 4; ++root)
        grow(QString::number(root), 1, deepest[root - 1]);

    db::Query post(tr, "INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) "
                       "VALUES (?, ?, ?, ?, ?, ?)");
    // Neither code can be grown: the roots are 1..4, and a level-2 group is at most 8, never 9.
    const QStringList missing = {code15("512"), code15("1999")};
    auto posting = [&](QDate date, int ie) {
        // About 2% of postings go to accounts missing from the chart, 10% to synthetic accounts
        // and the rest to analytic ones.
        const int pick = below(100);
        const QString account = pick < 2    ? missing[below(2)]
                                : pick < 12 ? synthetic[below(int(synthetic.size()))]
                                            : analytic[below(int(analytic.size()))];
        const Amount value = Amount::fromUnits(qint64(1 + below(10'000'000)) * 100);
        // Values 0..8 give a debit only, 9 gives both a debit and a credit, and 10..19 give a
        // credit only.
        const int side = below(20);
        post.execute({1 + below(3), date, ie, account, side < 10 ? value : Amount(),
                      side >= 9 ? value : Amount()});
    };
    const QDate jan1(2011, 1, 1), closing(2011, 12, 30);
    for (int i = 0; i < 60; ++i)
        posting(jan1, 1);
    for (int i = 0; i < 600; ++i)
        posting(jan1.addDays(below(365)), 1 + below(31));
    for (int i = 0; i < 10; ++i)
        posting(QDate(2011, 12, 15), 33);
    for (int i = 0; i < 80; ++i)
        posting(closing, 32 + below(2));
    for (int i = 0; i < 15; ++i)
        posting(closing, 34);
    tr.commit();
}

// For every period and type, the calculation stores exactly the reference rows.
void expectEquivalent(TDM& dm, const QList<int>& entities) {
    test::ScriptedPort port;
    struct Scope {
        int type;
        int entity;
    };
    QList<Scope> scopes;
    for (int e : entities)
        scopes.append({0, e});
    scopes.append({1, 0});
    scopes.append({2, 0});
    qint64 compared = 0;
    // Periods 13 and 14 depend on an IE 34 posting. Without one the reference returns nullopt, and
    // the calculation must not store anything.
    for (int month = 0; month <= 14; ++month) {
        for (const Scope& s : scopes) {
            SCOPED_TRACE(QStringLiteral("período %1, tipo %2, entidade %3")
                             .arg(month)
                             .arg(s.type)
                             .arg(s.entity)
                             .toStdString());
            const auto expected = test::referenceRows(dm.Conexao, month, s.type, s.entity);
            const BalanceResult r =
                calculaBalancete(dm, port, month, BalanceType(s.type), QString::number(s.entity));
            if (!expected) {
                EXPECT_FALSE(r.stored());
                continue;
            }
            ASSERT_TRUE(r.stored()) << r.message.toStdString();
            // Stored rows are read back for the same scope: one entity for isolated, every
            // non-zero entity for joint, and entity 0 for consolidated.
            const QString scope = s.type == 0 ? "UG = ?" : s.type == 1 ? "UG <> 0" : "UG = 0";
            const db::Params params = s.type == 0 ? db::Params{s.entity} : db::Params{};
            EXPECT_EQ(test::periodRows(dm.Conexao, month, scope, params), *expected);
            EXPECT_EQ(r.rows, qint64(expected->size()));
            compared += qint64(expected->size());
        }
    }
    // This fails a run in which every period was refused and nothing was compared.
    EXPECT_GT(compared, 0) << "nothing was compared";
}

TEST(TrialBalanceEquivalence, StoredRowsEqualTheHostStatementsOnAGeneratedJournal) {
    for (const bool filled : {false, true}) {
        // Each pass builds a fresh installation, so the two chart layouts never share rows.
        SCOPED_TRACE(filled ? "N1..N10 all filled" : "N1..N10 null below the level");
        test::TestInstallation inst(
            "INSERT INTO CADCLI (MEXER, EST) VALUES ('2011', 'RO');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDACAO');");
        generate(inst.dm().Conexao, 20110101, filled);
        expectEquivalent(inst.dm(), {1, 2, 3});
    }
}

// The demo installation's entities are taken as every non-zero UG found in its journal.
TEST(TrialBalanceEquivalence, StoredRowsEqualTheHostStatementsOnTheDemoInstallation) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    demo::Options options;
    options.dir = dir.filePath("demo");
    test::ScriptedPort port;
    TDM dm(demo::createInstallation(options, port));
    dm.connectCurrent();
    QList<int> entities;
    {
        db::Transaction tr(dm.Conexao);
        db::Query q(tr, "SELECT DISTINCT UG FROM CONDIA_TCE WHERE UG <> 0 ORDER BY UG");
        q.open();
        while (q.next())
            entities << int(q.value(0).toInt());
    }
    ASSERT_FALSE(entities.isEmpty());
    expectEquivalent(dm, entities);
}

} // namespace
