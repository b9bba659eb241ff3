#pragma once

#include "export/validate/FileCheck.h"

#include <QHash>
#include <QList>
#include <QMap>

namespace sigap::validate {

// The files of the folder by the listed name of their layout; a file that
// could not be read to its end is there, marked unreadable.
using FileSet = QMap<QString, const FileResult*>;

// The tags each layout must keep for the checks across files.
QStringList keptTags(const QString& listedName);

// The problems of the set as they are listed: at most kListedPerFile of each
// file, the others only counted.
struct Listing {
    QList<Problem>& problems;
    QHash<QString, qint64> listed;
    QHash<QString, qint64> unlisted;

    void add(const Problem& p) {
        qint64& n = listed[p.file];
        if (n < kListedPerFile) {
            problems.append(p);
            ++n;
        } else {
            ++unlisted[p.file];
        }
    }
};

// Runs every check across the files present.
QList<CheckSummary> crossCheck(const FileSet& files, const Options& options, Listing& listing);

} // namespace sigap::validate
