/*
 * Builds the pivot of a file's table. columnsNamed turns typed names into column indexes, and
 * summedColumns picks the amount columns. pivot walks every row once, counting rows and adding
 * amounts per distinct key of the grouping texts in a std::map. It then lays the groups out in key
 * order, followed by a total row, and keeps the texts and the exact sums row for row.
 */
#include "view/Pivot.h"

#include "data/Error.h"

#include <map>

namespace sigap::view {

QList<int> summedColumns(const XmlTable& table) {
    QList<int> out;
    for (int c = 0; c < table.columnCount(); ++c)
        if (table.isNumeric(c)) out << c;
    return out;
}

QList<int> columnsNamed(const XmlTable& table, const QString& names) {
    QList<int> out;
    // Empty pieces from doubled or trailing commas are skipped and names are trimmed, so "a, b,"
    // gives two columns.
    for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) {
        const int c = table.columnIndex(name.trimmed());
        if (c < 0)
            throw Error(
                QStringLiteral("A coluna \"%1\" não existe no arquivo.").arg(name.trimmed()));
        out << c;
    }
    return out;
}

PivotTable pivot(const XmlTable& table, const QList<int>& groupBy) {
    if (groupBy.isEmpty() || groupBy.size() > 2)
        throw Error(QStringLiteral("Agrupe por uma ou duas colunas."));
    for (const int c : groupBy)
        if (c < 0 || c >= table.columnCount())
            throw Error(QStringLiteral("Coluna de agrupamento inexistente."));
    const QList<int> summed = summedColumns(table);

    struct Group {
        qsizetype count = 0;
        QList<Amount> sums;
    };
    // The map orders keys by comparing texts, so group "10" comes before group "9".
    std::map<QStringList, Group> groups;
    Group total{0, QList<Amount>(summed.size())};
    // Sums keep the decimals the values were written with.
    QList<int> decimals(summed.size(), 0);
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        QStringList key;
        for (const int c : groupBy)
            key << table.text(r, c);
        Group& g = groups[key];
        if (g.sums.isEmpty()) g.sums.resize(summed.size());
        ++g.count;
        ++total.count;
        for (qsizetype s = 0; s < summed.size(); ++s) {
            const QString t = table.text(r, summed[s]);
            if (t.isEmpty()) continue;
            // Decimal texts of at most four places: exact in an Amount.
            const Amount value = *Amount::parse(t);
            // Numeric columns hold only decimal texts, so a '.' is present: "1234.50" has size 7
            // and its point at 4, giving 2 places; the column keeps the most places seen.
            decimals[s] = std::max(decimals[s], int(t.size() - t.indexOf(u'.') - 1));
            g.sums[s] += value;
            total.sums[s] += value;
        }
    }

    PivotTable out;
    out.groups_ = int(groupBy.size());
    for (const int c : groupBy)
        out.headers_ << table.header(c);
    out.headers_ << QStringLiteral("Quantidade");
    for (const int c : summed)
        out.headers_ << QStringLiteral("Soma de ") + table.header(c);
    const auto addRow = [&](QStringList texts, const Group& g) {
        texts << QString::number(g.count);
        for (qsizetype s = 0; s < g.sums.size(); ++s)
            texts << g.sums[s].toString(decimals[s], u'.');
        out.rows_ << texts;
        out.sums_ << g.sums;
    };
    for (const auto& [key, g] : groups)
        addRow(key, g);
    // The total row's group cells are empty but for "Total" in the first; groupBy holds at least
    // one column by the check above.
    QStringList totalLabel(groupBy.size());
    totalLabel[0] = QStringLiteral("Total");
    addRow(totalLabel, total);
    return out;
}

} // namespace sigap::view
