#pragma once

#include <QDateTime>
#include <QString>

namespace sigap {

// The four numbers of the program's version (major, minor, release, build)
// joined by ".".
QString versionText();

// The main window's caption when the program file is known: when it was
// last written and the version.
QString updatedCaption(const QDateTime& lastWritten, const QString& version);

// The program file the caption describes: the host's "QUENTAR8_2011.exe" in
// programFolder, or on this platform the running executable; empty when
// neither is there.
QString programFile(const QString& programFolder, const QString& runningExecutable);

} // namespace sigap
