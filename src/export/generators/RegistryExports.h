#pragma once

#include "export/run/RunContext.h"

// The registry files SIGAP resolves the business files' codes against, and the
// councillor subsidies. Each is a generator of the run (ExportRun.h).
namespace sigap {

void orgao(RunContext& ctx);          // ORGAO.XML
void UnidOrc(RunContext& ctx);        // UNIDADEORCAMENTARIA.XML
void funcao(RunContext& ctx);         // FUNCAO.XML
void SubFuncao(RunContext& ctx);      // SUBFUNCAO.XML
void Programa(RunContext& ctx);       // PROGRAMA.XML
void Projativ(RunContext& ctx);       // PROJETOATIVIDADEOPERACAOESPECIAL.XML
void RubricaDespesa(RunContext& ctx); // RUBRICADESPESA.XML and "rubdes.xml"
void Recurso(RunContext& ctx);        // RECURSOVINCULADO.XML
void Credor(RunContext& ctx);         // CREDOR.XML
void Vereador(RunContext& ctx);       // SUBSIDIOVEREADORES.XML

// The budget-unit identifier SIGAP expects, from the entity's name: "01"
// prefeitura, "02" câmara, "03" education secretariat, "04" fund, "08"
// foundation, "12" any other.
QString identificadorUnidade(const QString& nomeEntidade);

} // namespace sigap
