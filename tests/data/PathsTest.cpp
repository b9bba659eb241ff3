/*
 * Tests how short codes are turned into folder paths read from the [SIRCA] section of an ini file,
 * along with the path-form helpers, the host config reader and the ini checks. The PathsTest
 * fixture writes the ini into a temporary folder and runs tables of rows, each pairing a code with
 * its expected path and, for codes that create a folder, that folder. Each row runs on a fresh
 * copy of the folder, so any directory found afterwards was made by that row. Failures arrive as
 * sigap::Error, and errorOf turns them into comparable messages. One test shows that PathResolver
 * rereads the file on every call, and later tests rely on this when they rewrite the ini under a
 * resolver they already built.
 */
#include "data/Paths.h"
#include "data/Error.h"
#include "data/HostConfig.h"
#include "data/PathForms.h"
#include "data/Win1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

using sigap::HostConfig;
using sigap::PathResolver;

namespace {

// A temporary installation: "{T}" in ini lines and expected paths stands for
// its folder, so Unix paths below it can be created and checked.
class PathsTest : public ::testing::Test {
protected:
    // Takes the text by value, so the replace works on a copy. Every "{T}" becomes the current
    // temporary path, so "{T}/plain/" turns into "<tmp>/plain/".
    QString t(QString text) const { return text.replace(QStringLiteral("{T}"), dir->path()); }
    // Follows the current dir, so after dir.emplace() it names the ini inside the new folder.
    QString iniPath() const { return dir->filePath(QStringLiteral("sirca.ini")); }
    // Callers pass only key lines, and the "[SIRCA]" header with its CRLF is prepended here.
    // Truncate makes each write replace the whole file.
    void writeIni(const QString& sircaLines) const {
        QFile f(iniPath());
        // An ASSERT inside a void helper only returns from the helper. The calling test goes on,
        // but the test is already marked failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The placeholder is expanded before encoding, so the ini holds the real temporary path.
        f.write(sigap::win1252::encode(QStringLiteral("[SIRCA]\r\n") + t(sircaLines)));
    }
    // Returns the message of a thrown sigap::Error, or nullopt when the action returns normally.
    // Any other exception is not caught here.
    template <typename F> static std::optional<QString> errorOf(F action) {
        try {
            action();
        } catch (const sigap::Error& e) {
            return e.message();
        }
        return std::nullopt;
    }

    // One expected outcome of PathResolver::retornaCaminho for a single code.
    struct Row {
        const char* code;
        const char* result;  // with "{T}"
        const char* created; // folder the call must create, or nullptr
    };
    // Runs each row on a fresh copy of the installation, so a folder found
    // afterwards was made by that row's call.
    void expectRows(const QString& sircaLines, std::initializer_list<Row> rows) {
        // Every row rewrites the ini into its own new folder, so the creation check below only
        // sees that row's side effects.
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string("code ") + row.code);
            // Destroys the previous QTemporaryDir, which removes its folder, and constructs a new
            // empty one.
            dir.emplace();
            writeIni(sircaLines);
            const QString code = QString::fromLatin1(row.code);
            // A new resolver for each row, built on the path of the freshly written ini.
            EXPECT_EQ(PathResolver(iniPath()).retornaCaminho(code),
                      t(QString::fromLatin1(row.result)));
            // A creating code leaves its folder; any other leaves nothing but the ini.
            if (row.created) {
                // Only checks that the directory exists. The returned path carries a trailing
                // separator, and the created one is given without it.
                EXPECT_TRUE(QFileInfo(t(QString::fromLatin1(row.created))).isDir());
            } else {
                // The folder must hold exactly the ini, so a stray folder left by a non-creating
                // code fails the row.
                EXPECT_EQ(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                          QStringList{QStringLiteral("sirca.ini")});
            }
        }
    }
    // Rows whose folder, written the host's (Windows) way, cannot exist here.
    void expectUncreatable(const QString& sircaLines,
                           std::initializer_list<std::pair<const char*, const char*>> rows) {
        // The ini is written once and shared by all rows, since each row only compares the error
        // text.
        writeIni(sircaLines);
        for (const auto& [code, folder] : rows) {
            SCOPED_TRACE(std::string("code ") + code);
            // Each row expects an error made of the fixed prefix followed by the folder exactly as
            // the resolver built it, host separators and final separator included.
            const std::optional<QString> error =
                errorOf([&] { PathResolver(iniPath()).retornaCaminho(QString::fromLatin1(code)); });
            EXPECT_EQ(error, QStringLiteral("Não é possível criar o diretório: ") +
                                 QString::fromLatin1(folder));
        }
    }

    // Optional, so expectRows can replace the folder. std::in_place creates the first folder when
    // the fixture is constructed.
    std::optional<QTemporaryDir> dir{std::in_place};
};

// A server installation with Windows-form folders and year 2024, reused by the two calls below.
const QString kServerWindows = QStringLiteral("Ano=2024\r\n"
                                              "Servidor=SRV01\r\n"
                                              "SO_Servidor=WINDOWS\r\n"
                                              "Caminho_Base_Dados=E:\\Sirca_8\\BASES\\\r\n"
                                              "Diretorio_Servidor=C:\\sirca_8\\Local\\\r\n");

