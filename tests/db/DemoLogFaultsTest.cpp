// The demo of --log-faults as the export meets it: every problem seeded is
// logged, under its file, by the run of the month and groups it names, and
// the run goes to its end; the clean demo logs nothing for the same runs.
#include "data/Paths.h"
#include "data/RecordSet.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

class DemoLogFaultsTest : public DemoTest {
public:
    static void SetUpTestSuite() {
        DemoTest::SetUpTestSuite();
        if (!faulty_) faulty_ = make(1, demo::Options().seed, &faults_, FaultSet::LogEntries);
    }

protected:
    // The runs that show the faults: month and groups, each once.
    static QMap<QPair<int, QString>, QList<demo::Fault>> runs() {
        QMap<QPair<int, QString>, QList<demo::Fault>> out;
        for (const demo::Fault& f : faults_)
            out[{f.month, f.groups.join(u',')}].append(f);
        return out;
    }

    // The dry run of entity 01 for the month and groups of `run`.
    static ExportResult dryRun(const Made& demo, const QPair<int, QString>& run,
                               RecordingPort& port) {
        return exportEntity01(demo.ini, run.first, run.second, true, {}, port);
    }
    static std::string trace(const QPair<int, QString>& run) {
        return QStringLiteral("mês %1, grupos %2").arg(run.first).arg(run.second).toStdString();
    }

    static inline std::unique_ptr<Made> faulty_;
    static inline QList<demo::Fault> faults_;
};

QSet<QString> entriesOf(const ExportResult& r) {
    QSet<QString> out;
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        out << r.log.text(i, "ARQUIVO") + u'|' + r.log.text(i, "DESCRICAO");
    return out;
}

TEST_F(DemoLogFaultsTest, EveryFaultIsLoggedUnderItsFileAndTheRunGoesOn) {
    ASSERT_FALSE(faults_.isEmpty());
    const auto all = runs();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        SCOPED_TRACE(trace(it.key()));
        RecordingPort port;
        const ExportResult r = dryRun(*faulty_, it.key(), port);
        EXPECT_EQ(r.outcome, Outcome::WithErrors) << r.message;
        EXPECT_TRUE(port.started) << r.message;
        const QSet<QString> logged = entriesOf(r);
        for (const demo::Fault& f : it.value()) {
            EXPECT_EQ(f.kind, demo::Fault::Kind::LogEntry);
            EXPECT_TRUE(logged.contains(f.file + u'|' + f.description))
                << f.text << " → " << f.file << ": " << f.description;
        }
    }
}

TEST_F(DemoLogFaultsTest, TheCleanDemoLogsNothingForTheSameRuns) {
    const auto all = runs();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        SCOPED_TRACE(trace(it.key()));
        RecordingPort port;
        const ExportResult r = dryRun(*demo_, it.key(), port);
        EXPECT_EQ(r.outcome, Outcome::Success) << r.message;
        EXPECT_EQ(entriesOf(r), QSet<QString>());
    }
}

} // namespace

// A run of every group writes all the files the analysis after the run reads:
// it finds the payment whose liquidation was changed and the commitment
// without its rubric; the clean demo's same run ends in success.
TEST_F(DemoLogFaultsTest, TheAnalysisAfterAFullRunFindsWhatTheFilesLogged) {
    const auto payment = std::find_if(faults_.cbegin(), faults_.cend(), [](const demo::Fault& f) {
        return f.file == u"PAGAMENTO.XML" && f.description.startsWith(u"LIQUIDAÇÃO ");
    });
    ASSERT_NE(payment, faults_.cend());
    HostDb db(PathResolver(faulty_->ini).currentDatabase());
    const qint64 nempg =
        db.one("select NEMPG from DESPES where PKEMP = ?", {payment->key.toInt()}).toInt();
    const QString empenho = QStringLiteral("%1%2").arg(db.year()).arg(nempg, 6, 10, QChar(u'0'));
    const QString liquidacao = payment->description.section(u' ', 1, 1);

    RecordingPort port;
    const ExportResult r = exportEntity01(faulty_->ini, payment->month, "all", true, {}, port);
    EXPECT_EQ(r.outcome, Outcome::Analysis) << r.message;
    EXPECT_TRUE(r.analysis.contains(QStringLiteral("LIQUIDAÇÃO: %1/%1%2 não localizado no arquivo "
                                                   "de pagamento.")
                                        .arg(empenho)
                                        .arg(liquidacao.toInt(), 3, 10, QChar(u'0'))))
        << r.analysis.join(u'\n');
    EXPECT_TRUE(r.analysis.contains(QStringLiteral("*- FIM EMPENHOS (ERROS)-*")))
        << r.analysis.join(u'\n');

    RecordingPort clean;
    EXPECT_EQ(exportEntity01(demo_->ini, payment->month, "all", true, {}, clean).outcome,
              Outcome::Success);
}
