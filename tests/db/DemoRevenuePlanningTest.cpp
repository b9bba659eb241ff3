// The revenue and planning files of a full December export of the clean demo:
// written with rows and without a log entry, well-formed, one element per row
// listed; the guidelines file splits the targets of the planning module's own
// "LDOMETAS.XML" (in the form that module writes) over the six bimesters.
#include "data/Amount.h"
#include "data/DataPacket.h"
#include "data/Paths.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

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

class DemoRevenuePlanningTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (!demo_) demo_ = make(1);
    }

protected:
    static inline std::unique_ptr<Made> demo_;
};

TEST_F(DemoRevenuePlanningTest, DecemberFilesHaveRowsLogNothingAndParse) {
    const QString metas = PathResolver(demo_->ini).retornaCaminho("D") + "LDOMETAS.XML";
    // Written the way the host's engine writes it, not by this program.
    QFile raw(metas);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("encoding="));
    EXPECT_TRUE(bytes.contains("fieldtype=\"r8\""));
    EXPECT_TRUE(bytes.contains("CHANGE_LOG="));

    QTemporaryDir out;
    RecordingPort port;
    const ExportResult r =
        exportEntity01(demo_->ini, 12, QStringLiteral("all"), false, out.path() + u'/', port);
    ASSERT_TRUE(port.started) << r.message;
    EXPECT_NE(r.outcome, Outcome::Failed) << r.message;
    EXPECT_NE(r.outcome, Outcome::Stopped) << r.message;
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        EXPECT_FALSE(kFiles.contains(r.log.text(i, "ARQUIVO")))
            << r.log.text(i, "ARQUIVO") << ": " << r.log.text(i, "DESCRICAO");

    QMap<QString, Parsed> parsed;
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
        EXPECT_GT(p.records.size(), 0);
        EXPECT_EQ(row->status, FileRow::Status::Generated);
        parsed.insert(name, p);
    }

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
