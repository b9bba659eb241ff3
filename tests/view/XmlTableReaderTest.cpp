/*
 * Tests fileKind and the reader that turns an exported XML file into a table of one row per
 * element and one column per tag. The XmlFiles fixture writes bytes into its own temporary folder,
 * read steps a reader to the end and takes its table, and errorOf returns the message of the Error
 * a read throws, or an empty string. The cases cover every expected export file, renamed columns,
 * entity and code-page text, missing and repeated tags, data-packet files, error messages,
 * stepwise reading with progress and a stopped command-line read.
 */
#include "view/XmlTableReader.h"
#include "data/DataPacket.h"
#include "data/Error.h"
#include "support/QtPrinters.h"
#include "view/FileKind.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::view;

namespace {

QString expected(const QString& name) {
    // SIGAP_TESTS_DIR is pasted into the literal at compile time; an empty name gives the folder
    // itself.
    return QStringLiteral(SIGAP_TESTS_DIR "/export/expected/") + name;
}

class XmlFiles : public ::testing::Test {
protected:
    // Opening WriteOnly truncates, so a name can be reused for each case; the QFile closes on
    // return, flushing the bytes before any reader opens the path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static XmlTable read(const QString& path) {
        XmlTableReader reader(path);
        while (reader.step()) {
        }
        return reader.takeTable();
    }
    // An empty result means no Error was thrown, so the message checks fail.
    static QString errorOf(const QString& path) {
        try {
            read(path);
        } catch (const Error& e) {
            return e.message();
        }
        return {};
    }
    QTemporaryDir dir;
};

TEST(FileKind, TheFirstNameInTheHostsOrder) {
    const struct {
        const char *path, *kind;
    } cases[] = {
        {"C:\\SIGAP\\001\\202412\\COMPROVANTELIQUIDACAO.XML", "COMPROVANTELIQUIDACAO.XML"},
        {"/srv/sigap/Liquidacao.xml", "LIQUIDACAO.XML"},
        {"pagamentofinanceiro.xml", "PAGAMENTOFINANCEIRO.XML"},
        {"PAGAMENTO.XML", "PAGAMENTO.XML"},
        {"SubFuncao.xml", "SUBFUNCAO.XML"},
        {"BalanceteReceita.xml", "BALANCETERECEITA.XML"},
        {"CONTAOPERACAO.XML", "CONTAOPERACAO.XML"},
        {"PPA.XML", ""},
        {"ERROLOG.XML", ""},
    };
    // The kind is the file name in upper case, whatever its folder or separator; PPA.XML and
    // ERROLOG.XML give an empty kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fileKind(QString::fromLatin1(c.path)), QString::fromLatin1(c.kind));
    }
    EXPECT_TRUE(renamedColumns(QStringLiteral("PAGAMENTOFINANCEIRO.XML")).isEmpty());
}

