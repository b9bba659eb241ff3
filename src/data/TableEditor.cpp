/*
 * Keeps one table's rows for a grid in two record sets: rows_ holds the rows as edited and
 * original_ holds the rows as last read. origin_ maps each row of rows_ to its row in original_,
 * and removed_ collects the original_ rows that were deleted. open and load fill both sets through
 * asRead, while setValue, appendRow and removeRow change only rows_ and the bookkeeping.
 * applyUpdates turns the differences into DELETE, UPDATE and INSERT statements located by the
 * values as read. mergeChanges or mergeRow then make the written values the new originals.
 */
#include "data/TableEditor.h"

#include "data/Error.h"

#include <numeric>

namespace sigap {

TableEditor::TableEditor(Definition definition)
    : def_(std::move(definition)), rows_(def_.fields), original_(def_.fields) {
    for (const QString& f : def_.keyFields + def_.updatableFields)
        rows_.field(f); // a definition naming a field it does not keep is a program error
}

// Columns are found by name once, so the select's column order does not matter. A missing column
// throws before any row is read. Rows go into a separate set, so the editor is untouched if
// reading fails.
void TableEditor::open(db::Connection& connection, const db::Params& params) {
    RecordSet read(def_.fields);
    db::Transaction tr(connection, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, def_.select);
    q.open(params);
    QList<int> columns;
    for (const Field& f : def_.fields) {
        const int c = q.columnIndex(f.name);
        if (c < 0) throw Error(QStringLiteral("Campo '%1' não encontrado").arg(f.name));
        columns << c;
    }
    while (q.next()) {
        const qsizetype r = read.appendRow();
        for (int i = 0; i < columns.size(); ++i)
            read.setValue(r, i, q.value(columns[i]));
    }
    tr.commit();
    asRead(read);
}

// A field the source lacks is left as appendRow created it.
void TableEditor::load(const RecordSet& rows) {
    RecordSet read(def_.fields);
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const qsizetype n = read.appendRow();
        for (int i = 0; i < read.fieldCount(); ++i) {
            const int c = rows.fieldIndex(def_.fields[i].name);
            if (c >= 0) read.setValue(n, i, rows.value(r, c));
        }
    }
    asRead(read);
}

// Every row becomes a read row that maps to itself; for 3 rows origin_ is {0, 1, 2}.
void TableEditor::asRead(const RecordSet& rows) {
    rows_ = rows;
    original_ = rows;
    origin_.resize(rows.rowCount());
    std::iota(origin_.begin(), origin_.end(), qsizetype(0));
    removed_.clear();
    open_ = true;
}

void TableEditor::close() {
    rows_.clear();
    original_.clear();
    origin_.clear();
    removed_.clear();
    open_ = false;
}

