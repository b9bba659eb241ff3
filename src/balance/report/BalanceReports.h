#pragma once

#include "balance/Analysis.h"
#include "balance/BalanceView.h"
#include "balance/Ledger.h"
#include "report/Report.h"

#include <vector>

namespace sigap {
class TDM;
}

// The printouts of the trial balance, built from the engine's rows for the
// shared renderer: the desktop program previews them, the command line writes
// them as PDF.
namespace sigap::balance {

// "Imprimir" of the window: every row shown, shaded every other line, and the
// totals of the analytic accounts. A4.
report::Document balanceReport(const BalanceView& view, const report::Header& header);

// "Imprimir" of the errors panel: the panel's lines under the balance's type
// and period. A4.
report::Document inconsistencyReport(const QStringList& lines, BalanceType type, int period,
                                     const report::Header& header);

// The postings on synthetic accounts found after a recalculation. Letter.
report::Document titlePostingsReport(const std::vector<TitlePosting>& postings,
                                     const report::Header& header);

// The ledger's page header: the exercise year, and the logo when the host
// shows it (LOGO.MOSTRA "S"); no client block.
report::Header ledgerHeader(TDM& dm);

// "R A Z Ã O": one group per account with its opening balance, postings,
// period movement and current balance. Letter.
report::Document ledgerReport(const std::vector<LedgerAccount>& accounts,
                              const report::Header& header);

} // namespace sigap::balance
