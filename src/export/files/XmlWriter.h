#pragma once

#include "data/RecordSet.h"
#include "data/UserPort.h"

#include <QString>

namespace sigap {

// What the writer shares with the export run: where files go, who is told of
// errors and asked whether to stop, and how many rows the last file took.
struct WriterContext {
    WriterContext(QString folder, UserPort& userPort)
        : outputFolder(std::move(folder)), port(userPort) {}

    QString outputFolder; // ends with a separator
    UserPort& port;
    qint64 contarec = 0;
    QString error; // why the last file was not written, when a write failed
};

// output folder + name, whatever separator the folder ends with.
QString outputPath(const QString& folder, const QString& name);

// Writes the record set as the SIGAP file root + ".xml" in the output folder.
// Returns true when the file was written whole. Until then the previous file
// stays: a stop request drops the new one where it is, and a write error
// (shown to the user, with the system's reason) drops it too.
bool GeraXML(WriterContext& context, const QString& root, const RecordSet& set);

} // namespace sigap
