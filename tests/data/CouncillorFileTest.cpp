#include "data/CouncillorFile.h"
#include "data/DataPacket.h"
#include "data/Error.h"

#include "support/QtPrinters.h"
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
    void write(const QString& name, const QList<Field>& layout, const Value& reference = {}) const {
        RecordSet s(layout);
        const bool hasReference = cv::isCurrentLayout(s);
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
        datapacket::save(s, path(name));
    }
    static QStringList names(const RecordSet& set) {
        QStringList out;
        for (const Field& f : set.fields())
            out << f.name;
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(CouncillorFile, NeitherFileCreatesAnEmptyCurrentOne) {
    const cv::Prepared p = cv::prepare(folder(), [](bool) { ADD_FAILURE() << "wait window"; });
    EXPECT_EQ(p.preparation, cv::Preparation::Created);
    EXPECT_TRUE(p.set.isEmpty());
    EXPECT_EQ(
        names(datapacket::load(path(cv::kFile))),
        (QStringList{"subCodigoEntidade", "subMesAnoMovimento", "subMesAnoReferencia",
                     "subNomeVereador", "subCPF", "subMensal", "subExtraordinario", "subTotal"}));
    EXPECT_FALSE(QFileInfo::exists(path(cv::kFile2008)));
}

// The window's file, in the current layout, is what every start finds again:
// never read as the older layout, never written, whatever else is there.
TEST_F(CouncillorFile, TheWindowsFileIsLoadedUnchanged) {
    for (const bool with2008 : {false, true}) {
        SCOPED_TRACE(with2008 ? "with VEREADOR_RO2008.XML" : "alone");
        QFile::remove(path(cv::kFile2008));
        write(cv::kFile, cv::fields(), QDate(2011, 1, 31));
        if (with2008) write(cv::kFile2008, cv::fields(), QDate(2010, 12, 31));
        const QByteArray before = bytes(cv::kFile);

        for (int start = 0; start < 2; ++start) {
            const cv::Prepared p =
                cv::prepare(folder(), [](bool) { ADD_FAILURE() << "converted"; });
            EXPECT_EQ(p.preparation, cv::Preparation::Kept);
            EXPECT_EQ(bytes(cv::kFile), before);
            ASSERT_EQ(p.set.rowCount(), 2);
            // Not the movement month of a conversion, not the other file's.
            EXPECT_EQ(p.set.value(0, "subMesAnoReferencia").toDate(), QDate(2011, 1, 31));
            EXPECT_EQ(p.set.value(1, "subMesAnoReferencia").toDate(), QDate(2011, 1, 31));
        }
    }
}

TEST_F(CouncillorFile, OlderLayoutIsConvertedInPlaceWithTheMovementAsReferenceMonth) {
    write(cv::kFile, cv::olderFields());
    QList<bool> waits;
    const cv::Prepared p = cv::prepare(folder(), [&](bool on) { waits << on; });
    EXPECT_EQ(p.preparation, cv::Preparation::Converted);
    EXPECT_EQ(waits, (QList<bool>{true, false}));
    const RecordSet saved = datapacket::load(path(cv::kFile));
    EXPECT_TRUE(cv::isCurrentLayout(saved));
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.text(0, "subNomeVereador"), QStringLiteral("José Açaí"));
    EXPECT_EQ(saved.text(0, "subMensal"), QStringLiteral("1500.50"));
    EXPECT_EQ(saved.text(1, "subCPF"), QStringLiteral("98765432100"));
    EXPECT_EQ(saved.value(0, "subMesAnoReferencia").toDate(), QDate(2011, 3, 31));
    EXPECT_TRUE(saved.value(1, "subMesAnoReferencia").isNull());
    EXPECT_EQ(p.set.rowCount(), 2); // what was loaded is the file written
    EXPECT_FALSE(QFileInfo::exists(path(cv::kFile2008)));

    // The next start finds the current layout.
    const QByteArray converted = bytes(cv::kFile);
    EXPECT_EQ(cv::prepare(folder()).preparation, cv::Preparation::Kept);
    EXPECT_EQ(bytes(cv::kFile), converted);
}

TEST_F(CouncillorFile, OnlyThe2008FileIsCarriedOverWithItsReferenceMonths) {
    write(cv::kFile2008, cv::fields(), QDate(2011, 2, 28));
    const QByteArray before2008 = bytes(cv::kFile2008);
    QList<bool> waits;
    const cv::Prepared p = cv::prepare(folder(), [&](bool on) { waits << on; });
    EXPECT_EQ(p.preparation, cv::Preparation::CarriedOver);
    EXPECT_EQ(waits, (QList<bool>{true, false}));
    const RecordSet saved = datapacket::load(path(cv::kFile));
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.value(0, "subMesAnoReferencia").toDate(), QDate(2011, 2, 28));
    EXPECT_EQ(saved.value(0, "subMesAnoMovimento").toDate(), QDate(2011, 3, 31));
    EXPECT_EQ(bytes(cv::kFile2008), before2008);
    EXPECT_EQ(cv::prepare(folder()).preparation, cv::Preparation::Kept);
}

TEST_F(CouncillorFile, AnUnreadableFileWritesNothing) {
    RecordSet missingName({{"subCodigoEntidade", {}, FieldType::Text, 4},
                           {"subMesAnoMovimento", {}, FieldType::Date}});
    missingName.appendRow();
    struct Case {
        const char* label;
        QString file;
    } cases[] = {{"older layout without a field", cv::kFile},
                 {"2008 file without a field", cv::kFile2008}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path(cv::kFile));
        QFile::remove(path(cv::kFile2008));
        datapacket::save(missingName, path(c.file));
        const QByteArray before = bytes(c.file);
        QList<bool> waits;
        EXPECT_THROW(cv::prepare(folder(), [&](bool on) { waits << on; }), Error);
        EXPECT_EQ(waits, (QList<bool>{true, false})); // the wait window goes away
        EXPECT_EQ(bytes(c.file), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{c.file});
    }

    QFile::remove(path(cv::kFile2008));
    {
        QFile f(path(cv::kFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<DATAPACKET><METADATA>");
    }
    EXPECT_THROW(cv::prepare(folder()), Error);
    EXPECT_EQ(bytes(cv::kFile), QByteArray("<DATAPACKET><METADATA>"));
    EXPECT_THROW(cv::load(folder()), Error);
}

TEST_F(CouncillorFile, LoadReadsEitherLayoutInTheCurrentOne) {
    EXPECT_TRUE(cv::load(folder()).isEmpty());
    EXPECT_TRUE(cv::isCurrentLayout(cv::load(folder())));

    write(cv::kFile, cv::olderFields());
    const QByteArray before = bytes(cv::kFile);
    const RecordSet older = cv::load(folder());
    EXPECT_TRUE(cv::isCurrentLayout(older));
    EXPECT_EQ(older.value(0, "subMesAnoReferencia").toDate(), QDate(2011, 3, 31));
    EXPECT_EQ(bytes(cv::kFile), before); // read only

    write(cv::kFile, cv::fields(), QDate(2011, 1, 31));
    EXPECT_EQ(cv::load(folder()).value(0, "subMesAnoReferencia").toDate(), QDate(2011, 1, 31));
}

} // namespace
