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
INSERT INTO CONPLA_TCE (BALCO, TIPO, N1) VALUES ('100000000000000', 'S', '100000000000000');
INSERT INTO CONPLA_TCE (BALCO, TIPO, N1, N2) VALUES ('110000000000000', 'A', '100000000000000', '110000000000000');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (1, '2011-03-10', 6, '110000000000000', 10, 0);
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (2, '2011-03-11', 6, '110000000000000', 0, 4);
)";

TEST(CliBalancete, PrintsTheRowsStoredOrTheRefusal) {
    sigap::test::TestInstallation inst(kData);
    const QString ini = inst.iniPath();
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
        {{"--month", "3", "--type", "0", "--entity", "1 OR 1=1"}, 3, {}, "1 OR 1=1"},
        {{"--month", "3", "--type", "0"}, 2, {}, "--entity"},
        {{"--month", "15", "--type", "2"}, 2, {}, "--month"},
        {{"--type", "2"}, 2, {}, "--month"},
    };
    for (const Case& c : cases) {
        QStringList args{"balancete", "--ini", ini};
        args << c.args;
        const CliRun r = sigap(args);
        SCOPED_TRACE(c.args.join(' ').toStdString() + "\n" + r.err.toStdString());
        EXPECT_EQ(r.exitCode, c.exit);
        if (c.exit == 0)
            EXPECT_EQ(r.out, c.out);
        else
            EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.errHas));
    }
}

} // namespace
