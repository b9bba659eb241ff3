#pragma once

#include "data/Amount.h"
#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "params/Parameters.h"

// "Cadastro de Subsídios a Vereadores": the councillor file ("VEREADOR_RO.XML"
// in the data folder), the very file the councillor export reads. Every save
// replaces the file whole; a refused save writes nothing.
namespace sigap::params {

// CdsVereador as the window edits it: no table; the total is computed.
TableEditor::Definition councillorSubsidies();
// The grid's title of a field ("Subsídio Mensal"), also used by the messages.
QString councillorTitle(const QString& field);

// Opening the window: the file, or an empty list when it is missing. Throws
// sigap::Error for a file that cannot be read.
void openCouncillors(TableEditor& set, const QString& dataFolder);

// A subsidy as "&Confirmar" stores it: blank is 0, "." and "," both mark the
// decimals, rounded to cents half away from zero. Throws sigap::Error for a
// text that is not a number (such as "1.500,50").
Amount subsidyAmount(const QString& typed);

// "&Confirmar": every row normalised (entity code and CPF digits, the entity
// code four digits wide; the name as SIGAP takes it; the two subsidies and
// their total with two decimals), the file written and read back, "Arquivo
// Salvo com Sucesso!". A row without entity code or reference month, or with
// an amount that is not a number, is refused with a message naming the row
// and the field, and nothing is written.
Outcome confirmCouncillors(TableEditor& set, const QString& dataFolder, UserPort& port);

// "&Excluir": the row removed and the file written with the codes, CPFs and
// names normalised and everything else as it was.
Outcome deleteCouncillor(TableEditor& set, qsizetype row, const QString& dataFolder,
                         UserPort& port);

// "&Duplicar Registro": a copy of the row appended and the file written as
// the rows stand.
Outcome duplicateCouncillor(TableEditor& set, qsizetype row, const QString& dataFolder,
                            UserPort& port);

} // namespace sigap::params
