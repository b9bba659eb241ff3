#pragma once

#include "data/Amount.h"
#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "params/Parameters.h"

#include <QDate>

namespace sigap {
class TDM;
}

// The supporting documents (table NOTA) of the liquidation movements: the
// list of movements that have none yet and the documents of one movement, as
// the liquidation-receipts file reports them. A document is identified by
// (PKEMP, NUMSUB, NOTA); every statement binds its values.
namespace sigap::params {

// QUERY1: every liquidation movement without a document, restos entries of
// the current exercise left out, by commitment number. Read-only.
TableEditor::Definition liquidationsWithoutDocuments();

// The movement of a row of that list.
struct Liquidation {
    qint64 pkemp = 0;
    qint64 numsub = 0;
    QDate date;  // DATAE
    Value value; // VADEM, null when the host left it empty
};
Liquidation liquidationAt(const TableEditor& list, qsizetype row);

// The documents of one movement (cdsnota restricted to it).
TableEditor::Definition liquidationDocuments();

// Double click: the movement's documents; when it has none, one new document
// with its date and value (0 when the value is null), being entered.
void openDocuments(TDM& dm, TableEditor& documents, const Liquidation& liquidation);
// A new document of the movement (the navigator's insert); returns its row.
qsizetype newDocument(TableEditor& documents, const Liquidation& liquidation);

// The number as stored: left-padded with "0" to 12 characters ("45" ->
// "000000000045"); blank stays blank, for the required check to refuse.
QString documentNumber(const QString& typed);

// Storing (the navigator's post): every new or changed document gets its
// number padded; one without number is refused ("Campo obrigatório"); then all
// pending changes are applied in one transaction. A refusal of the database is
// shown through TrataErroBanco and the change stays as entered.
Outcome storeDocuments(TDM& dm, TableEditor& documents, UserPort& port);
// Removes the document from the database at once; a refusal is shown and the
// document is back.
Outcome deleteDocument(TDM& dm, TableEditor& documents, qsizetype row, UserPort& port);
// "Fecha&r": a current document whose number is blank is dropped; whatever
// else is pending is stored. Refused: the dialog stays open with the message
// shown.
Outcome closeDocuments(TDM& dm, TableEditor& documents, qsizetype current, UserPort& port);

// "Valor Total": the sum of the documents listed.
Amount documentsTotal(const TableEditor& documents);
// The validation-key column is shown only when CADCLI.EST is "RN" (read afresh).
bool showsValidationKey(TDM& dm);

} // namespace sigap::params
