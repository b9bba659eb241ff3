#pragma once

#include "history/Manifest.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The archive of the runs that succeeded, in the installation's data folder:
// HISTORICO/<entity or 999>/<year><month or 13>/<yyyyMMdd-HHmmss-zzz>.tar.gz, each
// holding the manifest first, then the run's files as they were sent.
namespace sigap::history {

// How many runs of each month are kept, from sirca.ini ([SIGAP_HISTORICO]
// ExecucoesPorMes, default 10, at least 1).
int runsKeptPerMonth(const QString& iniPath);

// dataFolder + "HISTORICO/"
QString historyRoot(const QString& dataFolder);
QString monthFolder(const QString& dataFolder, const QString& prefix, const QString& year,
                    const QString& period);

struct KeptRun {
    QString path;      // of the archive
    QStringList notes; // what went wrong short of the archive (an old run not removed)
};

// Writes the archive of the files `fileNames` of `outputFolder` with `manifest`
// (whose files are described here), then removes the oldest runs of the month
// beyond `keep`. The archive is whole or absent; throws sigap::Error when it
// could not be written.
KeptRun keepRun(const QString& dataFolder, Manifest manifest, const QString& outputFolder,
                const QStringList& fileNames, int keep);

struct ArchivedRun {
    QString path;
    Manifest manifest;
};

// The runs archived, by entity, then period, then time (oldest first); an
// archive whose manifest cannot be read is listed in `unreadable`.
QList<ArchivedRun> archivedRuns(const QString& dataFolder, QStringList* unreadable = nullptr);

// The last run of an entity's month, or none; throws sigap::Error when its
// archive cannot be read.
std::optional<ArchivedRun> lastRun(const QString& dataFolder, const QString& prefix,
                                   const QString& year, const QString& period);

// Only the manifest of an archive (read from its start).
Manifest readManifest(const QString& archivePath);

} // namespace sigap::history
