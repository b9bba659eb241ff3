#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "maintenance/RestosCategory.h"

#include <QSet>

namespace sigap {
class TDM;
}

// Restos a pagar maintenance: the prior-year classification and sources of
// funds of the restos commitments (DESPES on 3211 fichas), row by row.
namespace sigap::params::restos {

// Every restos commitment of every entity, with its supplier's name; the
// classification, sources and application codes are written back.
TableEditor::Definition definicao();

// What the grid's checks compare with, read when the window opens.
struct Referencias {
    ContasDespesa contas;
    QSet<QString> unidades; // CODLO of the current exercise's appropriations
};
Referencias leReferencias(TDM& dm);

// The grid's colours: red unit, category and functional classification,
// salmon source of funds.
bool unidadeComErro(const QString& codloAnt, const Referencias& refs);
bool funcionalComErro(const QString& cfproAnt);
bool fonteEmBranco(const Value& fonte);

enum class Gravacao {
    Gravada,
    Invalida, // a warning was shown; the row stays in editing
    Recusada, // the database refused; the row stays changed to be written again
};

// Saving a row (from "&Confirmar", from leaving it or from a list): the unit
// and category must exist in this exercise unless `validar` is false; then
// DESPES and, for a row linked to FRESPA, its unit there, in one transaction.
Gravacao gravaLinha(TDM& dm, TableEditor& rows, qsizetype row, UserPort& port, bool validar = true);

// "Corrigir p/ 99": after the question, every row whose category fails the
// check and has its digits up to the element gets sub-element 99 and is saved
// without validation. Stops at the first refusal. Returns the rows saved, or
// -1 when the user said No.
int corrigePara99(TDM& dm, TableEditor& rows, const Referencias& refs, UserPort& port);

// On closing: every annulment of a resto takes the three classification
// columns of the commitment it annuls, when that commitment exists. One
// transaction; throws sigap::Error when refused.
void copiaClassificacaoDasAnulacoes(TDM& dm);

} // namespace sigap::params::restos
