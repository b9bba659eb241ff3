#include "data/TableEditor.h"

#include "data/Error.h"

namespace sigap {

TableEditor::TableEditor(Definition definition)
    : def_(std::move(definition)), rows_(def_.fields), original_(def_.fields) {
    for (const QString& f : def_.keyFields + def_.updatableFields)
        rows_.field(f); // a definition naming a field it does not keep is a program error
}

void TableEditor::open(db::Connection& connection) {
    RecordSet read(def_.fields);
    db::Transaction tr(connection, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, def_.select);
    q.open();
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
    rows_ = read;
    original_ = read;
    open_ = true;
}

void TableEditor::close() {
    rows_.clear();
    original_.clear();
    open_ = false;
}

bool TableEditor::isUpdatable(const QString& field) const {
    for (const QString& f : def_.updatableFields)
        if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TableEditor::setValue(qsizetype row, const QString& field, const Value& value) {
    if (!isUpdatable(field))
        throw Error(QStringLiteral("O campo '%1' não pode ser alterado").arg(field));
    rows_.setValue(row, field, value);
}

QStringList TableEditor::changedFields(qsizetype row) const {
    QStringList out;
    for (const QString& f : def_.updatableFields)
        if (rows_.value(row, f) != original_.value(row, f)) out << f;
    return out;
}

bool TableEditor::hasPendingChanges() const {
    for (qsizetype r = 0; r < rows_.rowCount(); ++r)
        if (!changedFields(r).isEmpty()) return true;
    return false;
}

void TableEditor::cancelChanges() {
    rows_ = original_;
}

qsizetype TableEditor::applyUpdates(db::Transaction& transaction) {
    qsizetype written = 0;
    for (qsizetype r = 0; r < rows_.rowCount(); ++r) {
        const QStringList fields = changedFields(r);
        if (fields.isEmpty()) continue;
        // The row is found by its key and by the old values of what changed,
        // so an edit made meanwhile by another user is not overwritten.
        QStringList sets, where;
        db::Params params;
        for (const QString& f : fields) {
            sets << f + QStringLiteral(" = ?");
            params << rows_.value(r, f);
        }
        for (const QString& k : def_.keyFields) {
            where << k + QStringLiteral(" = ?");
            params << original_.value(r, k);
        }
        for (const QString& f : fields) {
            where << f + QStringLiteral(" IS NOT DISTINCT FROM ?");
            params << original_.value(r, f);
        }
        const QString sql = QStringLiteral("UPDATE ") + def_.table + QStringLiteral(" SET ") +
                            sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                            where.join(QStringLiteral(" AND "));
        db::Query q(transaction, sql);
        if (q.execute(params) == 0)
            throw Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
        ++written;
    }
    return written;
}

void TableEditor::mergeChanges() {
    original_ = rows_;
}

} // namespace sigap
