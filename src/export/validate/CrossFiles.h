#pragma once

#include "export/validate/FileCheck.h"

#include <QList>
#include <QMap>

namespace sigap::validate {

// The files of the folder by the listed name of their layout; a file that
// could not be read to its end is there, marked unreadable.
using FileSet = QMap<QString, const FileResult*>;

// The tags each layout must keep for the checks across files.
QStringList keptTags(const QString& listedName);

// Runs every check across the files present; their problems go to `problems`.
QList<CheckSummary> crossCheck(const FileSet& files, const Options& options,
                               QList<Problem>& problems);

} // namespace sigap::validate
