// sigap validate as automation runs it: problems one per line or as CSV, the
// summary, and the exit status (0 clean, 1 problems, 2 bad usage).
#include "RunSigap.h"
#include "support/SigapFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sigap::test::CliRun;
using sigap::test::sigapFile;
using sigap::test::writeFile;
const auto run = sigap::test::sigap;

namespace {

const QList<QByteArray> kTags = {"funCodigoEntidade", "funMesAnoMovimento", "funExercicio",
                                 "funCodigoFuncao", "funNomeFuncao"};

// A folder with one FUNCAO.XML whose second row has the given code.
struct Folder {
    QTemporaryDir dir;
    explicit Folder(const QByteArray& code = "10") {
        writeFile(dir.filePath("Funcao.xml"),
                  sigapFile("Funcao", kTags,
                            {{"1532", "2024-12-31", "2024", "04", "ADMINISTRACAO"},
                             {"1532", "2024-12-31", "2024", code, "SAUDE"}}));
    }
    QString path() const { return dir.path(); }
};

TEST(CliValidate, ACleanFolderExitsZeroWithItsSummary) {
    const Folder f;
    const CliRun r = run({"validate", f.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Resumo por arquivo:")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"Funcao.xml (FUNCAO.XML): 2 registros, OK"));
    EXPECT_TRUE(r.out.contains(u"Liquidações e empenhos: não verificada, falta LIQUIDACAO.XML, "
                               u"EMPENHO.XML"));
}

TEST(CliValidate, ProblemsArePrintedOnePerLineAndExitOne) {
    const Folder f("1");
    const CliRun r = run({"validate", f.path()});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("Funcao.xml, registro 2 (linha 14), funCodigoFuncao: "
                                       "código \"1\" deve ter 2 dígitos → corrigir em: MÓDULO "
                                       "CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA"));
    EXPECT_TRUE(r.out.contains(u"Funcao.xml (FUNCAO.XML): 2 registros, 1 problema"));
}

TEST(CliValidate, CsvKeepsTheTableOnStdoutAndTheSummaryOnStderr) {
    const Folder f("1");
    const CliRun r = run({"validate", f.path(), "--csv", "--year", "2023"});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], u"arquivo;registro;campo;problema;onde corrigir;linha");
    EXPECT_TRUE(lines[1].startsWith(u"Funcao.xml;1;funMesAnoMovimento;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(u"fora do exercício 2023"));
    EXPECT_TRUE(lines[2].startsWith(u"Funcao.xml;2;funCodigoFuncao;\"código \"\"1\"\" deve ter"))
        << lines[2].toStdString();
    EXPECT_TRUE(r.err.contains(u"Resumo por arquivo:"));
}

TEST(CliValidate, BadUsageExitsTwo) {
    const Folder f;
    const QList<QStringList> cases = {
        {"validate"},
        {"validate", f.path(), f.path()},
        {"validate", f.dir.filePath("nao-existe")},
        {"validate", f.path(), "--year", "24"},
        {"validate", f.path(), "--quiet"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(u"uso: sigap")) << r.err.toStdString();
    }
}

TEST(CliValidate, TheYearComesFromTheIniWhenNotGiven) {
    const Folder f;
    writeFile(f.dir.filePath("sirca.ini"), "[SIRCA]\r\nAno=2023\r\n");
    const CliRun r = run({"validate", "--ini", f.dir.filePath("sirca.ini"), f.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(u"fora do exercício 2023")) << r.out.toStdString();
    // The ini in the folder is no SIGAP file.
    EXPECT_TRUE(r.out.contains(u"sirca.ini: arquivo desconhecido"));

    const CliRun missing = run({"validate", "--ini", f.dir.filePath("outro.ini"), f.path()});
    EXPECT_EQ(missing.exitCode, 3);
}

} // namespace
