/*
 * Loads two sets of SIGAP files, each either a folder or a tar.gz run archive checked against its
 * manifest, and compares them file by file and row by row. compareSets walks the catalogue, pairs
 * each layout's file from both sides with fileOf and hands the pair to compareFile, which parses
 * both with SigapRows, matches rows by the layout's key and collects added, removed and changed
 * rows plus changed amount totals. comparisonLines and differenceCsvLines then render the
 * resulting Comparison as readable text or as CSV. The usual order is loadFileSet twice,
 * compareSets, then one of the two renderers.
 */
#include "history/Compare.h"

#include "data/Error.h"
#include "history/SigapRows.h"
#include "view/Csv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace sigap::history {
namespace {

// Paths in error messages use the platform's separators.
QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The archive's first entry must be the manifest, and every file it lists must be present with the
// listed byte count and SHA-256; any mismatch throws before anything is compared.
FileSet fromArchive(const QString& path) {
    FileSet set;
    set.source = path;
    QList<ArchiveEntry> entries = readTarGz(path);
    // An empty archive fails the same way as one whose first entry is not the manifest.
    if (entries.isEmpty() || entries[0].name != QLatin1String(kManifestName))
        throw Error(QStringLiteral("%1: arquivo de histórico sem manifesto").arg(nativePath(path)));
    // takeFirst drops the manifest from entries, so the loops below see only data files.
    set.manifest = Manifest::fromJson(entries.takeFirst().bytes);
    for (const ManifestFile& mf : set.manifest->files) {
        // Linear search: the first entry carrying the listed name is the one checked.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const ArchiveEntry& e) { return e.name == mf.name; });
        if (it == entries.end())
            throw Error(QStringLiteral("%1: %2 consta do manifesto e não do arquivo")
                            .arg(nativePath(path), mf.name));
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(it->bytes, QCryptographicHash::Sha256).toHex());
        if (it->bytes.size() != mf.bytes || hash != mf.sha256)
            throw Error(QStringLiteral("%1: %2 não confere com o manifesto (SHA-256)")
                            .arg(nativePath(path), mf.name));
    }
    // Only names the catalogue knows are kept; entries is local, so moving the bytes out is
    // harmless.
    for (ArchiveEntry& e : entries)
        if (catalogueLayout(e.name)) set.files.append(std::move(e));
    return set;
}

// Reads the regular files of the folder in name order (subfolders are ignored), keeping those the
// catalogue knows; a folder with none throws.
FileSet fromFolder(const QString& path) {
    FileSet set;
    set.source = path;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!catalogueLayout(name)) continue;
        // readWholeFile throws when a file cannot be opened or read, so one bad file aborts the
        // whole set.
        set.files.append({name, readWholeFile(dir.filePath(name))});
    }
    if (set.files.isEmpty())
        throw Error(QStringLiteral("%1: nenhum arquivo do SIGAP na pasta").arg(nativePath(path)));
    return set;
}

