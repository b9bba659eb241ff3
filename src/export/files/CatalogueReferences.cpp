// How the files of one remittance name each other's records: the commitment,
// liquidation and payment numbers the generators compose alike, and the codes
// of the registry files, each registry by the commitment's year.
#include "export/files/Catalogue.h"

namespace sigap {
namespace {

using enum KeyPart::Reading;

// A key of one or more tags as written, "a b c" naming them in order; the
// problem is reported at the last tag of the referring file.
FileReference numberOf(const char* name, const char* from, const char* tags, const char* to,
                       const char* targetTags, const char* missing, const char* fix) {
    const auto key = [](const char* list) {
        QList<KeyPart> parts;
        for (const QString& tag : QString::fromLatin1(list).split(u' '))
            parts.append({tag});
        return parts;
    };
    const QList<KeyPart> from_key = key(tags);
    return {QString::fromUtf8(name),    QString::fromLatin1(from), from_key,
            from_key.last().tag,        QString::fromLatin1(to),   key(targetTags),
            QString::fromUtf8(missing), QString::fromUtf8(fix)};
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
        // A liquidation is known by its commitment and its number, a payment by
        // both and its own number: the whole key must name one record.
        numberOf("Comprovantes e liquidações", "COMPROVANTELIQUIDACAO.XML",
                 "cliEmpenhoNumero cliNumeroLiquidacao", "LIQUIDACAO.XML",
                 "liqEmpenhoNumero liqNumeroLiquidacao",
                 "liquidação %2 do empenho %1 não está em LIQUIDACAO.XML", kMesmoMes),
        numberOf("Pagamentos e empenhos", "PAGAMENTO.XML", "pagEmpenhoNumero", "EMPENHO.XML",
                 "empNumero", "empenho %1 não está em EMPENHO.XML", kMesmoMes),
        numberOf("Pagamentos e liquidações", "PAGAMENTO.XML",
                 "pagEmpenhoNumero pagNumeroLiquidacao", "LIQUIDACAO.XML",
                 "liqEmpenhoNumero liqNumeroLiquidacao",
                 "liquidação %2 do empenho %1 não está em LIQUIDACAO.XML", kMesmoMes),
        numberOf("Pagamentos financeiros e pagamentos", "PAGAMENTOFINANCEIRO.XML",
                 "pfiEmpenhoNumero pfiNumeroLiquidacao pfiNumeroPagamento", "PAGAMENTO.XML",
                 "pagEmpenhoNumero pagNumeroLiquidacao pagNumeroPagamento",
                 "pagamento %3 da liquidação %2 do empenho %1 não está em PAGAMENTO.XML",
                 kMesmoMes),
        numberOf("Credores dos empenhos", "EMPENHO.XML", "empCnpjCpf", "CREDOR.XML", "creCNPJCPF",
                 "credor %1 não está em CREDOR.XML",
                 "MÓDULO CONTAS - MENU CADASTROS AUXILIARES - FORNECEDORES"),
        numberOf("Credores das liquidações", "LIQUIDACAO.XML", "liqCnpjCpf", "CREDOR.XML",
                 "creCNPJCPF", "credor %1 não está em CREDOR.XML",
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
         QStringLiteral("unidade orçamentária %2 do órgão %1 não está em UNIDADEORCAMENTARIA.XML"),
         QStringLiteral("Gere os Arquivos Complementares do mesmo mês e exercício")},
        registry("Funções dos empenhos", "empCodigoFuncao", "FUNCAO.XML", "funExercicio",
                 "funCodigoFuncao", "função %2 não está em FUNCAO.XML no exercício %1 do empenho",
                 AsNumber),
        registry("Subfunções dos empenhos", "empCodigoSubFuncao", "SUBFUNCAO.XML", "sfuExercicio",
                 "sfuCodigoSubFuncao",
                 "subfunção %2 não está em SUBFUNCAO.XML no exercício %1 do empenho", AsNumber),
        registry("Programas dos empenhos", "empCodigoPrograma", "PROGRAMA.XML", "proExercicio",
                 "proCodigoPrograma",
                 "programa %2 não está em PROGRAMA.XML no exercício %1 do empenho", AsNumber),
        registry("Projetos e atividades dos empenhos", "empCodigoProjetoAtividade",
                 "PROJETOATIVIDADEOPERACAOESPECIAL.XML", "patExercicio",
                 "patCodigoProjetoAtividade",
                 "projeto/atividade %2 não está em PROJETOATIVIDADEOPERACAOESPECIAL.XML no "
                 "exercício %1 do empenho",
                 AsNumber),
        registry("Rubricas dos empenhos", "empCodigoRubricaDespesa", "RUBRICADESPESA.XML",
                 "rubExercicio", "rubCodigoRubrica",
                 "rubrica %2 não está em RUBRICADESPESA.XML no exercício %1 do empenho", AsWritten),
        numberOf("Recursos vinculados dos empenhos", "EMPENHO.XML", "empCodigoRecursoVinculado",
                 "RECURSOVINCULADO.XML", "recCodigoRecursoVinculado",
                 "recurso vinculado %1 não está em RECURSOVINCULADO.XML",
                 "Gere os Arquivos Complementares do mesmo mês e exercício"),
    };
    return all;
}

} // namespace sigap
