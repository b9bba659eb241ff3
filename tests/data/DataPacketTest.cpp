#include "data/DataPacket.h"
#include "data/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"

using namespace sigap;

namespace {

RecordSet everyType() {
    RecordSet s({{"ARQUIVO", "", FieldType::Text, 50, true},
                 {"LINHA", "", FieldType::Integer},
                 {"DATA", "", FieldType::Date},
                 {"HORA", "", FieldType::Time},
                 {"MOMENTO", "", FieldType::DateTime},
                 {"CARIMBO", "", FieldType::Timestamp},
                 {"VALOR", "", FieldType::Currency},
                 {"TAXA", "", FieldType::Float},
                 {"ATIVO", "", FieldType::Boolean},
                 {"BRUTO", "", FieldType::Bytes, 8}});
    qsizetype r = s.appendRow();
    s.setValue(r, "ARQUIVO", QStringLiteral("São João \"Nº\" <1> & 'x'\r\nlinha 2"));
    s.setValue(r, "LINHA", -7);
    s.setValue(r, "DATA", QDate(2011, 3, 5));
    s.setValue(r, "HORA", QTime(14, 30, 5, 120));
    s.setValue(r, "MOMENTO", QDateTime(QDate(2011, 12, 31), QTime(23, 59, 58, 7)));
    s.setValue(r, "CARIMBO", QDateTime(QDate(2010, 1, 2), QTime(0, 0)));
    s.setValue(r, "VALOR", *Amount::parse(QStringLiteral("-1234567.8901")));
    s.setValue(r, "TAXA", 0.125);
    s.setValue(r, "ATIVO", true);
    s.setValue(r, "BRUTO", Value::binary(QByteArray("\x00\x01\xFF", 3)));
    s.appendRow(); // all null
    r = s.appendRow();
    s.setValue(r, "ARQUIVO", QString());
    s.setValue(r, "ATIVO", false);
    return s;
}

void expectSame(const RecordSet& a, const RecordSet& b) {
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    for (int c = 0; c < a.fieldCount(); ++c) {
        EXPECT_EQ(a.fields()[c].name, b.fields()[c].name);
        EXPECT_EQ(a.fields()[c].type, b.fields()[c].type) << a.fields()[c].name.toStdString();
        EXPECT_EQ(a.fields()[c].size, b.fields()[c].size) << a.fields()[c].name.toStdString();
        EXPECT_EQ(a.fields()[c].required, b.fields()[c].required);
    }
    ASSERT_EQ(a.rowCount(), b.rowCount());
    for (qsizetype r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.fieldCount(); ++c)
            EXPECT_EQ(a.value(r, c), b.value(r, c))
                << "row " << r << " field " << a.fields()[c].name.toStdString() << ": "
                << a.value(r, c).toString().toStdString() << " vs "
                << b.value(r, c).toString().toStdString();
}

TEST(DataPacket, EveryTypeRoundTripsThroughAFile) {
    QTemporaryDir dir;
    const RecordSet original = everyType();
    datapacket::save(original, dir.filePath("x.xml"));
    expectSame(original, datapacket::load(dir.filePath("x.xml")));
}

// What XML 1.0 cannot carry is dropped, never written as a reference the
// reader refuses: the log of a run over dirty host data must stay readable.
TEST(DataPacket, TextXmlCannotCarryIsDroppedAndTheFileStaysReadable) {
    const QChar nul(0), soh(1), us(0x1f), c1(0x81);
    const struct {
        QString stored;
        QString read;
    } cases[] = {
        {QStringLiteral("NUL") + nul + QStringLiteral(" e SOH") + soh + QStringLiteral(" fora") +
             us,
         QStringLiteral("NUL e SOH fora")},
        {QStringLiteral("tab\t cr\r lf\n ficam"), QStringLiteral("tab\t cr\r lf\n ficam")},
        // A byte the code page leaves undefined is a C1 control XML 1.0 still takes.
        {QStringLiteral("C1 ") + c1, QStringLiteral("C1 ") + c1},
    };
    RecordSet set({{"DESCRICAO", "", FieldType::Text, 100}});
    for (const auto& c : cases)
        set.setValue(set.appendRow(), 0, c.stored);
    const RecordSet back = datapacket::parse(datapacket::serialize(set), QStringLiteral("x"));
    ASSERT_EQ(back.rowCount(), set.rowCount());
    for (qsizetype r = 0; r < back.rowCount(); ++r)
        EXPECT_EQ(back.value(r, 0).toString(), cases[r].read) << r;
}

TEST(DataPacket, SavedFileIsPlainAsciiXml) {
    const QByteArray bytes = datapacket::serialize(everyType());
    for (char c : bytes)
        ASSERT_TRUE(uchar(c) < 0x80) << "non-ASCII byte";
    EXPECT_TRUE(bytes.contains(
        R"(<FIELD attrname="ARQUIVO" fieldtype="string" required="true" WIDTH="50"/>)"));
    EXPECT_TRUE(bytes.contains(R"(DATA="20110305")"));
    EXPECT_TRUE(bytes.contains(R"(MOMENTO="20111231T23:59:58007")"));
    EXPECT_TRUE(bytes.contains(R"(VALOR="-1234567.8901")"));
    EXPECT_TRUE(bytes.contains(R"(ATIVO="TRUE")"));
}

// A reader of a few columns of a big file: every row, with only the named
// fields (names in any case) and their values.
TEST(DataPacket, LoadingSomeColumnsKeepsEveryRowWithThoseFieldsOnly) {
    QTemporaryDir dir;
    const RecordSet original = everyType();
    datapacket::save(original, dir.filePath("x.xml"));
    const RecordSet some = datapacket::loadColumns(dir.filePath("x.xml"), {"carimbo", "linha"});
    ASSERT_EQ(some.fieldCount(), 2);
    EXPECT_EQ(some.fields()[0].name, "LINHA"); // the file's order
    EXPECT_EQ(some.fields()[1].name, "CARIMBO");
    ASSERT_EQ(some.rowCount(), original.rowCount());
    for (qsizetype r = 0; r < some.rowCount(); ++r)
        for (const char* name : {"LINHA", "CARIMBO"})
            EXPECT_EQ(some.value(r, QString::fromLatin1(name)),
                      original.value(r, QString::fromLatin1(name)))
                << r << ' ' << name;
}

// A big file is read in pieces: a character cut between two pieces, and a
// file without declaration that turns out not to be UTF-8, read as they would
// be whole.
TEST(DataPacket, LoadingSomeColumnsOfABigFileReadsItsTextWhole) {
    const QByteArray head = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/>"
                            "<FIELD attrname=\"N\" fieldtype=\"i4\"/>"
                            "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    const QByteArray tail = "</ROWDATA></DATAPACKET>";
    struct Case {
        const char* name;
        QByteArray declaration;
        QByteArray accent; // "é" in the file's encoding
    } cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xC3\xA9"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", "\xC3\xA9"},
        {"single byte, undeclared", "<?xml version=\"1.0\"?>", "\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.declaration + head;
        int rows = 0;
        // Rows of odd length, so that the accents fall on every offset.
        while (bytes.size() < 3 * (1 << 20)) {
            bytes += "<ROW NOME=\"Jos" + c.accent + "\" N=\"" + QByteArray::number(rows) + "\"/>";
            ++rows;
        }
        bytes += tail;
        QTemporaryDir dir;
        QFile f(dir.filePath("big.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        const RecordSet set = datapacket::loadColumns(f.fileName(), {"NOME", "N"});
        ASSERT_EQ(set.rowCount(), rows);
        qsizetype wrong = 0;
        for (qsizetype r = 0; r < set.rowCount(); ++r)
            wrong +=
                set.text(r, "NOME") != QStringLiteral("José") || set.value(r, "N").toInt() != r;
        EXPECT_EQ(wrong, 0);
    }
}

// Files in the forms the host's record-set engine writes them.
TEST(DataPacket, ReadsTheHostEngineForms) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text; // value of field NOME of the first row
        QDate date;   // value of DATA
        qint64 amountUnits;
    } cases[] = {
        {"single-byte without declaration, attributes in another order",
         "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
         "<FIELD fieldtype=\"string\" WIDTH=\"30\" attrname=\"NOME\"/>"
         "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
         "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
         "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
         "<ROW DATA=\"20110305\" NOME=\"S\xE3o Jo\xE3o\" VALOR=\"1.5E+03\" RowState=\"4\"/>"
         "</ROWDATA></DATAPACKET>",
         QStringLiteral("São João"), QDate(2011, 3, 5), 15000000},
        {"UTF-8 declared, string.uni, character references",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<DATAPACKET "
         "Version=\"2.0\">"
         "<METADATA><FIELDS><FIELD attrname=\"NOME\" fieldtype=\"string.uni\" WIDTH=\"60\"/>"
         "<FIELD attrname=\"DATA\" fieldtype=\"SQLdateTime\"/>"
         "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"18\"/>"
         "<FIELD attrname=\"OUTRO\" fieldtype=\"nested\"/></FIELDS><PARAMS/></METADATA>"
         "<ROWDATA><ROW NOME=\"A\xC3\xA7\xC3\xA3o &#8364; &amp;\" DATA=\"20111231T10:20:30000\" "
         "VALOR=\"-0.05\"/></ROWDATA></DATAPACKET>",
         QStringLiteral("Ação € &"), QDate(2011, 12, 31), -500},
        {"ISO-8859-1 declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><DATAPACKET><METADATA><FIELDS>"
         "<FIELD attrname=\"nome\" fieldtype=\"string\" WIDTH=\"10\"/>"
         "<FIELD attrname=\"data\" fieldtype=\"dateTime\"/>"
         "<FIELD attrname=\"valor\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
         "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW nome=\"Sa\xFA\x64\x65 muito longo\" "
         "data=\"20000229T00:00:00000\" valor=\"12\"/></ROWDATA></DATAPACKET>",
         QStringLiteral("Saúde muit"), QDate(2000, 2, 29), 120000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordSet s = datapacket::parse(c.bytes, "LDOMETAS.XML");
        ASSERT_EQ(s.rowCount(), 1);
        EXPECT_EQ(s.text(0, "NOME"), c.text); // field names without regard to case
        EXPECT_EQ(s.value(0, "DATA").toDate(), c.date);
        EXPECT_EQ(s.value(0, "VALOR").toAmount().units(), c.amountUnits);
    }
}

TEST(DataPacket, BrokenFilesAreRefusedByName) {
    const QByteArray good = datapacket::serialize(everyType());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.left(good.size() / 2)},
        {"cut before the last tag", good.left(good.size() - 5)},
        {"not a data packet", "<?xml version=\"1.0\"?><html></html>"},
        {"row with an unknown field",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW B=\"1\"/></ROWDATA></DATAPACKET>"},
        {"bad integer",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW A=\"x1\"/></ROWDATA></DATAPACKET>"},
        {"bad date",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"date\"/></FIELDS>"
         "</METADATA><ROWDATA><ROW A=\"20111332\"/></ROWDATA></DATAPACKET>"},
        {"invalid UTF-8 where UTF-8 is declared",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET><METADATA><FIELDS>"
         "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS></METADATA><ROWDATA>"
         "<ROW A=\"\xE3\"/></ROWDATA></DATAPACKET>"},
    };
    for (const auto& c : cases) {
        try {
            datapacket::parse(c.bytes, "empro.xml");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains("empro.xml"))
                << c.what << ": " << e.message().toStdString();
        }
    }
    EXPECT_THROW(datapacket::load("/nonexistent/ERROLOG.XML"), Error);
}

