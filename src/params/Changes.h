#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "params/Parameters.h"

namespace sigap {
class TDM;
}

// How the document windows store what the user typed.
namespace sigap::params {

// Applies the pending changes in one transaction of `Conexao`. A refusal of
// the database is shown through TrataErroBanco and leaves the set as it was
// (the changes stay pending); on success they become the rows as read.
Outcome applyChanges(TDM& dm, TableEditor& set, UserPort& port);

// The record set's own refusal of a row stored without a required field.
void requiredField(UserPort& port, const QString& field);

} // namespace sigap::params
