/*
 * Runs the sigap command-line program as a separate process against a fresh test installation
 * seeded with kData, and checks the balancete and razao commands through their exit codes, stdout
 * and stderr. Each test gets its own installation from the fixture member. It may change the data
 * with exec(), recalculates balances through the CLI, and reads them back as text, CSV or PDF. The
 * exit codes seen are 0 for success, 1 when warnings or analysis lines were produced, 2 for usage
 * mistakes, and 4 when the command refuses. A last test checks the demo command's seeded balance
 * faults.
 */
#include "support/PrintQString.h"
#include "support/TestInstallation.h"

#include "data/DataModule.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RunSigap.h"

namespace {

using sigap::test::CliRun;
using sigap::test::sigap;

// Entity 1 posts in March to two analytic accounts under one synthetic one;
// entity 2 ends March with a debit on a credit-nature account.
const char* kData = R"(
INSERT INTO CADCLI (MEXER, EST, CLNT1) VALUES ('2011', 'RO', 'MUNICÍPIO DE TESTE');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, N1) VALUES ('100000000000000', 'ATIVO', 'S', '100000000000000');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1, N2) VALUES ('110000000000000', 'CAIXA; BANCOS', 'A', 'D', 'F', '100000000000000', '110000000000000');
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1, N2) VALUES ('120000000000000', 'FORNECEDORES', 'A', 'C', 'F', '100000000000000', '120000000000000');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (1, '2011-02-10', 6, '110000000000000', 150, 0, 'SALDO DE FEVEREIRO');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (1, '2011-02-10', 6, '120000000000000', 0, 150, 'SALDO DE FEVEREIRO');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (1, '2011-03-10', 6, '110000000000000', 0, 40.5, 'PAGAMENTO; "URGENTE"');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (1, '2011-03-10', 6, '120000000000000', 40.5, 0, 'PAGAMENTO; "URGENTE"');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (2, '2011-03-11', 6, '120000000000000', 4, 0, 'ESTORNO');
INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (2, '2011-03-11', 6, '110000000000000', 0, 4, 'ESTORNO');
)";

class CliBalanceView : public ::testing::Test {
protected:
    // --ini and its path are inserted right after the subcommand, so args[0] must be the
    // subcommand in every call.
    CliRun run(QStringList args) {
        args.insert(1, "--ini");
        args.insert(2, inst.iniPath());
        const CliRun r = sigap(args);
        return r;
    }
    void recalculate(const char* month, const char* type, const char* entity = "0") {
        // An ASSERT in a void helper returns only from the helper, so the test itself carries on
        // after a failed recalculation.
        ASSERT_EQ(run({"balancete", "--month", month, "--type", type, "--entity", entity}).exitCode,
                  0);
    }
    // On a connection of its own, closed again: the program run next opens the
    // embedded database itself.
    void exec(const QStringList& statements) {
        sigap::TDM dm(inst.iniPath());
        sigap::db::Connection c;
        c.open(dm.settingsFor(dm.paths().currentDatabase()));
        sigap::db::Transaction tr(c);
        for (const QString& s : statements)
            sigap::db::Query(tr, s).execute();
        tr.commit();
    }
    static QString pdfText(const QString& pdf) {
        QProcess p;
        // -layout keeps the printed columns side by side, and '-' sends the text to stdout.
        p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static bool havePdfToText() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

    // Built for each test, so every test starts from kData alone.
    sigap::test::TestInstallation inst{QString::fromUtf8(kData)};
};

TEST_F(CliBalanceView, ShowPrintsTheStoredRowsAndTheirTotalsWithoutRecalculating) {
    // Before any recalculation nothing is stored for March, so --show refuses with exit 4 and puts
    // the recalculation hint on stderr.
    const CliRun none = run({"balancete", "--month", "3", "--type", "1", "--show"});
    EXPECT_EQ(none.exitCode, 4);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(
        "Atenção: Clique em recalcular! Pois nada foi encontrado para o mês escolhido!"));

    recalculate("3", "1");
    const CliRun table = run({"balancete", "--month", "3", "--type", "1", "--show"});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    const QStringList lines = table.out.split('\n', Qt::SkipEmptyParts);
    // The nine rows are three per account, each account starting with its 00 row, which puts the
    // 00 row of CAIXA; BANCOS at index 5.
    ASSERT_EQ(lines.size(), 12) << table.out; // heading, titles, 9 rows, totals
    EXPECT_EQ(lines[0], "BALANCETE-CONJUNTO - Março");
    EXPECT_TRUE(lines[2].startsWith("1.0.0.0.0.00.00.00.00.00 00   ATIVO"));
    EXPECT_TRUE(lines[3].startsWith("1.0.0.0.0.00.00.00.00.00 01   ATIVO"));
    EXPECT_TRUE(lines[5].startsWith("1.1.0.0.0.00.00.00.00.00 00   CAIXA; BANCOS"));
    // Both entities together: 150 brought forward from February, no debit, and credits of 40,50 +
    // 4,00 = 44,50, which leaves 105,50 on the debit side.
    EXPECT_TRUE(lines[5].simplified().endsWith("150,00 0,00 44,50 105,50 D")) << lines[5];
    EXPECT_TRUE(lines[11].startsWith("TOTAIS"));
    // The opening balances cancel (150 debit on CAIXA, 150 credit on FORNECEDORES), and March's
    // debits and credits each sum to 44,50.
    EXPECT_TRUE(lines[11].simplified().endsWith("0,00 44,50 44,50 0,00")) << lines[11];

