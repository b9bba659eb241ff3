/*
 * Tests the export command on one demo installation, built once for the suite by the demo command,
 * which prints the path of its ini. Usage mistakes exit 2, and refusals before the run exit 4 and
 * write neither files nor the lock. Check mode lists the files without writing them or the log. A
 * clean run writes into the automatic folder, lists every file with its status, sets the lock and
 * writes a PDF report. All tests share the installation, so whatever one changes on disk, such as
 * the councillor file renamed in the last test, stays for any test run after it.
 */
#include "data/DataModule.h"
#include "data/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RunSigap.h"

using namespace sigap;

namespace {

using ExportRun = sigap::test::CliRun;
const auto run = sigap::test::sigap;

// One demo installation for the whole suite: building it takes seconds.
class CliExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const ExportRun demo = run({"demo", dir->filePath("inst")});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        // demo prints the ini path on stdout; trimmed drops the trailing newline.
        ini = demo.out.trimmed();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // Opens a fresh connection for each call and reads one CADCLI column, whose name is pasted
    // into the SQL text as given.
    static Value cadcli(const QString& column) {
        TDM dm(ini);
        dm.connectCurrent();
        db::Transaction tr(dm.Conexao);
        return db::scalar(tr, "SELECT " + column + " FROM CADCLI");
    }
    static QString inst() { return dir->filePath("inst"); }

    static QTemporaryDir* dir;
    static QString ini;
};

QTemporaryDir* CliExport::dir = nullptr;
QString CliExport::ini;

TEST_F(CliExport, UsageMistakesExitWithTwo) {
    const QStringList base = {"export", "--ini", ini, "--orgao", "1", "--unidade", "1"};
    // Each case breaks one rule of the command line, with everything else valid.
    const QList<QStringList> cases = {
        base + QStringList{"--month", "03"},  // no entity
        base + QStringList{"--entity", "01"}, // no month
        base + QStringList{"--entity", "01", "--month", "13"},
        base + QStringList{"--entity", "01", "--month", "03", "--groups", "todos"},
        base + QStringList{"--entity", "01", "--month", "03", "--closed"}, // closed is December's
        base + QStringList{"--entity", "01", "--month", "03", "extra"},
    };
    // Only the status is checked here, since the wording of usage errors is not fixed by these
    // cases.
    for (const QStringList& args : cases) {
        const ExportRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
    }
}

TEST_F(CliExport, ChecksBeforeTheRunExitWithFourAndWriteNothing) {
    const QString out = dir->filePath("refused");
    QDir().mkpath(out);
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"--entity", "01", "--month", "03", "--unidade", "1"},
         "Aviso: Digite o código do órgão para preenchimento dos arquivos de Receita e Balancete "
         "da "
         "Receita\n"},
        {{"--entity", "01", "--month", "12", "--orgao", "1", "--unidade", "1"},
         "Deseja Continuar: Em dezembro, caso o balanço SIGAP já esteja fechado é necessário "
         "marcar "
         "o flag \"Balanço SIGAP Fechado?\" antes de gerar os arquivos [Não]\n"},
        {{"--entity", "09", "--month", "03", "--orgao", "1", "--unidade", "1"},
         "Atenção: A entidade 09 não existe no cadastro de entidades (TABEMPRESA)!\nEscolha uma "
         "das entidades cadastradas em Parâmetros, Config. da Entidade.\n"},
    };
    // The lock is read before the cases and compared after them, because none of the refusals may
    // change it.
    const Value lockBefore = cadcli("TRAVADIARIO");
    for (const auto& c : cases) {
        // The cases omit the orgão, ask for December without --yes so the question takes its
        // default answer Não, or name entity 09, which the demo lacks.
        const ExportRun r = run(QStringList{"export", "--ini", ini, "--out", out} + c.args);
        EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
        // The refusal must be the last text on stderr.
        EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    }
    EXPECT_EQ(cadcli("TRAVADIARIO"), lockBefore);
}

