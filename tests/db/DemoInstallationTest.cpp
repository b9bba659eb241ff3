// The demo installation as a whole: where its files land, what it refuses,
// how it cleans up, and that it is the same every time.
#include "data/DataPacket.h"
#include "data/IniFile.h"
#include "data/Paths.h"
#include "db/DemoSupport.h"
#include "db/demo/Demo.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

using namespace sigap;
using namespace sigap::test;

namespace {

// Reads sirca.ini twice: through IniFile for the keys the resolver needs, then as raw bytes for
// its line endings and code page. It then checks that a PathResolver built on it names the current
// and previous exercise databases, and that each database records its own year.
TEST_F(DemoTest, IniLeadsTheResolverToBothExercises) {
    const QString dir = QFileInfo(demo_->ini).path();
    const IniFile ini = IniFile::load(demo_->ini);
    EXPECT_EQ(ini.value("SIRCA", "Ano"), QString::number(demo::kDefaultYear));
    // Both folder keys must end in a slash, so the resolved paths below come out as dir +
    // "/ARQ<year>/..." with no doubled or missing separator.
    EXPECT_EQ(ini.value("SIRCA", "Caminho_Base_Dados"), dir + u'/');
    EXPECT_EQ(ini.value("SIRCA", "Diretorio_Servidor"), dir + u'/');
    // The Servidor key must be written even though its value is empty, so its presence is asserted
    // apart from its value.
    EXPECT_TRUE(ini.contains("SIRCA", "Servidor"));
    EXPECT_EQ(ini.value("SIRCA", "Servidor"), QString());

    QFile raw(demo_->ini);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.startsWith("[SIRCA]\r\n")) << bytes.constData();
    // Equal counts of CRLF pairs and of LF bytes mean no line ends in a bare '\n'; any such line
    // would make the second count larger.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CRLF";
    EXPECT_TRUE(bytes.contains("Demonstra\xE7\xE3o/")) << "Windows-1252, not UTF-8";

    const PathResolver paths(demo_->ini);
    const int year = demo::kDefaultYear;
    // For a year such as 2024, the current database is dir/ARQ2024/SIRCA2024.FDB and the previous
    // one is dir/ARQ2023/SIRCA2023.FDB.
    EXPECT_EQ(paths.currentDatabase(), QStringLiteral("%1/ARQ%2/SIRCA%2.FDB").arg(dir).arg(year));
    EXPECT_EQ(paths.previousDatabase(),
              QStringLiteral("%1/ARQ%2/SIRCA%2.FDB").arg(dir).arg(year - 1));
    // HostDb::year reads MEXER from CADCLI, so each database must hold its own exercise year, not
    // merely sit in a folder named for it.
    EXPECT_EQ(HostDb(paths.currentDatabase()).year(), year);
    EXPECT_EQ(HostDb(paths.previousDatabase()).year(), year - 1);

    // The fiscal targets the budget files need wait in the data folder.
    const RecordSet targets =
        datapacket::load(paths.retornaCaminho("D") + QStringLiteral("LDOMETAS.XML"));
    // ESP names are collected so the targets can be found by prefix, while every row must carry
    // the exercise year in ANO.
    QStringList names;
    for (qsizetype r = 0; r < targets.rowCount(); ++r) {
        names << targets.text(r, "ESP");
        EXPECT_EQ(targets.value(r, "ANO").toInt(), year);
    }
    // Each pattern is anchored at the start, so it matches any ESP beginning with that text.
    // Exactly one row may match each; a missing or duplicated target fails with its name.
    for (const QString& wanted :
         {QStringLiteral("Resultado Nominal"), QStringLiteral("Resultado Prim")})
        EXPECT_EQ(names.filter(QRegularExpression(u'^' + wanted)).size(), 1) << wanted;
}

