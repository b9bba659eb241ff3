#pragma once

#include "export/files/Catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// What SIGAP accepts in each file beyond the transcribed layouts: the forms of
// the values, the fields that must be filled and where the host keeps them.
namespace sigap::detail {

struct TagRule {
    QString tag;
    FieldRule rule;
};

struct FileRules {
    QString fix; // where the file's data is kept in the host system
    QList<TagRule> tags;
};

// The rules of a file by its listed name; fields it does not name take the
// form of their type.
FileRules fileRules(const QString& listedName);

// The tags that name a row of the file (FileLayout::key).
QStringList rowKey(const QString& listedName);

} // namespace sigap::detail