// Traced rows: "D" gives Diretorio_Servidor + "ARQ2024\". "B" puts "SRV01:" before
// Caminho_Base_Dados + "ARQ2024\". A digit before or after the "A" subtracts years, so "DA3" and
// "B3A" both give 2021. "B3AX" still resolves, and "B5A", unknown codes and "" give an empty
// string. "TD" and "EXE" use Diretorio_Servidor cut at SIRCA_8 and upper-cased. "BK" and "BKT"
// drop the server prefix. Lower-case codes resolve like upper-case ones.
TEST_F(PathsTest, ServerWithWindowsPaths) {
    expectRows(kServerWindows, {
                                   {"D", "C:\\sirca_8\\Local\\ARQ2024\\", nullptr},
                                   {"d", "C:\\sirca_8\\Local\\ARQ2024\\", nullptr},
                                   {"B", "SRV01:E:\\Sirca_8\\BASES\\ARQ2024\\", nullptr},
                                   {"DA", "C:\\sirca_8\\Local\\ARQ2023\\", nullptr},
                                   {"DA3", "C:\\sirca_8\\Local\\ARQ2021\\", nullptr},
                                   {"BA", "SRV01:E:\\Sirca_8\\BASES\\ARQ2023\\", nullptr},
                                   {"ba", "SRV01:E:\\Sirca_8\\BASES\\ARQ2023\\", nullptr},
                                   {"BA2", "SRV01:E:\\Sirca_8\\BASES\\ARQ2022\\", nullptr},
                                   {"B2A", "SRV01:E:\\Sirca_8\\BASES\\ARQ2022\\", nullptr},
                                   {"B3A", "SRV01:E:\\Sirca_8\\BASES\\ARQ2021\\", nullptr},
                                   {"b4a", "SRV01:E:\\Sirca_8\\BASES\\ARQ2020\\", nullptr},
                                   {"B3AX", "SRV01:E:\\Sirca_8\\BASES\\ARQ2021\\", nullptr},
                                   {"TD", "C:\\SIRCA_8\\TABDEF\\", nullptr},
                                   {"TB", "SRV01:E:\\SIRCA_8\\TABDEF\\", nullptr},
                                   {"BK", "E:\\Sirca_8\\BASES\\ARQ2024\\", nullptr},
                                   {"BKA", "E:\\Sirca_8\\BASES\\ARQ2023\\", nullptr},
                                   {"BKT", "E:\\Sirca_8\\BASES\\ARQ2024\\TEMP\\", nullptr},
                                   {"AP", "C:\\sirca_8\\Local\\", nullptr},
                                   {"EXE", "C:\\SIRCA_8\\", nullptr},
                                   {"B5A", "", nullptr},
                                   {"XYZ", "", nullptr},
                                   {"", "", nullptr},
                               });
    // The shared tables' base is tested for a trailing "\" only, whatever the server's
    // separator: the host composes it so.
    expectRows(kServerWindows + QStringLiteral("Caminho_Base_Dados_TABDEF=F:\\TAB\\\r\n"),
               {{"TB", "SRV01:F:\\TAB\\TABDEF\\", nullptr}});
    // With a Linux server and a TABDEF base already ending in "/", "/TABDEF/" is still appended,
    // which gives the double slash in "lx:/tab//TABDEF/".
    expectRows(QStringLiteral("Ano=2024\r\nServidor=lx\r\nSO_Servidor=LINUX\r\n"
                              "Caminho_Base_Dados_TABDEF=/tab/\r\n"),
               {{"TB", "lx:/tab//TABDEF/", nullptr}});
#ifndef Q_OS_WIN
    // On a non-Windows host the creating codes must fail, because their folders are built from the
    // Windows-form Diretorio_Servidor. The message names the folder in that form, with its
    // trailing "\".
    expectUncreatable(kServerWindows, {
                                          {"BKAD", "C:\\sirca_8\\Local\\ARQ2024\\BCK\\"},
                                          {"BKAB", "C:\\sirca_8\\Local\\ARQ2024\\BCK\\"},
                                          {"TPD", "C:\\sirca_8\\Local\\ARQ2024\\TEMP\\"},
                                          {"TPB", "C:\\sirca_8\\Local\\ARQ2024\\TEMP\\"},
                                          {"DE", "C:\\sirca_8\\Local\\ARQ2024\\EXPORTA\\"},
                                          {"DI", "C:\\sirca_8\\Local\\ARQ2024\\IMPORTA\\"},
                                          {"RTM", "C:\\sirca_8\\Local\\RTM\\"},
                                      });
#endif
}

// Diretorio_Servidor is a real folder under the temporary path, so the creating codes can be
// checked here. ServidorTABDEF replaces Servidor for "TB", and the TABDEF base "/opt/tabelas" gets
// its "/" before "TABDEF/".
TEST_F(PathsTest, LinuxServerWithUnixLocalFolder) {
    const QString ini = QStringLiteral("Ano=2024\r\n"
                                       "Servidor=srvlinux\r\n"
                                       "SO_Servidor=LINUX\r\n"
                                       "Caminho_Base_Dados=/opt/dados/\r\n"
                                       "Diretorio_Servidor={T}/sirca_8/local/\r\n"
                                       "ServidorTABDEF=tabsrv\r\n"
                                       "Caminho_Base_Dados_TABDEF=/opt/tabelas\r\n");
    // "BKAD" and "BKAB" both create the local ARQ2024/BCK folder, but "BKAB" returns the database
    // base path without the server prefix. "TPD" and "tpb" pair up in the same way for TEMP.
    expectRows(
        ini, {
                 {"D", "{T}/sirca_8/local/ARQ2024/", nullptr},
                 {"B", "srvlinux:/opt/dados/ARQ2024/", nullptr},
                 {"DA2", "{T}/sirca_8/local/ARQ2022/", nullptr},
                 {"BA", "srvlinux:/opt/dados/ARQ2023/", nullptr},
                 {"B4A", "srvlinux:/opt/dados/ARQ2020/", nullptr},
                 {"TD", "{T}/SIRCA_8/TABDEF/", nullptr},
                 {"TB", "tabsrv:/opt/tabelas/TABDEF/", nullptr},
                 {"BK", "/opt/dados/ARQ2024/", nullptr},
                 {"BKA", "/opt/dados/ARQ2023/", nullptr},
                 {"BKT", "/opt/dados/ARQ2024/TEMP/", nullptr},
                 {"BKAD", "{T}/sirca_8/local/ARQ2024/BCK/", "{T}/sirca_8/local/ARQ2024/BCK"},
                 {"BKAB", "/opt/dados/ARQ2024/BCK/", "{T}/sirca_8/local/ARQ2024/BCK"},
                 {"AP", "{T}/sirca_8/local/", nullptr},
                 {"TPD", "{T}/sirca_8/local/ARQ2024/TEMP/", "{T}/sirca_8/local/ARQ2024/TEMP"},
                 {"tpb", "/opt/dados/ARQ2024/TEMP/", "{T}/sirca_8/local/ARQ2024/TEMP"},
                 {"DE", "{T}/sirca_8/local/ARQ2024/EXPORTA/", "{T}/sirca_8/local/ARQ2024/EXPORTA"},
                 {"DI", "{T}/sirca_8/local/ARQ2024/IMPORTA/", "{T}/sirca_8/local/ARQ2024/IMPORTA"},
                 {"RTM", "{T}/sirca_8/local/RTM/", "{T}/sirca_8/local/RTM"},
                 {"EXE", "{T}/SIRCA_8/", nullptr},
                 {"QQ", "", nullptr},
             });
}

