/*
 * Builds lookup queries and runs them in a read-only transaction, reading every row into a
 * LookupRows that finds columns by name, sorts and filters them. The queries cover entities, a
 * free-text search on any table and field, and the unit or category tables searched by code or by
 * name. Table, field and column names from callers are spliced into the SQL text, so each passes
 * identifier first, which throws on anything else; search text and code parts go only as
 * parameters.
 */
#include "lookup/Lookup.h"

#include "data/DataModule.h"
#include "data/RecordSet.h"
#include "export/files/Formatting.h"

#include <QRegularExpression>
#include <algorithm>
#include <span>

namespace sigap::lookup {
namespace {

// A letter or underscore, then letters, digits, underscores or dollar signs; "A B" or "x;y" fail.
const QRegularExpression kIdentifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));

// Trims before matching, but the error quotes the name as it was given.
QString identifier(const QString& name) {
    const QString t = name.trimmed();
    if (!kIdentifier.match(t).hasMatch())
        throw Error(QStringLiteral("Nome inválido para a pesquisa: \"%1\"").arg(name));
    return t;
}

// Blank or "*" selects every column; otherwise each comma-separated part is checked, so a trailing
// comma leaves an empty part that throws.
QString columnList(const QString& mostraCampos) {
    if (mostraCampos.trimmed().isEmpty() || mostraCampos.trimmed() == u"*")
        return QStringLiteral(" * ");
    QStringList names;
    for (const QString& n : mostraCampos.split(u','))
        names << identifier(n);
    return names.join(QStringLiteral(", "));
}

const char* orderOf(ClassificationKind kind) {
    return kind == ClassificationKind::Unidade
               ? " order by poder, orgao, unidade"
               : " order by categoria, grupo, modalidade, elemento, desdobro";
}

const char* tableOf(ClassificationKind kind) {
    return kind == ClassificationKind::Unidade ? "TABUNIDADE" : "TABCATEC";
}

} // namespace

// Case-insensitive after trimming the name; -1 when no column matches.
int LookupRows::column(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const db::Value& LookupRows::value(int row, int column) const {
    return rows_.at(row).at(column);
}

// Unlike the index overload, a bad row or an unknown name gives an empty Value instead of failing.
db::Value LookupRows::value(int row, const QString& name) const {
    const int c = column(name);
    if (row < 0 || row >= rowCount() || c < 0) return {};
    return rows_[row][c];
}

// Stable, so rows equal in that column keep their previous order; an out-of-range column leaves
// the rows as they are.
void LookupRows::sortBy(int column) {
    if (column < 0 || column >= columns_.size()) return;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [column](const QList<db::Value>& a, const QList<db::Value>& b) {
                         return compareValues(a[column], b[column]) < 0;
                     });
}

// Removes rows whose trimmed text in that column starts with prefix; an unknown column removes
// nothing.
void LookupRows::hidePrefix(const QString& name, const QString& prefix) {
    const int c = column(name);
    if (c < 0) return;
    rows_.removeIf([&](const QList<db::Value>& row) {
        return row[c].toString().trimmed().startsWith(prefix);
    });
}

LookupRows runLookup(TDM& dm, const LookupQuery& query) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, query.sql);
    q.open(query.params);
    QStringList columns;
    for (int i = 0; i < q.columnCount(); ++i)
        columns << q.columnName(i);
    QList<QList<db::Value>> rows;
    while (q.next())
        rows << q.row();
    return LookupRows(columns, rows);
}

LookupQuery entitySearch() {
    return {QStringLiteral("select EMPRESA, NOME from TABEMPRESA order by NOME"), {}};
}

LookupQuery textSearch(const TextSearch& s, const QString& text) {
    const QString table = identifier(s.tabela);
    const QString field = identifier(s.campo);
    const QString head =
        QStringLiteral("select ") + columnList(s.mostraCampos) + QStringLiteral(" from ") + table;
    const QString order = QStringLiteral(" order by ") + field;
    const QString t = text.trimmed();
    // Empty text lists the whole table in field order.
    if (t.isEmpty()) return {head + order, {}};
    const LikeFilter filter = MontaFiltroLike(field, t);
    return {head + QStringLiteral(" where") + filter.sql + order, filter.params};
}

// Spaces become underscores before trimming, so blank positions even at the ends stay wildcards. A
// unit code "0102  " becomes "0102__", giving patterns "01%", "02%" and "__%".
LookupQuery classificationByCode(ClassificationKind kind, const QString& code) {
    QString c = code;
    c.replace(u' ', u'_'); // an unfilled position of the mask matches any character
    c = c.trimmed();
    // (column, first position, length) of each part of the code in the field.
    struct Part {
        const char* column;
        int from, length;
    };
    static const Part kUnit[] = {{"poder", 0, 2}, {"orgao", 2, 2}, {"unidade", 4, 2}};
    // Category parts skip the separator positions: "3.1.90.11.00" gives "3", "1", "90", "11" and
    // "00". A shorter code such as "3.1" leaves the later parts empty, so their pattern is "%" and
    // matches any value.
    static const Part kCategory[] = {{"categoria", 0, 1},
                                     {"grupo", 2, 1},
                                     {"modalidade", 4, 2},
                                     {"elemento", 7, 2},
                                     {"desdobro", 10, 2}};
    const bool unit = kind == ClassificationKind::Unidade;
    QStringList conditions;
    LookupQuery q;
    for (const Part& p : unit ? std::span<const Part>(kUnit) : std::span<const Part>(kCategory)) {
        // As text of its own: a parameter typed like the CHAR(2) column could
        // not hold its pattern.
        conditions << QString::fromLatin1(p.column) +
                          QStringLiteral(" like cast(? as varchar(20))");
        // One parameter per condition, in the same order as the placeholders.
        q.params << c.mid(p.from, p.length) + u'%';
    }
    q.sql = QStringLiteral("select * from ") + QLatin1String(tableOf(kind)) +
            QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")) +
            QLatin1String(orderOf(kind));
    return q;
}

// Matches on NOME with the same ordering as the code search.
LookupQuery classificationByName(ClassificationKind kind, const QString& text) {
    const LikeFilter filter = MontaFiltroLike(QStringLiteral("NOME"), text.trimmed());
    return {QStringLiteral("select * from ") + QLatin1String(tableOf(kind)) +
                QStringLiteral(" where") + filter.sql + QLatin1String(orderOf(kind)),
            filter.params};
}

} // namespace sigap::lookup
