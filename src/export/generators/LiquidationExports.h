#pragma once

#include "export/run/RunContext.h"

#include <QString>

namespace sigap {

// LIQUIDACAO.XML: the selected entity's liquidations and their annulments of
// the exercise up to the reference month, plus the liquidations of restos made
// in other years; leaves "liqro.xml" for the checks after the run. The
// commitments are looked up in what EMPENHOS read in the same run.
void Liquidacao(RunContext& ctx);

// COMPROVANTELIQUIDACAO.XML: one element per supporting document (NOTA) of
// those liquidations; first logs the liquidations of the month without any
// document (Verificar_NotasLiquidacao). Leaves "Compliqro.xml".
void ComprovanteLiquidacao(RunContext& ctx);
void Verificar_NotasLiquidacao(RunContext& ctx);

// The SIGAP document type from the liquidation's document description: "01"
// invoice, "02" receipt, "03" travel allowance, "04" payroll, "05" ticket,
// "99" anything else.
QString tipoDocumentoLiquidacao(const QString& doc);

} // namespace sigap
