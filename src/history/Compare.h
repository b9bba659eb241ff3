#pragma once

#include "data/Amount.h"
#include "history/Manifest.h"
#include "history/TarGz.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Two versions of a month's SIGAP files compared row by row: rows are matched
// per file by the file's key from the catalogue.
namespace sigap::history {

// A folder of SIGAP files or a run's archive; only the files SIGAP imports.
struct FileSet {
    QString source;
    std::optional<Manifest> manifest; // an archive's
    QList<ArchiveEntry> files;
};

// Throws sigap::Error when `path` is neither a folder holding SIGAP files nor a
// whole archive whose files match their manifest.
FileSet loadFileSet(const QString& path);

struct FieldChange {
    QString tag;
    QString before;
    QString after;
};

struct RowChange {
    enum class Kind { Added, Removed, Changed };
    Kind kind;
    QString key;        // "empNumero=2024000123, empSinalValor=+"
    qsizetype rowA = 0; // from 1; 0 when the row is not in A
    qsizetype rowB = 0;
    QList<FieldChange> fields; // Changed only
};

// "incluído", "excluído", "alterado".
QString changeKindText(RowChange::Kind kind);

struct TotalChange {
    QString tag;
    Amount before;
    Amount after;
};

struct FileComparison {
    QString name; // listed name, e.g. "EMPENHO.XML"
    bool inA = false;
    bool inB = false;
    qsizetype rowsA = 0;
    qsizetype rowsB = 0;
    qsizetype added = 0;
    qsizetype removed = 0;
    qsizetype changed = 0;
    QList<RowChange> rows;     // every difference, in file order
    QList<TotalChange> totals; // the amount fields whose total changed

    bool differs() const { return inA != inB || !rows.isEmpty() || !totals.isEmpty(); }
};

struct Comparison {
    QList<FileComparison> files; // in the catalogue's order

    bool differs() const;
    qsizetype filesDiffering() const;
};

Comparison compareSets(const FileSet& a, const FileSet& b);
// One file's two versions (either may be null: the file is on one side only).
FileComparison compareFile(const QString& listedName, const ArchiveEntry* a, const ArchiveEntry* b);

// The summary per file, then up to `rowsPerFile` differing rows of each file.
QStringList comparisonLines(const Comparison& c, int rowsPerFile);
// Every difference as ";"-separated lines (header first): arquivo, tipo, chave,
// registro A, registro B, campo, valor A, valor B.
QStringList differenceCsvLines(const Comparison& c);

} // namespace sigap::history