// Fingerprints of the key tables: counts, sums and checksums of their rows.
QStringList fingerprint(const QString& database) {
    // Each query yields one row: a count, for most tables a sum of the amount column, and a sum of
    // per-row hashes reduced modulo a constant. Sums ignore row order, so two databases with the
    // same rows give the same strings whatever order the rows were inserted in.
    HostDb db(database);
    QStringList out;
    const char* queries[] = {
        "select count(*), sum(VADEM), sum(mod(hash(PKEMP || '|' || NEMPG || '|' || DATAE || '|' "
        "|| VADEM || '|' || CODIF || '|' || PRODU), 1000003)) from DESPES",
        "select count(*), sum(VADEM), sum(mod(hash(PKEMP || '|' || NUMSUB || '|' || DATAE || '|' "
        "|| DOC), 1000003)) from DESLIQ",
        "select count(*), sum(VAPAG), sum(mod(hash(PKEMP || '|' || NUMSUB || '|' || NUMLIQ || '|' "
        "|| DATAE), 1000003)) from DESSUB",
        "select count(*), sum(VALOR), sum(mod(hash(ORDPG || '|' || PKEMP || '|' || CHEQN), "
        "1000003)) from RATEIO_PAGAMENTO",
        "select count(*), sum(VAREC), sum(mod(hash(NLANC || '|' || FICHA || '|' || DTLAN), "
        "1000003)) from RECEIT",
        "select count(*), sum(DOTAC), sum(mod(hash(FICHA || '|' || BALCO_TCE), 1000003)) from "
        "DESDIS",
        "select count(*), sum(VALOR), sum(mod(hash(FICHA || '|' || DECRETO || '|' || DTLAN), "
        "1000003)) from DESALD",
        "select count(*), sum(DEBIT), sum(mod(hash(SEQUENCIA || '|' || UG || '|' || BALCO || '|' "
        "|| DATAE || '|' || DEBIT || '|' || CREDI), 1000003)) from CONDIA_TCE",
        "select count(*), sum(mod(hash(CODIF || '|' || NOME || '|' || INSMF), 1000003)) from "
        "DESFOR",
        "select count(*), sum(mod(hash(BALCO || '|' || TITCO || '|' || TIPO), 1000003)) from "
        "CONPLA_TCE",
    };
    // rows() joins the cells of each row with '|', so the result holds one string per query, in
    // the order listed above.
    for (const char* q : queries)
        out << db.rows(QString::fromLatin1(q));
    return out;
}

// Builds a second demo with the default seed and a third with the seed plus one. Both are compared
// with the shared demo_ on the current database and on the previous year's.
TEST_F(DemoTest, SameOptionsGiveTheSameDatabases) {
    const auto again = make(1);
    const auto other = make(1, demo::Options().seed + 1);
    for (bool current : {true, false}) {
        const auto path = [&](const Made& m) {
            const PathResolver p(m.ini);
            return current ? p.currentDatabase() : p.previousDatabase();
        };
        const QStringList mine = fingerprint(path(*demo_));
        // The streamed bool tells which of the two databases differed.
        EXPECT_EQ(fingerprint(path(*again)), mine) << current;
        // The fingerprint does tell demos apart.
        EXPECT_NE(fingerprint(path(*other)), mine) << current;
    }
}

// A folder that holds an installation, or part of one, is refused and left as it was.
TEST(DemoRefusal, FolderWithAnInstallationIsLeftAlone) {
    // Each case plants only one piece of an installation: the ini, or either exercise database.
    // Any one of them alone must cause a refusal.
    const int year = demo::kDefaultYear;
    const QString cases[] = {QStringLiteral("sirca.ini"),
                             QStringLiteral("ARQ%1/SIRCA%1.FDB").arg(year),
                             QStringLiteral("ARQ%1/SIRCA%1.FDB").arg(year - 1)};
    for (const QString& existing : cases) {
        SCOPED_TRACE(existing.toStdString());
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        // For "sirca.ini" the parent is the temporary folder itself; for a database it is the
        // ARQ<year> subfolder.
        ASSERT_TRUE(dir.mkpath(QFileInfo(dir.filePath(existing)).path()));
        QFile f(dir.filePath(existing));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("host");
        f.close();
        // Lists every entry below the folder recursively and sorts the list, so the comparison
        // after the refusal does not depend on iteration order.
        const auto before = [&] {
            QStringList all;
            QDirIterator it(tmp.path(), QDir::AllEntries | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                all << it.next();
            all.sort();
            return all;
        };
        const QStringList entries = before();

        test::ScriptedPort port;
        demo::Options o;
        o.dir = tmp.path();
        try {
            demo::createInstallation(o, port);
            // Reached only if createInstallation returned instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("já contém uma instalação")))
                << e.message();
        }
        // The tree must list the same entries as before, and the planted file must still hold its
        // four bytes.
        EXPECT_EQ(before(), entries);
        QFile again(dir.filePath(existing));
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), QByteArray("host"));
    }
}

