#pragma once

#include "data/Amount.h"
#include "export/files/Catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// The rows of a SIGAP file read for comparison: every cell kept as the bytes
// written (Windows-1252, entities as in the file), so that two versions are
// compared without decoding them; texts are decoded only to be shown.
namespace sigap::history {

struct Cell {
    qint32 offset = 0;
    qint32 length = -1; // -1: the row has no such tag
};

class SigapRows {
public:
    // Reads `bytes` as the file `name`; `layout` gives the columns, key and
    // amounts (null: a file outside the catalogue, columns as they come).
    // Throws sigap::Error naming the file when it is not a SIGAP file.
    SigapRows(const QString& name, QByteArray bytes, const FileLayout* layout);

    const QString& name() const { return name_; }
    const QByteArray& bytes() const { return bytes_; }
    qsizetype rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }
    const QStringList& columns() const { return columns_; }
    const Cell& cell(qsizetype row, int column) const {
        return cells_[size_t(row) * size_t(columns_.size()) + size_t(column)];
    }
    QByteArrayView raw(qsizetype row, int column) const;
    // The cell as text: entities resolved, the code page decoded.
    QString text(qsizetype row, int column) const;
    // The columns of the key, by place; empty when the file has none.
    const QList<int>& keyColumns() const { return key_; }
    // The key of a row as matched: its cells' bytes joined.
    QByteArray key(qsizetype row) const;
    // "empNumero=2024000123, empSinalValor=+"; the row number without a key.
    QString keyText(qsizetype row) const;

    // The columns of money, and their sums over the rows.
    const QList<int>& amountColumns() const { return amounts_; }
    QList<Amount> totals() const;

private:
    int columnOf(QByteArrayView tag, int expected);
    void parse();

    QString name_;
    QByteArray bytes_;
    QStringList columns_;
    QList<QByteArray> tags_;
    QList<int> key_;
    QList<int> amounts_;
    std::vector<Cell> cells_;
    qsizetype rows_ = 0;
};

// The catalogue's layout of a file name, without regard to letter case; null
// for a file SIGAP does not import.
const FileLayout* catalogueLayout(const QString& fileName);

// An amount as written in a SIGAP file ("-1234.56"); zero for an empty cell
// or a text that is no amount.
Amount amountOf(QByteArrayView text);

} // namespace sigap::history