// There is no Servidor line, so this is a local-database installation. The rows below show
// Diretorio_Servidor is not used for any code.
const QString kLocalWindows = QStringLiteral("Ano=2024\r\n"
                                             "Caminho_Base_Dados=D:\\dados\\sirca_8\\bases\\\r\n"
                                             "Diretorio_Servidor=C:\\outro\\\r\n");

// Every database code resolves under Caminho_Base_Dados. The root for "EXE" and "TD" comes from
// cutting "D:\dados\sirca_8\bases\" after its first sirca_8 and upper-casing it, which gives
// "D:\dados\SIRCA_8".
TEST_F(PathsTest, LocalDatabasesWithWindowsPaths) {
    expectRows(kLocalWindows,
               {
                   {"B", "D:\\dados\\sirca_8\\bases\\ARQ2024\\", nullptr},
                   {"D", "D:\\dados\\sirca_8\\bases\\ARQ2024\\", nullptr},
                   {"BK", "D:\\dados\\sirca_8\\bases\\ARQ2024\\", nullptr},
                   {"BA", "D:\\dados\\sirca_8\\bases\\ARQ2023\\", nullptr},
                   {"ba", "D:\\dados\\sirca_8\\bases\\ARQ2023\\", nullptr},
                   {"BA2", "D:\\dados\\sirca_8\\bases\\ARQ2022\\", nullptr},
                   {"DA", "D:\\dados\\sirca_8\\bases\\ARQ2023\\", nullptr},
                   {"DA3", "D:\\dados\\sirca_8\\bases\\ARQ2021\\", nullptr},
                   {"B2A", "D:\\dados\\sirca_8\\bases\\ARQ2022\\", nullptr},
                   {"B3A", "D:\\dados\\sirca_8\\bases\\ARQ2021\\", nullptr},
                   {"B4A", "D:\\dados\\sirca_8\\bases\\ARQ2020\\", nullptr},
                   {"AP", "D:\\dados\\sirca_8\\bases\\", nullptr},
                   {"EXE", "D:\\dados\\SIRCA_8\\", nullptr},
                   // Everything else, the server-only codes too, is the shared tables folder.
                   {"TD", "D:\\dados\\SIRCA_8\\TABDEF\\", nullptr},
                   {"TB", "D:\\dados\\SIRCA_8\\TABDEF\\", nullptr},
                   {"BKA", "D:\\dados\\SIRCA_8\\TABDEF\\", nullptr},
                   {"BKT", "D:\\dados\\SIRCA_8\\TABDEF\\", nullptr},
                   {"B5A", "D:\\dados\\SIRCA_8\\TABDEF\\", nullptr},
                   {"XYZ", "D:\\dados\\SIRCA_8\\TABDEF\\", nullptr},
               });
#ifndef Q_OS_WIN
    // The same Windows-form base is uncreatable on a non-Windows host. Here every creating code is
    // built on Caminho_Base_Dados.
    expectUncreatable(kLocalWindows, {
                                         {"BKAD", "D:\\dados\\sirca_8\\bases\\ARQ2024\\BCK\\"},
                                         {"BKAB", "D:\\dados\\sirca_8\\bases\\ARQ2024\\BCK\\"},
                                         {"TPB", "D:\\dados\\sirca_8\\bases\\ARQ2024\\TEMP\\"},
                                         {"TPD", "D:\\dados\\sirca_8\\bases\\ARQ2024\\TEMP\\"},
                                         {"DE", "D:\\dados\\sirca_8\\bases\\ARQ2024\\EXPORTA\\"},
                                         {"DI", "D:\\dados\\sirca_8\\bases\\ARQ2024\\IMPORTA\\"},
                                         {"RTM", "D:\\dados\\sirca_8\\bases\\RTM\\"},
                                     });
#endif
}

