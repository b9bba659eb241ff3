#pragma once

#include "export/run/RunContext.h"

#include <QString>

namespace sigap {

// CONTADISPONIBILIDADE.XML: the selected entity's bank and cash accounts with
// postings up to the reference month whose audit-court account has an amount
// in the month's verification trial balance.
void Conta(RunContext& ctx);

// CONTAOPERACAO.XML: always sent with its root element only.
void ContaOperacao(RunContext& ctx);

// The registration limit of the accounts: the last day of the month before
// the reference month, or 31 December of the exercise for January.
QDate limiteCadastroConta(int mes, int ano);

} // namespace sigap
