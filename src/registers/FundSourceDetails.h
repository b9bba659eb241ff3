#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "params/Parameters.h"

namespace sigap {
class TDM;
}

// The audit court's detail codes of the sources of funds (table FONRO), the
// two-digit last part of a linked-resource code.
namespace sigap::params {

TableEditor::Definition fundSourceDetails();

// The code as shown and typed: at least two digits ("#00": 5 -> "05").
QString fundSourceCode(const Value& code);

// "&Confirmar": every new or changed row applied in one transaction. A row
// without code is refused with the required-field message and nothing is
// stored; a refusal of the database (a duplicate code) rolls everything back
// with "Erro ao Gravar!". Saved: the list is read again, "Salvo com Sucesso!".
Outcome confirmFundSources(TDM& dm, TableEditor& set, UserPort& port);

// "&Excluir" (no question): the row deleted in one transaction. Refused: rolled
// back, "Erro ao Excluir o Regitro!!!", the list not read again. Done:
// "Registro Excluído com Sucesso!!!" and the list read again.
Outcome deleteFundSource(TDM& dm, TableEditor& set, qsizetype row, UserPort& port);

} // namespace sigap::params
