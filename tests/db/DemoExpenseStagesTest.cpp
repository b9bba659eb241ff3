// The liquidation and payment files of a full export of the clean demo
// (December, every group, the prefeitura): written without a log entry, well
// formed, and numbered the way EMPENHO.XML numbers the commitments, so that
// every liquidation's commitment, every document's and every payment's
// liquidation and every apportioned payment is found in the file before.
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

// A demo of its own: the run that writes sets the daily lock.
class DemoExpenseStagesTest : public OwnDemoTest<DemoExpenseStagesTest> {};

TEST_F(DemoExpenseStagesTest, DecemberNumbersAgreeAcrossTheFiles) {
    const DecemberExport run(demo_->ini, QStringLiteral("01"));
    const ExportResult& r = run.result;
    ASSERT_TRUE(run.port.started) << r.message;
    EXPECT_EQ(r.outcome, Outcome::Success) << r.message;

    const QStringList names = {"EMPENHO.XML", "LIQUIDACAO.XML", "COMPROVANTELIQUIDACAO.XML",
                               "PAGAMENTO.XML", "PAGAMENTOFINANCEIRO.XML"};
    QMap<QString, Parsed> files;
    ASSERT_NO_FATAL_FAILURE(readFilesWithRows(run, names, files));

    const auto set = [&](const char* file, const char* tag) {
        const QStringList v = files[file].values(tag);
        return QSet<QString>(v.cbegin(), v.cend());
    };
    const struct {
        const char* file;
        const char* tag;
        const char* inFile;
        const char* inTag;
    } links[] = {
        {"LIQUIDACAO.XML", "liqEmpenhoNumero", "EMPENHO.XML", "empNumero"},
        {"COMPROVANTELIQUIDACAO.XML", "cliNumeroLiquidacao", "LIQUIDACAO.XML",
         "liqNumeroLiquidacao"},
        {"PAGAMENTO.XML", "pagEmpenhoNumero", "EMPENHO.XML", "empNumero"},
        {"PAGAMENTO.XML", "pagNumeroLiquidacao", "LIQUIDACAO.XML", "liqNumeroLiquidacao"},
        {"PAGAMENTOFINANCEIRO.XML", "pfiNumeroLiquidacao", "LIQUIDACAO.XML", "liqNumeroLiquidacao"},
        {"PAGAMENTOFINANCEIRO.XML", "pfiNumeroPagamento", "PAGAMENTO.XML", "pagNumeroPagamento"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(std::string(link.file) + " " + link.tag);
        const QStringList numbers = files[link.file].values(link.tag);
        EXPECT_EQ(numbers.size(), files[link.file].records.size());
        const QSet<QString> known = set(link.inFile, link.inTag);
        for (const QString& n : numbers)
            EXPECT_TRUE(known.contains(n)) << n << " ausente de " << link.inFile;
    }
}

// Every liquidation of every month has its document, so that no month's
// receipts file logs one missing.
TEST_F(DemoExpenseStagesTest, EveryLiquidationHasADocument) {
    HostDb db(PathResolver(demo_->ini).currentDatabase());
    EXPECT_GT(db.one("SELECT COUNT(*) FROM VIEWLIQ").toInt(), 0);
    EXPECT_EQ(db.rows("SELECT A.PKEMP, A.NUMSUB FROM VIEWLIQ A WHERE NOT EXISTS (SELECT 1 FROM "
                      "NOTA N WHERE N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB)"),
              QStringList());
}

} // namespace