// A local Unix-form base under the temporary folder, so the creating codes really create their
// folders. "BKT" falls through to the TABDEF folder, as in the local Windows case.
TEST_F(PathsTest, LocalDatabasesWithUnixPaths) {
    const QString ini = QStringLiteral("Ano=2024\r\nCaminho_Base_Dados={T}/Sirca_8/bases/\r\n");
    expectRows(
        ini, {
                 {"B", "{T}/Sirca_8/bases/ARQ2024/", nullptr},
                 {"D", "{T}/Sirca_8/bases/ARQ2024/", nullptr},
                 {"BK", "{T}/Sirca_8/bases/ARQ2024/", nullptr},
                 {"BA3", "{T}/Sirca_8/bases/ARQ2021/", nullptr},
                 {"da", "{T}/Sirca_8/bases/ARQ2023/", nullptr},
                 {"B2A", "{T}/Sirca_8/bases/ARQ2022/", nullptr},
                 {"AP", "{T}/Sirca_8/bases/", nullptr},
                 {"BKAD", "{T}/Sirca_8/bases/ARQ2024/BCK/", "{T}/Sirca_8/bases/ARQ2024/BCK"},
                 {"BKAB", "{T}/Sirca_8/bases/ARQ2024/BCK/", "{T}/Sirca_8/bases/ARQ2024/BCK"},
                 {"TPB", "{T}/Sirca_8/bases/ARQ2024/TEMP/", "{T}/Sirca_8/bases/ARQ2024/TEMP"},
                 {"TPD", "{T}/Sirca_8/bases/ARQ2024/TEMP/", "{T}/Sirca_8/bases/ARQ2024/TEMP"},
                 {"DE", "{T}/Sirca_8/bases/ARQ2024/EXPORTA/", "{T}/Sirca_8/bases/ARQ2024/EXPORTA"},
                 {"DI", "{T}/Sirca_8/bases/ARQ2024/IMPORTA/", "{T}/Sirca_8/bases/ARQ2024/IMPORTA"},
                 {"RTM", "{T}/Sirca_8/bases/RTM/", "{T}/Sirca_8/bases/RTM"},
                 {"EXE", "{T}/SIRCA_8/", nullptr},
                 {"TD", "{T}/SIRCA_8/TABDEF/", nullptr},
                 {"BKT", "{T}/SIRCA_8/TABDEF/", nullptr},
             });
    // Without "SIRCA_8" the base itself is the root, already ending in "/".
    expectRows(QStringLiteral("Ano=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n"),
               {
                   {"B", "/srv/sirca/ARQ2024/", nullptr},
                   {"TD", "/srv/sirca/TABDEF/", nullptr},
                   {"EXE", "/srv/sirca/", nullptr},
               });
    // Without the final "/", the root still comes out as "/srv/sirca/", because the reader appends
    // the base's separator.
    expectRows(QStringLiteral("Ano=2024\r\nCaminho_Base_Dados=/srv/sirca\r\n"),
               {
                   {"TD", "/srv/sirca/TABDEF/", nullptr},
                   {"EXE", "/srv/sirca/", nullptr},
               });
}

// Year 2011 with a local base: currentDatabase is the "B" folder + "SIRCA2011.FDB", and
// previousDatabase uses 2010 for both folder and file.
TEST_F(PathsTest, HostExamples) {
    writeIni(QStringLiteral("Ano=2011\r\nCaminho_Base_Dados=C:\\SIRCA_8\\\r\n"));
    // Built once and reused across the rewrites in the loop below. This works only because the
    // resolver rereads the ini on each call.
    const PathResolver paths(iniPath());
    EXPECT_EQ(paths.retornaCaminho(QStringLiteral("B")), QStringLiteral("C:\\SIRCA_8\\ARQ2011\\"));
    EXPECT_EQ(paths.retornaCaminho(QStringLiteral("D")), QStringLiteral("C:\\SIRCA_8\\ARQ2011\\"));
    EXPECT_EQ(paths.retornaCaminho(QStringLiteral("TD")), QStringLiteral("C:\\SIRCA_8\\TABDEF\\"));
    EXPECT_EQ(paths.currentDatabase(), QStringLiteral("C:\\SIRCA_8\\ARQ2011\\SIRCA2011.FDB"));
    EXPECT_EQ(paths.previousDatabase(), QStringLiteral("C:\\SIRCA_8\\ARQ2010\\SIRCA2010.FDB"));

    // Only exactly "LINUX" makes server paths take "/"; local folders keep "\".
    struct Case {
        const char* so;
        const char* b;
        const char* previous;
    };
    // The separator test is case-sensitive: "linux" behaves like "WINDOWS". Server paths then end
    // in "\" after the "/dados/" base, so the result mixes separators.
    const Case cases[] = {
        {"LINUX", "srv:/dados/ARQ2011/", "srv:/dados/ARQ2010/SIRCA2010.FDB"},
        {"linux", "srv:/dados/ARQ2011\\", "srv:/dados/ARQ2010\\SIRCA2010.FDB"},
        {"WINDOWS", "srv:/dados/ARQ2011\\", "srv:/dados/ARQ2010\\SIRCA2010.FDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.so);
        writeIni(
            QStringLiteral("Ano=2011\r\nServidor=srv\r\nSO_Servidor=%1\r\n"
                           "Caminho_Base_Dados=/dados/\r\nDiretorio_Servidor=C:\\SIRCA_8\\\r\n")
                .arg(QString::fromLatin1(c.so)));
        // "D" always ends in "\" here, because Diretorio_Servidor is a Windows-form folder
        // whatever the server's system.
        EXPECT_EQ(paths.retornaCaminho(QStringLiteral("B")), QString::fromLatin1(c.b));
        EXPECT_EQ(paths.retornaCaminho(QStringLiteral("D")),
                  QStringLiteral("C:\\SIRCA_8\\ARQ2011\\"));
        EXPECT_EQ(paths.previousDatabase(), QString::fromLatin1(c.previous));
    }
}

// The resolver is built before the second write. The new year and base show up in both codes, so
// no value is cached from construction.
TEST_F(PathsTest, ReadsTheFileOnEveryCall) {
    writeIni(QStringLiteral("Ano=2024\r\nCaminho_Base_Dados=/srv/\r\n"));
    const PathResolver paths(iniPath());
    EXPECT_EQ(paths.retornaCaminho(QStringLiteral("B")), QStringLiteral("/srv/ARQ2024/"));
    EXPECT_EQ(paths.currentDatabase(), QStringLiteral("/srv/ARQ2024/SIRCA2024.FDB"));

    writeIni(QStringLiteral("Ano=2025\r\nCaminho_Base_Dados=/outro/\r\n"));
    EXPECT_EQ(paths.retornaCaminho(QStringLiteral("B")), QStringLiteral("/outro/ARQ2025/"));
    EXPECT_EQ(paths.currentDatabase(), QStringLiteral("/outro/ARQ2025/SIRCA2025.FDB"));
    // The previous year is computed from the rewritten Ano, 2025 - 1 = 2024.
    EXPECT_EQ(paths.previousDatabase(), QStringLiteral("/outro/ARQ2024/SIRCA2024.FDB"));
}

// Codes that subtract years convert both Ano and their own offset digits, and the error quotes the
// text that failed. For "da2b" the code is upper-cased first, so the offset text after "DA" is
// "2B". For "BAX" the offset text is "X". Meanwhile "B3AX" in the server test resolves, because
// its digit comes before the "A".
TEST_F(PathsTest, YearsThatAreNotNumbers) {
    struct Case {
        const char* ini;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"Ano=20x4\r\nCaminho_Base_Dados=C:\\B\\\r\n", "BA",
         "'20x4' não é um valor inteiro válido"},
        {"Ano=20x4\r\nCaminho_Base_Dados=C:\\B\\\r\n", "B3A",
         "'20x4' não é um valor inteiro válido"},
        {"Ano=\r\nCaminho_Base_Dados=C:\\B\\\r\n", "DA", "'' não é um valor inteiro válido"},
        {"Ano=20x4\r\nServidor=S\r\n", "BKA", "'20x4' não é um valor inteiro válido"},
        {"Ano=2024\r\nCaminho_Base_Dados=C:\\B\\\r\n", "BAX", "'X' não é um valor inteiro válido"},
        {"Ano=2024\r\nServidor=S\r\n", "da2b", "'2B' não é um valor inteiro válido"},
    };
    // Each case rewrites the same ini and builds a new resolver.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " with " + c.ini);
        writeIni(QString::fromUtf8(c.ini));
        const std::optional<QString> error =
            errorOf([&] { PathResolver(iniPath()).retornaCaminho(QString::fromLatin1(c.code)); });
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }

    // Codes that only copy the year's text do not convert it.
    writeIni(QStringLiteral("Ano=20x4\r\nCaminho_Base_Dados=C:\\B\\\r\n"));
    const PathResolver paths(iniPath());
    // "B" copies Ano as text, so "20x4" goes into the folder name unchanged. previousDatabase
    // needs 20x4 - 1 and throws.
    EXPECT_EQ(paths.retornaCaminho(QStringLiteral("B")), QStringLiteral("C:\\B\\ARQ20x4\\"));
    EXPECT_EQ(paths.currentDatabase(), QStringLiteral("C:\\B\\ARQ20x4\\SIRCA20x4.FDB"));
    EXPECT_THROW(paths.previousDatabase(), sigap::Error);
}

