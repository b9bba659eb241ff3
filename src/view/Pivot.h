#pragma once

#include "data/Amount.h"
#include "view/XmlTable.h"

#include <QList>
#include <QStringList>

namespace sigap::view {

// The table grouped by one or two columns: per group its values, the number
// of rows and the exact sums of the amount columns, groups in ascending order
// of their values, and a last row "Total".
class PivotTable : public TextGrid {
public:
    int columnCount() const override { return int(headers_.size()); }
    QString header(int column) const override { return headers_[column]; }
    qsizetype rowCount() const override { return rows_.size(); }
    QString text(qsizetype row, int column) const override { return rows_[row][column]; }
    // The count and the sums.
    bool isNumeric(int column) const override { return column >= groups_; }

    int groupColumns() const { return groups_; }
    // The sum of a summed column in a row, for whoever wants the number.
    Amount sum(qsizetype row, int summed) const { return sums_[row][summed]; }

private:
    friend PivotTable pivot(const XmlTable&, const QList<int>&);
    QStringList headers_;
    QList<QStringList> rows_;
    QList<QList<Amount>> sums_;
    int groups_ = 0;
};

// The amount columns of the table, summed by the pivot.
QList<int> summedColumns(const XmlTable& table);

// Groups by the given columns (one or two). Throws sigap::Error for another
// number of columns, a column the table lacks, or a sum out of range.
PivotTable pivot(const XmlTable& table, const QList<int>& groupBy);

// Column names ("empCodigoOrgao,empCodigoFuncao") as pivot() takes them;
// throws sigap::Error naming a column the table lacks.
QList<int> columnsNamed(const XmlTable& table, const QString& names);

} // namespace sigap::view
