// The cross-file checks on the clean demo: a full December export of entity 01
// runs both and neither finds anything.
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/run/CrossChecks.h"

#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

class DemoCrossChecks : public DemoTest {};

TEST_F(DemoCrossChecks, AFullDecemberExportPassesBoth) {
    TDM dm(demo_->ini);
    dm.connectCurrent();
    RecordingPort port;
    ExportRequest req = entityRequest(dm, "01", 12, "all");
    req.check = true; // the auxiliary files go to the run's own folder

    bool preRan = false, postRan = false;
    CrossCheck pre, post;
    req.preRunCheck = [&](RunContext& ctx) {
        preRan = true;
        pre = VerificaPreGeracao(ctx.reader());
        return pre.problems ? pre.lines : QStringList();
    };
    req.postRunAnalysis = [&](RunContext& ctx) {
        postRan = true;
        post = AnalisaArquivos(ctx.programFolder, ctx.ano);
        return post.problems ? post.lines : QStringList();
    };

    const ExportResult r = gerar(dm, port, req);
    EXPECT_EQ(r.outcome, Outcome::Success) << r.message;
    ASSERT_TRUE(preRan);
    EXPECT_FALSE(pre.problems) << pre.lines.join(u'\n');
    // Every file the analysis reads was written by this run, payments included.
    ASSERT_TRUE(postRan) << r.message;
    EXPECT_FALSE(post.problems) << post.lines.join(u'\n');
    EXPECT_EQ(post.lines.value(post.lines.size() - 1), "*- FIM PAGAMENTO (OK)-*");
}

} // namespace

// The demo of --cross-faults: whatever entity, month and groups, the check
// before the run lists both seeded problems and nothing is written.
class DemoCrossFaults : public DemoTest {
public:
    static void SetUpTestSuite() {
        if (!faulty_) faulty_ = make(1, demo::Options().seed, &faults_, FaultSet::CrossChecks);
    }

protected:
    static QString line(demo::Fault::Kind kind) {
        for (const demo::Fault& f : faults_)
            if (f.kind == kind) return f.description;
        return {};
    }

    static inline std::unique_ptr<Made> faulty_;
    static inline QList<demo::Fault> faults_;
};

TEST_F(DemoCrossFaults, EveryExportIsRefusedWithBothProblems) {
    ASSERT_EQ(faults_.size(), 2);
    const QString stars(75, u'*');
    const QStringList expected = {
        "VERIFICANDO LIQUIDAÇÕES",
        "Erro",
        line(demo::Fault::Kind::DuplicatedLiquidation),
        "Solução",
        "Clica no menu Parâmetros > Liquidação e efetue a correção.",
        stars,
        "VERIFICANDO EMPENHOS",
        "Erro",
        line(demo::Fault::Kind::Reinforcement),
        "Solução",
        "Efetue a correção do Empenho.",
        stars,
    };
    const struct {
        const char* entity;
        int month;
        const char* groups;
    } runs[] = {{"01", 1, "all"}, {"01", 12, "negocios"}, {"02", 6, "complementares"}};
    for (const auto& c : runs) {
        SCOPED_TRACE(
            QStringLiteral("%1 mês %2 %3").arg(c.entity).arg(c.month).arg(c.groups).toStdString());
        QTemporaryDir out;
        RecordingPort port;
        const ExportResult r =
            exportEntity(faulty_->ini, c.entity, c.month, c.groups, false, out.path() + u'/', port);
        EXPECT_EQ(r.outcome, Outcome::Refused) << r.message;
        EXPECT_EQ(r.analysis, expected);
        EXPECT_FALSE(port.started);
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}
