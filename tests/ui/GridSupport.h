#pragma once

#include "data/DataModule.h"
#include "widgets/RecordSetModel.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace sigap::test {

// What the grid shows in a field's column, row by row.
inline QStringList columnTexts(const RecordSetModel* m, const char* field) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, m->columnOf(QString::fromLatin1(field))).data().toString();
    return out;
}

// Types into a cell as the grid's editor does.
inline void typeInto(RecordSetModel* m, int row, const char* field, const QString& text) {
    EXPECT_TRUE(
        m->setData(m->index(row, m->columnOf(QString::fromLatin1(field))), text, Qt::EditRole))
        << field;
}

// The first column of a query's rows, "-" for null.
inline QStringList storedColumn(TDM& dm, const QString& sql) {
    QStringList out;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, sql);
    q.open();
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
    return out;
}

} // namespace sigap::test
