/*
 * Tests a typed, keyed table of rows. Values are converted to each field's type when set, rows
 * sort stably over several fields, rows are looked up by key values, and rows are filtered on one
 * field. Each test builds a set from the commitments fixture or from its own field list, appends
 * rows, fills them by field name and checks what value(), text() and find() report. find is
 * checked again after sorting, editing, removing, appending and clearing, so lookups must always
 * reflect the current rows and their order.
 */
#include "data/RecordSet.h"
#include "data/Error.h"

#include <gtest/gtest.h>

using namespace sigap;

namespace {

// Four rows with NUMERO 3, 1, 2, 1: two rows share NUMERO 1 and the third has a null DATA, so
// stability, null ordering and duplicate keys can all be checked. VALOR is given as text, to be
// read as currency.
RecordSet commitments() {
    RecordSet s({{"NUMERO", "empNumero", FieldType::Integer},
                 {"UNIDADE", "", FieldType::Text, 4},
                 {"DATA", "", FieldType::Date},
                 {"VALOR", "", FieldType::Currency}});
    const struct {
        Value numero, unidade, data, valor;
    } rows[] = {
        {3, "0201", QDate(2011, 2, 1), "10.50"},
        {1, "0101", QDate(2011, 1, 5), "7"},
        {2, "0201", Value(), "-1.25"},
        {1, "0102", QDate(2011, 1, 4), "0"},
    };
    for (const auto& r : rows) {
        const qsizetype i = s.appendRow();
        s.setValue(i, "NUMERO", r.numero);
        s.setValue(i, "UNIDADE", r.unidade);
        s.setValue(i, "DATA", r.data);
        s.setValue(i, "VALOR", r.valor);
    }
    return s;
}

TEST(RecordSet, StoresValuesAsTheFieldTypeHoldsThem) {
    RecordSet s({{"T", "", FieldType::Text, 8},
                 {"I", "", FieldType::Integer},
                 {"D", "", FieldType::Date},
                 {"C", "", FieldType::Currency}});
    const qsizetype r = s.appendRow();
    s.setValue(r, "t", QStringLiteral("Ação 中文 e mais")); // field names in any case
    // Counted out: the four letters of "Ação", a space, two question marks for the Chinese
    // characters and a space make the 8 characters kept.
    EXPECT_EQ(s.text(r, "T"), QStringLiteral("Ação ?? "));  // code page, then cut to 8
    s.setValue(r, "I", QStringLiteral(" 0042 "));
    // Surrounding spaces and leading zeros are dropped when text goes into an Integer field,
    // leaving 42 as a 64-bit integer.
    EXPECT_EQ(s.value(r, "I"), Value(qint64(42)));
    s.setValue(r, "I", QStringLiteral("  "));
    EXPECT_TRUE(s.value(r, "I").isNull()); // blank text in a number field is null
    s.setValue(r, "D", QStringLiteral("05/03/2011"));
    // Text dates are read day first, so 05/03/2011 is 5 March.
    EXPECT_EQ(s.value(r, "D").toDate(), QDate(2011, 3, 5));
    // A Numeric of 12345 with scale 2 stands for 123.45.
    s.setValue(r, "C", db::Numeric{12345, 2});
    EXPECT_EQ(s.value(r, "C").toAmount(), *Amount::parse(QStringLiteral("123.45")));

    EXPECT_THROW(s.setValue(r, "I", QStringLiteral("12A")), Error);
    EXPECT_THROW(s.setValue(r, "D", QStringLiteral("31/02/2011")), Error);
    EXPECT_THROW(s.setValue(r, "NADA", 1), Error);
    EXPECT_THROW(s.addField({"X", "", FieldType::Text, 1}), Error); // rows exist already
}

TEST(RecordSet, SortsStablyBySeveralFieldsWithNullsFirst) {
    RecordSet s = commitments();
    s.sortBy({"NUMERO"});
    // Equal numbers keep their previous order (stable).
    EXPECT_EQ(s.text(0, "UNIDADE"), "0101");
    EXPECT_EQ(s.text(1, "UNIDADE"), "0102");
    // Sorting by UNIDADE then DATA gives 0101 (NUMERO 1), 0102 (1), then the two 0201 rows, where
    // the null date of NUMERO 2 comes before 2011-02-01 of NUMERO 3.
    s.sortBy({"UNIDADE", "DATA"});
    QStringList order;
    for (qsizetype r = 0; r < s.rowCount(); ++r)
        order << s.text(r, "NUMERO");
    EXPECT_EQ(order, (QStringList{"1", "1", "2", "3"}));
    EXPECT_TRUE(s.value(2, "DATA").isNull());
    s.sortBy({"VALOR"});
    EXPECT_EQ(s.text(0, "NUMERO"), "2"); // -1.25 before 0, numeric not textual order
    EXPECT_EQ(s.text(3, "NUMERO"), "3"); // 10.50 after 7
}

TEST(RecordSet, FindUsesTheCurrentRowsAndOrder) {
    RecordSet s = commitments();
    EXPECT_EQ(s.find({"NUMERO"}, {1}), 1); // the first of two
    // Key values given as text are matched after conversion to the field type, so "1" finds the
    // integer 1.
    EXPECT_EQ(s.find({"NUMERO", "UNIDADE"}, {QStringLiteral("1"), QStringLiteral("0102")}), 3);
    EXPECT_EQ(s.find({"numero"}, {99}), -1);
    EXPECT_EQ(s.find({"NUMERO"}, {QStringLiteral("x")}), -1); // cannot be a number: no row

    // The index follows every change.
    s.sortBy({"UNIDADE"});
    // After the stable sort by UNIDADE the rows read 0101, 0102, then the 0201 rows in their
    // earlier order, 3 then 2, which puts NUMERO 3 at row 2.
    EXPECT_EQ(s.find({"NUMERO"}, {3}), 2);
    s.setValue(2, "NUMERO", 30);
    EXPECT_EQ(s.find({"NUMERO"}, {3}), -1);
    EXPECT_EQ(s.find({"NUMERO"}, {30}), 2);
    s.removeRow(0);
    // Removing row 0 moves every later row up by one.
    EXPECT_EQ(s.find({"NUMERO"}, {30}), 1);
    const qsizetype added = s.appendRow();
    EXPECT_EQ(s.find({"NUMERO"}, {Value()}), added); // null is a key like any other
    s.clear();
    EXPECT_EQ(s.find({"NUMERO"}, {30}), -1);
    // Two fields with only one value is refused with an Error.
    EXPECT_THROW(s.find({"NUMERO", "UNIDADE"}, {1}), Error);
}

TEST(RecordSet, RowsWhereFiltersOnOneField) {
    const RecordSet s = commitments();
    const auto rows =
        s.rowsWhere("UNIDADE", [](const Value& v) { return v.toString().startsWith("02"); });
    // The fixture's two 0201 rows, returned in row order.
    EXPECT_EQ(rows, (QList<qsizetype>{0, 2}));
}

} // namespace
