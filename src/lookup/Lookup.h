#pragma once

#include "data/Firebird.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sigap {
class TDM;
}

// The engine of the lookup dialogs: the queries they run on the current year's
// database and the rows they show. Whatever the user types travels only as a
// bound parameter; table and column names come from the program.
namespace sigap::lookup {

// A query and its parameters.
struct LookupQuery {
    QString sql;
    db::Params params;
};

// The rows of a lookup, every column of the query as read.
class LookupRows {
public:
    LookupRows() = default;
    LookupRows(QStringList columns, QList<QList<db::Value>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const QStringList& columns() const { return columns_; }
    int rowCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    // Case-insensitive, as the host's record sets; -1 when absent.
    int column(const QString& name) const;
    const db::Value& value(int row, int column) const;
    // Null when the row or the column does not exist.
    db::Value value(int row, const QString& name) const;

    // Ascending by the column, ties in their order (the grid's title click).
    void sortBy(int column);
    // Keeps the rows whose column does not begin with `prefix` (a record-set
    // filter such as "codlo<>'9*'").
    void hidePrefix(const QString& name, const QString& prefix);

private:
    QStringList columns_;
    QList<QList<db::Value>> rows_;
};

// Runs the query in a read-only transaction and keeps every row.
LookupRows runLookup(TDM& dm, const LookupQuery& query);

// The entity search: every entity, by name.
LookupQuery entitySearch();

// The text search over a table the caller names. `mostraCampos` is the column
// list (" * " when empty); names that are not plain identifiers are refused
// (sigap::Error), since they are pasted into the query.
struct TextSearch {
    QString tabela;
    QString campo;
    QString mostraCampos;
};
// The rows whose `campo` matches the text as MontaFiltroLike reads it (";"
// separates pieces: the first begins the value, the others stand anywhere, all
// must match), ordered by `campo`; an empty text lists the whole table.
LookupQuery textSearch(const TextSearch& search, const QString& text);

// The budget-classification search.
enum class ClassificationKind { Unidade = 3, Categoria = 13 };
// By code: `code` is the code field's text with the mask's literals, an
// unfilled position being a space or "_"; each part of the code is a prefix
// pattern in which an unfilled position matches any one character.
LookupQuery classificationByCode(ClassificationKind kind, const QString& code);
// By name, as the text search reads its text.
LookupQuery classificationByName(ClassificationKind kind, const QString& text);

} // namespace sigap::lookup