// A plain file named "plain" sits where the base folder should be, so creating
// plain/ARQ2024/EXPORTA below it must fail.
TEST_F(PathsTest, FolderThatCannotBeCreated) {
    QFile plain(dir->filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    writeIni(QStringLiteral("Ano=2024\r\nCaminho_Base_Dados={T}/plain/\r\n"));
    const std::optional<QString> error =
        errorOf([&] { PathResolver(iniPath()).retornaCaminho(QStringLiteral("DE")); });
    // The message carries the full path with its final "/", as built from the base.
    EXPECT_EQ(error,
              t(QStringLiteral("Não é possível criar o diretório: {T}/plain/ARQ2024/EXPORTA/")));
}

// The temporary folder written the way this system writes it ("\" on Windows),
// so the creating codes are tried on this system's own path form.
TEST_F(PathsTest, NativeFormOfALocalFolder) {
#ifdef Q_OS_WIN
    // True on Windows, where the later check of "EXE" finds the "Sirca_8" folder created by
    // earlier codes under the name "SIRCA_8".
    constexpr bool kNamesIgnoreCase = true;
#else
    constexpr bool kNamesIgnoreCase = false;
#endif
    const QString sep = QDir::separator();
    // The temporary path in the host's own form, so on Windows the ini holds a "\" path that the
    // Windows checks accept.
    const QString base = QDir::toNativeSeparators(dir->path()) + sep;
    const QString ini = QStringLiteral("Ano=2024\r\nCaminho_Base_Dados=") + base +
                        QStringLiteral("Sirca_8") + sep + QStringLiteral("bases") + sep +
                        QStringLiteral("\r\n");
    // Builds the expected path below the base, with a separator after each name. For example,
    // {"ARQ2024", "EXPORTA"} gives base + "Sirca_8\bases\ARQ2024\EXPORTA\" on Windows.
    const auto under = [&](std::initializer_list<const char*> names) {
        QString path = base + QStringLiteral("Sirca_8") + sep + QStringLiteral("bases") + sep;
        for (const char* name : names)
            path += QString::fromLatin1(name) + sep;
        return path;
    };
    struct Case {
        const char* code;
        QString result;
        bool creates;
    };
    // The order matters because the folder is not renewed between cases. "B" and "BA" are checked
    // before "DE" creates ARQ2024, so their folders do not exist yet. "TD" is never created.
    const Case cases[] = {
        {"B", under({"ARQ2024"}), false},
        {"BA", under({"ARQ2023"}), false},
        {"DE", under({"ARQ2024", "EXPORTA"}), true},
        {"TPD", under({"ARQ2024", "TEMP"}), true},
        {"RTM", under({"RTM"}), true},
        {"TD", base + QStringLiteral("SIRCA_8") + sep + QStringLiteral("TABDEF") + sep, false},
        // Not created; on Windows, where names ignore letter case, it is the
        // Sirca_8 the codes above created.
        {"EXE", base + QStringLiteral("SIRCA_8") + sep, kNamesIgnoreCase},
    };
    // Written once for all cases, so folders made by one case remain for the next.
    writeIni(ini);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(PathResolver(iniPath()).retornaCaminho(QString::fromLatin1(c.code)), c.result);
        // isDir checks the returned path directly, so it reports whether the call made the folder
        // or an earlier one did.
        EXPECT_EQ(QFileInfo(c.result).isDir(), c.creates);
    }
}

