#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "params/Parameters.h"

namespace sigap {
class TDM;
}

// The fiscal-note authorizations (NOTA.AUTORIZANF) that the liquidation
// receipts send as cliAutorizacaoNotaFiscal, typed where the host left them
// blank.
namespace sigap::params {

// Shown when the window opens: the invoices (liquidation document "NOTA
// FISCAL") with a value and no authorization.
TableEditor::Definition invoicesWithoutAuthorization();
// "&Localizar": every document without authorization.
TableEditor::Definition documentsWithoutAuthorization();

// Enter, or leaving the row: the authorization written on that one document
// (PKEMP, NUMSUB, NOTA), in one transaction. A refusal is shown through
// TrataErroBanco and stays pending, to be tried again with the next store. The
// row stays listed until the list is read again.
Outcome storeAuthorizations(TDM& dm, TableEditor& set, UserPort& port);

} // namespace sigap::params
