#pragma once

#include "data/RecordSet.h"
#include "export/RunContext.h"

#include <QDate>
#include <QString>

// Small pieces every generator of the run shares.
namespace sigap {

// The selected entity's audit-court code as the files carry it: four digits.
QString codigoEntidade(const RunContext& ctx);
// The last day of the reference month (dia/mes/ano): the files' movement date.
QDate mesAnoMovimento(const RunContext& ctx);

// A classification code "as an integer", the way the host's queries cast it:
// digits lose their leading zeros ("04" and "4" are the same function), blanks
// give "". Anything else is kept trimmed, so it matches no registered code
// instead of stopping the run.
QString codeKey(const QString& text);
// Orders two codeKey results by their value; blanks first.
int compareCodes(const QString& a, const QString& b);

// A text column as read: CHAR columns come padded with blanks on the right.
QString columnText(const Value& value);

// Saves an export record set as an auxiliary record-set file of the program
// folder, replacing the previous one whole (and any copy named with other letter
// case, which the checks after the run would confuse with it).
void saveAuxiliary(const RunContext& ctx, const RecordSet& set, const QString& fileName);

} // namespace sigap
