#pragma once

#include "export/run/ExportRun.h"

// The export run's side of the archive.
namespace sigap::history {

// The groups of a request as `sigap export --groups` names them.
QStringList groupWords(const std::array<bool, 4>& groups);
std::array<bool, 4> groupsOf(const QStringList& words);

// The hook ExportRequest::keepRun for an installation: the run's files are
// archived in its data folder, keeping the number of runs per month that its
// sirca.ini sets. `user` is the one the host passed (the command line: the
// system's login).
std::function<void(const RunContext&, const ExportRequest&)> runKeeper(const TDM& dm,
                                                                       const QString& user);

// The user of the system session, for the command line.
QString systemUser();

} // namespace sigap::history
