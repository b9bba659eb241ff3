/*
 * Tests IniFile, which loads a profile file, answers lookups by section and key in any case, and
 * writes changes back while leaving untouched bytes as they were. The lookup cases follow the
 * Windows profile API: trimmed names and values, the first of repeated keys wins, one matching
 * pair of quotes is stripped, and comment lines are skipped. setValue changes the values held in
 * memory, and save writes the file, whose exact bytes, line endings and encoding the tests
 * compare. Failures surface as sigap::Error messages that name the path in native form.
 */
#include "data/IniFile.h"
#include "data/Error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

using sigap::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Every file lives in the fixture's temporary folder, which is removed with it.
    QString path(const QString& name = QStringLiteral("sirca.ini")) const {
        return dir.filePath(name);
    }
    // Raw bytes let each test choose its line endings and encoding exactly.
    static void writeBytes(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A placeholder stands for a file that cannot be read, so a missing file never compares equal
    // to empty content.
    static QByteArray readBytes(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The message of the sigap::Error thrown by action, or nullopt.
    template <typename F> static std::optional<QString> errorOf(F action) {
        try {
            action();
        } catch (const sigap::Error& e) {
            return e.message();
        }
        return std::nullopt;
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsLikeTheWindowsProfileApi) {
    // The bare lines and the lines starting with ; or # must not become keys. "Key = v = w" splits
    // at the first =, and quotes are stripped only as a matching pair.
    writeBytes(path(), "Orphan=before any section\r\n"
                       "; comment\r\n"
                       "[sirca]\r\n"
                       "  ano =  2024  \r\n"
                       "Ano=1999\r\n"
                       "Servidor=\r\n"
                       "Quoted = \"  C:\\x\\  \"\r\n"
                       "Single='abc'\r\n"
                       "Lonely=\"\r\n"
                       "Mixed=\"abc'\r\n"
                       "#Caminho=ignored\r\n"
                       "  ;DLL=gds32.dll\r\n"
                       "NoEquals\r\n"
                       "Cidade=S\xe3o Jo\xe3o\r\n"
                       "[ Outra ]\r\n"
                       "Key = v = w\r\n"
                       "[SIRCA]\r\n"
                       "Late=1\r\n"
                       "Ano=1888\r\n");
    const IniFile ini = IniFile::load(path());

    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> expected; // nullopt: the key is absent
    };
    const Case cases[] = {
        {"SIRCA", "Ano", QStringLiteral("2024")}, // trimmed; the first of three wins
        {"sirca", "ANO", QStringLiteral("2024")},
        {"Sirca", "servidor", QString()}, // present and empty: not the default
        {"SIRCA", "Quoted", QStringLiteral("  C:\\x\\  ")},
        {"SIRCA", "Single", QStringLiteral("abc")},
        {"SIRCA", "Lonely", QStringLiteral("\"")},
        {"SIRCA", "Mixed", QStringLiteral("\"abc'")},
        {"SIRCA", "Cidade", QStringLiteral("São João")},
        {"SIRCA", "Late", QStringLiteral("1")}, // a repeated section adds to the first
        {"outra", "KEY", QStringLiteral("v = w")},
        {"SIRCA", "#Caminho", std::nullopt},
        {"SIRCA", "Caminho", std::nullopt},
        {"SIRCA", "DLL", std::nullopt},
        {"SIRCA", ";DLL", std::nullopt},
        {"SIRCA", "NoEquals", std::nullopt},
        {"SIRCA", "Key", std::nullopt},
        {"SIRCA", "Orphan", std::nullopt},
        {"Outra", "Ano", std::nullopt},
        {"Nenhuma", "Ano", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const QString s = QString::fromLatin1(c.section);
        const QString k = QString::fromLatin1(c.key);
        // contains and value must agree: an absent key gives the default "dflt", while a present
        // empty key gives an empty string.
        EXPECT_EQ(ini.contains(s, k), c.expected.has_value());
        EXPECT_EQ(ini.value(s, k, QStringLiteral("dflt")),
                  c.expected.value_or(QStringLiteral("dflt")));
    }
}

TEST_F(IniFileTest, MissingFileIsEmptyAndUnreadableFileThrows) {
    // A missing file loads as empty rather than throwing.
    const IniFile missing = IniFile::load(path(QStringLiteral("none.ini")));
    EXPECT_FALSE(missing.contains(QStringLiteral("SIRCA"), QStringLiteral("Ano")));
    EXPECT_EQ(missing.value(QStringLiteral("SIRCA"), QStringLiteral("Ano"), QStringLiteral("x")),
              QStringLiteral("x"));

    // Root reads any file, so a directory stands in for an unreadable one.
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Loading a folder must throw, with the native form of its path in the message.
    const std::optional<QString> error = errorOf([&] { IniFile::load(folder); });
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QDir::toNativeSeparators(folder))) << error->toStdString();
}

