/*
 * Tests the data module against a Firebird server on the local machine. The tests skip when
 * nothing listens on port 3050 or when the SYSDBA password cannot be read. SetUp makes a
 * world-writable temporary folder with an ARQ2024 subfolder and writes a sirca.ini naming
 * localhost as the server, so TDM resolves the current database to a network path. createDatabase
 * makes that database as SYSDBA with one CADCLI row. Each test then connects through TDM with the
 * ini's own settings: one expects the row back, and one, after a wrong password is appended,
 * expects a refusal.
 */
#include "data/DataModule.h"
#include "data/Error.h"
#include "data/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace sigap;

namespace {

// The server started by scripts/start-firebird-server.sh; without it these tests skip.
bool serverListening() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(3050);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

class ServerConnection : public ::testing::Test {
protected:
    void SetUp() override {
        if (!serverListening()) GTEST_SKIP() << "no Firebird server on 127.0.0.1:3050";
        sysdbaPassword = readSysdbaPassword();
        if (sysdbaPassword.isEmpty()) GTEST_SKIP() << "SYSDBA password of the server not readable";
        ASSERT_TRUE(tmp.isValid());
        // The server runs as its own user: it must be able to write the database folder.
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                         QFile::WriteOther | QFile::ExeOther;
        QFile::setPermissions(tmp.path(), all);
        QDir(tmp.path()).mkpath("ARQ2024");
        QFile::setPermissions(tmp.filePath("ARQ2024"), all);
        ini = tmp.filePath("sirca.ini");
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        // CRLF line ends. Both folder keys point at the temporary folder, which together with
        // Ano=2024 leads to ARQ2024/SIRCA2024.FDB.
        f.write(QStringLiteral("[SIRCA]\r\nAno=2024\r\nServidor=localhost\r\nSO_Servidor=LINUX\r\n"
                               "Caminho_Base_Dados=%1/\r\nDiretorio_Servidor=%1/\r\n")
                    .arg(tmp.path())
                    .toLatin1());
    }

    // Only the fixture creates databases as SYSDBA: the host's login may not create them.
    static QString readSysdbaPassword() {
        // Takes the ISC_PASSWORD= line, dropping its 13-character prefix, any quotes and
        // surrounding spaces. A missing file or line gives an empty string, and SetUp skips the
        // test.
        QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("ISC_PASSWORD="))
                return QString::fromLatin1(line.mid(13)).remove(u'"').trimmed();
        return {};
    }

    void createDatabase(const TDM& dm, const QString& file) {
        // Starts from the settings TDM would use for that file and swaps in SYSDBA, so the
        // database is created at the same address the test later connects to.
        db::ConnectionSettings admin = dm.settingsFor(file);
        admin.user = QStringLiteral("SYSDBA");
        admin.password = sysdbaPassword;
        db::Connection c;
        c.create(admin);
        // The grant to PUBLIC lets the ini's own login read the table; the accented text checks
        // that the characters come back unchanged.
        db::runScript(c, "CREATE TABLE CADCLI (CLNT1 VARCHAR(60), MEXER CHAR(4));"
                         "GRANT SELECT ON CADCLI TO PUBLIC;"
                         "INSERT INTO CADCLI VALUES ('CÂMARA MUNICIPAL DE SÃO JOÃO', '2024');");
    }

    QTemporaryDir tmp;
    QString ini;
    QString sysdbaPassword;
};

TEST_F(ServerConnection, ServidorSettingReachesTheDatabaseOverTheNetwork) {
    TDM dm(ini);
    const QString file = dm.paths().currentDatabase();
    EXPECT_EQ(file, "localhost:" + tmp.path() + "/ARQ2024/SIRCA2024.FDB");
    createDatabase(dm, file);
    dm.connectCurrent();
    db::Transaction tr(dm.Conexao);
    EXPECT_EQ(db::scalar(tr, "select CLNT1 from CADCLI").toString(),
              QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOÃO"));
}

TEST_F(ServerConnection, WrongPasswordIsRefusedByTheServer) {
    // The first TDM only builds the database; a new one is made after the ini changes so it reads
    // the wrong password.
    createDatabase(TDM(ini), TDM(ini).paths().currentDatabase());
    QFile f(ini);
    f.open(QIODevice::Append);
    f.write("Senha=errada\r\n");
    f.close();
    TDM dm(ini);
    try {
        dm.connectCurrent();
        FAIL() << "connected with a wrong password";
    } catch (const Error& e) {
        // The way out first, then the engine's own words.
        EXPECT_TRUE(e.message().contains("Verifique Usuario e Senha no sirca.ini") &&
                    e.message().contains("password"))
            << e.message().toStdString();
    }
    // A refused login must leave the connection closed.
    EXPECT_FALSE(dm.Conexao.isOpen());
}

} // namespace
