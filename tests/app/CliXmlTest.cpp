/*
 * Runs the xml command on an expected export file and on broken input, checking its summary, its
 * pivot table on standard output, the CSV it writes, and the exit status and message of each
 * refusal.
 */
#include "app/RunSigap.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sigap::test::CliRun;

namespace {

QString expected(const char* name) {
    // SIGAP_TESTS_DIR comes from the build, so the file path does not depend on the working
    // folder.
    return QStringLiteral(SIGAP_TESTS_DIR "/export/expected/") + QString::fromLatin1(name);
}

TEST(CliXml, SummaryPivotAndCsv) {
    const QString file = expected("Pagamento.xml");
    const CliRun summary = sigap::test::sigap({"xml", file});
    EXPECT_EQ(summary.exitCode, 0) << summary.err.toStdString();
    EXPECT_TRUE(summary.out.contains(QStringLiteral("Tipo: PAGAMENTO.XML\nRegistros: 11\n")))
        << summary.out.toStdString();
    EXPECT_TRUE(summary.out.contains(QStringLiteral("  pagValorPagamento  soma 2029.90\n")));
    EXPECT_TRUE(summary.out.contains(QStringLiteral("  pagCreditoCodigoContaBalancete\n")));

    const CliRun pivot =
        sigap::test::sigap({"xml", file, "--pivot", "pagCodigoEntidade,pagSinalPagamento"});
    EXPECT_EQ(pivot.exitCode, 0) << pivot.err.toStdString();
    // The rows are grouped by the listed columns in order. Ten rows with + sum to 1829.90 and one
    // with - to 200.00. The Total row adds up to 11 and 2029.90 and leaves the other key cell
    // empty.
    EXPECT_EQ(pivot.out, QStringLiteral("pagCodigoEntidade;pagSinalPagamento;Quantidade;Soma de "
                                        "pagValorPagamento\n1234;+;10;1829.90\n1234;-;1;200.00\n"
                                        "Total;;11;2029.90\n"));

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("resumo.csv"));
    const CliRun csv =
        sigap::test::sigap({"xml", file, "--pivot", "pagSinalPagamento", "--csv", out});
    EXPECT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    // With --csv, standard output carries only the path of the written file.
    EXPECT_EQ(csv.out, out + u'\n');
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Unlike the output on the terminal, the file has CRLF line ends and decimal commas, and its
    // one key column leaves the Total row a single label cell.
    EXPECT_EQ(f.readAll(), QByteArray("pagSinalPagamento;Quantidade;Soma de pagValorPagamento\r\n"
                                      "+;10;1829,90\r\n-;1;200,00\r\nTotal;11;2029,90\r\n"));
}

TEST(CliXml, BadFilesAndColumns) {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("EMPENHO.XML"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Empenho>\r\n<ElemEmpenho>\r\n<empNumero>1</empValor>\r\n");
    f.close();
    const struct {
        QStringList args;
        int exit;
        QString err;
    } cases[] = {
        {{"xml", bad}, 3, QStringLiteral("(linha 3,")},
        {{"xml", dir.filePath(QStringLiteral("nada.xml"))},
         3,
         QStringLiteral("Não foi possível abrir")},
        {{"xml", expected("Pagamento.xml"), "--pivot", "pagNada"},
         2,
         QStringLiteral("A coluna \"pagNada\" não existe no arquivo.")},
        {{"xml"}, 2, QStringLiteral("informe um arquivo XML")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = sigap::test::sigap(c.args);
        EXPECT_EQ(r.exitCode, c.exit);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        // Every refusal leaves standard output empty, so nothing partial reaches a pipe.
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
