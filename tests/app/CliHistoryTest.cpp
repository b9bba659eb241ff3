/*
 * Tests the history commands of the sigap command line end to end against one demo installation
 * that the whole suite shares. SetUpTestSuite runs the demo with --history into a temporary
 * folder, keeps the ini path it prints and collects from its error stream the changes it seeded.
 * Every test reads these statics. The tests check the archived months, that revisar reports
 * exactly the seeded changes, the exit codes of compare, and that a killed export never leaves the
 * daily lock set without its archive.
 */
#include "data/DataModule.h"
#include "history/Compare.h"
#include "history/RunArchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "RunSigap.h"

using namespace sigap;

namespace {

using sigap::test::CliRun;
const auto run = sigap::test::sigap;

// One demo with its history for the whole suite: it exports eleven months.
class CliHistory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const CliRun demo = run({"demo", dir->filePath("inst"), "--history"});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        // The demo's trimmed standard output is taken as the ini path; every later command and
        // every TDM opened here uses it.
        ini = demo.out.trimmed();
        // "alteração semeada (...): mês 03, EMPENHO.XML, <key>, <field>: <old> → <new>"
        static const QRegularExpression line(
            "alteração semeada \\(revisar --entity 01\\): mês (\\d\\d), ([^,]+), (.+), (\\w+): "
            "(.*) → (.*)");
        // Each error line that matches adds one Seeded, with captures one to six filling month,
        // file, key, field, before and after in declaration order. A reworded message matches
        // nothing and leaves the list empty, which the size check of three then catches.
        for (const QString& l : demo.err.split('\n')) {
            const auto m = line.match(l);
            if (m.hasMatch())
                seeded->append({m.captured(1), m.captured(2), m.captured(3), m.captured(4),
                                m.captured(5), m.captured(6)});
        }
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static QString data() { return dir->filePath("inst/ARQ2024/"); }
    // The latest archived run of the given 2024 month for entity 001, as history::lastRun finds it
    // in the data folder.
    static QString archiveOf(const QString& month) {
        return history::lastRun(data(), "001", "2024", month)->path;
    }
    static db::Value dailyLock() {
        TDM dm(ini);
        dm.connectCurrent();
        db::Transaction tr(dm.Conexao);
        return db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI");
    }
    static void clearLocks() {
        TDM dm(ini);
        dm.connectCurrent();
        db::Transaction tr(dm.Conexao);
        // Without a monthly lock, the run sets the daily lock to the end of the month.
        db::Query(tr, "UPDATE CADCLI SET TRAVADIARIO = NULL, TRAVA = NULL").execute();
        tr.commit();
    }

    struct Seeded {
        QString month, file, key, field, before, after;
    };
    static inline QTemporaryDir* dir = nullptr;
    static inline QString ini;
    // Kept in the order the demo printed them, which is the order the revisar test expects its
    // rows in.
    static inline QList<Seeded>* seeded = new QList<Seeded>;
};

