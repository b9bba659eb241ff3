#pragma once

#include "data/RecordSet.h"
#include "data/UserPort.h"

#include <QString>

namespace sigap {

// What the writer shares with the export run: where files go, who is told of
// errors and asked whether to stop, and how many rows the last file took.
struct WriterContext {
    QString outputFolder; // ends with a separator
    UserPort& port;
    qint64 contarec = 0;
};

// output folder + name, whatever separator the folder ends with.
QString outputPath(const QString& folder, const QString& name);

// Writes the record set as the SIGAP file root + ".xml" in the output folder.
// Returns true when the file was written whole. A stop request ends the file
// where it is, without its closing tags; a write error keeps whatever file was
// there before and is shown to the user.
bool GeraXML(WriterContext& context, const QString& root, const RecordSet& set);

} // namespace sigap
