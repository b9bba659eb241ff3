#pragma once

#include "data/UserPort.h"

#include <QString>

// The host's sibling annex program ("Anexos do TCE/RO"), started from this
// program's folder.
namespace sigap::annex {

// "KELDAR8.exe" after 2007, else "KELDAR8_2007.exe".
QString programName(const QString& exercicio);

// Whether a process of that program runs already: one whose first argument
// names it (also under a Windows path or without ".exe"). Looks in procRoot,
// a /proc file system; false where there is none.
bool isRunning(const QString& programName, const QString& procRoot = QStringLiteral("/proc"));

enum class Launch { AlreadyRunning, Started, NotFound, Failed };

// Starts the program found in programFolder (ending with its separator)
// without waiting; the file name as the host writes it, or without ".exe"
// for a build of this platform. Tells the user when it is missing.
Launch launch(const QString& programFolder, const QString& exercicio, UserPort& port,
              const QString& procRoot = QStringLiteral("/proc"));

} // namespace sigap::annex