TEST_F(IniFileTest, SetValueChangesOnlyWhatItMust) {
    const QByteArray hostFile = "; Configura\xe7\xe3o do SIRCA\r\n"
                                "[SIRCA]\r\n"
                                "Ano=2023\r\n"
                                "Cidade=S\xe3o Jo\xe3o\r\n"
                                "\r\n"
                                "[VORDANE]\r\n"
                                "# pasta\r\n"
                                "ORGAO = 01  \r\n"
                                "\r\n";
    struct Case {
        const char* name;
        std::optional<QByteArray> before; // nullopt: no file yet
        const char* section;
        const char* key;
        QString value;
        QByteArray after;
    };
    // An existing key keeps its line's spelling but is rewritten as key=value with no padding. A
    // new key goes right after the section's last key, before blank lines and comments, and a new
    // section goes at the end. Each line keeps its own ending, and a missing final break is added
    // before the new line and not after it.
    const Case cases[] = {
        {"existing key", hostFile, "SIRCA", "Ano", QStringLiteral("2024"),
         "; Configura\xe7\xe3o do SIRCA\r\n[SIRCA]\r\nAno=2024\r\nCidade=S\xe3o Jo\xe3o\r\n\r\n"
         "[VORDANE]\r\n# pasta\r\nORGAO = 01  \r\n\r\n"},
        {"key spelling and spacing kept", hostFile, "vordane", "orgao", QStringLiteral("02"),
         "; Configura\xe7\xe3o do SIRCA\r\n[SIRCA]\r\nAno=2023\r\nCidade=S\xe3o Jo\xe3o\r\n\r\n"
         "[VORDANE]\r\n# pasta\r\nORGAO = 02\r\n\r\n"},
        {"key added before blank lines", hostFile, "sirca", "DLL", QStringLiteral("fbclient.dll"),
         "; Configura\xe7\xe3o do SIRCA\r\n[SIRCA]\r\nAno=2023\r\nCidade=S\xe3o Jo\xe3o\r\n"
         "DLL=fbclient.dll\r\n\r\n[VORDANE]\r\n# pasta\r\nORGAO = 01  \r\n\r\n"},
        {"new section at the end", hostFile, "Nova", "X", QStringLiteral("1"),
         hostFile + "[Nova]\r\nX=1\r\n"},
        {"accented value in the code page", "[A]\r\nc=x\r\n", "A", "c",
         QStringLiteral("Guajará-Mirim"), "[A]\r\nc=Guajar\xe1-Mirim\r\n"},
        {"LF file stays LF", "[A]\nk=1\n\n[B]\nz=2\n", "A", "m", QStringLiteral("2"),
         "[A]\nk=1\nm=2\n\n[B]\nz=2\n"},
        {"mixed endings kept line by line", "[A]\r\nk=1\nz=2\r\n", "A", "z", QStringLiteral("3"),
         "[A]\r\nk=1\nz=3\r\n"},
        {"no final line break, key", "[A]\r\nk=1", "A", "m", QStringLiteral("2"),
         "[A]\r\nk=1\r\nm=2"},
        {"no final line break, section", "[A]\nk=1", "B", "m", QStringLiteral("2"),
         "[A]\nk=1\n[B]\nm=2"},
        {"key goes after the last key, not after a comment", "[A]\r\n; fim\r\n[B]\r\n", "A", "x",
         QStringLiteral("1"), "[A]\r\nx=1\r\n; fim\r\n[B]\r\n"},
        {"first of duplicated keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "K", QStringLiteral("3"),
         "[A]\r\nk=3\r\nk=2\r\n"},
        {"bytes the code page leaves undefined", "; \x81\x8d\x8f\x90\x9d\r\n[A]\r\nk=1\r\n", "A",
         "k", QStringLiteral("2"), "; \x81\x8d\x8f\x90\x9d\r\n[A]\r\nk=2\r\n"},
        {"new file uses CRLF", std::nullopt, "VORDANE", "ORGAO", QStringLiteral("01"),
         "[VORDANE]\r\nORGAO=01\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own file, named after its label with spaces turned into
        // underscores.
        const QString p =
            path(QString::fromLatin1(c.name).replace(u' ', u'_') + QStringLiteral(".ini"));
        if (c.before) writeBytes(p, *c.before);
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);

        IniFile ini = IniFile::load(p);
        ini.setValue(section, key, c.value);
        // The new value is visible before saving, and again at 676 after reloading the saved file.
        EXPECT_EQ(ini.value(section, key), c.value);
        ini.save(p);
        EXPECT_EQ(readBytes(p), c.after);
        EXPECT_EQ(IniFile::load(p).value(section, key), c.value);
    }
}

