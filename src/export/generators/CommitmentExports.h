#pragma once

#include "export/run/RunContext.h"

#include <QString>

namespace sigap {

// EMPENHO.XML: the selected entity's commitments, annulments and restos a pagar
// up to the reference month, checked against the registries and the
// creditors; leaves "empro.xml" in the program folder for the checks after the
// run.
void EMPENHOS(RunContext& ctx);

// The modality SIGAP expects from the host's procurement text (LICIT): "01"
// dispensa, "02" inexigibilidade, "03" convite, "04" tomada de preços, "05"
// concorrência, "06" registro de preços, "07" pregão presencial, "08" pregão
// eletrônico, "09" and "10" the two pregões with registro de preços, "99" any
// other. Letter case and accents do not count.
QString modalidadeLicitacao(const QString& licit);

} // namespace sigap
