/*
 * Tests GeraXML, which writes a RecordSet to "<root>.xml" in the WriterContext's folder. Each row
 * becomes an "Elem<root>" element with one child per field, each row is counted in ctx.contarec,
 * and failures are reported through the port. Each test makes a temporary folder and a
 * ScriptedPort, calls GeraXML and compares the file's exact bytes. The stop and write-error tests
 * also check that a failed run leaves any earlier file of that name untouched and adds nothing
 * else to the folder.
 */
#include "export/files/XmlWriter.h"
#include "support/ScriptedPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cerrno>
#include <gtest/gtest.h>
#include <string_view>

#include "support/FileSizeLimit.h"

using namespace sigap;
using sigap::test::ScriptedPort;

namespace {

// Gives "<missing>" when the file cannot be opened, so an absent file is told apart from an empty
// one when bytes are compared.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One field of each type, plus two text fields of different widths. The first value is longer than
// its width of 10, and kSampleFile shows only its first ten characters, "São João N".
RecordSet sample() {
    RecordSet s({{"codigo", "tstCodigo", FieldType::Text, 10},
                 {"numero", "tstNumero", FieldType::Integer},
                 {"data", "tstData", FieldType::Date},
                 {"momento", "tstMomento", FieldType::Timestamp},
                 {"hist", "tstHistorico", FieldType::Text, 40}});
    qsizetype r = s.appendRow();
    s.setValue(r, 0, QStringLiteral("São João Nº 10 e mais"));
    s.setValue(r, 1, -42);
    s.setValue(r, 2, QDate(2011, 3, 5));
    s.setValue(r, 3, QDateTime(QDate(2011, 12, 31), QTime(23, 59)));
    // Shows how each character is written: é and € become single code-page bytes, 中 has no byte
    // and becomes "?", quotes stay as they are, and only <, > and & are escaped.
    s.setValue(r, 4, QStringLiteral("é € 中 \"a\" 'b' <c> & d"));
    // Left without values, so every element of the second row is empty, yet the row still counts
    // in contarec.
    r = s.appendRow(); // every field null
    return s;
}

// The bytes of the file, written out: CRLF everywhere, code page 1252,
// dates yyyy-mm-dd, null elements empty, markup characters escaped.
const QByteArray kSampleFile =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<Teste>\r\n"
    "<ElemTeste>\r\n"
    "<tstCodigo>S\xE3o Jo\xE3o N</tstCodigo>\r\n"
    "<tstNumero>-42</tstNumero>\r\n"
    "<tstData>2011-03-05</tstData>\r\n"
    "<tstMomento>2011-12-31</tstMomento>\r\n"
    "<tstHistorico>\xE9 \x80 ? \"a\" 'b' &lt;c&gt; &amp; d</tstHistorico>\r\n"
    "</ElemTeste>\r\n"
    "<ElemTeste>\r\n"
    "<tstCodigo></tstCodigo>\r\n"
    "<tstNumero></tstNumero>\r\n"
    "<tstData></tstData>\r\n"
    "<tstMomento></tstMomento>\r\n"
    "<tstHistorico></tstHistorico>\r\n"
    "</ElemTeste>\r\n"
    "</Teste>\r\n";

TEST(GeraXML, WritesTheExactBytes) {
    QTemporaryDir dir;
    ScriptedPort port;
    WriterContext ctx{dir.path() + "/", port};
    ASSERT_TRUE(GeraXML(ctx, "Teste", sample()));
    EXPECT_EQ(readAll(dir.filePath("Teste.xml")), kSampleFile);
    // Both rows count, including the all-null one, and nothing is shown on the port when the file
    // is written.
    EXPECT_EQ(ctx.contarec, 2);
    EXPECT_TRUE(port.shown.isEmpty());
}

TEST(GeraXML, EmptySetGivesTheThreeLineFile) {
    QTemporaryDir dir;
    ScriptedPort port;
    WriterContext ctx{dir.path(), port}; // a folder without its separator works too
    RecordSet empty({{"a", "", FieldType::Text, 2}});
    ASSERT_TRUE(GeraXML(ctx, "Funcao", empty));
    EXPECT_EQ(readAll(dir.filePath("Funcao.xml")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Funcao>\r\n</Funcao>\r\n");
    EXPECT_EQ(ctx.contarec, 0);
}

// Says "stop" from the n-th question on.
class StopAfter : public ScriptedPort {
public:
    // left_ is the number of "go on" answers before the first "stop": with 0 the first question
    // already stops, and with 3 the fourth one does.
    explicit StopAfter(int n) : left_(n) {}
    bool stopRequested() const override { return --left_ < 0; }

private:
    mutable int left_;
};

TEST(GeraXML, AStopDropsTheNewFileAndKeepsThePreviousOne) {
    struct Case {
        int checksBeforeStop;
        // The count GeraXML had reached when it stopped: 0 before any row, 1 anywhere in the first
        // row, and 2 from the second row on.
        qint64 contarec;
    } cases[] = {
        {0, 0}, // stopped before anything
        {1, 1}, // at the first row
        {3, 1}, // inside the first row
        {7, 2}, // at the second row
    };
    // Each stop point is tried in an empty folder and again over an earlier Teste.xml, and GeraXML
    // returns false either way.
    for (const bool previous : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.checksBeforeStop << (previous ? " over" : ""));
            QTemporaryDir dir;
            if (previous) {
                QFile f(dir.filePath("Teste.xml"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("previous good file");
            }
            StopAfter port(c.checksBeforeStop);
            WriterContext ctx{dir.path() + "/", port};
            EXPECT_FALSE(GeraXML(ctx, "Teste", sample()));
            // Without an earlier file nothing is left; with one, its bytes stay as they were. The
            // listing below includes hidden files, so a leftover temporary file would show
            // whatever its name.
            EXPECT_EQ(readAll(dir.filePath("Teste.xml")),
                      previous ? QByteArray("previous good file") : QByteArray("<missing>"));
            // Nothing half-written is left beside it either.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                      previous ? QStringList{"Teste.xml"} : QStringList{});
            EXPECT_EQ(ctx.contarec, c.contarec);
        }
    }
}

TEST(GeraXML, ControlCharactersNeverReachTheFile) {
    QTemporaryDir dir;
    ScriptedPort port;
    WriterContext ctx{dir.path() + "/", port};
    RecordSet s({{"nome", "tstNome", FieldType::Text, 40}, {"cod", "tstCod", FieldType::Text, 40}});
    const qsizetype r = s.appendRow();
    using namespace std::literals;
    // Line breaks and tabs become spaces (a file's lines end only with its
    // elements); the bytes the code page leaves undefined are dropped.
    const std::u16string_view nome =
        u"JO\u00c3O\u0000\u0001 DA\tSILVA\u001f\r\n\u0081\u008d\u008f\u0090\u009d\u20ac"sv;
    s.setValue(r, 0, QString::fromUtf16(nome.data(), nome.size()));
    s.setValue(r, 1,
               Value::binary(QByteArray("12\x00\x0b"
                                        "3\n\x81\x8d\x8f\x90\x9d",
                                        11)));
    ASSERT_TRUE(GeraXML(ctx, "R", s));
    const QByteArray file = readAll(dir.filePath("R.xml"));
    EXPECT_EQ(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<R>\r\n<ElemR>\r\n"
                    "<tstNome>JO\xC3O DA SILVA  \x80</tstNome>\r\n<tstCod>123 </tstCod>\r\n"
                    "</ElemR>\r\n</R>\r\n");
    // Parsing the output with QXmlStreamReader confirms that it is well-formed XML, not only the
    // expected bytes.
    QXmlStreamReader xml(file);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

#ifndef _WIN32 // no per-process file size limit on Windows
// 5000 rows of 200 characters make about 1,000,000 bytes of text alone, more than three times the
// 300000-byte limit, so a write fails with EFBIG partway through the file.
TEST(GeraXML, WriteErrorKeepsThePreviousFileAndSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Teste.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous good file");
    }
    RecordSet big({{"t", "", FieldType::Text, 200}});
    for (int i = 0; i < 5000; ++i)
        big.setValue(big.appendRow(), 0, QString(200, u'x'));

    ScriptedPort port;
    WriterContext ctx{dir.path() + "/", port};
    bool ok = true;
    {
        // A disk that fills up in the middle of the file.
        const test::FileSizeLimit full(300000);
        ASSERT_TRUE(full.active());
        ok = GeraXML(ctx, "Teste", big);
    }

    EXPECT_FALSE(ok);
    EXPECT_EQ(readAll(path), "previous good file");
    ASSERT_EQ(port.shown.size(), 1);
    // One message titled "Erro", with lines separated by \r: the file's root, the system's reason,
    // and a line saying the file will be ignored.
    EXPECT_EQ(port.shown[0].title, "Erro");
    EXPECT_TRUE(port.shown[0].text.startsWith(
        "Ocorreu um erro ao gerar o arquivo XML para Teste!\rErro: "));
    EXPECT_TRUE(port.shown[0].text.endsWith("\rArquivo será ignorado!"));
    // The system's reason, as the run logs it.
    EXPECT_TRUE(ctx.error.contains(qt_error_string(EFBIG))) << ctx.error.toStdString();
    // ctx.error holds the system's text for EFBIG, the shown message repeats it, and "Unknown
    // error" in it would mean the reason was lost.
    EXPECT_TRUE(port.shown[0].text.contains(ctx.error));
    EXPECT_FALSE(ctx.error.contains("Unknown error"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Teste.xml"});
}
#endif

TEST(GeraXML, MissingFolderIsReportedNotThrown) {
    ScriptedPort port;
    WriterContext ctx{"/nonexistent/folder/", port};
    EXPECT_FALSE(GeraXML(ctx, "Teste", sample()));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.contains("Arquivo será ignorado!"));
}

} // namespace

#include "export/files/Formatting.h"

namespace {

// The euro sign exists in the code page: byte 80 as stored, a space once cleaned.
TEST(GeraXML, EuroSignCleanedAndUncleaned) {
    QTemporaryDir dir;
    ScriptedPort port;
    WriterContext ctx{dir.path() + "/", port};
    RecordSet s({{"a", "", FieldType::Text, 20}, {"b", "", FieldType::Text, 20}});
    const qsizetype r = s.appendRow();
    s.setValue(r, 0, QStringLiteral("é€1"));
    // Column a stores é€1 as given and is written as the bytes E9 80 31. Column b stores what
    // LimpaTexto made of it with "C", which the file shows as "e 1": the accent is dropped and the
    // euro sign turned into a space.
    s.setValue(r, 1, LimpaTexto(QStringLiteral("C"), QStringLiteral("é€1")));
    ASSERT_TRUE(GeraXML(ctx, "R", s));
    EXPECT_EQ(readAll(dir.filePath("R.xml")),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<R>\r\n<ElemR>\r\n"
              "<a>\xE9\x80\x31</a>\r\n<b>e 1</b>\r\n</ElemR>\r\n</R>\r\n");
}

} // namespace
