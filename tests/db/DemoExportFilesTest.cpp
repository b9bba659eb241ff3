// A full export of the clean demo, December with every group, as the
// prefeitura and as the câmara: the commitment and registry files are written
// without a log entry, they parse as XML with their root and one element per
// record listed, and only the câmara sends its councillors' subsidies.
#include "data/Amount.h"
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/files/Taxpayer.h"

#include <QMap>
#include <gtest/gtest.h>

#include <optional>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

// Every entity sends these with rows; the councillors' subsidies are apart.
const QStringList kFiles = {
    "EMPENHO.XML",
    "ORGAO.XML",
    "UNIDADEORCAMENTARIA.XML",
    "FUNCAO.XML",
    "SUBFUNCAO.XML",
    "PROGRAMA.XML",
    "PROJETOATIVIDADEOPERACAOESPECIAL.XML",
    "RUBRICADESPESA.XML",
    "RECURSOVINCULADO.XML",
    "CREDOR.XML",
};
const QString kSubsidios = QStringLiteral("SUBSIDIOVEREADORES.XML");

// A demo of its own: the run that writes sets the daily lock.
class DemoExportFilesTest : public OwnDemoTest<DemoExportFilesTest> {};

TEST_F(DemoExportFilesTest, DecemberOfBothEntitiesLogsNothingAndParses) {
    const struct {
        const char* entity;
        qsizetype councillorRows; // nine seats, twelve months
    } cases[] = {{"01", 0}, {"02", 9 * 12}};
    const int year = HostDb(PathResolver(demo_->ini).currentDatabase()).year();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        const DecemberExport run(demo_->ini, QString::fromLatin1(c.entity));
        const ExportResult& r = run.result;
        ASSERT_TRUE(run.port.started) << r.message;
        EXPECT_NE(r.outcome, Outcome::Failed) << r.message;
        EXPECT_NE(r.outcome, Outcome::Stopped) << r.message;

        QMap<QString, Parsed> parsed;
        ASSERT_NO_FATAL_FAILURE(readFilesWithRows(run, kFiles, parsed));

        expectNothingLoggedFor(r, {kSubsidios});
        Parsed subsidios;
        FileRow listed;
        ASSERT_NO_FATAL_FAILURE(readListed(r, run.out.path(), kSubsidios, subsidios, listed));
        EXPECT_EQ(subsidios.records.size(), c.councillorRows);
        EXPECT_EQ(listed.status,
                  c.councillorRows ? FileRow::Status::Generated : FileRow::Status::NoRows);

        // The subsidies as the audit court reads them: the câmara's code, the
        // reference month as movement, valid CPFs and totals that add up.
        for (const auto& v : subsidios.records) {
            EXPECT_EQ(v.value("subCodigoEntidade"), u"1532");
            EXPECT_EQ(v.value("subMesAnoMovimento"), QStringLiteral("%1-12-31").arg(year));
            EXPECT_TRUE(v.value("subMesAnoReferencia").startsWith(QString::number(year)));
            EXPECT_FALSE(v.value("subNomeVereador").isEmpty());
            EXPECT_TRUE(taxpayer::cpfValido(v.value("subCPF"))) << v.value("subCPF");
            const std::optional<Amount> mensal = Amount::parse(v.value("subMensal"));
            const std::optional<Amount> extra = Amount::parse(v.value("subExtraordinario"));
            const std::optional<Amount> total = Amount::parse(v.value("subTotal"));
            ASSERT_TRUE(mensal && extra && total);
            EXPECT_TRUE(*mensal > Amount()) << v.value("subMensal");
            EXPECT_TRUE(*mensal + *extra == *total) << v.value("subTotal");
        }
    }
}

} // namespace
