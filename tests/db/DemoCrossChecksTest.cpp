// The cross-file checks on the clean demo: a full December export of entity 01
// runs both and neither finds anything.
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/CrossChecks.h"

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
    ExportRequest req;
    for (const EntityItem& e : loadEntities(dm, port).items)
        if (e.code == u"01") req.entityItem = e.item;
    req.monthItem = monthItems().at(11);
    req.groups = groupsOf("all");
    req.orgao = "1";
    req.unidade = "1";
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
