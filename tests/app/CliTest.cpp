#include "data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "RunSigap.h"

namespace {

using sigap::test::CliRun;
using sigap::test::sigap;

QString writeIni(const QTemporaryDir& dir, const QString& body) {
    const QString path = dir.filePath("sirca.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(body.toLatin1());
    return path;
}

TEST(Cli, PathsPrintsOneResolvedPathPerCode) {
    QTemporaryDir dir;
    const QString ini =
        writeIni(dir, "[SIRCA]\r\nAno=2011\r\nCaminho_Base_Dados=C:\\SIRCA_8\\\r\n");
    const CliRun r = sigap({"paths", "--ini", ini, "B", "ba", "TD"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "C:\\SIRCA_8\\ARQ2011\\\nC:\\SIRCA_8\\ARQ2010\\\nC:\\SIRCA_8\\TABDEF\\\n");
}

TEST(Cli, ExitStatusTellsUsageFromConfigurationErrors) {
    QTemporaryDir dir;
    const QString badYear =
        writeIni(dir, "[SIRCA]\r\nAno=dois mil\r\nCaminho_Base_Dados=C:\\X\\\r\n");
    struct Case {
        QStringList args;
        int exit;
    } cases[] = {
        {{}, 2},
        {{"nada"}, 2},
        {{"paths", "--ini", badYear}, 2}, // no code given
        {{"paths", "--ini"}, 2},          // option without its value
        {{"paths", "--bogus", "x", "B"}, 2},
        {{"demo"}, 2},
        {{"demo", dir.filePath("d"), "--scale", "0"}, 2},
        {{"paths", "--ini", dir.filePath("missing.ini"), "B"}, 3},
        {{"paths", "--ini", badYear, "BA"}, 3}, // year arithmetic on a non-number
        {{"info", "--ini", dir.filePath("missing.ini")}, 3},
    };
    for (const auto& c : cases) {
        const CliRun r = sigap(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString() << "\n"
                                      << r.err.toStdString();
        if (c.exit == 3) {
            // One line on stderr, nothing on stdout.
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

// Mistakes of the command line are told as such (exit 2, naming the limit)
// before the database is used, not as the database's refusal (exit 3): the
// ini here names no database at all.
TEST(Cli, UsageMistakesAreToldBeforeTheDatabaseIsUsed) {
    QTemporaryDir dir;
    const QString ini = writeIni(dir, "[SIRCA]\r\nAno=2011\r\nServidor=\r\nCaminho_Base_Dados=" +
                                          dir.filePath("nada") + "/\r\n");
    const QString longName(31, u'x');
    struct Case {
        QStringList args;
        QString errHas;
    } cases[] = {
        {{"trava", "--mes", "03", "--usuario", longName, "--yes"}, "o máximo é 30"},
        {{"razao", "--account", "1111111111111111111", "--entity", "1"}, "o máximo é 18"},
        {{"razao", "--account", "111", "--from", "31/03/2011", "--to", "01/03/2011"},
         "A data inicial 31/03/2011 é posterior à data final 01/03/2011"},
        {{"balancete", "--month", "12", "--type", "0", "--entity", "abc"}, "--entity"},
        {{"balancete", "--month", "12", "--type", "0", "--entity", "-1"}, "-1"},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        args << "--ini" << ini;
        const CliRun r = sigap(args);
        SCOPED_TRACE(c.args.join(' ').toStdString() + "\n" + r.err.toStdString());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.errHas));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Up to the limit the name is taken: the database is what fails then.
    const CliRun r =
        sigap({"trava", "--mes", "03", "--usuario", QString(30, u'x'), "--yes", "--ini", ini});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
}

TEST(Cli, InfoReportsAMissingDatabaseAsADatabaseError) {
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    const QString ini = writeIni(dir, "[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=" + base +
                                          "\r\nDiretorio_Servidor=" + base + "\r\n");
    const CliRun r = sigap({"info", "--ini", ini});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("Erro ao Conectar com a Base de Dados!")) << r.err.toStdString();
}

// Without the client library a run stops before anything: the exit status of
// a database error, where the library was looked for and what to install, and
// no file or folder written.
TEST(Cli, ExportWithoutTheClientLibraryWritesNothing) {
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    const QString ini =
        writeIni(dir, "[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=" + base +
                          "\r\nDiretorio_Servidor=" + base + "\r\nDLL=/nada/libfbclient.so\r\n");
    const CliRun r = sigap(
        {"export", "--ini", ini, "--entity", "01", "--month", "12", "--yes", "--groups", "all"});
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Biblioteca do Firebird não carregada (/nada/libfbclient.so)"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Instale o cliente do Firebird 3")) << r.err.toStdString();
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"sirca.ini"});
}

TEST(Cli, DemoThenInfoOpensBothDatabases) {
    QTemporaryDir dir;
    const QString target = dir.filePath("inst");
    const CliRun demo = sigap({"demo", target});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    const QString ini = demo.out.trimmed();
    EXPECT_EQ(ini, QDir(target).filePath("sirca.ini"));
    ASSERT_TRUE(QFile::exists(ini));

    const CliRun info = sigap({"info", "--ini", ini});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("Entidade: ")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Exercício anterior conectado: 2023")) << info.out.toStdString();
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    // The password is a setting, never shown.
    EXPECT_FALSE(info.out.contains("qdnx"));

    // A second demo into the same folder is refused and leaves it as it was.
    const QByteArray before = [&] {
        QFile f(ini);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const CliRun again = sigap({"demo", target});
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_FALSE(again.err.isEmpty());
    QFile f(ini);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

} // namespace
