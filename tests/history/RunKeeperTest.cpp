/*
 * Runs the export engine (gerar) on a test installation with runKeeper as the request's keepRun
 * hook, so each export that succeeds is archived under the installation's HISTORICO folder and
 * sets TRAVADIARIO. The fixture swaps in a single generator that writes EMPENHO.XML from the
 * fixture's values list, and it clears the pre-run, post-run and written-file checks. One test
 * changes a value between two runs and compares their archives. The other shows that a failed
 * archive or a dry run sets no lock and keeps no archive.
 */
#include "history/RunKeeper.h"
#include "data/SafeFile.h"
#include "export/ExportHarness.h"
#include "export/files/Catalogue.h"
#include "history/Compare.h"
#include "history/RunArchive.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::history;
using sigap::test::TestInstallation;
using Outcome = ExportResult::Outcome;

namespace {

const char* kBase = R"(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.000.000/0001-00', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
)";

// Answers yes to every question and keeps the last message, so a failing ASSERT can print it.
class QuietPort : public ExportPort {
public:
    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
    QString last;
};

// Commitments as a generator writes them; `values` by row.
Generator commitmentFile(const QList<const char*>* values) {
    // Captures the pointer, not a copy, so changing the fixture's values between gerar calls
    // changes what the next run writes.
    return [values](RunContext& ctx) {
        ctx.Error = false;
        ctx.CRIAR_ARQ("EMPENHO.XML");
        const FileLayout& l = layout("EMPENHO.XML");
        RecordSet set = l.createRecordSet();
        for (qsizetype i = 0; i < values->size(); ++i) {
            const qsizetype r = set.appendRow();
            // Row i gets number 2011000001 + i, so the second row (i = 1) is 2011000002.
            set.setValue(r, "empNumero", QString::number(2011000001 + i));
            set.setValue(r, "empValor", QString::fromLatin1((*values)[i]));
            set.setValue(r, "empSinalValor", "+");
            set.setValue(r, "empHistorico", QStringLiteral("AQUISIÇÃO %1").arg(i));
        }
        ctx.writeFile("EMPENHO.XML", l.root, set);
    };
}

class RunKeeperTest : public ::testing::Test {
protected:
    // The engine runs only the first group and its one generator; runKeeper archives each finished
    // run as user contador.
    RunKeeperTest() : inst(kBase), req(sigap::test::engineRequest(inst)) {
        req.groups = {true, false, false, false};
        req.preRunCheck = {};
        req.postRunAnalysis = {};
        req.writtenFilesCheck = {}; // one stand-in file of the group
        req.generators = {{"EMPENHOS", commitmentFile(&values)}};
        req.keepRun = runKeeper(inst.dm(), "contador");
    }
    void TearDown() override { simulateFullDiskAfter(-1); }
    // Reads the TRAVADIARIO lock; NULL means no archived run has set it.
    Value lock() {
        db::Transaction tr(inst.dm().Conexao);
        return db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI");
    }

    TestInstallation inst;
    ExportRequest req;
    QuietPort port;
    // These values total 425.10; the first test changes 250.00 to 260.00.
    QList<const char*> values{"100.00", "250.00", "75.10"};
};

// Two runs of a month with one commitment's value changed in between: the
// comparison of their archives names that row, that field and the totals.
TEST_F(RunKeeperTest, TwoRunsOfAMonthCompareByTheRowThatChanged) {
    ASSERT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Success) << port.last.toStdString();
    values[1] = "260.00";
    ASSERT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Success) << port.last.toStdString();

    const QList<ArchivedRun> runs = archivedRuns(inst.dataFolder());
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].manifest.entityName, "01 - PREFEITURA MUNICIPAL DE TESTE");
    EXPECT_EQ(runs[1].manifest.month, "03");
    EXPECT_EQ(runs[1].manifest.user, "contador");
    EXPECT_EQ(runs[1].manifest.groups, QStringList{"negocios"});
    // Entity 001 and period 201103 form the month folder under HISTORICO.
    EXPECT_TRUE(runs[1].path.startsWith(inst.dataFolder() + "HISTORICO/001/201103/"));
    // Nothing of the archive in the output folder.
    EXPECT_EQ(QDir(req.outputFolder).entryList(QDir::Files), QStringList{"Empenho.xml"});

    // Only row 2011000002 differs, in empValor; totals go from 100 + 250 + 75.10 = 425.10 to 100 +
    // 260 + 75.10 = 435.10.
    const Comparison c = compareSets(loadFileSet(runs[0].path), loadFileSet(runs[1].path));
    ASSERT_EQ(c.files.size(), 1);
    const FileComparison& f = c.files[0];
    ASSERT_EQ(f.rows.size(), 1);
    EXPECT_EQ(f.rows[0].kind, RowChange::Kind::Changed);
    // Rows are matched on empNumero and empSinalValor, so a new empValor shows as a changed row,
    // not as a removed and an added one.
    EXPECT_EQ(f.rows[0].key, "empNumero=2011000002, empSinalValor=+");
    ASSERT_EQ(f.rows[0].fields.size(), 1);
    EXPECT_EQ(f.rows[0].fields[0].tag, "empValor");
    EXPECT_EQ(f.rows[0].fields[0].before, "250.00");
    EXPECT_EQ(f.rows[0].fields[0].after, "260.00");
    ASSERT_EQ(f.totals.size(), 1);
    EXPECT_EQ(f.totals[0].before.toString(2), "425.10");
    EXPECT_EQ(f.totals[0].after.toString(2), "435.10");
}

// The lock is set only once the archive is whole: a full disk, or a run
// that is not clean, leaves neither.
TEST_F(RunKeeperTest, NoArchiveNoLock) {
    const auto keep = req.keepRun;
    // Wraps the original hook so the run reaches archiving with its files and log already written.
    req.keepRun = [keep](const RunContext& ctx, const ExportRequest& r) {
        simulateFullDiskAfter(0); // the files and the log are whole; the archive is next
        keep(ctx, r);
    };
    const ExportResult r = gerar(inst.dm(), port, req);
    // Reset before the checks, so the folder listing and later runs write normally.
    simulateFullDiskAfter(-1);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(r.message.contains("Histórico da remessa não gravado")) << r.message.toStdString();
    EXPECT_TRUE(lock().isNull());
    EXPECT_TRUE(archivedRuns(inst.dataFolder()).isEmpty());
    EXPECT_TRUE(QDir(historyRoot(inst.dataFolder()) + "001/201103")
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());

    // A dry run keeps nothing either.
    req.keepRun = keep;
    // check = true is the dry run: it succeeds but must neither archive nor lock.
    req.check = true;
    EXPECT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Success);
    EXPECT_TRUE(archivedRuns(inst.dataFolder()).isEmpty());

    req.check = false;
    EXPECT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Success);
    // Only a real run that archives sets the lock.
    EXPECT_FALSE(lock().isNull());
    EXPECT_EQ(archivedRuns(inst.dataFolder()).size(), 1);
}

} // namespace
