// How the files of one remittance name each other's records: the commitment,
// liquidation and payment numbers the generators compose alike, and the codes
// of the registry files, each registry by the commitment's year.
#include "export/files/Catalogue.h"

namespace sigap {
namespace {

using enum KeyPart::Reading;

FileReference numberOf(const char* name, const char* from, const char* tag, const char* to,
                       const char* targetTag, const char* missing, const char* fix) {
    return {QString::fromUtf8(name),      QString::fromLatin1(from),
            {{QString::fromLatin1(tag)}}, QString::fromLatin1(tag),
            QString::fromLatin1(to),      {{QString::fromLatin1(targetTag)}},
            QString::fromUtf8(missing),   QString::fromUtf8(fix)};
}

// A commitment's code in a registry that lists the codes of each exercise.
FileReference registry(const char* name, const char* tag, const char* to, const char* exercise,
                       const char* code, const char* missing, KeyPart::Reading reading) {
    return {QString::fromUtf8(name),
            QStringLiteral("EMPENHO.XML"),
            {{QStringLiteral("empNumero"), Year}, {QString::fromLatin1(tag), reading}},
            QString::fromLatin1(tag),
            QString::fromLatin1(to),
            {{QString::fromLatin1(exercise)}, {QString::fromLatin1(code), reading}},
            QString::fromUtf8(missing),
            QStringLiteral("Gere os Arquivos Complementares do mesmo mês e exercício")};
}

constexpr const char* kMesmoMes = "Gere os arquivos do mesmo mês juntos (Arquivos de Negócios)";

} // namespace

const QList<FileReference>& references() {
    static const QList<FileReference> all{
        numberOf("Liquidações e empenhos", "LIQUIDACAO.XML", "liqEmpenhoNumero", "EMPENHO.XML",
                 "empNumero", "empenho %1 não está em EMPENHO.XML", kMesmoMes),
        numberOf("Comprovantes e empenhos", "COMPROVANTELIQUIDACAO.XML", "cliEmpenhoNumero",
                 "EMPENHO.XML", "empNumero", "empenho %1 não está em EMPENHO.XML", kMesmoMes),
        numberOf("Comprovantes e liquidações", "COMPROVANTELIQUIDACAO.XML", "cliNumeroLiquidacao",
                 "LIQUIDACAO.XML", "liqNumeroLiquidacao",
                 "liquidação %1 não está em LIQUIDACAO.XML", kMesmoMes),
        numberOf("Pagamentos e liquidações", "PAGAMENTO.XML", "pagNumeroLiquidacao",
                 "LIQUIDACAO.XML", "liqNumeroLiquidacao",
                 "liquidação %1 não está em LIQUIDACAO.XML", kMesmoMes),
        numberOf("Pagamentos financeiros e pagamentos", "PAGAMENTOFINANCEIRO.XML",
                 "pfiNumeroPagamento", "PAGAMENTO.XML", "pagNumeroPagamento",
                 "pagamento %1 não está em PAGAMENTO.XML", kMesmoMes),
        numberOf("Credores dos empenhos", "EMPENHO.XML", "empCnpjCpf", "CREDOR.XML", "creCNPJCPF",
                 "credor %1 não está em CREDOR.XML",
                 "MÓDULO CONTAS - MENU CADASTROS AUXILIARES - FORNECEDORES"),
        // The unit is looked up by its codes alone: a resto's unit is registered
        // under the year of its movement, which need not be the commitment's.
        {QStringLiteral("Unidades orçamentárias dos empenhos"),
         QStringLiteral("EMPENHO.XML"),
         {{QStringLiteral("empCodigoOrgao"), AsNumber},
          {QStringLiteral("empCodigoUnidadeOrcamentaria"), AsNumber}},
         QStringLiteral("empCodigoUnidadeOrcamentaria"),
         QStringLiteral("UNIDADEORCAMENTARIA.XML"),
         {{QStringLiteral("uorCodigoOrgao"), AsNumber},
          {QStringLiteral("uorCodigoUnidadeOrcamentaria"), AsNumber}},
         QStringLiteral("unidade orçamentária %1 não está em UNIDADEORCAMENTARIA.XML"),
         QStringLiteral("Gere os Arquivos Complementares do mesmo mês e exercício")},
        registry("Funções dos empenhos", "empCodigoFuncao", "FUNCAO.XML", "funExercicio",
                 "funCodigoFuncao", "função %1 não está em FUNCAO.XML no exercício do empenho",
                 AsNumber),
        registry("Subfunções dos empenhos", "empCodigoSubFuncao", "SUBFUNCAO.XML", "sfuExercicio",
                 "sfuCodigoSubFuncao",
                 "subfunção %1 não está em SUBFUNCAO.XML no exercício do empenho", AsNumber),
        registry("Programas dos empenhos", "empCodigoPrograma", "PROGRAMA.XML", "proExercicio",
                 "proCodigoPrograma",
                 "programa %1 não está em PROGRAMA.XML no exercício do empenho", AsNumber),
        registry("Projetos e atividades dos empenhos", "empCodigoProjetoAtividade",
                 "PROJETOATIVIDADEOPERACAOESPECIAL.XML", "patExercicio",
                 "patCodigoProjetoAtividade",
                 "projeto/atividade %1 não está em PROJETOATIVIDADEOPERACAOESPECIAL.XML no "
                 "exercício do empenho",
                 AsNumber),
        registry("Rubricas dos empenhos", "empCodigoRubricaDespesa", "RUBRICADESPESA.XML",
                 "rubExercicio", "rubCodigoRubrica",
                 "rubrica %1 não está em RUBRICADESPESA.XML no exercício do empenho", AsWritten),
        numberOf("Recursos vinculados dos empenhos", "EMPENHO.XML", "empCodigoRecursoVinculado",
                 "RECURSOVINCULADO.XML", "recCodigoRecursoVinculado",
                 "recurso vinculado %1 não está em RECURSOVINCULADO.XML",
                 "Gere os Arquivos Complementares do mesmo mês e exercício"),
    };
    return all;
}

} // namespace sigap
