/*
 * Exercises keepRun, which packs chosen files of an output folder into a dated .tar.gz under a
 * per-month history folder, with a MANIFESTO.json describing them. It also exercises the readers
 * that take archives apart: readTarGz, readManifest, loadFileSet, archivedRuns and lastRun. Each
 * test builds a fresh temporary tree with an output folder holding a four-row Empenho.xml and a
 * one-row Funcao.xml, plus a data folder for the history. The tests check the archive's contents
 * and manifest totals, pruning to the newest runs, streaming of large files and refusal of damaged
 * archives. They also check that a full disk or a killed process leaves either a whole archive or
 * none.
 */
#include "history/RunArchive.h"
#include "data/Error.h"
#include "data/SafeFile.h"
#include "history/Compare.h"
#include "history/TarGz.h"
#include "support/SigapFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sigap;
using namespace sigap::history;
using sigap::test::sigapFile;

namespace {

// Manifest of a normal March 2024 run stamped 10/04/2024 09:30, which keepRun turns into the
// archive name 20240410-093000-000.tar.gz.
Manifest march() {
    Manifest m;
    m.entity = "01";
    m.entityName = "01 - PREFEITURA MUNICIPAL";
    m.year = "2024";
    m.month = "03";
    m.groups = {"negocios"};
    m.orgao = "1";
    m.unidade = "1";
    m.programVersion = "1.0.0.0";
    m.user = "contador";
    m.time = QDateTime(QDate(2024, 4, 10), QTime(9, 30));
    return m;
}

// EMPENHO.XML of `rows` rows, each of value 1.50.
QByteArray commitments(int rows) {
    QList<QList<QByteArray>> list;
    for (int i = 0; i < rows; ++i)
        list.append({QByteArray::number(2024000000 + i), "1.50", "+",
                     "HISTÓRICO DO EMPENHO " + QByteArray::number(i)});
    return sigapFile("Empenho", {"empNumero", "empValor", "empSinalValor", "empHistorico"}, list);
}

// Each test gets its own QTemporaryDir, so archives never carry over between tests; out and data
// end in '/' because write() and the folder helpers append names to them.
class RunArchiveTest : public ::testing::Test {
protected:
    RunArchiveTest() {
        out = dir.filePath("saida") + '/';
        data = dir.filePath("dados") + '/';
        QDir().mkpath(out);
        QDir().mkpath(data);
        write("Empenho.xml", commitments(4));
        write("Funcao.xml",
              sigapFile("Funcao", {"funExercicio", "funCodigoFuncao"}, {{"2024", "04"}}));
    }
    // Turns the simulated full disk off after every test, so a test that fails between
    // simulateFullDiskAfter calls does not break the next one.
    void TearDown() override { simulateFullDiskAfter(-1); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(out + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Folder of entity 001, March 2024, under the data folder: where keepRun puts this fixture's
    // archives.
    QString monthFolder() const { return history::monthFolder(data, "001", "2024", "03"); }
    // Hidden and system files are listed too, so any temporary file left beside an archive would
    // show up.
    QStringList everything() const {
        return QDir(monthFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
    QString out, data;
};

TEST_F(RunArchiveTest, TheArchiveHoldsTheFilesAndTheirManifest) {
    // The last argument caps how many runs of the month are kept; 10 leaves room for every run
    // this test makes.
    const KeptRun kept = keepRun(data, march(), out, {"Empenho.xml", "Funcao.xml"}, 10);
    EXPECT_EQ(kept.path, monthFolder() + "20240410-093000-000.tar.gz");
    const QList<ArchiveEntry> entries = readTarGz(kept.path);
    // The manifest comes first, then the files in the order given: three entries for two files.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].name, "MANIFESTO.json");
    EXPECT_EQ(entries[1].name, "Empenho.xml");
    EXPECT_EQ(entries[1].bytes, commitments(4));

    const Manifest m = readManifest(kept.path);
    EXPECT_EQ(m.remittanceType(), "Normal");
    EXPECT_EQ(m.user, "contador");
    EXPECT_EQ(m.time, march().time);
    EXPECT_EQ(m.groups, QStringList{"negocios"});
    ASSERT_EQ(m.files.size(), 2);
    const ManifestFile& f = m.files[0];
    EXPECT_EQ(f.name, "Empenho.xml");
    EXPECT_EQ(f.rows, 4);
    EXPECT_EQ(f.bytes, commitments(4).size());
    EXPECT_EQ(f.sha256,
              QCryptographicHash::hash(commitments(4), QCryptographicHash::Sha256).toHex());
    ASSERT_EQ(f.totals.size(), 1);
    EXPECT_EQ(f.totals[0].first, "empValor");
    // Four rows of 1.50 each give the empValor total 6.00; Funcao.xml has no summed field and so
    // no totals.
    EXPECT_EQ(f.totals[0].second.toString(2), "6.00");
    EXPECT_TRUE(m.files[1].totals.isEmpty());

    // The archive compares as the folder it came from.
    EXPECT_FALSE(compareSets(loadFileSet(kept.path), loadFileSet(out)).differs());
    ASSERT_EQ(archivedRuns(data).size(), 1);
    EXPECT_EQ(lastRun(data, "001", "2024", "03")->path, kept.path);
    // lastRun gives no value for a month that has no archive.
    EXPECT_FALSE(lastRun(data, "001", "2024", "04").has_value());
}

TEST_F(RunArchiveTest, OnlyTheLastRunsOfTheMonthAreKept) {
    Manifest m = march();
    for (int i = 0; i < 4; ++i) {
        // With a cap of 2, runs at 09:30, 09:31, 09:32 and 09:33 leave only the last two, each
        // named from its manifest time.
        keepRun(data, m, out, {"Empenho.xml"}, 2);
        m.time = m.time.addSecs(60);
    }
    EXPECT_EQ(QDir(monthFolder()).entryList(QDir::Files),
              (QStringList{"20240410-093200-000.tar.gz", "20240410-093300-000.tar.gz"}));
    // Two runs in the same second keep their order.
    keepRun(data, m, out, {"Empenho.xml"}, 10);
    // Both of these runs share the time 09:34; the one made later must still come out last, so
    // lastRun gives the Funcao.xml run.
    keepRun(data, m, out, {"Funcao.xml"}, 10);
    EXPECT_EQ(lastRun(data, "001", "2024", "03")->manifest.files[0].name, "Funcao.xml");
}

// Files are streamed into the archive in blocks: a file of several blocks
// comes out whole, and one that changed after the manifest described it
// leaves no archive.
TEST_F(RunArchiveTest, FilesGoInInBlocksAndAChangedOneLeavesNoArchive) {
    const QByteArray big = commitments(5000);
    // 5000 rows must exceed 3 × 2^18 = 786432 bytes, so the file spans several blocks.
    ASSERT_GT(big.size(), 3 * (1 << 18));
    write("Empenho.xml", big);
    const QList<ArchiveEntry> entries =
        readTarGz(keepRun(data, march(), out, {"Empenho.xml"}, 10).path);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].bytes, big);

    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Sha256).toHex());
    // Each case rewrites the file after its hash was taken; the third keeps the size, so only the
    // SHA-256 comparison can catch it.
    struct Case {
        const char* name;
        QByteArray now;
    } cases[] = {{"grown", big + "<x/>"},
                 {"cut", big.left(big.size() - 1)},
                 {"same size, a byte changed", QByteArray(big).replace(big.size() / 2, 1, "#")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("Empenho.xml", c.now);
        const QString path = dir.filePath("mudou.tar.gz");
        try {
            TarGzWriter writer(path);
            // Passes big's size and hash as what the file should be, while the file on disk now
            // holds c.now.
            writer.addFile("Empenho.xml", out + "Empenho.xml", 0, big.size(), sha);
            writer.commit();
            // Reaching this point means commit accepted a file that no longer matches its size and
            // hash.
            ADD_FAILURE() << "a changed file was archived";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("mudou durante o arquivamento"))
                << e.message().toStdString();
        }
        // A refused write must remove its partial archive, not leave it under the final name.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// A damaged or cut archive is refused whole, never read in part.
TEST_F(RunArchiveTest, ADamagedArchiveIsRefused) {
    write("Empenho.xml", commitments(3000));
    const QString path = keepRun(data, march(), out, {"Empenho.xml"}, 10).path;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"cut in the middle", whole.left(whole.size() / 2)},
                 {"cut before its end", whole.left(whole.size() - 4)},
                 {"a byte changed", QByteArray(whole).replace(whole.size() / 3, 1, "\x55")},
                 {"empty", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bad = dir.filePath("ruim.tar.gz");
        // Each damaged copy is written whole; both readers must throw rather than return whatever
        // part they could decode.
        saveWhole(bad, c.bytes);
        EXPECT_THROW(readTarGz(bad), Error);
        EXPECT_THROW(loadFileSet(bad), Error);
    }
}

// A full disk leaves no archive and nothing half-written beside it.
TEST_F(RunArchiveTest, AFullDiskLeavesNoArchive) {
    const QStringList files = {"Empenho.xml", "Funcao.xml"};
    // A whole archive of these files is made first, only to learn its size for the rooms tried
    // below.
    const qint64 size = QFileInfo(keepRun(data, march(), out, files, 10).path).size();
    // Removing the folder leaves no archive, so anything found later came from the failing run.
    QDir(monthFolder()).removeRecursively();
    // Rooms of none, a third and one byte short of the archive make each write fail at a different
    // point.
    for (const qint64 room : {qint64(0), size / 3, size - 1}) {
        SCOPED_TRACE(room);
        // Lets room bytes be written before writes fail with ENOSPC; -1 turns the simulation off.
        simulateFullDiskAfter(room);
        try {
            keepRun(data, march(), out, files, 10);
            ADD_FAILURE() << "written on a full disk";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(qt_error_string(ENOSPC))) << e.message().toStdString();
        }
        simulateFullDiskAfter(-1);
        // Hidden temporary files count too: nothing at all may remain after a failed run.
        EXPECT_EQ(everything(), QStringList());
    }
    // With the disk back, the same run succeeds and leaves exactly one file.
    keepRun(data, march(), out, files, 10);
    EXPECT_EQ(everything().size(), 1);
}

// Killed at any moment while it writes, the process leaves the archive whole
// or absent.
TEST_F(RunArchiveTest, AKilledRunLeavesTheArchiveWholeOrAbsent) {
    // 20000 rows make the write long enough to be killed partway through.
    write("Empenho.xml", commitments(20000));
    // Round 0 runs to its end and gives the time the others are killed within.
    QRandomGenerator random(7);
    QElapsedTimer t;
    qint64 duration = 0;
    int whole = 0, absent = 0;
    // Round 0 is never killed and must succeed; its time in milliseconds bounds the kill delay of
    // rounds 1 to 11.
    for (int round = 0; round < 12; ++round) {
        QDir(monthFolder()).removeRecursively();
        t.start();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit, so no destructor runs in it; the fixture's QTemporaryDir
        // would otherwise remove the folder the parent still checks.
        if (child == 0) {
            try {
                keepRun(data, march(), out, {"Empenho.xml", "Funcao.xml"}, 10);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        if (round > 0) {
            // duration ms × 1000 gives µs, and × 1.3 lets some kills land after the run ended;
            // round 0 at 200 ms gives delays up to 260000 µs. The +1 keeps the bound above zero,
            // and the fixed seed 7 repeats the same delays.
            usleep(useconds_t(random.bounded(duration * 1300 + 1)));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (round == 0) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            duration = t.elapsed();
        }
        // Only *.tar.gz names count; any archive found must be whole and readable.
        const QStringList archives = QDir(monthFolder()).entryList({"*.tar.gz"}, QDir::Files);
        ASSERT_LE(archives.size(), 1);
        if (archives.isEmpty()) {
            ++absent;
            continue;
        }
        ++whole;
        const FileSet set = loadFileSet(monthFolder() + archives[0]);
        ASSERT_EQ(set.files.size(), 2);
        EXPECT_EQ(set.files[0].bytes, commitments(20000));
    }
    // Round 0 alone guarantees one whole archive; the printed split shows how the kills fell.
    EXPECT_GE(whole, 1);
    std::cout << whole << " whole, " << absent << " absent\n";
}

} // namespace
