#pragma once

#include "export/validate/Validation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace sigap {

// The files a run has just written, checked as `sigap validate` checks a
// folder, before the run may call them good. `groups` are the groups the run
// wrote (a file of another group is no concern of this run); the problems
// returned are those of `written` (listed names), in the validator's order.
QList<validate::Problem> problemsOfWrittenFiles(const QString& folder, int year,
                                                const std::array<bool, 4>& groups,
                                                const QStringList& written);

// Where a problem is, as the log's description starts it:
// "Registro 3, empHistorico (linha 57): ...".
QString describedForLog(const validate::Problem& problem);

} // namespace sigap
