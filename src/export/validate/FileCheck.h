#pragma once

#include "export/files/Catalogue.h"
#include "export/validate/Validation.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace sigap::validate {

// The value a role field (entity code, movement date) takes in a file.
struct RoleValue {
    FieldRole role;
    QString tag;
    QString value;
    qint64 firstRow;
    qint64 firstLine;
    qint64 rows;
};

// One file read against its layout, with what the checks across files need.
struct FileResult {
    FileSummary summary;
    QList<Problem> problems; // at most kListedPerFile
    qint64 unlisted = 0;
    // Values of the tags asked for, one per row (empty where the row lacks
    // it), and the line each was on (0 where the row lacks it).
    QHash<QString, QStringList> kept;
    QHash<QString, QList<qint64>> keptLines;
    QList<RoleValue> roles;
};

// Reads the file at `path` once, checking its bytes, markup and every field.
// Only a regular file is read; anything else under the name is reported
// unusable. Memory stays bounded whatever the file's nesting or its texts.
FileResult checkFile(const QString& path, const QString& name, const FileLayout& layout,
                     const QStringList& keep);

} // namespace sigap::validate
