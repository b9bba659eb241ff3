/*
 * Runs the balancete command of the sigap executable against a small test installation and checks
 * its exit status, stdout and stderr. The first test drives a table of argument sets through the
 * command. A successful run must print only the count of rows stored, and a failing one prints
 * nothing on stdout and names the fault on stderr. The second test stores a consolidated balance
 * first. It then checks that isolated balances for codes with no entity are refused with exit 2
 * and leave that stored count unchanged.
 */
#include "data/DataModule.h"
#include "support/TestInstallation.h"

#include <QProcess>
#include <gtest/gtest.h>

#include "RunSigap.h"

namespace {

using sigap::test::CliRun;
using sigap::test::sigap;

// A chart of two accounts and one posting of each of two entities in March.
const char* kData = R"(
INSERT INTO CADCLI (MEXER, EST) VALUES ('2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');
INSERT INTO CONPLA_TCE (BALCO, TIPO, N1) VALUES ('100000000000000', 'S', '100000000000000');
INSERT INTO CONPLA_TCE (BALCO, TIPO, N1, N2) VALUES ('110000000000000', 'A', '100000000000000', '110000000000000');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (1, '2011-03-10', 6, '110000000000000', 10, 0);
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (2, '2011-03-11', 6, '110000000000000', 0, 4);
)";

TEST(CliBalancete, PrintsTheRowsStoredOrTheRefusal) {
    sigap::test::TestInstallation inst(kData);
    const QString ini = inst.iniPath();
    // out is compared only when exit is 0, and errHas only has to appear somewhere in stderr. The
    // successful cases leave errHas empty, which any stderr contains.
    struct Case {
        QStringList args;
        int exit;
        QString out;    // whole stdout
        QString errHas; // part of stderr
    } cases[] = {
        {{"--month", "3", "--type", "0", "--entity", "1"}, 0, "2\n", {}},
        {{"--month", "3", "--type", "1"}, 0, "4\n", {}},
        {{"--month", "3", "--type", "2"}, 0, "2\n", {}},
        {{"--month", "13", "--type", "2"},
         4,
         {},
         "Atenção: Não foi encontrado nenhum lançamento de encerramento! Portanto não será "
         "possível calcular o balancete!"},
        {{"--month", "3", "--type", "0", "--entity", "1 OR 1=1"}, 2, {}, "1 OR 1=1"},
        {{"--month", "3", "--type", "0"}, 2, {}, "--entity"},
        {{"--month", "15", "--type", "2"}, 2, {}, "--month"},
        {{"--type", "2"}, 2, {}, "--month"},
    };
    for (const Case& c : cases) {
        // Every case shares the subcommand and the installation's ini; only the options after it
        // vary.
        QStringList args{"balancete", "--ini", ini};
        args << c.args;
        const CliRun r = sigap(args);
        // Prints the case's arguments and the whole stderr alongside any failure of this
        // iteration.
        SCOPED_TRACE(c.args.join(' ').toStdString() + "\n" + r.err.toStdString());
        EXPECT_EQ(r.exitCode, c.exit);
        // A refused run must leave stdout empty, so that it can never be read as a row count.
        if (c.exit == 0)
            EXPECT_EQ(r.out, c.out);
        else
            EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.errHas));
    }
}

// The consolidated balance is stored under UG 0: an isolated balance of a
// code that is no entity is refused, naming it, before anything is deleted.
TEST(CliBalancete, AnEntityThatDoesNotExistDeletesNothing) {
    sigap::test::TestInstallation inst(kData);
    const QString ini = inst.iniPath();
    // Stores the balance first, so that the UG 0 count below has rows that a wrongful delete would
    // remove.
    ASSERT_EQ(sigap({"balancete", "--ini", ini, "--month", "3", "--type", "2"}).exitCode, 0);
    // Connected only while counting: the command needs the database too.
    const auto stored = [&] {
        sigap::TDM dm(ini);
        dm.connectCurrent();
        sigap::db::Transaction tr(dm.Conexao, sigap::db::Transaction::Mode::ReadOnly);
        return sigap::db::scalar(tr, "SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE UG = 0").toInt();
    };
    const qint64 consolidated = stored();
    ASSERT_GT(consolidated, 0);
    // 0 is the UG that holds the consolidated balance, and 99 and 3 have no TABEMPRESA row, since
    // the data defines only entities 1 and 2.
    for (const char* entity : {"0", "99", "3"}) {
        const CliRun r =
            sigap({"balancete", "--ini", ini, "--month", "3", "--type", "0", "--entity", entity});
        SCOPED_TRACE(entity);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString("A entidade %1 não existe").arg(entity)))
            << r.err.toStdString();
        // After each refusal the stored consolidated rows must still number what they did before.
        EXPECT_EQ(stored(), consolidated);
    }
}

} // namespace
