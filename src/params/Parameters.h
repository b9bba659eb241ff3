#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"

namespace sigap {
class TDM;
}

// Audit-court codes of the entities and budget units, and the general option
// of the commitment numbers: what SIGAP needs and the host database lacks.
namespace sigap::params {

// CdsEmpresa: every entity; its code and CNPJ are written back.
TableEditor::Definition entidades();
// CdsUnid: the budget units outside body 99; only the identifier is written back.
TableEditor::Definition unidades();
// The single CADCLI row; only CONCEMP_NEMPGSIGAP takes part in updates.
TableEditor::Definition configuracoesGerais();

enum class Outcome {
    Saved,
    Refused,    // nothing was written; the user was told
    EndProgram, // a deadlock: the front end ends the program
};

// How a refusal of the database reaches the user before the window's own
// message: the entity window reads it through TrataErroBanco, the unit window
// does not show it.
enum class Refusals { Silent, ThroughTrataErroBanco };

// "&Confirmar" of the entity and unit windows: every blank code becomes 0,
// then all changes are applied in one transaction of `Conexao`; any refusal
// rolls all of them back. Once saved, the set is read afresh.
Outcome confirmCodes(TDM& dm, TableEditor& set, UserPort& port, Refusals refusals);

// "&Confirmar" of the general window: the change applied in one transaction;
// a refusal rolls it back and the set stays as edited.
Outcome confirmGeneral(TDM& dm, TableEditor& set, UserPort& port);

// The check box of the general window: "S" ticked, "N" unticked.
bool concatenaEmpresa(const TableEditor& set);
void setConcatenaEmpresa(TableEditor& set, bool ticked);

} // namespace sigap::params