// Which local folders each system can create: a path written for the other one
// would make a stray folder (a relative "C:\..." on Linux, "/dados" on the
// current drive on Windows).
TEST_F(PathsTest, FoldersOfTheOtherSystemAreNotCreated) {
#ifdef Q_OS_WIN
    // On Windows a "/dados" base would land on the current drive, so the creating codes refuse it.
    expectUncreatable(QStringLiteral("Ano=2024\r\nCaminho_Base_Dados=/dados/sirca_8/\r\n"),
                      {{"DE", "/dados/sirca_8/ARQ2024/EXPORTA/"}, {"RTM", "/dados/sirca_8/RTM/"}});
#else
    // On other systems a "C:\dados\" base would become a relative folder, so it is refused.
    expectUncreatable(QStringLiteral("Ano=2024\r\nCaminho_Base_Dados=C:\\dados\\\r\n"),
                      {{"DE", "C:\\dados\\ARQ2024\\EXPORTA\\"}, {"RTM", "C:\\dados\\RTM\\"}});
#endif
    struct Case {
        const char* folder;
        bool windows;
    };
    // As the rows show, isWindowsFolder accepts a drive letter with a colon and either slash, or a
    // double-slash server with a share. It rejects a bare server, three leading backslashes, a
    // drive with no separator, a digit in place of the drive letter, relative paths and "".
    const Case cases[] = {
        {"C:\\SIRCA_8\\", true},
        {"c:/sirca_8/", true},
        {"D:\\", true},
        {"\\\\srv\\share\\", true},
        {"//srv/share/sirca/", true},
        {"\\\\srv\\", false},
        {"\\\\srv", false},
        {"\\\\\\srv\\share", false},
        {"C:", false},
        {"C:SIRCA_8\\", false},
        {"/dados/sirca_8/", false},
        {"SIRCA_8\\", false},
        {"", false},
        {"1:\\x\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = QString::fromLatin1(c.folder);
        // Also checks the helper directly, which is independent of the host system.
        EXPECT_EQ(sigap::isWindowsFolder(folder), c.windows);
#ifdef Q_OS_WIN
        EXPECT_EQ(sigap::isFolderOfThisSystem(folder), c.windows);
#else
        // Off Windows, only paths starting with "/" count as folders of this system, so
        // "//srv/share/sirca/" counts too.
        EXPECT_EQ(sigap::isFolderOfThisSystem(folder), folder.startsWith(u'/'));
#endif
    }
}

// sircaRoot finds the first "sirca_8" in any letter case, upper-cases it, and drops everything
// after it, separator included. With no match, as with "C:\dados\" or "SIRCA8" (no underscore), it
// returns the input unchanged.
TEST(SircaRootTest, CutsAfterTheFirstSirca8) {
    struct Case {
        const char* path;
        const char* root;
    };
    const Case cases[] = {
        {"D:\\dados\\sirca_8\\bases\\", "D:\\dados\\SIRCA_8"},
        {"C:\\SIRCA_8\\", "C:\\SIRCA_8"},
        {"C:\\Sirca_8", "C:\\SIRCA_8"},
        {"/srv/Sirca_8/x/sirca_8/", "/srv/SIRCA_8"},
        {"C:\\dados\\", "C:\\dados\\"},
        {"C:\\SIRCA8\\", "C:\\SIRCA8\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sigap::sircaRoot(QString::fromLatin1(c.path)), QString::fromLatin1(c.root));
    }
}

// In these rows the name is followed by "/" only when the base has a "/" and no "\". A mixed base
// such as "C:\SIRCA_8/x/", or an empty base, gets "\".
TEST(LocalSubfolderTest, UnixBasesTakeSlash) {
    struct Case {
        const char* base;
        const char* result;
    };
    const Case cases[] = {
        {"C:\\SIRCA_8\\", "C:\\SIRCA_8\\SIGAP\\"},       {"/srv/sirca/", "/srv/sirca/SIGAP/"},
        {"\\\\srv\\share\\", "\\\\srv\\share\\SIGAP\\"}, {"C:/SIRCA_8/", "C:/SIRCA_8/SIGAP/"},
        {"C:\\SIRCA_8/x/", "C:\\SIRCA_8/x/SIGAP\\"},     {"", "SIGAP\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(sigap::localSubfolder(QString::fromLatin1(c.base), QStringLiteral("SIGAP")),
                  QString::fromLatin1(c.result));
    }
}

// Reuses the fixture for its temporary folder and writeIni.
class HostConfigTest : public PathsTest {};

// The loop runs "no file" first, while the fresh folder is still empty, and then writes a file
// holding only the "[SIRCA]" header.
TEST_F(HostConfigTest, DefaultsOfAnEmptyOrMissingFile) {
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "empty section" : "no file");
        if (exists) writeIni(QString());
        // Unlike checkHostConfig, read does not fail on a missing file or missing keys. It falls
        // back to defaults.
        const HostConfig c = HostConfig::read(iniPath());
        EXPECT_EQ(c.ano, QString());
        EXPECT_EQ(c.servidor, QString());
        EXPECT_EQ(c.servidorTabdef, QString());
        EXPECT_EQ(c.soServidor, QStringLiteral("WINDOWS"));
        EXPECT_EQ(c.caminhoBaseDados, QString());
        EXPECT_EQ(c.diretorioServidor, QString());
        EXPECT_EQ(c.diretorioServidorOrDefault(), QStringLiteral("C:\\SIRCA_8\\"));
        EXPECT_EQ(c.caminhoBaseDadosTabdef, QString());
        EXPECT_EQ(c.clientLibrary(), QStringLiteral("fbclient.dll"));
        EXPECT_EQ(c.usuario, QStringLiteral("OBSIRCA8"));
        EXPECT_EQ(c.senha, QStringLiteral("qdnx"));
        EXPECT_EQ(c.serverSeparator(), QStringLiteral("\\"));
        // programFolder is the ini's folder, made absolute with a "/" appended.
        EXPECT_EQ(c.programFolder, QDir(dir->path()).absolutePath() + u'/');
    }
}

