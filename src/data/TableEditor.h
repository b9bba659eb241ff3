#pragma once

#include "data/Firebird.h"
#include "data/RecordSet.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace sigap {

// A window's record set over one host table: the rows a query gives, the
// user's edits, new rows and removals kept as pending changes, and all of them
// applied to the table at once. The editable grids of the parameter and
// maintenance windows sit on it; a window over a file of its own loads its rows
// instead and saves them itself.
class TableEditor {
public:
    struct Definition {
        QString select;              // the rows shown (a program constant)
        QString table;               // where changes are written
        QStringList keyFields;       // identify a row; empty: the table's single row. A
                                     // table without a key lists every column it keeps,
                                     // nulls included.
        QStringList updatableFields; // the only columns written back
        QList<Field> fields;         // the columns kept, taken by name from the query
    };

    explicit TableEditor(Definition definition);

    const Definition& definition() const { return def_; }

    // Reads the rows afresh; pending changes are dropped. params bind the
    // select's "?" markers.
    void open(db::Connection& connection, const db::Params& params = {});
    // Rows read from elsewhere (a file) become the rows as read.
    void load(const RecordSet& rows);
    void close();
    bool isOpen() const { return open_; }

    const RecordSet& rows() const { return rows_; }
    qsizetype rowCount() const { return rows_.rowCount(); }
    const Value& value(qsizetype row, const QString& field) const {
        return rows_.value(row, field);
    }
    // Stores the value converted to the field's type; throws sigap::Error when
    // the field cannot be written back or the value does not convert. The key
    // fields of a new row can be set too.
    void setValue(qsizetype row, const QString& field, const Value& value);
    bool isUpdatable(const QString& field) const;

    // A new row of nulls at the end, to be inserted; returns its index.
    qsizetype appendRow();
    // Removes the row; one that was read is deleted from the table by the
    // next applyUpdates.
    void removeRow(qsizetype row);
    bool isNew(qsizetype row) const { return origin_[row] < 0; }
    // New, or a written field differs from the row as read.
    bool isRowChanged(qsizetype row) const;
    // Back to the row as read; a new row goes away.
    void revertRow(qsizetype row);

    bool hasPendingChanges() const;
    // Back to the rows as read.
    void cancelChanges();

    // By default an update also requires the old values of what it changes,
    // so that an edit made meanwhile by another user is not overwritten. A
    // table whose rows are identified by their key alone turns that off
    // (floating-point columns never compare reliably).
    void setCheckOldValues(bool check) { checkOldValues_ = check; }

    // Writes the removals, the changed rows and the new rows, in that order,
    // inside the transaction, one statement each, and throws on the first
    // refusal (db::DbError with the engine's text, or sigap::Error when the row
    // was changed or removed by someone else); the caller rolls the transaction
    // back. A new row writes its key and updatable fields. Returns the rows
    // written.
    qsizetype applyUpdates(db::Transaction& transaction);
    // The changes of one row that was read, alone (windows that save row by
    // row); false when it had none.
    bool applyRow(db::Transaction& transaction, qsizetype row);
    // After the commit: what was written becomes the rows as read.
    void mergeChanges();
    void mergeRow(qsizetype row);

private:
    QStringList changedFields(qsizetype row) const;
    void asRead(const RecordSet& rows);
    // "k = ?" for each key field of the row as read, "k IS NULL" for a null one.
    QStringList keyConditions(qsizetype originRow, db::Params& params) const;

    Definition def_;
    RecordSet rows_;
    RecordSet original_;
    QList<qsizetype> origin_;  // per row: its row in original_, -1 when new
    QList<qsizetype> removed_; // rows of original_ removed since
    bool open_ = false;
    bool checkOldValues_ = true;
};

} // namespace sigap