TEST_F(CliExport, CheckModeRunsEverythingAndWritesNothing) {
    const QString data = inst() + "/ARQ2024/";
    // The log is removed first, so its absence afterwards shows that check mode did not write it.
    QFile::remove(data + "ERROLOG.XML");
    const ExportRun r = run({"export", "--ini", ini, "--entity", "01", "--month", "03", "--orgao",
                             "1", "--unidade", "1", "--check"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("ORGAO.XML")) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(data + "ERROLOG.XML"));
    // The automatic folder for entity 001, March 2024, stays empty in check mode.
    EXPECT_TRUE(QDir(inst() + "/SIGAP/001/202403").entryList(QDir::Files).isEmpty());
}

TEST_F(CliExport, CleanRunWritesTheFilesTheLogAndItsReport) {
    const QString pdf = dir->filePath("log.pdf");
    const ExportRun r =
        run({"export", "--ini", ini, "--entity", "01", "--month", "03", "--orgao", "1", "--unidade",
             "1", "--groups", "complementares", "--log-pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The automatic folder: entity 001, year and month.
    const QDir folder(inst() + "/SIGAP/001/202403");
    const QStringList files = folder.entryList(QDir::Files);
    // Files on disk keep their mixed-case names, while the listing shows them in capitals.
    EXPECT_TRUE(files.contains("Orgao.xml")) << files.join(' ').toStdString();
    EXPECT_TRUE(files.contains("Credor.xml"));
    // Every file is listed as it closes, with its status.
    EXPECT_TRUE(r.out.contains("CREDOR.XML")) << r.out.toStdString();
    // Every stdout line carries one of the two statuses, so the listing holds nothing but file
    // lines.
    EXPECT_EQ(r.out.count("Arquivo Gerado com Sucesso") + r.out.count("Arquivo sem Registros"),
              r.out.count('\n'));
    EXPECT_TRUE(
        r.err.contains("OK: Arquivos Gerados com Sucesso!\nContabilidade travada até o dia "))
        << r.err.toStdString();
    // After a clean run the log exists and has no rows.
    EXPECT_EQ(datapacket::load(inst() + "/ARQ2024/ERROLOG.XML").rowCount(), 0);
    QFile report(pdf);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The report begins with the PDF signature.
    EXPECT_TRUE(report.read(5) == "%PDF-");
}

// An installation made before the councillor file was settled has only
// VEREADOR_RO2008.XML: the command line carries its rows over first, as the
// desktop program's start-up does, and the câmara's December file has them.
TEST_F(CliExport, AnOlderInstallationsCouncillorsAreCarriedOver) {
    const QString data = inst() + "/ARQ2024/";
    const QString current = data + "VEREADOR_RO.XML", older = data + "VEREADOR_RO2008.XML";
    const qsizetype rows = datapacket::load(current).rowCount();
    ASSERT_GT(rows, 0);
    // Any older copy is dropped first, because QFile::rename fails when the target exists.
    QFile::remove(older);
    ASSERT_TRUE(QFile::rename(current, older));
    const QString out = dir->filePath("vereadores");
    ASSERT_TRUE(QDir().mkpath(out));
    // Entity 02 in December, answered yes, with only the negocios group, which produces
    // SubsidioVereadores.xml.
    const ExportRun r =
        run({"export", "--ini", ini, "--entity", "02", "--month", "12", "--yes", "--orgao", "1",
             "--unidade", "1", "--groups", "negocios", "--out", out});
    // Either status of a finished run is accepted, because only the councillor data is under test
    // here.
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.err.toStdString();
    // The current file is back under its own name with the same number of rows.
    EXPECT_EQ(datapacket::load(current).rowCount(), rows);
    const QStringList listed = r.out.split('\n').filter("SUBSIDIOVEREADORES.XML");
    ASSERT_EQ(listed.size(), 1) << r.out.toStdString();
    // The file is listed once and not as empty, which shows that the carried-over councillors
    // reached it.
    EXPECT_FALSE(listed[0].contains("Arquivo sem Registros")) << listed[0].toStdString();
    QFile file(out + "/SubsidioVereadores.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<subNomeVereador>"));
}

} // namespace