// A run that stops half-way removes what it made, so that the next run is
// not refused; a folder that existed before keeps what it had.
TEST(DemoRefusal, InterruptedRunLeavesNothingBehind) {
    for (bool folderExisted : {false, true}) {
        SCOPED_TRACE(folderExisted);
        QTemporaryDir tmp;
        // The target lies two levels down, so when it did not exist the run also creates "novo".
        // The check after the failure requires that parent to be removed too.
        const QString folder = QDir(tmp.path()).filePath(QStringLiteral("novo/SIRCA_8"));
        if (folderExisted) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // Opening for writing creates the file empty; it only has to survive the cleanup.
            QFile keep(QDir(folder).filePath(QStringLiteral("LEIAME.TXT")));
            ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        }
        test::ScriptedPort port;
        port.stop = true;
        demo::Options o;
        o.dir = folder;
        // With stop set, the run must end in an Error, not return.
        EXPECT_THROW(demo::createInstallation(o, port), Error);
        if (folderExisted)
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("LEIAME.TXT")});
        else
            EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(QStringLiteral("novo"))));

        port.stop = false;
        // Running again on the same folder must not be refused, which shows the failed run left no
        // installation piece behind.
        const QString ini = demo::createInstallation(o, port);
        EXPECT_TRUE(QFileInfo::exists(PathResolver(ini).currentDatabase()));
        // The last progress report must have reached its total, and that total must be positive.
        EXPECT_EQ(port.lastCurrent, port.lastTotal);
        EXPECT_GT(port.lastTotal, 0);
    }
}

// Ten times the volume still loads in reasonable time (the time is reported,
// not asserted: the machine is shared).
TEST_F(DemoTest, LargerScaleGrowsTheMovements) {
    const auto large = make(10);
    // Both timings are recorded as test properties and printed; neither is compared with a limit.
    RecordProperty("scale10_msecs", int(large->msecs));
    RecordProperty("scale1_msecs", int(demo_->msecs));
    std::cout << "scale 1: " << demo_->msecs << " ms, scale 10: " << large->msecs << " ms\n";
    HostDb small(databaseOf(true));
    HostDb big(PathResolver(large->ini).currentDatabase());
    for (const char* table : {"DESPES", "DESLIQ", "DESSUB", "RECEIT", "CONDIA_TCE"}) {
        const QString count = QStringLiteral("select count(*) from %1").arg(QLatin1String(table));
        // A tenfold scale must give more than four times the scale-1 row count; for example, 300
        // rows at scale 1 requires over 1200 at scale 10.
        EXPECT_GT(big.one(count).toInt(), 4 * small.one(count).toInt()) << table;
    }
    // The reconciliation still holds for the whole year (the closing of the
    // exercise, 33 and 34, is left out as the export's reconciliation does).
    EXPECT_EQ(big.amount("select sum(VAREC) from RECEIT join RECDIS on RECDIS.FICHA = "
                         "RECEIT.FICHA where EXTRA = 'N' and not CODRE like '9%'"),
              big.amount("select sum(CREDI) - sum(DEBIT) from CONDIA_TCE where BALCO like '4%' "
                         "and IE not in (33, 34)"));
}

} // namespace
