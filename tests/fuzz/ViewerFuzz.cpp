// The XML viewer's reading of a file: its rows (the table and the pivot's
// source) and its lines ("Ver XML"), for any bytes: a table or sigap::Error,
// lines whose coloured pieces stay inside them.
#include "Fuzz.h"
#include "data/Error.h"
#include "view/XmlLines.h"
#include "view/XmlTableReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace sigap::fuzz {
namespace {

// This port shows no message and answers false to every question, so the reader runs without
// anyone stopping it.
class NeverStop : public UserPort {
public:
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
};

void run(const QByteArray& input) {
    // The directory is static, so it is created once per process and every run overwrites the same
    // file in it. /dev/shm is used when writable, otherwise the system temporary folder.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/sigap-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/sigap-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("Empenho.xml"));
    {
        // The inner scope closes the file, flushing it, before both readers open the same path.
        QFile f(path);
        // A short write is a failure of the test set-up, not of the code under test.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size())
            fail("the test file could not be written");
    }

    NeverStop port;
    try {
        // Because the port never stops the reading, a call that does not throw must return a
        // table.
        const std::optional<view::XmlTable> table = view::readXmlTable(path, port);
        if (!table) fail("a reading nobody stopped came back empty");
        // Every cell's text is fetched and thrown away, so a fault in producing any cell shows up
        // as a crash under the fuzzer.
        for (qsizetype r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                table->text(r, c);
    } catch (const Error&) {
    }

    // This read sits outside the try, so it is expected to take any bytes without throwing. An
    // escaping Error would end the process through std::terminate.
    const view::XmlLines lines = view::XmlLines::read(path);
    for (int i = 0; i < lines.lineCount(); ++i) {
        const QString line = lines.line(i);
        // Each span must satisfy 0 <= start, 0 <= length and start + length <= line.size().
        for (const view::XmlSpan& span : view::xmlSpans(line))
            if (span.start < 0 || span.length < 0 || span.start + span.length > line.size())
                fail("a coloured piece outside its line");
    }
    // find must return -1 or the index of an existing line.
    const int found = lines.find(QStringLiteral("elem"), 0);
    if (found < -1 || found >= lines.lineCount()) fail("a line found outside the file");
}

} // namespace

const Target& target() {
    // The seeds are an ISO-8859-1 Empenho file with an empty field and a repeated empNumero, a
    // DATAPACKET with an empty ROW, and a UTF-8 file with a byte-order mark, a comment and a CDATA
    // section.
    static const Target t{
        "fuzz_viewer",
        run,
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Empenho>\r\n<ElemEmpenho>\r\n"
         "<empNumero>2011000123</empNumero>\r\n<empValor>1234.50</empValor>\r\n"
         "<empHistorico>S\xe3o Jo\xe3o &amp; &lt;x&gt;</empHistorico>\r\n<empData></empData>\r\n"
         "</ElemEmpenho>\r\n<ElemEmpenho>\r\n<empNumero>2011000124</empNumero>\r\n"
         "<empNumero>x</empNumero>\r\n</ElemEmpenho>\r\n</Empenho>\r\n",
         "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
         "<FIELD attrname=\"ARQUIVO\" fieldtype=\"string\" "
         "WIDTH=\"50\"/></FIELDS><PARAMS/></METADATA>"
         "<ROWDATA><ROW RowState=\"4\" ARQUIVO=\"EMPENHO.XML\"/><ROW/></ROWDATA></DATAPACKET>",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b c=\"d\"><e>\xc3\xa9</e></b>"
         "<!-- nota --><![CDATA[x]]></a>"},
        {"<ElemEmpenho>",
         "</ElemEmpenho>",
         "<empValor>",
         "</empValor>",
         "<ROW ",
         "/>",
         "=\"",
         "\"",
         "&amp;",
         "&#",
         "<!--",
         "-->",
         "<![CDATA[",
         "]]>",
         "<?xml",
         "?>",
         "\r\n",
         "\n",
         "encoding=\"UTF-8\"",
         "\xEF\xBB\xBF"},
    };
    return t;
}

} // namespace sigap::fuzz
