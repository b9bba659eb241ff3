#pragma once

#include "view/TextGrid.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <vector>

namespace sigap::view {

// The rows of an XML file as a table: one column per tag, in the order the
// tags first occur. Each distinct text is kept once and every cell holds a
// number, so that a file of a few values repeated (entity, month, signs)
// takes far less memory than its text.
class XmlTable : public TextGrid {
public:
    int columnCount() const override { return int(columns_.size()); }
    QString header(int column) const override { return columns_[column]; }
    qsizetype rowCount() const override { return rows_; }
    // "" for a tag the row does not have.
    QString text(qsizetype row, int column) const override;
    bool isNumeric(int column) const override;

    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& tag) const { return index_.value(tag, -1); }
    // False when the row has no such tag (an empty element has one).
    bool hasCell(qsizetype row, int column) const;
    // Distinct texts kept; the memory the cells take is 4 bytes each.
    qsizetype distinctTexts() const { return pool_.size(); }

    // Building, for the reader.
    int addColumn(const QString& tag);
    void renameColumn(int column, const QString& tag);
    qsizetype appendRow();
    void setCell(qsizetype row, int column, const QString& text);

private:
    quint32 intern(const QString& text);

    QStringList columns_;
    QHash<QString, int> index_;
    // Per column, per row: 0 = no cell, else 1 + the text's place in pool_.
    std::vector<std::vector<quint32>> cells_;
    QStringList pool_;
    QHash<QString, quint32> pooled_;
    // Per column: every text written is an amount ("1234.50"), and one is.
    std::vector<char> decimal_;
    std::vector<char> seenValue_;
    qsizetype rows_ = 0;
};

// An amount as SIGAP writes it: optional "-", digits, ".", one to four
// decimals. Codes (digits only) are not amounts.
bool isDecimalText(QStringView text);

} // namespace sigap::view
