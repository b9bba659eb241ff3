#include "data/TableEditor.h"
#include "data/Error.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace sigap;

namespace {

// A set read from a file: three rows A, B, C; the name is written back.
class TableEditorRows : public ::testing::Test {
protected:
    void SetUp() override {
        RecordSet read(def.fields);
        for (const char* name : {"A", "B", "C"}) {
            const qsizetype r = read.appendRow();
            read.setValue(r, "CODIGO", r + 1);
            read.setValue(r, "NOME", QString::fromLatin1(name));
        }
        set.load(read);
    }
    QStringList names() const {
        QStringList out;
        for (qsizetype r = 0; r < set.rowCount(); ++r)
            out << set.value(r, "NOME").toString();
        return out;
    }

    TableEditor::Definition def{QString(),
                                QStringLiteral("T"),
                                {QStringLiteral("CODIGO")},
                                {QStringLiteral("NOME")},
                                {{QStringLiteral("CODIGO"), {}, FieldType::Integer},
                                 {QStringLiteral("NOME"), {}, FieldType::Text, 10}}};
    TableEditor set{def};
};

TEST_F(TableEditorRows, NewRowsRemovalsAndRevertsKeepTrackOfTheRowsAsRead) {
    EXPECT_TRUE(set.isOpen());
    EXPECT_FALSE(set.hasPendingChanges());

    set.removeRow(0);
    EXPECT_TRUE(set.hasPendingChanges()); // a removal is pending too
    set.setValue(1, "NOME", QStringLiteral("c"));
    const qsizetype added = set.appendRow();
    EXPECT_TRUE(set.isNew(added));
    set.setValue(added, "CODIGO", 9);                  // a key of a new row can be set
    EXPECT_THROW(set.setValue(0, "CODIGO", 7), Error); // not of a row read
    set.setValue(added, "NOME", QStringLiteral("D"));
    EXPECT_EQ(names(), (QStringList{"B", "c", "D"}));
    EXPECT_FALSE(set.isRowChanged(0));
    EXPECT_TRUE(set.isRowChanged(1));
    EXPECT_TRUE(set.isRowChanged(2));

    // Row by row: the changed one back as read, the new one gone.
    set.revertRow(1);
    EXPECT_EQ(names(), (QStringList{"B", "C", "D"}));
    set.revertRow(2);
    EXPECT_EQ(names(), (QStringList{"B", "C"}));
    EXPECT_TRUE(set.hasPendingChanges()); // A is still removed

    // All of it: the removed row is back in its place.
    set.cancelChanges();
    EXPECT_EQ(names(), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(set.hasPendingChanges());

    // Once written, what stands becomes the rows as read.
    set.removeRow(1);
    set.setValue(set.appendRow(), "NOME", QStringLiteral("E"));
    set.mergeChanges();
    EXPECT_FALSE(set.hasPendingChanges());
    EXPECT_FALSE(set.isNew(2));
    set.cancelChanges();
    EXPECT_EQ(names(), (QStringList{"A", "C", "E"}));
}

} // namespace
