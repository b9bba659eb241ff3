#pragma once

#include "data/RecordSet.h"
#include "report/Report.h"

#include <QDateTime>
#include <QString>

namespace sigap {

class TDM;

// The report of an export log (`RelLog`): the log record set of a run, or one
// loaded from "ERROLOG.XML", grouped by file and by line.

using LogReportHeader = report::Header;

// The host client's block as the log prints it (without the exercise year).
LogReportHeader loadLogReportHeader(TDM& dm);

// The log as a printout. The log is read in its own order: a group starts
// wherever ARQUIVO (or LINHA) changes, as a report group would. Throws
// sigap::Error when the log lacks one of its fields.
report::Document logReport(const RecordSet& log, const LogReportHeader& header);

// Writes the report as a PDF file and returns the page count. The file is
// replaced whole: any failure throws sigap::Error and leaves an earlier file at
// that path as it was.
int saveLogReportPdf(const QString& path, const RecordSet& log, const LogReportHeader& header,
                     const QDateTime& printedAt = QDateTime::currentDateTime());

} // namespace sigap