// Every kind the export writes, the planning files included, reads as one row
// per element and one column per tag, in the file's order.
TEST_F(XmlFiles, EveryExportedKindReadsAsATable) {
    const QStringList files = QDir(expected(QString())).entryList({QStringLiteral("*.xml")});
    // More than 30 files are required, so a wrong folder or pattern fails here rather than passing
    // with nothing checked.
    ASSERT_GT(files.size(), 30);
    // root matches the first tag standing alone on its own CRLF line, which is the root after the
    // declaration; rows are its children named Elem plus that root.
    const QRegularExpression root(QStringLiteral("\r\n<(\\w+)>\r\n"));
    const QRegularExpression tag(QStringLiteral("<(\\w+)>"));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(expected(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(f.readAll());
        const QString element = QStringLiteral("Elem") + root.match(text).captured(1);
        const qsizetype rows = text.count(u'<' + element + u'>');
        QStringList tags;
        // The first row runs from its opening tag to its closing one; removeFirst drops the
        // element's own tag, leaving its fields in order.
        const qsizetype first = text.indexOf(u'<' + element + u'>');
        const QString firstRow =
            first < 0
                ? QString()
                : text.mid(first, text.indexOf(QStringLiteral("</") + element, first) - first);
        for (auto it = tag.globalMatch(firstRow); it.hasNext();)
            tags << it.next().captured(1);
        tags.removeFirst();

        const XmlTable table = read(expected(name));
        EXPECT_EQ(table.rowCount(), rows);
        if (fileKind(name) == u"PAGAMENTO.XML")
            tags.replaceInStrings(QStringLiteral("pagCreditoCodigoContaBalanceteVerificacao"),
                                  QStringLiteral("pagCreditoCodigoContaBalancete"));
        // Only a prefix is compared, since tags of later rows may add columns after those of the
        // first row.
        EXPECT_EQ(table.columns().mid(0, tags.size()), tags);
    }
}

TEST_F(XmlFiles, CellsKeepTheirTextAndTheHostsCodePage) {
    const XmlTable ppa = read(expected(QStringLiteral("PpaLdo.xml")));
    const int c = ppa.columnIndex(QStringLiteral("ploComplementacao"));
    ASSERT_GE(c, 0);
    // &amp; comes back as & and the accented letters are kept.
    EXPECT_EQ(ppa.text(0, c),
              QStringLiteral("Diretrizes orçamentárias de 2011 & outras providências"));

    const XmlTable pagamento = read(expected(QStringLiteral("Pagamento.xml")));
    // In PAGAMENTO.XML the long credit tag is read under its shorter name.
    EXPECT_LT(pagamento.columnIndex(QStringLiteral("pagCreditoCodigoContaBalanceteVerificacao")),
              0);
    const int credito = pagamento.columnIndex(QStringLiteral("pagCreditoCodigoContaBalancete"));
    ASSERT_GE(credito, 0);
    EXPECT_EQ(pagamento.text(0, credito), QStringLiteral("11111190200000000000"));

    // 0x93 and 0x94 are quotes in the host's code page, not control characters.
    const XmlTable quoted = read(write(QStringLiteral("CREDOR.XML"),
                                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                       "<Credor>\r\n<ElemCredor>\r\n<creNome>\x93"
                                       "A\x94 "
                                       "&amp; Cia</creNome>\r\n<creCEP></creCEP>\r\n"
                                       "</ElemCredor>\r\n</Credor>\r\n"));
    EXPECT_EQ(quoted.text(0, 0), QStringLiteral("“A” & Cia"));
    EXPECT_TRUE(quoted.hasCell(0, 1)); // an empty element is a cell
    EXPECT_EQ(quoted.text(0, 1), QString());
}

TEST_F(XmlFiles, RowsMayLackOrRepeatTags) {
    // Columns follow first appearance: a, b, c, and the second a of one row becomes a (2), column
    // 3; the empty <E/> is still a row, with no cells.
    const XmlTable t = read(write(QStringLiteral("a.xml"),
                                  "<R><E><a>1</a><b>2</b></E><E><c>3</c><a>4</a><a>5</a></E>"
                                  "<E/></R>"));
    EXPECT_EQ(t.columns(), (QStringList{"a", "b", "c", "a (2)"}));
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_FALSE(t.hasCell(1, 1));
    EXPECT_EQ(t.text(1, 0), QStringLiteral("4"));
    EXPECT_EQ(t.text(1, 3), QStringLiteral("5"));
    EXPECT_FALSE(t.hasCell(2, 0));
}

TEST_F(XmlFiles, ARecordSetFileReadsItsRows) {
    // A RecordSet saved as a data packet, under a name with no kind, still reads with its field
    // names as columns and its integers as text.
    RecordSet log({{"ARQUIVO", {}, FieldType::Text, 40}, {"LINHA", {}, FieldType::Integer}});
    for (int i = 1; i <= 3; ++i) {
        const qsizetype r = log.appendRow();
        log.setValue(r, "ARQUIVO", QStringLiteral("EMPENHO.XML"));
        log.setValue(r, "LINHA", i);
    }
    const QString path = dir.filePath(QStringLiteral("ERROLOG.XML"));
    datapacket::save(log, path);
    const XmlTable t = read(path);
    EXPECT_EQ(t.columns(), (QStringList{"ARQUIVO", "LINHA"}));
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.text(2, 1), QStringLiteral("3"));
}

