#include "data/DataModule.h"
#include "data/DbErrors.h"
#include "data/Error.h"
#include "support/HostInstallation.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace sigap;
using sigap::test::HostInstallation;

namespace {

QString connectionError(const QString& ini) {
    TDM dm(ini);
    try {
        dm.connectCurrent();
    } catch (const Error& e) {
        EXPECT_FALSE(dm.Conexao.isOpen());
        return e.message();
    }
    return {};
}

// Each case spoils a fresh installation and reads what connecting says: the
// database or the ini concerned, and the way out.
TEST(ConnectionProblems, NameTheDatabaseOrTheIniAndTheWayOut) {
    const struct {
        const char* name;
        std::function<void(HostInstallation&)> spoil;
        QStringList expected; // "{DB}" and "{INI}" stand for the paths
    } cases[] = {
        {"database file missing",
         [](HostInstallation& h) { QFile::remove(h.databasePath(h.year())); },
         {"A base de dados {DB} não foi encontrada.", "Verifique Caminho_Base_Dados e Ano"}},
        {"another exercise's database",
         [](HostInstallation& h) { h.execute(QStringLiteral("UPDATE CADCLI SET MEXER = '2023'")); },
         {"A base de dados {DB} é do exercício 2023, mas o arquivo de configuração {INI} indica "
          "Ano=2024.",
          "Corrija o Ano no sirca.ini"}},
        {"no exercise in the database",
         [](HostInstallation& h) { h.execute(QStringLiteral("DELETE FROM CADCLI")); },
         {"é do exercício (vazio)"}},
        {"Windows folder for local databases",
         [](HostInstallation& h) {
             HostInstallation::writeFile(h.iniPath(), "[SIRCA]\r\nAno=2024\r\nServidor=\r\n"
                                                      "Caminho_Base_Dados=C:\\SIRCA_8\\\r\n");
         },
         {"Arquivo de configuração inválido: {INI}", "não é uma pasta deste computador"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostInstallation inst({2024, false});
        c.spoil(inst);
        const QString error = connectionError(inst.iniPath());
        for (QString part : c.expected) {
            part.replace(QStringLiteral("{DB}"), inst.databasePath(2024));
            part.replace(QStringLiteral("{INI}"), QDir::toNativeSeparators(inst.iniPath()));
            EXPECT_TRUE(error.contains(part))
                << error.toStdString() << "\n  " << part.toStdString();
        }
        EXPECT_FALSE(error.contains(QStringLiteral("network request to host")));
    }
}

TEST(ConnectionProblems, ADatabaseHeldByAnotherProgramSaysSo) {
    HostInstallation inst({2024, false});
    // What a Firebird server or another installation does to the file.
    const int fd = ::open(QFile::encodeName(inst.databasePath(2024)).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const QString error = connectionError(inst.iniPath());
    ::close(fd);
    EXPECT_TRUE(error.startsWith(QStringLiteral("A base de dados ") + inst.databasePath(2024) +
                                 QStringLiteral(" está aberta por outro programa")))
        << error.toStdString();
    // Free again: the same installation opens.
    EXPECT_EQ(connectionError(inst.iniPath()), QString());
}

TEST(ConnectionProblems, EngineTextsTurnIntoAdvice) {
    const struct {
        const char* engine;
        const char* advice;
    } cases[] = {
        {"I/O error during \"open\" operation for file \"/x.fdb\"\n-Error while trying to open "
         "file\n-No such file or directory",
         "não foi encontrada"},
        {"I/O error during \"lock\" operation for file \"/x.fdb\"\n-Database already opened with "
         "engine instance, incompatible with current",
         "está aberta por outro programa"},
        {"Unable to complete network request to host \"srv\".\n-Failed to establish a connection.",
         "não respondeu"},
        {"Your user name and password are not defined. Ask your database administrator",
         "Verifique Usuario e Senha"},
        {"I/O error during \"open\" operation\n-Permission denied", "Sem permissão"},
        {"something else", "Não foi possível abrir a base de dados /x.fdb."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        const QString text =
            connectionProblem(QString::fromUtf8(c.engine), QStringLiteral("/x.fdb"));
        EXPECT_TRUE(text.contains(QStringLiteral("/x.fdb"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.advice))) << text.toStdString();
        // The engine's own words stay, for support.
        EXPECT_TRUE(text.endsWith(QStringLiteral("(Firebird: ") +
                                  QString::fromUtf8(c.engine).simplified() + u')'))
            << text.toStdString();
    }
}

} // namespace