TEST_F(CliHistory, TheDemoArchivesJanuaryToNovember) {
    QStringList months;
    for (const history::ArchivedRun& r : history::archivedRuns(data())) {
        months.append(r.manifest.month);
        EXPECT_EQ(r.manifest.user, "demo");
        EXPECT_EQ(r.manifest.groups.size(), 4);
    }
    EXPECT_EQ(months,
              (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"}));
    ASSERT_EQ(seeded->size(), 3);
    // Nothing of the archive in the output folders.
    for (const QString& f : QDir(dir->filePath("inst/SIGAP/001/202403")).entryList(QDir::Files))
        EXPECT_TRUE(f.endsWith(".xml", Qt::CaseInsensitive)) << f.toStdString();
}

// The check finds the months changed after they were sent, and in them
// exactly the rows and fields the demo changed.
TEST_F(CliHistory, RevisarFindsExactlyTheSeededChanges) {
    const CliRun r = run({"revisar", "--ini", ini, "--entity", "01"});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    QStringList changedMonths, rows, expectedRows;
    QString month;
    for (const QString& l : r.out.split('\n')) {
        if (l.startsWith("Mês ")) {
            // A header such as "Mês 03 ... ALTERADO" sets month to "03" for the detail lines that
            // follow it.
            month = l.mid(4, 2);
            if (l.contains("ALTERADO"))
                changedMonths.append(month);
            else
                EXPECT_TRUE(l.contains("sem alteração")) << l.toStdString();
        } else if (l.startsWith("    alterado ") || l.startsWith("    incluído ") ||
                   l.startsWith("    excluído ") || l.startsWith("    total ")) {
            // Each detail line is prefixed with its month, so "    alterado k: f: a → b" under
            // month 03 becomes "03 alterado k: f: a → b".
            rows.append(month + ' ' + l.trimmed());
        }
    }
    // Expected rows hold only alterado lines, so the equality below also proves that no incluído,
    // excluído or total line was printed.
    for (const Seeded& s : *seeded)
        expectedRows.append(QStringLiteral("%1 alterado %2: %3: %4 → %5")
                                .arg(s.month, s.key, s.field, s.before, s.after));
    EXPECT_EQ(changedMonths, (QStringList{"03", "06"})) << r.out.toStdString();
    EXPECT_EQ(rows, expectedRows) << r.out.toStdString();

    // With --ate 02 only months 01 and 02 are checked; neither was seeded, so the command exits 0.
    const CliRun before = run({"revisar", "--ini", ini, "--entity", "01", "--ate", "02"});
    EXPECT_EQ(before.exitCode, 0) << before.out.toStdString() << before.err.toStdString();
    EXPECT_TRUE(before.out.contains("Nenhum mês enviado foi alterado (2 verificados)"))
        << before.out.toStdString();
}

TEST_F(CliHistory, CompareExitsByWhatItFound) {
    const QString csv = dir->filePath("diferencas.csv");
    // An archive compared with the output folder of its own month finds nothing, so it exits 0.
    const CliRun same = run({"compare", archiveOf("03"), dir->filePath("inst/SIGAP/001/202403")});
    EXPECT_EQ(same.exitCode, 0) << same.out.toStdString() << same.err.toStdString();
    const CliRun differ = run({"compare", archiveOf("03"), archiveOf("04"), "--csv", csv});
    EXPECT_EQ(differ.exitCode, 1) << differ.err.toStdString();
    EXPECT_TRUE(differ.out.contains("EMPENHO.XML: ")) << differ.out.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().startsWith("arquivo;tipo;chave;registro A;registro B;campo;"));
    // A path that does not exist is unusable: exit 2, with the path named on the error stream.
    const CliRun unusable = run({"compare", archiveOf("03"), dir->filePath("nenhuma")});
    EXPECT_EQ(unusable.exitCode, 2);
    EXPECT_TRUE(unusable.err.contains(dir->filePath("nenhuma"))) << unusable.err.toStdString();
}

// Killed at any moment of a December export, the run leaves its archive
// whole or absent, and the lock is never set without it.
TEST_F(CliHistory, AKilledExportNeverLocksWithoutItsArchive) {
    const QStringList args = {"export", "--ini",   ini, "--entity",  "01", "--month",
                              "12",     "--orgao", "1", "--unidade", "1",  "--yes"};
    const QString folder = history::monthFolder(data(), "001", "2024", "12");
    // A whole export is timed first; the kill points below are fractions of this duration, which
    // also includes clearLocks.
    QElapsedTimer t;
    t.start();
    clearLocks();
    const CliRun whole = run(args);
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    ASSERT_FALSE(dailyLock().isNull());
    const qint64 duration = t.elapsed();
    // With a 10000 ms run, at 0.9 the test waits 9000 ms and kills the process only if it has not
    // finished by then.
    for (const double at : {0.6, 0.8, 0.9, 0.95, 0.98, 1.0}) {
        SCOPED_TRACE(at);
        clearLocks();
        // Counted after the locks are cleared and before the run, as the base for the archive
        // check.
        const qsizetype before = QDir(folder).entryList({"*.tar.gz"}, QDir::Files).size();
        QProcess p;
        p.start(QStringLiteral(SIGAP_CLI_PATH), args);
        ASSERT_TRUE(p.waitForStarted());
        if (!p.waitForFinished(int(duration * at))) ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(120000);
        const QStringList archives = QDir(folder).entryList({"*.tar.gz"}, QDir::Files);
        for (const QString& a : archives)
            EXPECT_NO_THROW(history::loadFileSet(folder + a)) << a.toStdString();
        if (!dailyLock().isNull()) {
            // A set lock needs its new archive: the count must be before plus one, held at 10, so
            // with 10 archives already present it stays 10.
            EXPECT_EQ(archives.size(), std::min<qsizetype>(before + 1, 10));
        }
    }
}

} // namespace
