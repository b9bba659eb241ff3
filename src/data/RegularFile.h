#pragma once

#include <QFile>
#include <QString>

namespace sigap {

// Opens `path` for reading only when it is a regular file (or a link to one):
// a FIFO, a device or a socket under a file's name would block the reader or
// never end. Returns an empty text when `file` is open, else why it is not.
QString openRegularFile(QFile& file, const QString& path);

// Why the folder's entries cannot be listed; empty when they can. (A folder
// that cannot be read lists as empty, which must not pass for one.)
QString unreadableFolder(const QString& path);

} // namespace sigap
