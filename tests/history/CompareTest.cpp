/*
 * Tests the history comparison of SIGAP XML files. SigapRows reads one file into cells, a key text
 * and totals of its amount columns, using the catalogue layout named by the file. compareFile
 * matches the rows of two such files by key and reports changed, added and removed rows plus total
 * changes. compareSets does the same over two folders loaded by loadFileSet, and comparisonLines
 * and differenceCsvLines turn the result into summary text and CSV. The test files are built with
 * sigapFile from a tag list and rows of raw values.
 */
#include "history/Compare.h"
#include "data/Error.h"
#include "history/SigapRows.h"
#include "support/SigapFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::history;
using sigap::test::sigapFile;

namespace {

// These are the column tags in the order that row() fills them.
const QList<QByteArray> kTags = {"empCodigoEntidade", "empMesAnoMovimento", "empNumero",
                                 "empValor",          "empSinalValor",      "empHistorico"};

// Entity and month are fixed, so the key (empNumero and empSinalValor) is set only by numero and
// sinal.
QList<QByteArray> row(const QByteArray& numero, const QByteArray& valor,
                      const QByteArray& historico = "COMPRA", const QByteArray& sinal = "+") {
    return {"1234", "2024-03-31", numero, valor, sinal, historico};
}

QByteArray empenho(const QList<QList<QByteArray>>& rows) {
    return sigapFile("Empenho", kTags, rows);
}

// The total of these rows is 100.00 + 250.50 + 1000.00 = 1350.50. The third historico is stored
// escaped and reads back as "S&A".
const QList<QList<QByteArray>> kBase = {row("2024000001", "100.00"), row("2024000002", "250.50"),
                                        row("2024000003", "1000.00", "S&amp;A")};

// Both sides get the same entry name and are compared under the catalogue name EMPENHO.XML.
FileComparison compareEmpenho(const QByteArray& a, const QByteArray& b) {
    const ArchiveEntry ea{"Empenho.xml", a}, eb{"Empenho.xml", b};
    return compareFile("EMPENHO.XML", &ea, &eb);
}

TEST(SigapRowsTest, ReadsCellsKeyAndTotals) {
    const SigapRows rows("Empenho.xml", empenho(kBase), catalogueLayout("EMPENHO.XML"));
    ASSERT_EQ(rows.rowCount(), 3);
    const int historico = int(rows.columns().indexOf("empHistorico"));
    EXPECT_EQ(rows.text(2, historico), "S&A");
    // The key text lists the key fields as tag=value pairs joined by ", ".
    EXPECT_EQ(rows.keyText(1), "empNumero=2024000002, empSinalValor=+");
    // A field the file lacks is empty, not an error.
    EXPECT_TRUE(rows.raw(0, int(rows.columns().indexOf("empProcesso"))).isEmpty());
    // Only empValor is an amount column, so totals has one entry holding the sum of all three
    // rows.
    ASSERT_EQ(rows.amountColumns().size(), 1);
    EXPECT_EQ(rows.columns()[rows.amountColumns()[0]], "empValor");
    EXPECT_EQ(rows.totals()[0].toString(2), "1350.50");
    // The inputs are an unclosed mismatched tag, text with no markup, and a field holding nested
    // elements. Each must be refused with Error.
    for (const QByteArray& bad :
         {QByteArray("<Empenho><ElemEmpenho><empNumero>1</Elem"), QByteArray("texto sem marcação"),
          QByteArray("<Empenho><ElemEmpenho><a><b>1</b></a>")})
        EXPECT_THROW(SigapRows("Empenho.xml", bad, catalogueLayout("EMPENHO.XML")), Error)
            << bad.constData();
}

// Rows are matched by the file's key: what changed is named by its key, its
// fields and the totals it moves, and nothing else is reported.
TEST(CompareTest, NamesTheRowsFieldsAndTotalsThatChanged) {
    using K = RowChange::Kind;
    struct Expected {
        K kind;
        QString key;
        QStringList fields; // "tag:old>new"
    };
    // Worked totals: "one value" gives 1350.50 − 250.50 + 300.00 = 1400.00. "added and removed"
    // gives 1350.50 − 100.00 + 5.00 = 1255.50. "annulment" gives 1350.50 + 100.00 = 1450.50. "a
    // text only" and "order only" move no total, and reordering reports nothing.
    struct Case {
        const char* name;
        QList<QList<QByteArray>> after;
        QList<Expected> rows;
        QStringList totals; // "tag:old>new"
    } cases[] = {
        {"same", kBase, {}, {}},
        {"one value",
         {kBase[0], row("2024000002", "300.00"), kBase[2]},
         {{K::Changed, "empNumero=2024000002, empSinalValor=+", {"empValor:250.50>300.00"}}},
         {"empValor:1350.50>1400.00"}},
        {"a text only",
         {kBase[0], kBase[1], row("2024000003", "1000.00", "S&amp;B")},
         {{K::Changed, "empNumero=2024000003, empSinalValor=+", {"empHistorico:S&A>S&B"}}},
         {}},
        {"added and removed",
         {kBase[1], kBase[2], row("2024000009", "5.00")},
         {{K::Removed, "empNumero=2024000001, empSinalValor=+", {}},
          {K::Added, "empNumero=2024000009, empSinalValor=+", {}}},
         {"empValor:1350.50>1255.50"}},
        {"order only", {kBase[2], kBase[0], kBase[1]}, {}, {}},
        // An annulment under the same number is another row: the sign is in the key.
        {"annulment",
         {kBase[0], kBase[1], kBase[2], row("2024000001", "100.00", "ANULACAO", "-")},
         {{K::Added, "empNumero=2024000001, empSinalValor=-", {}}},
         {"empValor:1350.50>1450.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileComparison fc = compareEmpenho(empenho(kBase), empenho(c.after));
        // An ASSERT inside the loop stops the whole test at the first case with a wrong row count.
        ASSERT_EQ(fc.rows.size(), c.rows.size());
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(fc.rows[i].kind, c.rows[i].kind);
            EXPECT_EQ(fc.rows[i].key, c.rows[i].key);
            QStringList fields;
            for (const FieldChange& f : fc.rows[i].fields)
                fields.append(f.tag + ':' + f.before + '>' + f.after);
            EXPECT_EQ(fields, c.rows[i].fields);
        }
        QStringList totals;
        for (const TotalChange& t : fc.totals)
            totals.append(t.tag + ':' + t.before.toString(2) + '>' + t.after.toString(2));
        EXPECT_EQ(totals, c.totals);
        // differs must be true exactly when some row or some total changed.
        EXPECT_EQ(fc.differs(), !c.rows.isEmpty() || !c.totals.isEmpty());
    }
}

// Rows that share a key are matched in the order they come: a change in the
// second is reported on the second.
TEST(CompareTest, RowsSharingAKeyAreMatchedInOrder) {
    // Both rows share the key empNumero=2024000001, empSinalValor=+. Only the second row's
    // historico changes, from B to C.
    const QList<QList<QByteArray>> a = {row("2024000001", "10.00", "A"),
                                        row("2024000001", "20.00", "B")};
    const QList<QList<QByteArray>> b = {row("2024000001", "10.00", "A"),
                                        row("2024000001", "20.00", "C")};
    const FileComparison fc = compareEmpenho(empenho(a), empenho(b));
    ASSERT_EQ(fc.rows.size(), 1);
    // rowA is 2 for the second row, so row numbers start at 1.
    EXPECT_EQ(fc.rows[0].rowA, 2);
    ASSERT_EQ(fc.rows[0].fields.size(), 1);
    EXPECT_EQ(fc.rows[0].fields[0].after, "C");
}

TEST(CompareTest, FoldersAndTheirSummaryAndCsv) {
    QTemporaryDir dir;
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    QDir().mkpath(a);
    QDir().mkpath(b);
    auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(a + "/Empenho.xml", empenho(kBase));
    // The B file uses an upper-case name yet is paired with A's Empenho.xml. notas.txt is not a
    // SIGAP file and is not counted among the compared files.
    put(b + "/EMPENHO.XML", empenho({kBase[0], row("2024000002", "300.00"), kBase[2]}));
    put(a + "/Funcao.xml",
        sigapFile("Funcao", {"funExercicio", "funCodigoFuncao"}, {{"2024", "04"}}));
    put(b + "/notas.txt", "não é do SIGAP");

    const Comparison c = compareSets(loadFileSet(a), loadFileSet(b));
    ASSERT_EQ(c.files.size(), 2);
    // Both compared files differ: EMPENHO.XML has one changed value, and FUNCAO.XML exists only in
    // A.
    EXPECT_EQ(c.filesDiffering(), 2);
    // The total line shows the difference, 1400.00 − 1350.50 = +49.50.
    EXPECT_EQ(comparisonLines(c, 20),
              (QStringList{"EMPENHO.XML: 1 alterados, 0 incluídos, 0 excluídos (3 registros em A, "
                           "3 em B)",
                           "  alterado empNumero=2024000002, empSinalValor=+: empValor: 250.50 → "
                           "300.00",
                           "  total empValor: 1350.50 → 1400.00 (+49.50)",
                           "FUNCAO.XML: só em A (1 registros)", "2 de 2 arquivos diferem"}));
    // Total rows and file-only rows leave the key, row-number and field columns they don't use
    // empty.
    EXPECT_EQ(differenceCsvLines(c),
              (QStringList{"arquivo;tipo;chave;registro A;registro B;campo;valor A;valor B",
                           "EMPENHO.XML;alterado;empNumero=2024000002, empSinalValor=+;2;2;"
                           "empValor;250.50;300.00",
                           "EMPENHO.XML;total;;;;empValor;1350.50;1400.00",
                           "FUNCAO.XML;arquivo só em A;;;;;;"}));
    // A folder compared with itself must not differ.
    EXPECT_FALSE(compareSets(loadFileSet(a), loadFileSet(a)).differs());

    // What cannot be compared is refused, naming it.
    const QString empty = dir.filePath("vazia");
    QDir().mkpath(empty);
    put(dir.filePath("lixo.tar.gz"), "não é um arquivo");
    // A missing path, an empty folder and a file that is not an archive must each throw an Error
    // whose message contains the path in native separators.
    for (const QString& bad : {dir.filePath("nenhuma"), empty, dir.filePath("lixo.tar.gz")}) {
        try {
            loadFileSet(bad);
            // This line is reached only when loadFileSet returned without throwing.
            ADD_FAILURE() << bad.toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(bad)))
                << e.message().toStdString();
        }
    }
}

} // namespace
