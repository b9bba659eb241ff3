#include "data/ClientLibrary.h"
#include "data/Firebird.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using sigap::db::clientCandidates;
using sigap::db::ClientPlaces;

TEST(ClientLibraryTest, LooksInTheIniFileThenProgramRegistryAndPath) {
    const ClientPlaces places{
        QStringLiteral("C:\\SIRCA_8"),
        QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\"),
        {QStringLiteral("C:\\Windows\\system32"), QStringLiteral("\\\\srv\\bin\\")}};
    struct Case {
        const char* label;
        QString ini;
        QStringList expected;
    };
    const QStringList defaultOrder{
        QStringLiteral("C:\\SIRCA_8\\fbclient.dll"),
        QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\fbclient.dll"),
        QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\bin\\fbclient.dll"),
        QStringLiteral("C:\\Windows\\system32\\fbclient.dll"),
        QStringLiteral("\\\\srv\\bin\\fbclient.dll")};
    QStringList upperCase = defaultOrder;
    upperCase.replaceInStrings(QStringLiteral("fbclient.dll"), QStringLiteral("FBCLIENT.DLL"));
    const Case cases[] = {
        {"blank: the default client", QString(), defaultOrder},
        {"the default name in other letters, not looked for twice",
         QStringLiteral(" FBCLIENT.DLL "), upperCase},
        {"a full path, then its name and the default everywhere",
         QStringLiteral("D:\\fb\\gds32.dll"),
         {QStringLiteral("D:\\fb\\gds32.dll"), QStringLiteral("C:\\SIRCA_8\\gds32.dll"),
          QStringLiteral("C:\\SIRCA_8\\fbclient.dll"),
          QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\gds32.dll"),
          QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\fbclient.dll"),
          QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\bin\\gds32.dll"),
          QStringLiteral("C:\\Program Files\\Firebird\\Firebird_3_0\\bin\\fbclient.dll"),
          QStringLiteral("C:\\Windows\\system32\\gds32.dll"),
          QStringLiteral("C:\\Windows\\system32\\fbclient.dll"),
          QStringLiteral("\\\\srv\\bin\\gds32.dll"), QStringLiteral("\\\\srv\\bin\\fbclient.dll")}},
        {"a UNC path", QStringLiteral("\\\\fbsrv\\cliente\\fbclient.dll"),
         QStringList{QStringLiteral("\\\\fbsrv\\cliente\\fbclient.dll")} + defaultOrder},
        {"a relative path stands under the program's folder", QStringLiteral("fb\\fbclient.dll"),
         QStringList{QStringLiteral("C:\\SIRCA_8\\fb\\fbclient.dll")} + defaultOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(clientCandidates(c.ini, places), c.expected);
    }
    // Without a registered installation nor a PATH only the program's folder is left.
    EXPECT_EQ(clientCandidates(QString(), {QStringLiteral("E:\\x\\"), {}, {}}),
              QStringList{QStringLiteral("E:\\x\\fbclient.dll")});
}

// The message of a client that is not there says where it was looked for and
// what to install.
TEST(ClientLibraryTest, MissingClientSaysWhereAndWhat) {
    QTemporaryDir dir;
#ifdef Q_OS_WIN
    const QString named = QDir::toNativeSeparators(dir.filePath(QStringLiteral("nada.dll")));
    const QStringList where = clientCandidates(named, sigap::db::systemClientPlaces()).mid(0, 2);
#else
    const QString named = dir.filePath(QStringLiteral("libnada.so"));
    const QStringList where{named};
#endif
    try {
        sigap::db::loadClientLibrary(named);
        FAIL() << "loaded";
    } catch (const sigap::db::ClientLoadError& e) {
        for (const QString& place : where)
            EXPECT_TRUE(e.message().contains(place)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Instale o cliente do Firebird 3")))
            << e.message().toStdString();
    }
}
