/*
 * Tests SafeFile and saveWhole, which keep new content away from the target name until commit. The
 * previous file therefore survives a discard, an abandoned writer, a simulated full disk, a real
 * short write, a missing folder and a symbolic link at the name. Before each test the fixture
 * writes "previous" to ERROLOG.XML in a temporary folder, and after each test it turns the
 * simulated disk limit off with simulateFullDiskAfter(-1). errorOf turns a thrown Error into its
 * message. expectPreviousAlone checks both the old content and that the folder holds that one
 * file.
 */
#include "data/SafeFile.h"
#include "data/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"

using namespace sigap;

namespace {

// Returns the marker <ausente> when the file cannot be opened, so a missing file fails comparisons
// with a readable value.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("ERROLOG.XML"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    // Resets the simulated limit so it cannot carry into later tests.
    void TearDown() override { simulateFullDiskAfter(-1); }
    // Nothing but the previous file: no temporary file left behind.
    void expectPreviousAlone() {
        EXPECT_EQ(contentOf(path), "previous");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("ERROLOG.XML")});
    }
    // Gives an empty string when nothing is thrown, so callers test isEmpty or search the message;
    // exceptions other than Error are not caught.
    QString errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SafeFileTest, ReplacesTheFileWholeOnCommit) {
    SafeFile f(path);
    f.write("new ");
    f.write("content");
    EXPECT_EQ(contentOf(path), "previous"); // not before the commit
    f.commit();
    EXPECT_EQ(contentOf(path), "new content");
    // Exactly one file remains, so nothing written before the commit is left beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SafeFileTest, DiscardedOrAbandonedFilesLeaveThePreviousOne) {
    {
        SafeFile f(path);
        f.write("half");
        f.discard();
    }
    expectPreviousAlone();
    {
        SafeFile f(path);
        f.write("half"); // never committed
    }
    expectPreviousAlone();
}

TEST_F(SafeFileTest, AFullDiskKeepsThePreviousFileAndGivesTheSystemsReason) {
    // The budget runs out inside the second write.
    simulateFullDiskAfter(10);
    // With a 10-byte budget the first 6 bytes fit and the next 7 would reach 13.
    const QString error = errorOf([&] {
        SafeFile f(path);
        f.write("123456");
        f.write("7890123");
        f.commit();
    });
    // The message names the file with the platform's native separators.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
#ifdef _WIN32
    const int diskFull = 112; // ERROR_DISK_FULL: Qt reads Windows' codes there
#else
    const int diskFull = ENOSPC;
#endif
    // The expected reason is taken from Qt's wording for the same system code, so the comparison
    // holds in any language the system uses.
    EXPECT_TRUE(error.contains(qt_error_string(diskFull))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << error.toStdString();
    expectPreviousAlone();
}

#ifndef _WIN32 // no per-process file size limit on Windows
TEST_F(SafeFileTest, AShortWriteIsNeverRenamedIntoPlace) {
    QString error;
    {
        // A real short write: the file size limit of the process (EFBIG).
        const test::FileSizeLimit full(4096);
        // Stops the test when the size limit could not be set, instead of passing without a real
        // short write.
        ASSERT_TRUE(full.active());
        error = errorOf([&] {
            SafeFile f(path);
            // 10000 bytes against a 4096-byte limit: the write stops short, and commit must report
            // EFBIG instead of putting a cut-off file in place.
            f.write(QByteArray(10000, 'x'));
            f.commit();
        });
    }
    EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
    expectPreviousAlone();
}
#endif

TEST_F(SafeFileTest, AFolderThatTakesNoFileIsRefusedAtOnce) {
    const QString missing = dir.filePath(QStringLiteral("nao-existe/ERROLOG.XML"));
    // Constructing the SafeFile is enough to throw, before any write.
    const QString error = errorOf([&] { SafeFile f(missing); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") +
                                 QDir::toNativeSeparators(missing) + QStringLiteral(": ")))
        << error.toStdString();
    expectPreviousAlone();
}

TEST_F(SafeFileTest, SaveWholeWritesOrLeavesThePreviousFile) {
    saveWhole(path, "whole");
    EXPECT_EQ(contentOf(path), "whole");
    saveWhole(path, "previous");
    // With a 3-byte budget the 8 bytes of "too long" cannot be written.
    simulateFullDiskAfter(3);
    EXPECT_FALSE(errorOf([&] { saveWhole(path, "too long"); }).isEmpty());
    expectPreviousAlone();
}

// A link at the name is replaced by the file, never written through: what it
// points to (a file elsewhere, or nothing) stays as it was, also when the
// file is abandoned.
TEST_F(SafeFileTest, ALinkAtTheNameIsReplacedNeverFollowed) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "QFile::link makes a shortcut on Windows";
#endif
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("outro.txt"));
    const QString nothing = elsewhere.filePath(QStringLiteral("nada.txt"));
    {
        QFile f(other);
        // 14 is the byte length of the text, so a partial write fails the setup.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("someone else's") == 14);
    }
    struct Case {
        const char* what;
        QString target;
        bool commit;
    } cases[] = {
        {"a file elsewhere", other, true},
        {"a dangling link", nothing, true},
        {"a file elsewhere, abandoned", other, false},
        {"a dangling link, abandoned", nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh link at the name; remove takes away the previous case's
        // file or link first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(c.target, path));
        if (c.commit) {
            saveWhole(path, "ours");
            // After a commit the name holds a regular file, not the link.
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_EQ(contentOf(path), "ours");
        } else {
            SafeFile f(path);
            f.write("half");
        }
        EXPECT_EQ(contentOf(other), "someone else's");
        // The dangling target must never be created through the link.
        EXPECT_FALSE(QFileInfo::exists(nothing));
        // System is included so that a broken link would also be listed; a committed case leaves
        // only ERROLOG.XML, and an abandoned one leaves the folder empty.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  c.commit ? QStringList{QStringLiteral("ERROLOG.XML")} : QStringList{});
    }
}

} // namespace