// Names match the layout's file name without regard to case; when several match, the first one in
// the set wins.
const ArchiveEntry* fileOf(const FileSet& set, const FileLayout& layout) {
    for (const ArchiveEntry& e : set.files)
        if (e.name.compare(layout.fileName(), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// Only a positive difference gets an explicit "+"; zero and negative values are left as
// toString(2) renders them.
QString signedDelta(Amount d) {
    return (d.sign() > 0 ? QStringLiteral("+") : QString()) + d.toString(2);
}

} // namespace

QString changeKindText(RowChange::Kind kind) {
    switch (kind) {
    case RowChange::Kind::Added:
        return QStringLiteral("incluído");
    case RowChange::Kind::Removed:
        return QStringLiteral("excluído");
    case RowChange::Kind::Changed:
        return QStringLiteral("alterado");
    }
    // Reached only for a value outside the enum, giving an empty text.
    return {};
}

FileSet loadFileSet(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) throw Error(QStringLiteral("%1: não existe").arg(nativePath(path)));
    // Absolute paths are passed on, so the set's source records the full path; anything that is
    // not a folder is treated as an archive.
    if (info.isDir()) return fromFolder(info.absoluteFilePath());
    return fromArchive(info.absoluteFilePath());
}

// At least one of a and b must be non-null, because the layout is taken from whichever side
// exists. A file on one side only gets just that side's row count, and differs() reports it
// through inA != inB.
FileComparison compareFile(const QString& listedName, const ArchiveEntry* a,
                           const ArchiveEntry* b) {
    const FileLayout* layout = catalogueLayout(a ? a->name : b->name);
    FileComparison fc;
    fc.name = listedName;
    fc.inA = a != nullptr;
    fc.inB = b != nullptr;
    if (!a || !b) {
        const ArchiveEntry* only = a ? a : b;
        const SigapRows rows(only->name, only->bytes, layout);
        (a ? fc.rowsA : fc.rowsB) = rows.rowCount();
        return fc;
    }
    const SigapRows ra(a->name, a->bytes, layout);
    const SigapRows rb(b->name, b->bytes, layout);
    fc.rowsA = ra.rowCount();
    fc.rowsB = rb.rowCount();
    // Byte-identical files can hold no row or total difference, so matching is skipped.
    if (a->bytes == b->bytes) return fc;

    // B's columns in A's places; a tag on one side only compares with nothing.
    QList<int> inA(rb.columnCount(), -1);
    for (int c = 0; c < rb.columnCount(); ++c)
        inA[c] = int(ra.columns().indexOf(rb.columns()[c]));
    QList<int> onlyA;
    for (int c = 0; c < ra.columnCount(); ++c)
        if (!rb.columns().contains(ra.columns()[c])) onlyA.append(c);

    // Rows of A by key; rows sharing a key are matched in the order they come.
    const bool keyed = !ra.keyColumns().isEmpty();
    auto keyOf = [keyed](const SigapRows& rows, qsizetype r) {
        if (keyed) return rows.key(r);
        QByteArray whole;
        for (int c = 0; c < rows.columnCount(); ++c)
            whole.append(rows.raw(r, c)).append('\x1f');
        return whole;
    };
    // byKey keeps A's rows per key in file order, and taken counts how many of them B has already
    // used. Example: A holds key K at rows 3 and 7 and B has K three times; the first B row pairs
    // with 3, the second with 7, and the third is Added.
    QHash<QByteArray, QList<qsizetype>> byKey;
    byKey.reserve(ra.rowCount());
    for (qsizetype r = 0; r < ra.rowCount(); ++r)
        byKey[keyOf(ra, r)].append(r);
    QHash<QByteArray, qsizetype> taken;
    std::vector<char> matched(size_t(ra.rowCount()), 0);

    for (qsizetype r = 0; r < rb.rowCount(); ++r) {
        const QByteArray k = keyOf(rb, r);
        const auto it = byKey.constFind(k);
        // operator[] inserts a zero count for a new key, so next can be incremented in place.
        qsizetype& next = taken[k];
        if (it == byKey.constEnd() || next >= it->size()) {
            fc.rows.append({RowChange::Kind::Added, rb.keyText(r), 0, r + 1, {}});
            continue;
        }
        const qsizetype ar = (*it)[next++];
        matched[size_t(ar)] = 1;
        QList<FieldChange> fields;
        for (int c = 0; c < rb.columnCount(); ++c) {
            const QByteArrayView vb = rb.raw(r, c);
            // A column missing from A compares against an empty view, so it differs whenever B's
            // value is not empty.
            const QByteArrayView va = inA[c] >= 0 ? ra.raw(ar, inA[c]) : QByteArrayView();
            if (va != vb)
                fields.append({rb.columns()[c], inA[c] >= 0 ? ra.text(ar, inA[c]) : QString(),
                               rb.text(r, c)});
        }
        // Columns only A has are reported only when A's value is not empty, with an empty after
        // value.
        for (int c : onlyA)
            if (!ra.raw(ar, c).isEmpty())
                fields.append({ra.columns()[c], ra.text(ar, c), QString()});
        // A matched row whose fields all agree produces no entry.
        if (!fields.isEmpty())
            fc.rows.append({RowChange::Kind::Changed, rb.keyText(r), ar + 1, r + 1, fields});
    }
    // A rows that no B row claimed count as Removed.
    for (qsizetype r = 0; r < ra.rowCount(); ++r)
        if (!matched[size_t(r)])
            fc.rows.append({RowChange::Kind::Removed, ra.keyText(r), r + 1, 0, {}});
    // Rows are ordered by A's row number when present, else by B's, and stable_sort keeps ties in
    // insertion order. Example: Removed A3, Added B4 and Changed A7/B6 sort as 3, 4, 7.
    std::stable_sort(fc.rows.begin(), fc.rows.end(), [](const RowChange& x, const RowChange& y) {
        return (x.rowA ? x.rowA : x.rowB) < (y.rowA ? y.rowA : y.rowB);
    });
    for (const RowChange& rc : fc.rows) {
        // Each bool adds 0 or 1 to its count.
        fc.added += rc.kind == RowChange::Kind::Added;
        fc.removed += rc.kind == RowChange::Kind::Removed;
        fc.changed += rc.kind == RowChange::Kind::Changed;
    }

    const QList<Amount> ta = ra.totals();
    const QList<Amount> tb = rb.totals();
    // Totals are paired by position and stop at the shorter list; the tag comes from A's amount
    // columns.
    for (qsizetype i = 0; i < ta.size() && i < tb.size(); ++i)
        if (ta[i] != tb[i]) fc.totals.append({ra.columns()[ra.amountColumns()[i]], ta[i], tb[i]});
    return fc;
}

bool Comparison::differs() const {
    return filesDiffering() > 0;
}

qsizetype Comparison::filesDiffering() const {
    return std::count_if(files.begin(), files.end(),
                         [](const FileComparison& f) { return f.differs(); });
}

// Files follow catalogue order; a layout absent from both sets gets no entry.
Comparison compareSets(const FileSet& a, const FileSet& b) {
    Comparison c;
    for (const FileLayout& layout : catalogue()) {
        const ArchiveEntry* fa = fileOf(a, layout);
        const ArchiveEntry* fb = fileOf(b, layout);
        if (fa || fb) c.files.append(compareFile(layout.listedName, fa, fb));
    }
    return c;
}

// Each file gives a "só em" line, an "igual" line, or a summary followed by its rows, an overflow
// line and its total changes; a final line tallies the files that differ.
QStringList comparisonLines(const Comparison& c, int rowsPerFile) {
    QStringList lines;
    for (const FileComparison& f : c.files) {
        if (!f.inA || !f.inB) {
            lines.append(QStringLiteral("%1: só em %2 (%3 registros)")
                             .arg(f.name, f.inA ? QStringLiteral("A") : QStringLiteral("B"))
                             .arg(f.inA ? f.rowsA : f.rowsB));
            continue;
        }
        if (!f.differs()) {
            lines.append(QStringLiteral("%1: igual (%2 registros)").arg(f.name).arg(f.rowsA));
            continue;
        }
        lines.append(QStringLiteral("%1: %2 alterados, %3 incluídos, %4 excluídos (%5 registros em "
                                    "A, %6 em B)")
                         .arg(f.name)
                         .arg(f.changed)
                         .arg(f.added)
                         .arg(f.removed)
                         .arg(f.rowsA)
                         .arg(f.rowsB));
        // Example: 25 changed rows with rowsPerFile 20 print 20 row lines, then "e mais 5".
        for (qsizetype i = 0; i < f.rows.size() && i < rowsPerFile; ++i) {
            const RowChange& r = f.rows[i];
            QString line = QStringLiteral("  %1 %2").arg(changeKindText(r.kind), r.key);
            QStringList fields;
            for (const FieldChange& fc : r.fields)
                fields.append(QStringLiteral("%1: %2 → %3").arg(fc.tag, fc.before, fc.after));
            if (!fields.isEmpty()) line += QStringLiteral(": ") + fields.join(QStringLiteral("; "));
            lines.append(line);
        }
        if (f.rows.size() > rowsPerFile)
            lines.append(QStringLiteral("  ... e mais %1 registros (--csv lista todos)")
                             .arg(f.rows.size() - rowsPerFile));
        for (const TotalChange& t : f.totals)
            lines.append(QStringLiteral("  total %1: %2 → %3 (%4)")
                             .arg(t.tag, t.before.toString(2), t.after.toString(2),
                                  signedDelta(t.after - t.before)));
    }
    lines.append(c.differs()
                     ? QStringLiteral("%1 de %2 arquivos diferem")
                           .arg(c.filesDiffering())
                           .arg(c.files.size())
                     : QStringLiteral("Nenhuma diferença em %1 arquivos").arg(c.files.size()));
    return lines;
}

// One CSV line per changed field, one per added or removed row (these carry no fields), one marker
// line for a file present on one side only, and one line per changed total with key and row cells
// left empty.
QStringList differenceCsvLines(const Comparison& c) {
    using view::csvLine;
    QStringList lines{csvLine(
        {"arquivo", "tipo", "chave", "registro A", "registro B", "campo", "valor A", "valor B"})};
    // Row number 0 means the row is absent on that side, so it is written as an empty cell.
    auto number = [](qsizetype n) { return n ? QString::number(n) : QString(); };
    for (const FileComparison& f : c.files) {
        if (!f.inA || !f.inB)
            lines.append(csvLine(
                {f.name,
                 f.inA ? QStringLiteral("arquivo só em A") : QStringLiteral("arquivo só em B"),
                 {},
                 {},
                 {},
                 {},
                 {},
                 {}}));
        for (const RowChange& r : f.rows) {
            if (r.fields.isEmpty())
                lines.append(csvLine({f.name,
                                      changeKindText(r.kind),
                                      r.key,
                                      number(r.rowA),
                                      number(r.rowB),
                                      {},
                                      {},
                                      {}}));
            for (const FieldChange& fc : r.fields)
                lines.append(csvLine({f.name, changeKindText(r.kind), r.key, number(r.rowA),
                                      number(r.rowB), fc.tag, fc.before, fc.after}));
        }
        for (const TotalChange& t : f.totals)
            lines.append(csvLine({f.name,
                                  QStringLiteral("total"),
                                  {},
                                  {},
                                  {},
                                  t.tag,
                                  t.before.toString(2),
                                  t.after.toString(2)}));
    }
    return lines;
}

} // namespace sigap::history