// Well-formed XML in any form reads the same, and what XML forbids is
// refused, however simple or unusual the document: character references,
// either quote, spaces around "=", line breaks in a value (read as spaces),
// comments and text between elements, elements closed by an end tag.
TEST(DataPacket, EveryWellFormedFormReadsTheSame) {
    const QByteArray head = "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" "
                            "fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA>"
                            "<ROWDATA>";
    const QByteArray tail = "</ROWDATA></DATAPACKET>";
    const struct {
        const char* what;
        QByteArray rows;
        const char* value; // of A in the only row; nullptr: refused
    } cases[] = {
        {"plain", "<ROW A=\"abc\"/>", "abc"},
        {"references", "<ROW A=\"S&#227;o &#xE9; &amp; &lt;&gt; &quot;&apos;\"/>",
         "São é & <> \"'"},
        {"single quotes and spaces", "<ROW  A = 'x\"y'  />", "x\"y"},
        {"end tag", "<ROW A=\"abc\"></ROW>", "abc"},
        {"line breaks in a value", "<ROW A=\"a\r\nb\tc\"/>", "a b c"},
        {"comment and text", "<!-- x --><ROW A=\"abc\"/>\n", "abc"},
        {"control character reference", "<ROW A=\"&#13;&#10;\"/>", "\r\n"},
        {"unknown entity", "<ROW A=\"&nbsp;\"/>", nullptr},
        {"reference to NUL", "<ROW A=\"&#0;\"/>", nullptr},
        {"markup in a value", "<ROW A=\"a<b\"/>", nullptr},
        {"attribute twice", "<ROW A=\"a\" A=\"b\"/>", nullptr},
        {"attributes not apart", "<ROW A=\"a\"RowState=\"4\"/>", nullptr},
        {"unclosed row", "<ROW A=\"a\">", nullptr},
        {"end tag of another element", "<ROW A=\"a\"></ROWS>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = head + c.rows + tail;
        if (!c.value) {
            EXPECT_THROW(datapacket::parse(bytes, "empro.xml"), Error);
            continue;
        }
        const RecordSet s = datapacket::parse(bytes, "empro.xml");
        ASSERT_EQ(s.rowCount(), 1);
        EXPECT_EQ(s.text(0, "A"), QString::fromUtf8(c.value));
    }
    // Something after the packet's end.
    EXPECT_THROW(datapacket::parse(head + "<ROW A=\"a\"/>" + tail + "<X/>", "empro.xml"), Error);
}

#ifndef _WIN32 // no per-process file size limit on Windows
TEST(DataPacket, FailedSaveKeepsThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("rubdes.xml");
    datapacket::save(everyType(), path);
    const QByteArray before = datapacket::serialize(everyType());

    RecordSet big({{"T", "", FieldType::Text, 200}});
    for (int i = 0; i < 5000; ++i)
        big.setValue(big.appendRow(), 0, QString(200, u'x'));
    bool threw = false;
    {
        // A disk that fills up in the middle of the file.
        const test::FileSizeLimit full(100000);
        ASSERT_TRUE(full.active());
        try {
            datapacket::save(big, path);
        } catch (const Error& e) {
            threw = e.message().contains(path);
        }
    }

    EXPECT_TRUE(threw);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"rubdes.xml"});
}
#endif

} // namespace
