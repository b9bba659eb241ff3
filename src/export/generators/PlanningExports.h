#pragma once

#include "data/Amount.h"
#include "export/run/RunContext.h"

#include <QString>

#include <array>

namespace sigap {

// Ppa.XML: the actions of the multi-year plan with their physical and
// financial goals for the four years, one row per functional key.
void Ppa(RunContext& ctx);
// PpaLdo.XML: the guidelines laws with the plan's law and the bimester
// targets of the nominal and primary results read from "LDOMETAS.XML".
void PpaLoa(RunContext& ctx);
// LoaDespesa.XML: the budget's disbursement schedule of expense.
void LoaDespesa(RunContext& ctx);
// LoaReceita.XML: the budgeted revenue with its bimester collection targets.
void LoaReceita(RunContext& ctx);

// An annual target spread over the six bimesters: the first five rounded to
// cents, the sixth takes what is left, so that they add up exactly.
std::array<Amount, 6> metasBimestrais(Amount anual);

// The log of PpaLdo.XML when the fiscal targets of the planning module cannot
// be read: the file is written with zero targets and the run goes on.
inline constexpr const char* kMetasNaoEncontradas = "ARQUIVO LDOMETAS.XML NÃO ENCONTRADO";
inline constexpr const char* kMetasInvalidas =
    "ARQUIVO LDOMETAS.XML INVÁLIDO OU INCOMPLETO - METAS FISCAIS NÃO LIDAS";
inline constexpr const char* kMetasResolver =
    "MÓDULO PPA/LDO - PREENCHER AS METAS FISCAIS (RESULTADO NOMINAL E RESULTADO PRIMÁRIO)";

} // namespace sigap