// Keys match in any letter case and values are trimmed, so "ano = 2024 " gives "2024". A blank DLL
// value still leaves the default library. servidorTabdef falls back to Servidor.
// caminhoBaseDadosTabdef falls back to the sircaRoot of Caminho_Base_Dados, so
// "/opt/sirca_8/dados/" gives "/opt/SIRCA_8".
TEST_F(HostConfigTest, ValuesAndDerivedDefaults) {
    writeIni(QStringLiteral("ano = 2024 \r\n"
                            "SERVIDOR=srv\r\n"
                            "so_servidor=LINUX\r\n"
                            "Caminho_Base_Dados=/opt/sirca_8/dados/\r\n"
                            "Diretorio_Servidor=D:\\Sirca\\\r\n"
                            "DLL=   \r\n"
                            "Usuario=CONTADOR\r\n"
                            "Senha=segredo\r\n"));
    HostConfig c = HostConfig::read(iniPath());
    EXPECT_EQ(c.ano, QStringLiteral("2024"));
    EXPECT_EQ(c.year(), 2024);
    EXPECT_EQ(c.servidorTabdef, QStringLiteral("srv"));
    EXPECT_EQ(c.serverSeparator(), QStringLiteral("/"));
    EXPECT_EQ(c.caminhoBaseDadosTabdef, QStringLiteral("/opt/SIRCA_8"));
    EXPECT_EQ(c.diretorioServidorOrDefault(), QStringLiteral("D:\\Sirca\\"));
    EXPECT_EQ(c.clientLibrary(), QStringLiteral("fbclient.dll"));
    EXPECT_EQ(c.usuario, QStringLiteral("CONTADOR"));
    EXPECT_EQ(c.senha, QStringLiteral("segredo"));

    // Here explicit TABDEF keys and a DLL replace the derived values. An Ano of "x" is read
    // without error, and only year() converts it and throws.
    writeIni(QStringLiteral("Ano=x\r\nServidor=srv\r\nServidorTABDEF=tab\r\n"
                            "Caminho_Base_Dados=/opt/sirca_8/dados/\r\n"
                            "Caminho_Base_Dados_TABDEF=/tabelas/\r\nDLL=libfbclient.so.2\r\n"));
    c = HostConfig::read(iniPath());
    EXPECT_EQ(c.servidorTabdef, QStringLiteral("tab"));
    EXPECT_EQ(c.caminhoBaseDadosTabdef, QStringLiteral("/tabelas/"));
    EXPECT_EQ(c.clientLibrary(), QStringLiteral("libfbclient.so.2"));
    EXPECT_THROW(c.year(), sigap::Error);
}

} // namespace

