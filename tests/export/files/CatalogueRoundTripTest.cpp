/*
 * Builds a record set for each catalogue layout and fills two rows with values sized to every
 * field, plus a third row left unset. It then serializes the set to the data-packet format and
 * parses it back under the layout's file name. Finally it checks that field names, types, sizes
 * and every value come back unchanged.
 */
#include "data/DataPacket.h"
#include "export/files/Catalogue.h"

#include <gtest/gtest.h>

using namespace sigap;

namespace {

// A value that fills the field to its limit, with text the code page holds.
Value sampleFor(const Field& f, int row) {
    // Text is cut or padded with 'x' to exactly f.size characters, because leftJustified is called
    // with truncate set, so every text value sits at its field's limit; row 0 of an Integer field
    // gets a large negative value and row 1 a positive one.
    switch (f.type) {
    case FieldType::Text:
        return QString(QStringLiteral("Ação & <São João> \"Nº\" ") + QString::number(row))
            .leftJustified(f.size, u'x', true);
    case FieldType::Integer:
        return qint64(row == 0 ? -2147483647 : 1234567);
    case FieldType::Date:
        return QDate(2011, 2, 28).addDays(row);
    case FieldType::Timestamp:
    case FieldType::DateTime:
        return QDateTime(QDate(2011, 12, 31), QTime(23, 59, 59));
    case FieldType::Bytes:
        // left(f.size) keeps the byte value within its field even when the field is shorter than
        // the literal; any other field type gets a default-constructed Value.
        return Value::binary(QByteArray("Lei 1.234/2011 \xE7").left(f.size));
    default:
        return {};
    }
}

TEST(CatalogueRoundTrip, EveryLayoutSurvivesTheRecordSetFile) {
    for (const FileLayout& layout : catalogue()) {
        SCOPED_TRACE(layout.listedName.toStdString());
        RecordSet set = layout.createRecordSet();
        for (int row = 0; row < 2; ++row) {
            const qsizetype r = set.appendRow();
            for (int c = 0; c < set.fieldCount(); ++c)
                set.setValue(r, c, sampleFor(set.fields()[c], row));
        }
        // With three rows, the comparison loop below also checks that values never set come back
        // as they went in.
        set.appendRow(); // and a row of nulls

        // parse gets layout.fileName(), the root plus ".xml", together with the serialized bytes.
        const RecordSet back = datapacket::parse(datapacket::serialize(set), layout.fileName());
        // The checks below index back with the original set's counts, so a mismatch in size must
        // stop this layout before they run.
        ASSERT_EQ(back.fieldCount(), set.fieldCount());
        ASSERT_EQ(back.rowCount(), set.rowCount());
        for (int c = 0; c < set.fieldCount(); ++c) {
            const Field& f = set.fields()[c];
            // Files keep the internal names, which the cross-file checks look up.
            EXPECT_EQ(back.fields()[c].name, f.name);
            EXPECT_EQ(back.fields()[c].type, f.type) << f.name.toStdString();
            EXPECT_EQ(back.fields()[c].size, f.size) << f.name.toStdString();
            for (qsizetype r = 0; r < set.rowCount(); ++r)
                EXPECT_EQ(back.value(r, c), set.value(r, c))
                    << f.name.toStdString() << " row " << r << ": "
                    << set.value(r, c).toString().toStdString();
        }
    }
}

} // namespace
