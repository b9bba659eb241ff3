#include "data/CouncillorFile.h"
#include "data/DataPacket.h"
#include "data/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
namespace cv = sigap::councillors;

namespace {

class CouncillorFile : public ::testing::Test {
protected:
    QString folder() const { return dir.path() + u'/'; }
    QString path(const QString& name) const { return folder() + name; }
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Two councillors in the given layout; the second has no movement month.
    void writeOld(const QList<Field>& layout, const Value& reference = {}) const {
        RecordSet s(layout);
        const bool hasReference = s.fieldIndex(QStringLiteral("subMesAnoReferencia")) >= 0;
        const struct {
            const char *entidade, *nome, *cpf, *mensal, *extra, *total;
            Value movimento;
        } rows[] = {
            {"0123", "José Açaí", "12345678901", "1500.50", "300.00", "1800.50",
             QDate(2011, 3, 31)},
            {"0123", "Maria", "98765432100", "10", "0", "10", Value()},
        };
        for (const auto& r : rows) {
            const qsizetype n = s.appendRow();
            s.setValue(n, "subCodigoEntidade", r.entidade);
            s.setValue(n, "subMesAnoMovimento", r.movimento);
            s.setValue(n, "subNomeVereador", r.nome);
            s.setValue(n, "subCPF", r.cpf);
            s.setValue(n, "subMensal", r.mensal);
            s.setValue(n, "subExtraordinario", r.extra);
            s.setValue(n, "subTotal", r.total);
            if (hasReference) s.setValue(n, "subMesAnoReferencia", reference);
        }
        datapacket::save(s, path(cv::kFile));
    }

    QTemporaryDir dir;
};

TEST_F(CouncillorFile, NeitherFileCreatesAnEmptyCurrentOne) {
    const cv::Prepared p = cv::prepare(folder());
    EXPECT_EQ(p.preparation, cv::Preparation::Created);
    EXPECT_TRUE(p.set.isEmpty());
    const RecordSet saved = datapacket::load(path(cv::kFile2008));
    QStringList names;
    for (const Field& f : saved.fields())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"subCodigoEntidade", "subMesAnoMovimento", "subMesAnoReferencia",
                                  "subNomeVereador", "subCPF", "subMensal", "subExtraordinario",
                                  "subTotal"}));
    EXPECT_FALSE(QFileInfo::exists(path(cv::kFile)));
}

TEST_F(CouncillorFile, OlderLayoutIsConvertedWithTheMovementAsReferenceMonth) {
    writeOld(cv::olderFields());
    QList<bool> waits;
    const cv::Prepared p = cv::prepare(folder(), [&](bool on) { waits << on; });
    EXPECT_EQ(p.preparation, cv::Preparation::Converted);
    EXPECT_EQ(waits, (QList<bool>{true, false}));
    const RecordSet saved = datapacket::load(path(cv::kFile2008));
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.text(0, "subNomeVereador"), QStringLiteral("José Açaí"));
    EXPECT_EQ(saved.text(0, "subMensal"), QStringLiteral("1500.50"));
    EXPECT_EQ(saved.text(1, "subCPF"), QStringLiteral("98765432100"));
    EXPECT_EQ(saved.value(0, "subMesAnoReferencia").toDate(), QDate(2011, 3, 31));
    EXPECT_TRUE(saved.value(1, "subMesAnoReferencia").isNull());
    EXPECT_EQ(p.set.rowCount(), 2); // what was loaded is the file written
}

TEST_F(CouncillorFile, CurrentLayoutKeepsItsReferenceMonth) {
    writeOld(cv::fields(), QDate(2011, 2, 28));
    const cv::Prepared p = cv::prepare(folder());
    EXPECT_EQ(p.preparation, cv::Preparation::Converted);
    ASSERT_EQ(p.set.rowCount(), 2);
    EXPECT_EQ(p.set.value(0, "subMesAnoReferencia").toDate(), QDate(2011, 2, 28));
    EXPECT_EQ(p.set.value(0, "subMesAnoMovimento").toDate(), QDate(2011, 3, 31));
}

TEST_F(CouncillorFile, AnExistingCurrentFileIsLoadedUnchanged) {
    for (const bool olderToo : {false, true}) {
        SCOPED_TRACE(olderToo ? "both files" : "only the current file");
        QFile::remove(path(cv::kFile));
        QFile::remove(path(cv::kFile2008));
        writeOld(cv::fields(), QDate(2011, 1, 31));
        QFile::rename(path(cv::kFile), path(cv::kFile2008));
        if (olderToo) writeOld(cv::olderFields());
        const QByteArray before = bytes(cv::kFile2008);

        const cv::Prepared p = cv::prepare(folder(), [](bool) { ADD_FAILURE() << "converted"; });
        EXPECT_EQ(p.preparation, cv::Preparation::Kept);
        EXPECT_EQ(bytes(cv::kFile2008), before);
        EXPECT_EQ(QFileInfo::exists(path(cv::kFile)), olderToo);
        ASSERT_EQ(p.set.rowCount(), 2);
        EXPECT_EQ(p.set.value(1, "subMesAnoReferencia").toDate(), QDate(2011, 1, 31));
    }
}

TEST_F(CouncillorFile, AnUnreadableOlderFileWritesNothing) {
    RecordSet missingName({{"subCodigoEntidade", {}, FieldType::Text, 4},
                           {"subMesAnoMovimento", {}, FieldType::Date}});
    missingName.appendRow();
    datapacket::save(missingName, path(cv::kFile));
    QList<bool> waits;
    EXPECT_THROW(cv::prepare(folder(), [&](bool on) { waits << on; }), Error);
    EXPECT_EQ(waits, (QList<bool>{true, false})); // the wait window goes away
    EXPECT_FALSE(QFileInfo::exists(path(cv::kFile2008)));

    {
        QFile f(path(cv::kFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<DATAPACKET><METADATA>");
    }
    EXPECT_THROW(cv::prepare(folder()), Error);
    EXPECT_FALSE(QFileInfo::exists(path(cv::kFile2008)));
}

} // namespace
