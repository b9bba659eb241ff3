#pragma once

#include <QString>
#include <QStringList>

namespace sigap {

// A plain text file of the host's data folder, as the host's tools read it:
// Windows-1252, lines ended by CR LF. Written whole through a temporary file;
// on failure throws sigap::Error and an earlier file stays as it was.
void saveHostText(const QString& path, const QStringList& lines);

// Its lines; throws sigap::Error when it cannot be read.
QStringList loadHostText(const QString& path);

} // namespace sigap
