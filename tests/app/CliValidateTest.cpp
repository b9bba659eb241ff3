// sigap validate as automation runs it: problems one per line or as CSV, the
// summary, and the exit status (0 clean, 1 problems, 2 bad usage).
#include "RunSigap.h"
#include "support/SigapFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using sigap::test::CliRun;
using sigap::test::sigapFile;
using sigap::test::writeFile;
// This is the shared helper, which waits up to five minutes. runFor below is used where the
// command might block.
const auto run = sigap::test::sigap;

// The command, stopped after a while: one that would hang fails the test
// instead of holding it.
CliRun runFor(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SIGAP_CLI_PATH), args);
    // After twenty seconds the process is killed and reaped before the failure is recorded, so no
    // child outlives the test. The empty CliRun keeps exit code -1, and the caller's checks then
    // fail too.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "sigap " << args.join(u' ').toStdString() << " did not end";
        return {};
    }
    // It returns the same fields as the shared helper, with both streams decoded as UTF-8.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

namespace {

// The tag names are given in column order. The fourth, funCodigoFuncao, receives the code passed
// to Folder for the second row.
const QList<QByteArray> kTags = {"funCodigoEntidade", "funMesAnoMovimento", "funExercicio",
                                 "funCodigoFuncao", "funNomeFuncao"};

// A folder with one FUNCAO.XML whose second row has the given code.
struct Folder {
    // Each Folder owns its temporary directory, so the file and anything a test adds vanish with
    // it.
    QTemporaryDir dir;
    explicit Folder(const QByteArray& code = "10") {
        // The file name is written in mixed case. The summaries show it as written and name its
        // type as FUNCAO.XML.
        writeFile(dir.filePath("Funcao.xml"),
                  sigapFile("Funcao", kTags,
                            {{"1532", "2024-12-31", "2024", "04", "ADMINISTRACAO"},
                             {"1532", "2024-12-31", "2024", code, "SAUDE"}}));
    }
    QString path() const { return dir.path(); }
};

TEST(CliValidate, ACleanFolderExitsZeroWithItsSummary) {
    const Folder f;
    // No group's files expected: the file alone.
    const CliRun r = run({"validate", f.path(), "--grupos", ""});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(u"Resumo por arquivo:")) << r.out.toStdString();
    // The two records are the two rows written by Folder. With the default code "10", which has
    // two digits, neither row has a problem.
    EXPECT_TRUE(r.out.contains(u"Funcao.xml (FUNCAO.XML): 2 registros, OK"));
    // A check that needs absent files is only noted as not done. It counts as no problem, since
    // the exit status stays 0.
    EXPECT_TRUE(r.out.contains(u"Liquidações e empenhos: não verificada, falta LIQUIDACAO.XML, "
                               u"EMPENHO.XML"));
}

// Every file of the groups is expected: all of them unless --grupos says.
TEST(CliValidate, AbsentFilesOfTheGroupsAreProblems) {
    const Folder f;
    // Without --grupos, each group's files are expected. The 26 absent files make 26 problems,
    // while the one present file is clean.
    const CliRun all = run({"validate", f.path()});
    EXPECT_EQ(all.exitCode, 1) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains(u"Empenho.xml: arquivo ausente: falta na pasta o EMPENHO.XML"))
        << all.out.toStdString();
    EXPECT_TRUE(all.out.contains(u"  LoaReceita.xml (LoaReceita.XML): ausente"));
    EXPECT_TRUE(all.out.contains(u"Total: 26 problemas em 1 arquivo SIGAP; 26 arquivos ausentes"));

    // One group narrows the expected files to its own eight, so files of other groups such as
    // Empenho.xml are not mentioned at all.
    const CliRun complementares = run({"validate", f.path(), "--grupos", "complementares"});
    EXPECT_EQ(complementares.exitCode, 1);
    EXPECT_TRUE(complementares.out.contains(u"Credor.xml (CREDOR.XML): ausente"));
    EXPECT_FALSE(complementares.out.contains(u"Empenho.xml"));
    EXPECT_TRUE(complementares.out.contains(u"Total: 8 problemas em 1 arquivo SIGAP"));

    // One unknown name in the list makes it a usage error even though the other name is known, and
    // the message names the unknown one.
    const CliRun unknown = run({"validate", f.path(), "--grupos", "negocios,outros"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(u"grupo desconhecido: outros")) << unknown.err.toStdString();
}