TEST_F(IniFileTest, SavingUnchangedKeepsEveryByte) {
    // The byte order mark, the padded key, the lone \n and \r, and the missing final break must
    // all survive a save with no change.
    const QByteArray bytes = "\xef\xbb\xbf; odd start\r\n[S]\r\n  k  =  v  \r\n\r\n\r\n\n\r[T]";
    writeBytes(path(), bytes);
    IniFile::load(path()).save(path());
    EXPECT_EQ(readBytes(path()), bytes);
}

TEST_F(IniFileTest, AByteOrderMarkIsAUtf8FileAndStaysOne) {
    const QByteArray bytes = "\xef\xbb\xbf[SIRCA]\r\nAno=2024\r\nCidade=S\xc3\xa3o Jo\xc3\xa3o\r\n";
    writeBytes(path(), bytes);
    IniFile ini = IniFile::load(path());
    EXPECT_TRUE(ini.hasSection(QStringLiteral("sirca")));
    EXPECT_EQ(ini.value(QStringLiteral("SIRCA"), QStringLiteral("Ano")), QStringLiteral("2024"));
    EXPECT_EQ(ini.value(QStringLiteral("SIRCA"), QStringLiteral("Cidade")),
              QStringLiteral("São João"));
    ini.save(path());
    // An unchanged save keeps the UTF-8 bytes. A later value is then written in UTF-8 with CRLF,
    // not in the single-byte code page.
    EXPECT_EQ(readBytes(path()), bytes);
    ini.setValue(QStringLiteral("VORDANE"), QStringLiteral("ORGAO"), QStringLiteral("Órgão"));
    ini.save(path());
    EXPECT_EQ(readBytes(path()), bytes + "[VORDANE]\r\nORGAO=\xc3\x93rg\xc3\xa3o\r\n");
}

TEST_F(IniFileTest, RejectsLineBreaksInNamesAndValues) {
    IniFile ini;
    EXPECT_THROW(ini.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1\r\nx=2")),
                 sigap::Error);
    EXPECT_THROW(ini.setValue(QStringLiteral("A\n"), QStringLiteral("k"), QStringLiteral("1")),
                 sigap::Error);
    EXPECT_THROW(ini.setValue(QStringLiteral("A"), QStringLiteral("k\n"), QStringLiteral("1")),
                 sigap::Error);
    EXPECT_FALSE(ini.contains(QStringLiteral("A"), QStringLiteral("k")));
}

TEST_F(IniFileTest, FailedSaveThrowsAndLeavesFilesAlone) {
    IniFile ini;
    ini.setValue(QStringLiteral("SIRCA"), QStringLiteral("Ano"), QStringLiteral("2024"));

    // Root may write anywhere, so the parent folder is a regular file instead.
    const QString plain = path(QStringLiteral("plain"));
    writeBytes(plain, "old");
    // The parent path is a regular file, so the save must fail and leave that file's bytes as they
    // were.
    const QString inside = plain + QStringLiteral("/sirca.ini");
    std::optional<QString> error = errorOf([&] { ini.save(inside); });
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QDir::toNativeSeparators(inside))) << error->toStdString();
    EXPECT_EQ(readBytes(plain), QByteArray("old"));

    // A folder where the file should be is not replaced.
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + QStringLiteral("/keep"), "kept");
    // Saving onto a folder must fail without touching what the folder holds.
    error = errorOf([&] { ini.save(folder); });
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QDir::toNativeSeparators(folder))) << error->toStdString();
    EXPECT_EQ(readBytes(folder + QStringLiteral("/keep")), QByteArray("kept"));

    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({QStringLiteral("folder.ini"), QStringLiteral("plain")}));
}

} // namespace