TEST_F(XmlFiles, EmptyAndMalformedFiles) {
    // A file sent without records: its root only.
    const XmlTable empty = read(write(QStringLiteral("EMPENHO.XML"),
                                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                      "<Empenho>\r\n</Empenho>\r\n"));
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 0);

    const struct {
        const char* label;
        QByteArray bytes;
        QString expected; // part of the message
    } cases[] = {
        {"no bytes", "", QStringLiteral("está vazio")},
        {"tag not closed", "<R>\r\n<E>\r\n<a>1</a>\r\n<b>2</c>\r\n</E>\r\n</R>\r\n",
         QStringLiteral("(linha 4,")},
        {"cut short", "<R>\r\n<E>\r\n<a>1</a>\r\n", QStringLiteral("termina antes do fim")},
        {"text only", "not xml at all", QStringLiteral("(linha 1,")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = write(QStringLiteral("X.XML"), c.bytes);
        const QString message = errorOf(path);
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
    }
    // A file that does not exist fails on opening with its own message.
    EXPECT_TRUE(errorOf(dir.filePath(QStringLiteral("missing.xml")))
                    .startsWith(QStringLiteral("Não foi possível abrir o arquivo")));
}

// A large file: read in several steps with progress, the same table as at
// once, and each repeated text kept once.
TEST_F(XmlFiles, LargeFilesReadInStepsAndKeepEachTextOnce) {
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Pagamento>\r\n";
    // Values repeat every 100 rows as i % 100 followed by .50, so the last row, 19999, holds
    // 99.50.
    const int rows = 20000;
    for (int i = 0; i < rows; ++i)
        bytes += "<ElemPagamento>\r\n<pagCodigoEntidade>0001</pagCodigoEntidade>\r\n"
                 "<pagMesAnoMovimento>2024-12-31</pagMesAnoMovimento>\r\n<pagValorPagamento>" +
                 QByteArray::number(i % 100) + ".50</pagValorPagamento>\r\n</ElemPagamento>\r\n";
    bytes += "</Pagamento>\r\n";
    const QString path = write(QStringLiteral("PAGAMENTO.XML"), bytes);

    XmlTableReader reader(path);
    int steps = 0;
    qint64 last = 0;
    // With step(1) the read takes more than one call; bytesRead never goes back and ends at the
    // file size.
    while (reader.step(1)) {
        ++steps;
        EXPECT_GE(reader.bytesRead(), last);
        last = reader.bytesRead();
    }
    EXPECT_GT(steps, 1);
    EXPECT_EQ(reader.bytesRead(), bytes.size());
    const XmlTable t = reader.takeTable();
    ASSERT_EQ(t.rowCount(), rows);
    EXPECT_EQ(t.text(rows - 1, 2), QStringLiteral("99.50"));
    // 102 is the 100 amounts plus the entity code and the date, each distinct text being stored
    // once.
    EXPECT_LE(t.distinctTexts(), 102);
}

TEST_F(XmlFiles, TheCommandLineReadStopsOnRequest) {
    QByteArray bytes = "<R>";
    for (int i = 0; i < 50000; ++i)
        bytes += "<E><a>" + QByteArray::number(i) + "</a></E>";
    bytes += "</R>";
    const QString path = write(QStringLiteral("a.xml"), bytes);

    // The port records the last progress it gets and answers stopRequested with stop.
    struct Port : UserPort {
        qint64 seen = -1, total = 0;
        bool stop = false;
        void message(const QString&, const QString&, Icon) override {}
        bool ask(const QString&, const QString&) override { return false; }
        void progress(qint64 current, qint64 t) override {
            seen = current;
            total = t;
        }
        bool stopRequested() const override { return stop; }
    } port;
    const std::optional<XmlTable> whole = readXmlTable(path, port);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->rowCount(), 50000);
    // The last progress report of a finished read equals its total.
    EXPECT_EQ(port.seen, port.total);

    port.stop = true;
    // With stop set, the read gives up and returns no table.
    EXPECT_FALSE(readXmlTable(path, port).has_value());
}

} // namespace