// A folder with nothing to validate is the wrong folder: exit 2, named.
TEST(CliValidate, AFolderWithoutSigapFilesExitsTwoNamingIt) {
    const struct {
        const char* name;
        QByteArray unknown; // written as leiame.txt unless empty
    } cases[] = {{"empty", ""}, {"only unknown files", "notas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // An empty folder and a folder holding only an unrecognised file are refused alike.
        if (!c.unknown.isEmpty()) writeFile(dir.filePath("leiame.txt"), c.unknown);
        const CliRun r = run({"validate", dir.path()});
        EXPECT_EQ(r.exitCode, 2);
        // Standard error must match exactly: the "sigap: " prefix, the folder as given, and one
        // closing newline.
        EXPECT_EQ(
            r.err,
            QStringLiteral("sigap: A pasta %1 não tem nenhum arquivo do SIGAP\n").arg(dir.path()));
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// A name that is no regular file never holds the command up.
TEST(CliValidate, AFifoOrADeviceUnderAFileNameIsNotRead) {
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"FIFO",
         [](const QString& path) {
             // Opening a FIFO for reading with no writer would block, and reading /dev/zero would
             // never end. That is why these runs go through runFor.
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"link to /dev/zero", [](const QString& path) { return QFile::link("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder f;
        const QString empenho = f.dir.filePath("Empenho.xml");
        ASSERT_TRUE(c.make(empenho));
        // With --grupos "" no file is expected, but Empenho.xml is still picked up by its name and
        // reported as unreadable. That unreadable file is what makes the exit status 1.
        const CliRun v = runFor({"validate", f.path(), "--grupos", ""});
        EXPECT_EQ(v.exitCode, 1) << v.err.toStdString();
        EXPECT_TRUE(v.out.contains(u"Empenho.xml: não foi possível ler o arquivo: não é um arquivo "
                                   u"comum"))
            << v.out.toStdString();
        // The xml command refuses the same name with exit 3 instead of reading it.
        const CliRun x = runFor({"xml", empenho});
        EXPECT_EQ(x.exitCode, 3);
        EXPECT_TRUE(x.err.contains(u"não é um arquivo comum")) << x.err.toStdString();
    }
}

TEST(CliValidate, ProblemsArePrintedOnePerLineAndExitOne) {
    // The code "1" has one digit, so record 2 breaks the two-digit rule.
    const Folder f("1");
    const CliRun r = run({"validate", f.path()});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    // Problems come before the summary, so the first line is the problem: file, record, the source
    // line of that record (14 for the second row), field, message, and where to fix it.
    EXPECT_EQ(lines[0], QStringLiteral("Funcao.xml, registro 2 (linha 14), funCodigoFuncao: "
                                       "código \"1\" deve ter 2 dígitos → corrigir em: MÓDULO "
                                       "CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA"));
    EXPECT_TRUE(r.out.contains(u"Funcao.xml (FUNCAO.XML): 2 registros, 1 problema"));
}

TEST(CliValidate, CsvKeepsTheTableOnStdoutAndTheSummaryOnStderr) {
    const Folder f("1");
    // --year 2023 against rows dated 2024 puts record 1 out of the exercise. Together with the
    // short code that makes a header and two rows.
    const CliRun r = run({"validate", f.path(), "--csv", "--year", "2023", "--grupos", ""});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], u"arquivo;registro;campo;problema;onde corrigir;linha");
    EXPECT_TRUE(lines[1].startsWith(u"Funcao.xml;1;funMesAnoMovimento;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(u"fora do exercício 2023"));
    // A problem across files has its line too.
    EXPECT_TRUE(lines[1].endsWith(u";5")) << lines[1].toStdString();
    // The message holds quotes, so the field is quoted and its inner quotes are doubled.
    EXPECT_TRUE(lines[2].startsWith(u"Funcao.xml;2;funCodigoFuncao;\"código \"\"1\"\" deve ter"))
        << lines[2].toStdString();
    EXPECT_TRUE(r.err.contains(u"Resumo por arquivo:"));
}

TEST(CliValidate, BadUsageExitsTwo) {
    const Folder f;
    // The usage errors are, in order: no folder, two folders, a folder that does not exist, a year
    // without four digits, and an unknown option.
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
    // The ini sits in the validated folder, so it is also read as a file to validate.
    writeFile(f.dir.filePath("sirca.ini"), "[SIRCA]\r\nAno=2023\r\nCaminho_Base_Dados=/dados/\r\n");
    const CliRun r =
        run({"validate", "--ini", f.dir.filePath("sirca.ini"), f.path(), "--grupos", ""});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains(u"fora do exercício 2023")) << r.out.toStdString();
    // The ini in the folder is no SIGAP file.
    EXPECT_TRUE(r.out.contains(u"sirca.ini: arquivo desconhecido"));

    // A missing ini is a configuration error, exit 3, not a usage error.
    const CliRun missing = run({"validate", "--ini", f.dir.filePath("outro.ini"), f.path()});
    EXPECT_EQ(missing.exitCode, 3);
}

// The ini is held to the checks of every other command: the same refusal,
// naming the file and the fault, and the same exit status.
TEST(CliValidate, AnIniEveryOtherCommandRefusesIsRefused) {
    const Folder f;
    const struct {
        const char* name;
        QByteArray ini;
        const char* fault;
    } cases[] = {
        {"two-digit year", "[SIRCA]\r\nAno=24\r\nCaminho_Base_Dados=/dados/\r\n",
         "Ano deve ser o exercício com quatro dígitos"},
        {"garbage", "\x01\x02lixo sem seção\r\n=\r\n", "Falta a seção [SIRCA]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ini = f.dir.filePath("sirca.ini");
        writeFile(ini, c.ini);
        const CliRun v = run({"validate", "--ini", ini, f.path()});
        const CliRun other = run({"info", "--ini", ini});
        EXPECT_EQ(v.exitCode, 3);
        EXPECT_EQ(v.exitCode, other.exitCode);
        // Standard error is compared with that of info character for character, so the message
        // text is shared and not only the status.
        EXPECT_EQ(v.err, other.err);
        EXPECT_TRUE(
            v.err.startsWith(QStringLiteral("sigap: Arquivo de configuração inválido: ") + ini))
            << v.err.toStdString();
        EXPECT_TRUE(v.err.contains(QString::fromUtf8(c.fault))) << v.err.toStdString();
        EXPECT_TRUE(v.out.isEmpty()) << v.out.toStdString();
    }
}

} // namespace
