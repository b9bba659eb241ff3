#pragma once

#include "data/Firebird.h"
#include "data/RecordSet.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace sigap {

// A window's record set over one host table: the rows a query gives, the
// user's edits kept as pending changes, and all of them applied to the table
// at once. The editable grids of the parameter and maintenance windows sit on it.
class TableEditor {
public:
    struct Definition {
        QString select;              // the rows shown (a program constant)
        QString table;               // where changes are written
        QStringList keyFields;       // identify a row; empty: the table's single row
        QStringList updatableFields; // the only columns written back
        QList<Field> fields;         // the columns kept, taken by name from the query
    };

    explicit TableEditor(Definition definition);

    const Definition& definition() const { return def_; }

    // Reads the rows afresh; pending changes are dropped.
    void open(db::Connection& connection);
    void close();
    bool isOpen() const { return open_; }

    const RecordSet& rows() const { return rows_; }
    qsizetype rowCount() const { return rows_.rowCount(); }
    const Value& value(qsizetype row, const QString& field) const {
        return rows_.value(row, field);
    }
    // Stores the value converted to the field's type; throws sigap::Error when
    // the field cannot be written back or the value does not convert.
    void setValue(qsizetype row, const QString& field, const Value& value);
    bool isUpdatable(const QString& field) const;

    bool hasPendingChanges() const;
    // Back to the rows as read.
    void cancelChanges();

    // Writes every changed row inside the transaction, one update each, and
    // throws on the first refusal (db::DbError with the engine's text, or
    // sigap::Error when the row was changed or removed by someone else); the
    // caller rolls the transaction back. Returns the rows written.
    qsizetype applyUpdates(db::Transaction& transaction);
    // After the commit: what was written becomes the rows as read.
    void mergeChanges();

private:
    QStringList changedFields(qsizetype row) const;

    Definition def_;
    RecordSet rows_;
    RecordSet original_;
    bool open_ = false;
};

} // namespace sigap
