/*
 * Tests that XmlLines reads a file into lines without their ends, decoded by the file's encoding,
 * and searches with wrap-around, and that xmlSpans marks tags, attributes, values and
 * declarations. linesOf writes the bytes to one file in a temporary folder kept for the whole run
 * and reads it back.
 */
#include "view/XmlLines.h"
#include "data/Error.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::view;

namespace {

XmlLines linesOf(const QByteArray& bytes) {
    // Static, so the folder outlives each call; every call truncates and rewrites the same x.xml.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.xml"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    return XmlLines::read(path);
}

QStringList all(const XmlLines& l) {
    QStringList out;
    for (int i = 0; i < l.lineCount(); ++i)
        out << l.line(i);
    return out;
}

TEST(XmlLines, LinesWithoutTheirEndsInTheFilesEncoding) {
    const struct {
        const char* label;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CRLF", "<a>\r\n<b>1</b>\r\n</a>\r\n", {"<a>", "<b>1</b>", "</a>"}},
        {"LF, no last end", "<a>\n\n</a>", {"<a>", "", "</a>"}},
        {"empty", "", {""}},
        {"host code page",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<n>\x93S\xe3o\x94</n>",
         {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", QStringLiteral("<n>“São”</n>")}},
        {"UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<n>S\xc3\xa3o</n>\n",
         {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", QStringLiteral("<n>São</n>")}},
    };
    // An empty file gives one empty line, a final line end adds no line, and in the host code page
    // case bytes 0x93 and 0x94 come out as the curly quotes of the expected text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const XmlLines l = linesOf(c.bytes);
        EXPECT_EQ(all(l), c.lines);
        // longestLine must lie between the last line's length in characters and the longest line's
        // size in UTF-8 bytes.
        qsizetype longest = 0;
        for (const QString& s : c.lines)
            longest = std::max(longest, s.toUtf8().size());
        EXPECT_LE(l.longestLine(), longest);
        EXPECT_GE(l.longestLine(), c.lines.isEmpty() ? 0 : c.lines.last().size());
    }
    EXPECT_THROW(XmlLines::read(QStringLiteral("/nonexistent/x.xml")), Error);
}

TEST(XmlLines, FindGoesOnFromALineAndWraps) {
    const XmlLines l = linesOf("<R>\r\n<v>Alfa</v>\r\n<v>beta</v>\r\n<v>ALFA</v>\r\n</R>\r\n");
    EXPECT_EQ(l.find(QStringLiteral("alfa"), 0), 1);
    EXPECT_EQ(l.find(QStringLiteral("alfa"), 2), 3);
    EXPECT_EQ(l.find(QStringLiteral("alfa"), 4), 1);
    EXPECT_EQ(l.find(QStringLiteral("gama"), 0), -1);
    EXPECT_EQ(l.find(QString(), 0), -1);
}

TEST(XmlLines, SpansColourTagsAttributesAndDeclarations) {
    const QString line = QStringLiteral("<ROW ARQUIVO=\"A.XML\" LINHA='2'/>");
    QStringList pieces;
    // Each piece is kind:text; the expected list has tags (0), then attribute names (1), then
    // values (2).
    for (const XmlSpan& s : xmlSpans(line))
        pieces << QString::number(s.kind) + u':' + line.mid(s.start, s.length);
    EXPECT_EQ(pieces,
              (QStringList{"0:<ROW", "0:/>", "1:ARQUIVO", "1:LINHA", "2:\"A.XML\"", "2:'2'"}));
    const QList<XmlSpan> declaration = xmlSpans(QStringLiteral("<?xml version=\"1.0\"?> texto"));
    ASSERT_FALSE(declaration.isEmpty());
    EXPECT_EQ(declaration.last().kind, XmlSpan::Declaration);
    // 21 is the length of <?xml version="1.0"?>, so the text after it is not part of the span.
    EXPECT_EQ(declaration.last().length, 21);
    EXPECT_TRUE(xmlSpans(QStringLiteral("texto sem marcas")).isEmpty());
}

} // namespace
