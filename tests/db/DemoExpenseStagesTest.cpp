// The liquidation and payment files of a full export of the clean demo
// (December, every group, the prefeitura): written without a log entry, well
// formed, and numbered the way EMPENHO.XML numbers the commitments, so that
// every liquidation's commitment, every document's and every payment's
// liquidation and every apportioned payment is found in the file before.
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

// A SIGAP file as read back: its root and, per tag, the values in order.
struct Read {
    QString root;
    qsizetype records = 0;
    QMap<QString, QStringList> values;
    QString error;
};

Read read(const QString& path) {
    Read out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("ausente");
        return out;
    }
    QXmlStreamReader xml(&f);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1) out.root = xml.name().toString();
            if (depth == 2) ++out.records;
            if (depth == 3) {
                const QString tag = xml.name().toString();
                out.values[tag].append(xml.readElementText());
                --depth; // readElementText consumed the end element
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    if (xml.hasError()) out.error = xml.errorString();
    return out;
}

class DemoExpenseStagesTest : public ::testing::Test {
public:
    // A demo of its own: the run that writes sets the daily lock.
    static void SetUpTestSuite() {
        if (!demo_) demo_ = make(1);
    }

protected:
    static inline std::unique_ptr<Made> demo_;
};

TEST_F(DemoExpenseStagesTest, DecemberNumbersAgreeAcrossTheFiles) {
    QTemporaryDir out;
    RecordingPort port;
    const ExportResult r =
        exportEntity01(demo_->ini, 12, QStringLiteral("all"), false, out.path() + u'/', port);
    ASSERT_TRUE(port.started) << r.message;
    EXPECT_EQ(r.outcome, Outcome::Success) << r.message;

    const QStringList names = {"EMPENHO.XML", "LIQUIDACAO.XML", "COMPROVANTELIQUIDACAO.XML",
                               "PAGAMENTO.XML", "PAGAMENTOFINANCEIRO.XML"};
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        EXPECT_FALSE(names.contains(r.log.text(i, "ARQUIVO")))
            << r.log.text(i, "ARQUIVO") << ": " << r.log.text(i, "DESCRICAO");

    QMap<QString, Read> files;
    for (const QString& name : names) {
        SCOPED_TRACE(name);
        const FileLayout& l = layout(name);
        const Read f = read(QDir(out.path()).filePath(l.fileName()));
        ASSERT_EQ(f.error, QString());
        EXPECT_EQ(f.root, l.root);
        EXPECT_GT(f.records, 0);
        const auto row = std::find_if(r.files.cbegin(), r.files.cend(),
                                      [&](const FileRow& x) { return x.name == name; });
        ASSERT_NE(row, r.files.cend());
        EXPECT_EQ(QString::number(f.records), row->rows);
        EXPECT_EQ(row->status, FileRow::Status::Generated);
        files.insert(name, f);
    }

    const auto set = [&](const char* file, const char* tag) {
        const QStringList v = files[file].values[tag];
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
        const QStringList numbers = files[link.file].values[link.tag];
        EXPECT_EQ(numbers.size(), files[link.file].records);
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
