#pragma once

#include "data/RecordSet.h"
#include "export/report/LogReport.h"

class QWidget;

namespace sigap {

// The log report in a print preview window at 80 %, from which the user prints.
void previewLogReport(const RecordSet& log, const LogReportHeader& header,
                      QWidget* parent = nullptr);

// "Último Log de Erros": the data folder's "ERROLOG.XML" in the preview. Any
// failure (no file, a damaged one, the database) shows "Arquivo de Log não
// Econtrado!".
void showLastExportLog(TDM& dm, QWidget* parent = nullptr);

} // namespace sigap
