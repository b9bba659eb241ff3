// The revenue and planning files of a full December export of the clean demo:
// written with rows and without a log entry, well-formed, one element per row
// listed; the guidelines file splits the targets of the planning module's own
// "LDOMETAS.XML" (in the form that module writes) over the six bimesters.
#include "data/Amount.h"
#include "data/DataPacket.h"
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

const QStringList kFiles = {
    "BALANCETERECEITA.XML",
    "RECEITA.XML",
    "DECRETO.XML",
    "RECEITADESPESAEXTRAORCAMENTARIA.XML",
    "Ppa.XML",
    "PpaLdo.XML",
    "LoaDespesa.XML",
    "LoaReceita.XML",
};

// A demo of its own: the run that writes sets the daily lock.
class DemoRevenuePlanningTest : public OwnDemoTest<DemoRevenuePlanningTest> {};

TEST_F(DemoRevenuePlanningTest, DecemberFilesHaveRowsLogNothingAndParse) {
    const QString metas = PathResolver(demo_->ini).retornaCaminho("D") + "LDOMETAS.XML";
    // Written the way the host's engine writes it, not by this program.
    QFile raw(metas);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("encoding="));
    EXPECT_TRUE(bytes.contains("fieldtype=\"r8\""));
    EXPECT_TRUE(bytes.contains("CHANGE_LOG="));

    const DecemberExport run(demo_->ini, QStringLiteral("01"));
    const ExportResult& r = run.result;
    ASSERT_TRUE(run.port.started) << r.message;
    EXPECT_NE(r.outcome, Outcome::Failed) << r.message;
    EXPECT_NE(r.outcome, Outcome::Stopped) << r.message;
    QMap<QString, Parsed> parsed;
    ASSERT_NO_FATAL_FAILURE(readFilesWithRows(run, kFiles, parsed));

    // The six bimesters of each result add up to the planning module's
    // annual target.
    const RecordSet targets = datapacket::load(metas);
    const auto annual = [&](const QString& prefix) {
        for (qsizetype i = 0; i < targets.rowCount(); ++i)
            if (targets.text(i, "ESP").startsWith(prefix))
                return *Amount::parse(
                    QString::number(targets.value(i, "VCRRA").toDouble(), 'f', 2));
        return Amount();
    };
    const QMap<QString, QString>& ldo = parsed["PpaLdo.XML"].records.first();
    for (const auto& [tag, prefix] :
         {std::pair{"Nominal", "Resultado Nominal"}, std::pair{"Primario", "Resultado Prim"}}) {
        Amount sum;
        for (int b = 1; b <= 6; ++b)
            sum += *Amount::parse(
                ldo.value(QStringLiteral("ploMetaResultado%1%2oBimestre").arg(tag).arg(b)));
        EXPECT_EQ(sum, annual(prefix)) << tag;
        EXPECT_NE(sum, Amount()) << tag;
    }
}

} // namespace
