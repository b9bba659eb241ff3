/*
 * Stores and finds successful runs as tar.gz archives under the data folder's history tree, with
 * one folder per entity prefix and period. keepRun describes each output file into the manifest,
 * writes the manifest first and the files after it, and prunes the oldest archives beyond the kept
 * count. readManifest reads only the first entry; lastRun and archivedRuns use it to list runs.
 * Archive names are timestamps, so name order is time order.
 */
#include "history/RunArchive.h"

#include "data/Error.h"
#include "data/IniFile.h"
#include "data/SafeFile.h"
#include "history/TarGz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sigap::history {
namespace {

const QString kSuffix = QStringLiteral(".tar.gz");

QStringList archivesIn(const QString& folder) {
    // Sorted by name, which for the fixed-width timestamp names is oldest first; files without the
    // suffix are ignored.
    return QDir(folder).entryList({u'*' + kSuffix}, QDir::Files, QDir::Name);
}

} // namespace

int runsKeptPerMonth(const QString& iniPath) {
    bool ok = false;
    const int n = IniFile::load(iniPath)
                      .value(QStringLiteral("SIGAP_HISTORICO"), QStringLiteral("ExecucoesPorMes"))
                      .toInt(&ok);
    // A missing or non-numeric value gives 10; zero or a negative number becomes 1, so pruning
    // leaves at least one run.
    return ok ? std::max(n, 1) : 10;
}

QString historyRoot(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("HISTORICO")) + u'/';
}

QString monthFolder(const QString& dataFolder, const QString& prefix, const QString& year,
                    const QString& period) {
    // Prefix "001", year "2024" and period "13" give HISTORICO/001/202413/.
    return historyRoot(dataFolder) + prefix + u'/' + year + period + u'/';
}

KeptRun keepRun(const QString& dataFolder, Manifest manifest, const QString& outputFolder,
                const QStringList& fileNames, int keep) {
    const QString folder =
        monthFolder(dataFolder, manifest.prefix(), manifest.year, manifest.period());
    if (!QDir().mkpath(folder))
        throw Error(cannotWrite(folder, QStringLiteral("pasta não criada")));
    // One file at a time: the manifest, which comes first, needs them all
    // described, and the run's files together are the size of the data.
    manifest.files.clear();
    // Each file is read whole and described here; addFile later checks its size and hash against
    // this description, so a file changed in between fails the archive.
    for (const QString& name : fileNames)
        manifest.files.append(describeFile(name, readWholeFile(QDir(outputFolder).filePath(name))));
    // Fixed-width names: their order is the order of the runs.
    auto pathAt = [&] {
        return folder + manifest.time.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + kSuffix;
    };
    // Two runs in the same millisecond would share a name, so the time is moved on a millisecond
    // at a time until the name is free; the manifest records the moved time.
    while (QFileInfo::exists(pathAt()))
        manifest.time = manifest.time.addMSecs(1);
    const QString path = pathAt();

    // The tar headers carry whole seconds; the milliseconds live only in the name and the
    // manifest.
    const qint64 when = manifest.time.toSecsSinceEpoch();
    TarGzWriter writer(path);
    writer.add(QString::fromLatin1(kManifestName), manifest.toJson(), when);
    for (const ManifestFile& f : std::as_const(manifest.files))
        writer.addFile(f.name, QDir(outputFolder).filePath(f.name), when, f.bytes, f.sha256);
    writer.commit();

    KeptRun kept{path, {}};
    QStringList all = archivesIn(folder);
    // Removal starts from the oldest name. A failed removal becomes a note rather than an error,
    // because the new archive is already committed.
    while (all.size() > keep) {
        const QString old = folder + all.takeFirst();
        if (!QFile::remove(old))
            kept.notes.append(QStringLiteral("Execução antiga não removida do histórico: %1")
                                  .arg(QDir::toNativeSeparators(old)));
    }
    return kept;
}

Manifest readManifest(const QString& archivePath) {
    // Asking for one entry means only the start of the archive is inflated.
    const QList<ArchiveEntry> first = readTarGz(archivePath, 1);
    if (first.isEmpty() || first[0].name != QLatin1String(kManifestName))
        throw Error(QStringLiteral("%1: sem manifesto").arg(QDir::toNativeSeparators(archivePath)));
    return Manifest::fromJson(first[0].bytes);
}

QList<ArchivedRun> archivedRuns(const QString& dataFolder, QStringList* unreadable) {
    QList<ArchivedRun> runs;
    const QDir root(historyRoot(dataFolder));
    for (const QString& prefix : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir entity(root.filePath(prefix));
        for (const QString& month :
             entity.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = entity.filePath(month) + u'/';
            for (const QString& name : archivesIn(folder)) {
                try {
                    // An archive whose manifest fails is reported and skipped, so one damaged file
                    // does not hide the others.
                    runs.append({folder + name, readManifest(folder + name)});
                } catch (const Error& e) {
                    if (unreadable) unreadable->append(e.message());
                }
            }
        }
    }
    return runs;
}

std::optional<ArchivedRun> lastRun(const QString& dataFolder, const QString& prefix,
                                   const QString& year, const QString& period) {
    const QString folder = monthFolder(dataFolder, prefix, year, period);
    const QStringList names = archivesIn(folder);
    if (names.isEmpty()) return std::nullopt;
    // The last name in sorted order is the newest run.
    return ArchivedRun{folder + names.last(), readManifest(folder + names.last())};
}

} // namespace sigap::history
