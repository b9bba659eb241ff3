#include "export/run/FolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using sigap::FolderLock;

// One run at a time per folder; the lock goes with the run, and one left by a
// run that is gone from this computer does not keep the folder forever.
TEST(FolderLockTest, OneRunAtATimeAndALeftoverOfAGoneRunIsTakenOver) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(FolderLock::fileName());
    {
        FolderLock first(dir.path());
        ASSERT_TRUE(first.tryLock());
        FolderLock second(dir.path());
        EXPECT_FALSE(second.tryLock());
        const QString why = second.refusal();
        EXPECT_TRUE(why.startsWith(QStringLiteral("A pasta ") +
                                   QDir::toNativeSeparators(dir.path()) +
                                   QStringLiteral(" está sendo usada por outra geração de "
                                                  "arquivos (programa ")))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QDir::toNativeSeparators(file))) << why.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(file));

    // A leftover as a run on this computer writes it (each system names the
    // computer its own way), of a process number no process has.
    QByteArray lines;
    {
        FolderLock run(dir.path());
        ASSERT_TRUE(run.tryLock());
        QFile held(file);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        lines = held.readAll();
    }
    ASSERT_TRUE(lines.contains('\n'));
    QFile left(file);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("2147480" + lines.mid(lines.indexOf('\n')));
    left.close();
    FolderLock again(dir.path());
    EXPECT_TRUE(again.tryLock());
}
