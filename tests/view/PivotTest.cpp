/*
 * Tests decimal detection, grouping with counts and exact sums, the errors pivot raises, and the
 * semicolon CSV along with what a failed write leaves behind. tableOf builds tables the way the
 * reader does, rowsOf flattens a pivot's grid to text for comparison, and kPayments is the shared
 * sample.
 */
#include "view/Pivot.h"
#include "data/Error.h"
#include "support/QtPrinters.h"
#include "view/Csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"

using namespace sigap;
using namespace sigap::view;

namespace {

// A table as the reader builds it, from rows of (tag, text).
XmlTable tableOf(const QList<QList<std::pair<const char*, const char*>>>& rows) {
    XmlTable t;
    for (const auto& row : rows) {
        // addColumn gives the index that each tag's cell goes in, so rows may carry different
        // tags, as with the third row of kPayments, which has no juros.
        const qsizetype r = t.appendRow();
        for (const auto& [tag, text] : row)
            t.setCell(r, t.addColumn(QString::fromLatin1(tag)), QString::fromUtf8(text));
    }
    return t;
}

QList<QStringList> rowsOf(const TextGrid& g) {
    QList<QStringList> out;
    for (qsizetype r = 0; r < g.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.columnCount(); ++c)
            row << g.text(r, c);
        out << row;
    }
    return out;
}

const XmlTable kPayments = tableOf({
    {{"codigo", "0002"}, {"sinal", "+"}, {"valor", "0.10"}, {"juros", "1.0005"}, {"obs", "x"}},
    {{"codigo", "0001"}, {"sinal", "+"}, {"valor", "0.20"}, {"juros", "0.0005"}, {"obs", "1.5"}},
    {{"codigo", "0002"}, {"sinal", "-"}, {"valor", "1234567.89"}, {"obs", "y"}},
    {{"codigo", "0002"}, {"sinal", "+"}, {"valor", ""}, {"juros", "2"}},
});

TEST(Pivot, AmountColumnsAreThoseWrittenAsDecimals) {
    const struct {
        const char* text;
        bool decimal;
    } cases[] = {{"12.00", true},       {"-0.5", true},  {"1.2345", true}, {"1.23456", false},
                 {"2011000123", false}, {"0001", false}, {"1,50", false},  {".5", false},
                 {"5.", false},         {"", false},     {"+1.00", false}, {"1.0a", false}};
    // By these cases a decimal has digits on both sides of a dot, at most four after it, and only
    // a minus sign in front.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isDecimalText(QString::fromLatin1(c.text)), c.decimal);
    }
    // "juros" has an integer among its decimals, "obs" a decimal among texts.
    QStringList summed;
    // The empty valor of the last row does not keep valor out of the summed columns.
    for (const int c : summedColumns(kPayments))
        summed << kPayments.header(c);
    EXPECT_EQ(summed, QStringList{"valor"});
}

TEST(Pivot, GroupsCountAndExactSums) {
    const PivotTable one = pivot(kPayments, {0});
    EXPECT_EQ((QStringList{one.header(0), one.header(1), one.header(2)}),
              (QStringList{"codigo", "Quantidade", "Soma de valor"}));
    // Groups come sorted by key, 0001 first although 0002 leads the table; 0002 counts 3 rows, the
    // empty valor included, and sums 0.10 + 1234567.89 = 1234567.99.
    EXPECT_EQ(rowsOf(one), (QList<QStringList>{{"0001", "1", "0.20"},
                                               {"0002", "3", "1234567.99"},
                                               {"Total", "4", "1234568.19"}}));
    // The key column is text; the count and sum columns are numeric.
    EXPECT_FALSE(one.isNumeric(0));
    EXPECT_TRUE(one.isNumeric(1));
    EXPECT_TRUE(one.isNumeric(2));

    const PivotTable two =
        pivot(kPayments, columnsNamed(kPayments, QStringLiteral("codigo,sinal")));
    // columnsNamed turns a comma list into indexes; the total row leaves the second key blank.
    EXPECT_EQ(rowsOf(two), (QList<QStringList>{{"0001", "+", "1", "0.20"},
                                               {"0002", "+", "2", "0.10"},
                                               {"0002", "-", "1", "1234567.89"},
                                               {"Total", "", "4", "1234568.19"}}));

    // A thousand cents add up to ten exactly.
    XmlTable cents;
    for (int i = 0; i < 1000; ++i)
        cents.setCell(cents.appendRow(), cents.addColumn(QStringLiteral("v")),
                      QStringLiteral("0.01"));
    // All thousand rows share the key 0.01, so row 0 holds the count in column 1 and the sum 10.00
    // in column 2.
    const PivotTable sum = pivot(cents, {0});
    EXPECT_EQ(sum.text(0, 2), QStringLiteral("10.00"));
    EXPECT_EQ(sum.sum(0, 0), Amount::fromInt(10));
}

TEST(Pivot, RefusesWhatItCannotGroup) {
    // An empty key list, three keys, an index past the columns and an unknown name all throw
    // Error.
    EXPECT_THROW(pivot(kPayments, {}), Error);
    EXPECT_THROW(pivot(kPayments, {0, 1, 2}), Error);
    EXPECT_THROW(pivot(kPayments, {9}), Error);
    EXPECT_THROW(columnsNamed(kPayments, QStringLiteral("codigo,nada")), Error);
}

TEST(Csv, SemicolonsQuotesDecimalCommasAndTheHostsCodePage) {
    const XmlTable t = tableOf({
        {{"nome", "Conceição; Filhos"}, {"valor", "1500.50"}, {"cod", "0001"}},
        {{"nome", "O \"Bom\""}, {"valor", "-3.00"}, {"cod", "0002"}},
    });
    // Fields with a semicolon or a quote are quoted, with inner quotes doubled; decimals use a
    // comma, 0001 keeps its zeros, accented letters are single bytes and lines end with CRLF.
    const QByteArray expected = "nome;valor;cod\r\n"
                                "\"Concei\xe7\xe3o; Filhos\";1500,50;0001\r\n"
                                "\"O \"\"Bom\"\"\";-3,00;0002\r\n";
    EXPECT_EQ(csv(t), expected);
    // Splitting on the line feed leaves the carriage return on the header line.
    EXPECT_EQ(csv(pivot(t, {2})).split('\n').first(), QByteArray("cod;Quantidade;Soma de valor\r"));
}

#ifndef _WIN32 // no per-process file size limit on Windows
TEST(Csv, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    writeCsv(kPayments, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_EQ(before, csv(kPayments));

    XmlTable big;
    for (int i = 0; i < 5000; ++i)
        big.setCell(big.appendRow(), big.addColumn(QStringLiteral("t")), QString(100, u'x'));
    {
        // 5000 rows of 100 characters exceed the 10000-byte limit, so writeCsv throws; the braces
        // lift the limit before the old content is checked.
        test::FileSizeLimit full(10000);
        ASSERT_TRUE(full.active());
        EXPECT_THROW(writeCsv(big, path), Error);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
#endif

} // namespace