namespace {

// Writes the given bytes exactly as they are, with no "[SIRCA]" header and no encoding, so
// malformed files can be built.
class HostConfigCheckTest : public PathsTest {
protected:
    void writeRaw(const QByteArray& bytes) const {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The write must take every byte, so a short write cannot pass as a valid test file.
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
};

// read appends the separator the value already uses. "/srv/sirca" gets "/", while "C:\SIRCA_8" and
// "D:\Local" get "\" even with a LINUX server. An absent Diretorio_Servidor stays empty.
// currentDatabase shows the added separator, with "srv:" in front when Servidor is set.
TEST_F(HostConfigCheckTest, FoldersWrittenWithoutTheirFinalSeparatorGetOne) {
    const struct {
        const char* lines;
        const char* caminho;
        const char* diretorio;
        const char* database;
    } cases[] = {
        {"Ano=2024\r\nCaminho_Base_Dados=/srv/sirca\r\nDiretorio_Servidor=/srv/local\r\n",
         "/srv/sirca/", "/srv/local/", "/srv/sirca/ARQ2024/SIRCA2024.FDB"},
        {"Ano=2024\r\nCaminho_Base_Dados=C:\\SIRCA_8\r\n", "C:\\SIRCA_8\\", "",
         "C:\\SIRCA_8\\ARQ2024\\SIRCA2024.FDB"},
        {"Ano=2024\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/opt/bases\r\n"
         "Diretorio_Servidor=D:\\Local\r\n",
         "/opt/bases/", "D:\\Local\\", "srv:/opt/bases/ARQ2024/SIRCA2024.FDB"},
        {"Ano=2024\r\nServidor=srv\r\nCaminho_Base_Dados=E:\\bases\r\n", "E:\\bases\\", "",
         "srv:E:\\bases\\ARQ2024\\SIRCA2024.FDB"},
        // Written whole already: unchanged.
        {"Ano=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n", "/srv/sirca/", "",
         "/srv/sirca/ARQ2024/SIRCA2024.FDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        writeIni(QString::fromLatin1(c.lines));
        const HostConfig config = HostConfig::read(iniPath());
        EXPECT_EQ(config.caminhoBaseDados, QString::fromLatin1(c.caminho));
        EXPECT_EQ(config.diretorioServidor, QString::fromLatin1(c.diretorio));
        EXPECT_EQ(PathResolver(iniPath()).currentDatabase(), QString::fromLatin1(c.database));
    }
}

// checkHostConfig must refuse each case with a message that names the ini path in native form and
// contains the fault text. The faults are: no file, no readable [SIRCA] section (empty file, keys
// outside it, another section name, raw-byte files), an empty Caminho_Base_Dados (even when the
// key sits in another section), and Ano missing or only two digits.
TEST_F(HostConfigCheckTest, AnUnusableIniIsRefusedNamingTheFileAndTheFault) {
    // Native separators, because the messages are expected to show the path the host's way.
    const QString file = QDir::toNativeSeparators(iniPath());
    const struct {
        const char* name;
        QByteArray bytes; // empty name of a case: no file at all
        const char* fault;
    } cases[] = {
        {"no file", QByteArray(), "Arquivo de configuração não encontrado: "},
        {"empty file", "", "Falta a seção [SIRCA]"},
        {"garbage", QByteArray("\x00\x01\xff lixo\r\n=\r\n[", 14), "Falta a seção [SIRCA]"},
        {"keys before any section", "Ano=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n",
         "Falta a seção [SIRCA]"},
        {"keys in another section", "[SIRCA8]\r\nAno=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n",
         "Falta a seção [SIRCA]"},
        {"a UTF-16 file", QByteArray("\xff\xfe[\0S\0I\0R\0C\0A\0]\0", 16), "Falta a seção [SIRCA]"},
        {"empty database folder", "[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=\r\n",
         "Caminho_Base_Dados está vazio"},
        {"database folder in another section",
         "[SIRCA]\r\nAno=2024\r\n[OUTRA]\r\nCaminho_Base_Dados=/srv/sirca/\r\n",
         "Caminho_Base_Dados está vazio"},
        {"no year", "[SIRCA]\r\nCaminho_Base_Dados=/srv/sirca/\r\n", "Ano deve ser o exercício"},
        {"two-digit year", "[SIRCA]\r\nAno=24\r\nCaminho_Base_Dados=/srv/sirca/\r\n",
         "Ano deve ser o exercício"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed each time so the "no file" case really has no file, whatever an earlier case
        // left.
        QFile::remove(iniPath());
        // Every case except "no file" writes its bytes, including the one whose byte array is
        // empty.
        if (qstrcmp(c.name, "no file") != 0) writeRaw(c.bytes);
        const std::optional<QString> error = errorOf([&] { sigap::checkHostConfig(iniPath()); });
        // A case that checkHostConfig accepts is reported and skipped, so the message checks below
        // never dereference an empty optional.
        if (!error) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        EXPECT_TRUE(error->contains(file)) << error->toStdString();
        EXPECT_TRUE(error->contains(QString::fromUtf8(c.fault))) << error->toStdString();
    }
}

// checkHostConfig accepts every row, but checkLocalDatabaseFolder checks Caminho_Base_Dados
// against this system's folder form when there is no server. An empty Servidor counts as none. The
// relative "dados/" is refused everywhere, and once Servidor is set a Windows-form base passes on
// any system.
TEST_F(HostConfigCheckTest, LocalDatabasesMustBeInAFolderOfThisSystem) {
    const QString file = QDir::toNativeSeparators(iniPath());
    const struct {
        QByteArray bytes;
        const char* fault; // nullptr: accepted
    } cases[] = {
    // Each system's own full paths only.
#ifdef Q_OS_WIN
        {"[SIRCA]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=C:\\SIRCA_8\\\r\n", nullptr},
        {"[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=\\\\srv\\sirca\\\r\n", nullptr},
        {"[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n",
         "Caminho_Base_Dados (/srv/sirca/) não é uma pasta deste computador"},
#else
        {"[SIRCA]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=C:\\SIRCA_8\\\r\n",
         "Caminho_Base_Dados (C:\\SIRCA_8\\) não é uma pasta deste computador"},
        {"[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n", nullptr},
#endif
        {"[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=dados/\r\n",
         "Caminho_Base_Dados (dados/) não é uma pasta deste computador"},
        {"[SIRCA]\r\nAno=2024\r\nServidor=srv\r\nCaminho_Base_Dados=E:\\bases\\\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeRaw(c.bytes);
        // The ini itself is usable: paths can still be printed from it.
        EXPECT_EQ(errorOf([&] { sigap::checkHostConfig(iniPath()); }), std::nullopt);
        const std::optional<QString> error =
            errorOf([&] { sigap::checkLocalDatabaseFolder(iniPath()); });
        if (!c.fault) {
            EXPECT_EQ(error, std::nullopt);
            continue;
        }
        if (!error) {
            ADD_FAILURE() << "accepted";
            continue;
        }
        EXPECT_TRUE(error->contains(file)) << error->toStdString();
        EXPECT_TRUE(error->contains(QString::fromUtf8(c.fault))) << error->toStdString();
    }
}

// Accepted inis include one starting with the UTF-8 byte-order mark, one with lower-case section
// and keys, LF-only lines and a base without a final "/", and one with a server using Windows
// folders. Each must also be read with Ano "2024".
TEST_F(HostConfigCheckTest, UsableInisPass) {
    const QByteArray cases[] = {
        // Saved by an editor as UTF-8 with its byte-order mark.
        "\xEF\xBB\xBF[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=/srv/sirca/\r\n",
        "[sirca]\nano=2024\ncaminho_base_dados=/srv/sirca\n",
        // The server's own folders may be Windows ones.
        "[SIRCA]\r\nAno=2024\r\nServidor=srv\r\nCaminho_Base_Dados=E:\\bases\\\r\n",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        writeRaw(bytes);
        EXPECT_EQ(errorOf([&] { sigap::checkHostConfig(iniPath()); }), std::nullopt);
        EXPECT_EQ(HostConfig::read(iniPath()).ano, QStringLiteral("2024"));
    }
}

} // namespace
