#pragma once

#include "data/RecordSet.h"

#include <QByteArray>
#include <QString>

// Record-set files: a record set saved whole, field definitions and rows, in the
// XML data-packet layout of the host's record-set engine (DATAPACKET, METADATA,
// ROWDATA). The host writes some of these files itself, so the reader takes the
// forms that engine writes, not only ours.
namespace sigap::datapacket {

// Replaces the file whole: a failed save leaves the previous file as it was.
void save(const RecordSet& set, const QString& path);
QByteArray serialize(const RecordSet& set);

// Throws sigap::Error naming the file when it is missing, malformed or truncated;
// never returns a partly loaded set.
RecordSet load(const QString& path);
RecordSet parse(const QByteArray& bytes, const QString& nameForErrors);

// Like load, for a reader that needs a few columns of a big file: every row is
// there, with only the named fields (in any letter case). An empty list reads
// every field.
RecordSet loadColumns(const QString& path, const QStringList& fields);
RecordSet parse(const QByteArray& bytes, const QString& nameForErrors, const QStringList& only);

} // namespace sigap::datapacket