    const CliRun csv =
        run({"balancete", "--month", "3", "--type", "0", "--entity", "1", "--show", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // The CSV uses a point with four decimals, shows credit-nature balances as negative, and
    // quotes a field that holds the separator. The synthetic ATIVO row sums its two children:
    // 40,50 in and 40,50 out, ending at 0.
    EXPECT_EQ(csv.out,
              "MES;UG;BALCO;TITCO;GRUPO;TIPO;D_C;SALDO_INICIAL;DEBIT;CREDI;SALDO_FINAL\n"
              "3;1;100000000000000;ATIVO;;S;;0.0000;40.5000;40.5000;0.0000\n"
              "3;1;110000000000000;\"CAIXA; BANCOS\";F;A;D;150.0000;0.0000;40.5000;109.5000\n"
              "3;1;120000000000000;FORNECEDORES;F;A;C;-150.0000;40.5000;0.0000;-109.5000\n"
              "3;;;TOTAL;;;;0.0000;40.5000;40.5000;0.0000\n");
}

TEST_F(CliBalanceView, AnalyseExitsOneWhenARuleProducedLines) {
    // Both entities are recalculated first, because --analyse reads the stored balance.
    recalculate("3", "0", "1");
    recalculate("3", "0", "2");
    const CliRun clean =
        run({"balancete", "--month", "3", "--type", "0", "--entity", "1", "--analyse"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_TRUE(clean.out.isEmpty());
    const CliRun inverted =
        run({"balancete", "--month", "3", "--type", "0", "--entity", "2", "--analyse"});
    // Entity 2's March reversal leaves each account against its nature, so the analysis prints
    // lines and exits 1.
    EXPECT_EQ(inverted.exitCode, 1);
    EXPECT_TRUE(inverted.out.contains(
        "->CONTA \"120000000000000-FORNECEDORES\" NATUREZA ->C SALDO FINAL:4,00"));
    EXPECT_TRUE(inverted.out.contains(
        "->CONTA \"110000000000000-CAIXA; BANCOS\" NATUREZA ->D SALDO FINAL:-4,00"));
}

TEST_F(CliBalanceView, PdfWritesThePrintedBalance) {
    recalculate("3", "0", "1");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("balancete.pdf");
    const CliRun r =
        run({"balancete", "--month", "3", "--type", "0", "--entity", "1", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.isEmpty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(5), "%PDF-");
    // The %PDF- header is checked on every machine; only the text check needs pdftotext and is
    // skipped without it.
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    const QString text = pdfText(pdf);
    // Type 0 prints the ISOLADO heading, where type 1 printed CONJUNTO; CAIXA's 109,50 appears
    // here in parentheses.
    for (const char* expected : {"MUNICÍPIO DE TESTE", "BALANCETE-ISOLADO", "Março",
                                 "1.1.0.0.0.00.00.00.00.00", "(109,50)", "TOTAIS"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(CliBalanceView, RecalculationIsRefusedByUnknownAccountsAndWarnsOfTitlePostings) {
    // The unknown account belongs to entity 2 and to May, yet the joint March recalculation is
    // refused with exit 4.
    exec({"INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (2, "
          "'2011-05-01', 6, '999999999999999', 1, 0)"});
    const CliRun refused = run({"balancete", "--month", "3", "--type", "1"});
    EXPECT_EQ(refused.exitCode, 4) << refused.err;
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("CONTA N.º 999999999999999 NÃO CADASTRADA NO PLANO DE "
                                     "CONTAS (CONTROLE N.º 7 - UG 2)"));
    // Entity 1's own balance does not depend on entity 2's postings.
    EXPECT_EQ(run({"balancete", "--month", "3", "--type", "0", "--entity", "1"}).exitCode, 0);

    // The unknown posting is removed, and a posting on the synthetic ATIVO account is added for
    // entity 1.
    exec({"DELETE FROM CONDIA_TCE WHERE UG = 2 AND BALCO = '999999999999999'",
          "INSERT INTO CONDIA_TCE (UG, DATAE, IE, BALCO, DEBIT, CREDI, DISCRI) VALUES (1, "
          "'2011-05-01', 6, '100000000000000', 1, 0, 'NA CONTA TÍTULO')"});
    const CliRun warned = run({"balancete", "--month", "3", "--type", "0", "--entity", "1"});
    // A posting on a title account only warns: exit 1, the balance is still stored, and its month
    // is printed.
    EXPECT_EQ(warned.exitCode, 1);
    EXPECT_EQ(warned.out, "3\n"); // stored
    EXPECT_TRUE(warned.err.contains("NA CONTA TÍTULO"));
    EXPECT_TRUE(warned.err.contains("ERRO NA CHECAGEM: Os lançamentos mostrados anteriormente "
                                    "em contas títulos podem prejudicar o balancete!"));
}

TEST_F(CliBalanceView, RazaoPrintsTheLedger) {
    const CliRun text = run(
        {"razao", "--account", "110000000000000", "--from", "01/03/2011", "--to", "31/03/2011"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << text.out;
    EXPECT_EQ(lines[0], "1.1.0.0.0.00.00.00.00.00  CAIXA; BANCOS  (D)");
    EXPECT_TRUE(lines[1].simplified().endsWith("SALDO ANTERIOR 150,00 D"));
    EXPECT_TRUE(lines[2].startsWith("10/03/2011 PAGAMENTO;"));
    // 150 - 40,50 = 109,50, and entity 2's credit of 4,00 then leaves 105,50; the period line
    // totals 44,50 of credits.
    EXPECT_TRUE(lines[2].simplified().endsWith("0,00 40,50 109,50 D 01"));
    EXPECT_TRUE(lines[3].simplified().endsWith("0,00 4,00 105,50 D 02"));
    EXPECT_TRUE(lines[4].simplified().endsWith("MOVIMENTO PERIODO 0,00 44,50 44,50 C"));
    EXPECT_TRUE(lines[5].simplified().endsWith("SALDO ATUAL 105,50 D"));

    // With no dates the CSV starts from the first posting, so February's 150 appears with a
    // previous balance of 0. The text holding quotes is escaped by doubling them.
    const CliRun csv = run({"razao", "--account", "110000000000000", "--entity", "1", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out,
              "BALCO;UG;TIPO;TITCO;DATAE;DISCRI;DEBIT;CREDI;SALDO_ANTERIOR;SALDO;D_C;D_C_ANTERIOR\n"
              "110000000000000;1;D;\"CAIXA; BANCOS\";10/02/2011;SALDO DE FEVEREIRO;150.0000;"
              "0.0000;0.0000;150.0000;D;D\n"
              "110000000000000;1;D;\"CAIXA; BANCOS\";10/03/2011;\"PAGAMENTO; \"\"URGENTE\"\"\";"
              "0.0000;40.5000;0.0000;109.5000;D;D\n");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("razao.pdf");
    // The credit-nature account without --entity includes entity 2's ESTORNO.
    const CliRun printed = run({"razao", "--account", "120000000000000", "--pdf", pdf});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(5), "%PDF-");
    if (!havePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    const QString t = pdfText(pdf);
    for (const char* expected : {"RAZÃO", "Exercício: 2011", "FORNECEDORES", "ESTORNO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected;
    // Unlike the balance PDF, the ledger carries no client block.
    EXPECT_FALSE(t.contains("MUNICÍPIO DE TESTE")); // no client block on the ledger
}

TEST_F(CliBalanceView, UsageMistakes) {
    struct Case {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"balancete", "--month", "3", "--type", "1", "--csv"}, "--csv"},
        {{"balancete", "--month", "-1", "--type", "1"}, "--month"},
        {{"razao", "--from", "01/01/2011"}, "--account"},
        {{"razao", "--account", "1", "--from", "2011-01-01"}, "--from"},
        {{"razao", "--account", "1", "--to", "31/02/2011"}, "--to"},
        {{"razao", "--account", "1", "--entity", "1 OR 1=1"}, "--entity"},
        {{"razao", "--account", "1", "--csv", "--pdf", "x.pdf"}, "--csv"},
    };
    // Each mistake exits 2 with nothing on stdout and names the offending option on stderr. The
    // cases are: --csv without --show, a negative month, no --account, an ISO date, 31 February, a
    // non-numeric entity, and --csv together with --pdf.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.err)) << r.err;
    }
}

} // namespace

namespace {

// The fault set of the trial balance names, on stderr, the balance that shows
// each fault; stdout keeps only the path.
TEST(CliDemo, BalanceFaultsNameTheirBalance) {
    QTemporaryDir dir;
    const CliRun r = sigap({"demo", dir.filePath("demo"), "--balance-faults"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, dir.filePath("demo/sirca.ini") + "\n");
    QStringList where;
    for (const QString& line : r.err.split('\n'))
        if (line.startsWith("falha semeada (")) where << line.section(')', 0, 0).mid(15);
    EXPECT_EQ(where, (QStringList{"balancete --month 1 --type 0 --entity 1",
                                  "balancete --month 3 --type 0 --entity 1",
                                  "balancete --month 4 --type 0 --entity 3",
                                  "balancete --month 5 --type 0 --entity 2",
                                  "balancete --month 8 --type 0 --entity 2"}));
    // --balance-faults cannot be combined with --faults, and the refusal names the option.
    const CliRun twice = sigap({"demo", dir.filePath("other"), "--balance-faults", "--faults"});
    EXPECT_NE(twice.exitCode, 0);
    EXPECT_TRUE(twice.err.contains("--balance-faults"));
}

} // namespace