bool TableEditor::isUpdatable(const QString& field) const {
    for (const QString& f : def_.updatableFields)
        if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TableEditor::setValue(qsizetype row, const QString& field, const Value& value) {
    // A new row's key must be settable because the INSERT writes it. A read row's key changes only
    // if it is also listed as updatable.
    const bool newKey = isNew(row) && def_.keyFields.contains(field, Qt::CaseInsensitive);
    if (!isUpdatable(field) && !newKey)
        throw Error(QStringLiteral("O campo '%1' não pode ser alterado").arg(field));
    rows_.setValue(row, field, value);
}

qsizetype TableEditor::appendRow() {
    origin_.append(-1);
    return rows_.appendRow();
}

void TableEditor::removeRow(qsizetype row) {
    // A new row disappears without a trace, while a read row is remembered by its index in
    // original_. origin_ is shrunk in step so it stays aligned with rows_.
    if (!isNew(row)) removed_.append(origin_[row]);
    rows_.removeRow(row);
    origin_.remove(row);
}

bool TableEditor::isRowChanged(qsizetype row) const {
    return isNew(row) || !changedFields(row).isEmpty();
}

void TableEditor::revertRow(qsizetype row) {
    if (isNew(row)) {
        rows_.removeRow(row);
        origin_.remove(row);
        return;
    }
    // Every kept field is restored, not only the updatable ones.
    for (int i = 0; i < rows_.fieldCount(); ++i)
        rows_.setValue(row, i, original_.value(origin_[row], i));
}

QStringList TableEditor::changedFields(qsizetype row) const {
    QStringList out;
    for (const QString& f : def_.updatableFields)
        if (rows_.value(row, f) != original_.value(origin_[row], f)) out << f;
    return out;
}

bool TableEditor::hasPendingChanges() const {
    if (!removed_.isEmpty()) return true;
    for (qsizetype r = 0; r < rows_.rowCount(); ++r)
        if (isRowChanged(r)) return true;
    return false;
}

void TableEditor::cancelChanges() {
    const RecordSet read = original_; // asRead replaces it
    asRead(read);
}

QStringList TableEditor::keyConditions(qsizetype originRow, db::Params& params) const {
    QStringList out;
    for (const QString& k : def_.keyFields) {
        const Value& v = original_.value(originRow, k);
        // "= NULL" would match nothing, so a null key uses IS NULL and adds no parameter. This
        // keeps params aligned with the "?" markers.
        if (v.isNull()) {
            out << k + QStringLiteral(" IS NULL");
            continue;
        }
        out << k + QStringLiteral(" = ?");
        params << v;
    }
    return out;
}

namespace {

void run(db::Transaction& transaction, const QString& sql, const db::Params& params) {
    db::Query q(transaction, sql);
    // No affected row means the key, or the old values, no longer match.
    if (q.execute(params) == 0)
        throw Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

} // namespace

// Deletes go first, so a new row that reuses a removed row's key does not collide. Nothing is
// cleared here: after a rollback the pending changes are still there, and mergeChanges clears them
// after a commit.
qsizetype TableEditor::applyUpdates(db::Transaction& transaction) {
    qsizetype written = 0;
    for (const qsizetype o : removed_) {
        db::Params key;
        const QStringList conditions = keyConditions(o, key);
        run(transaction,
            QStringLiteral("DELETE FROM ") + def_.table + QStringLiteral(" WHERE ") +
                conditions.join(QStringLiteral(" AND ")),
            key);
        ++written;
    }
    for (qsizetype r = 0; r < rows_.rowCount(); ++r)
        if (applyRow(transaction, r)) ++written;
    // Keys come first, then the updatable fields not already listed. For keys {ID} and updatable
    // {ID, NOME} this gives "INSERT INTO t (ID, NOME) VALUES (?, ?)".
    QStringList inserted = def_.keyFields;
    for (const QString& f : def_.updatableFields)
        if (!inserted.contains(f, Qt::CaseInsensitive)) inserted << f;
    for (qsizetype r = 0; r < rows_.rowCount(); ++r) {
        if (!isNew(r)) continue;
        db::Params params;
        for (const QString& f : inserted)
            params << rows_.value(r, f);
        run(transaction,
            QStringLiteral("INSERT INTO ") + def_.table + QStringLiteral(" (") +
                inserted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                QStringList(inserted.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')',
            params);
        ++written;
    }
    return written;
}

bool TableEditor::applyRow(db::Transaction& transaction, qsizetype r) {
    if (isNew(r)) return false;
    const QStringList fields = changedFields(r);
    if (fields.isEmpty()) return false;
    // The row is found by its key and, unless turned off, by the old values
    // of what changed.
    QStringList sets;
    db::Params params;
    // Parameters follow the order of the "?" markers: new values, then key values, then old
    // values. Changing NOME on ID 7 gives "UPDATE t SET NOME = ? WHERE ID = ? AND NOME IS NOT
    // DISTINCT FROM ?" with {new, 7, old}.
    for (const QString& f : fields) {
        sets << f + QStringLiteral(" = ?");
        params << rows_.value(r, f);
    }
    QStringList conditions = keyConditions(origin_[r], params); // none: the single row
    if (checkOldValues_) {
        for (const QString& f : fields) {
            // IS NOT DISTINCT FROM lets a null old value still match.
            conditions << f + QStringLiteral(" IS NOT DISTINCT FROM ?");
            params << original_.value(origin_[r], f);
        }
    }
    run(transaction,
        QStringLiteral("UPDATE ") + def_.table + QStringLiteral(" SET ") +
            sets.join(QStringLiteral(", ")) +
            (conditions.isEmpty()
                 ? QString()
                 : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))),
        params);
    return true;
}

// Copies the row into its original, so it no longer counts as changed. A new row is left as it is.
void TableEditor::mergeRow(qsizetype row) {
    if (isNew(row)) return;
    for (int i = 0; i < rows_.fieldCount(); ++i)
        original_.setValue(origin_[row], i, rows_.value(row, i));
}

// Every row, new ones included, becomes a read row with a fresh index, and removed_ is emptied.
void TableEditor::mergeChanges() {
    const RecordSet written = rows_; // asRead replaces it
    asRead(written);
}

} // namespace sigap
