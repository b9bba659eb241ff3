// A full export of the clean demo, December with every group, as the
// prefeitura and as the câmara: the commitment and registry files are written
// without a log entry, they parse as XML with their root and one element per
// record listed, and only the câmara sends its councillors' subsidies.
#include "data/Amount.h"
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/Catalogue.h"
#include "export/Taxpayer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

const QStringList kFiles = {
    "EMPENHO.XML",        "SUBSIDIOVEREADORES.XML",
    "ORGAO.XML",          "UNIDADEORCAMENTARIA.XML",
    "FUNCAO.XML",         "SUBFUNCAO.XML",
    "PROGRAMA.XML",       "PROJETOATIVIDADEOPERACAOESPECIAL.XML",
    "RUBRICADESPESA.XML", "RECURSOVINCULADO.XML",
    "CREDOR.XML",
};

// The file's elements: root, then one element per record with its tags.
struct Parsed {
    QString root;
    QList<QMap<QString, QString>> records;
    QString error;
};

Parsed parse(const QString& path) {
    Parsed p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        p.error = QStringLiteral("ausente");
        return p;
    }
    QXmlStreamReader xml(&f);
    int depth = 0;
    QString tag;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1) p.root = xml.name().toString();
            if (depth == 2) p.records.append(QMap<QString, QString>());
            if (depth == 3) tag = xml.name().toString();
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters() && depth == 3) {
            p.records.last()[tag] += xml.text().toString();
        }
    }
    if (xml.hasError()) p.error = xml.errorString();
    return p;
}

class DemoExportFilesTest : public ::testing::Test {
public:
    // A demo of its own: the run that writes sets the daily lock.
    static void SetUpTestSuite() {
        if (!demo_) demo_ = make(1);
    }

protected:
    static inline std::unique_ptr<Made> demo_;
};

TEST_F(DemoExportFilesTest, DecemberOfBothEntitiesLogsNothingAndParses) {
    const struct {
        const char* entity;
        qsizetype councillorRows; // nine seats, twelve months
    } cases[] = {{"01", 0}, {"02", 9 * 12}};
    const int year = HostDb(PathResolver(demo_->ini).currentDatabase()).year();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        QTemporaryDir out;
        RecordingPort port;
        const ExportResult r = exportEntity(demo_->ini, QString::fromLatin1(c.entity), 12,
                                            QStringLiteral("all"), false, out.path() + u'/', port);
        ASSERT_TRUE(port.started) << r.message;
        EXPECT_NE(r.outcome, Outcome::Failed) << r.message;
        EXPECT_NE(r.outcome, Outcome::Stopped) << r.message;

        for (qsizetype i = 0; i < r.log.rowCount(); ++i)
            EXPECT_FALSE(kFiles.contains(r.log.text(i, "ARQUIVO")))
                << r.log.text(i, "ARQUIVO") << ": " << r.log.text(i, "DESCRICAO");

        for (const QString& name : kFiles) {
            SCOPED_TRACE(name.toStdString());
            const FileLayout& l = layout(name);
            const auto row = std::find_if(r.files.cbegin(), r.files.cend(),
                                          [&](const FileRow& f) { return f.name == name; });
            ASSERT_NE(row, r.files.cend());
            const Parsed p = parse(QDir(out.path()).filePath(l.fileName()));
            ASSERT_EQ(p.error, QString());
            EXPECT_EQ(p.root, l.root);
            EXPECT_EQ(QString::number(p.records.size()), row->rows);
            if (name == u"SUBSIDIOVEREADORES.XML") {
                EXPECT_EQ(p.records.size(), c.councillorRows);
                EXPECT_EQ(row->status,
                          c.councillorRows ? FileRow::Status::Generated : FileRow::Status::NoRows);
            } else {
                EXPECT_GT(p.records.size(), 0);
                EXPECT_EQ(row->status, FileRow::Status::Generated);
            }
        }

        // The subsidies as the audit court reads them: the câmara's code, the
        // reference month as movement, valid CPFs and totals that add up.
        const Parsed subsidios =
            parse(QDir(out.path()).filePath(layout("SUBSIDIOVEREADORES.XML").fileName()));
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
