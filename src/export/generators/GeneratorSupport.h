#pragma once

#include "data/Firebird.h"
#include "data/RecordSet.h"
#include "export/files/Catalogue.h"
#include "export/run/RunContext.h"

#include <QDate>
#include <QString>

#include <optional>

// Small pieces every generator of the run shares.
namespace sigap {

// Start of a generator's file: the contract up to the empty export set, none
// when the run has stopped.
struct FileStart {
    const FileLayout& layout;
    RecordSet out;
};
std::optional<FileStart> startFile(RunContext& ctx, const char* listedName);

// The selected entity's audit-court code as the files carry it: four digits.
QString codigoEntidade(const RunContext& ctx);
// The last day of the reference month (dia/mes/ano): the files' movement date.
QDate mesAnoMovimento(const RunContext& ctx);
// The same day as "yyyy-mm-dd" text, for the files that carry it as text.
QString mesAnoTexto(const RunContext& ctx);

// A classification code "as an integer", the way the host's queries cast it:
// digits lose their leading zeros ("04" and "4" are the same function), blanks
// give "". Anything else is kept trimmed, so it matches no registered code
// instead of stopping the run.
QString codeKey(const QString& text);
// Orders two codeKey results by their value; blanks first.
int compareCodes(const QString& a, const QString& b);

// A text column as read: CHAR columns come padded with blanks on the right.
QString columnText(const Value& value);
// A column with something besides blanks.
bool filled(const Value& value);

// A file's query with its parameters.
struct SourceQuery {
    QString sql;
    db::Params params;
};

// Every row of a query, read before the file's rows are written.
QList<QList<Value>> readRows(RunContext& ctx, const QString& sql, const db::Params& params = {});
QList<QList<Value>> readRows(RunContext& ctx, const SourceQuery& query);

// The distinct values of a one-column query.
QList<Value> distinctValues(RunContext& ctx, const char* sql);

// " AND <column> IN (?, ...)" over `values`, which are appended to `params`:
// lets the database read a big table through its index on the column when
// only a few values of it are wanted. No values: a condition no row meets.
// Too many for one statement: no condition (the caller's own conditions
// still decide).
QString inList(const QString& column, const QList<Value>& values, db::Params& params);

// The entity code of the files of a consolidated remittance: the selected
// entity's audit-court code as the host keeps it, "" when it has none.
QString entidadeDaRemessa(RunContext& ctx);

// Whether a source row's audit-court code is the selected entity's; a null
// code reads as 0, as the host's COALESCE does.
bool daEntidade(const RunContext& ctx, const Value& codigo);

// Writes a source row's entity code to field 0 of row `o`, or logs that the
// row has none.
void entidadeDaLinha(RunContext& ctx, RecordSet& out, qsizetype o, const QString& arq,
                     const Value& codigo, const QString& resolver, qint64 linha);

// The year of a movement's commitment (DESPES.DATAE), for its composed number;
// a commitment without its date is logged and numbered with year 0.
qint64 anoDoEmpenho(RunContext& ctx, const QString& arq, const Value& ano, const Value& nempg,
                    qint64 linha);

// Saves an export record set as an auxiliary record-set file of the program
// folder, replacing the previous one whole (and any copy named with other letter
// case, which the checks after the run would confuse with it). A failed save
// keeps the previous file and is logged against the run's current file.
void saveAuxiliary(RunContext& ctx, const RecordSet& set, const QString& fileName);

} // namespace sigap
