// What names a row of each file, so that two versions of a month can be
// compared row by row: the composed numbers of the business files, the codes
// of the registries and the classification of the balances.
#include "export/files/CatalogueRules.h"

#include <QHash>

namespace sigap::detail {
namespace {

// The budget classification a balance or budget row is kept under.
constexpr const char* kDespesa = "CodigoOrgao CodigoUnidadeOrcamentaria CodigoFuncao "
                                 "CodigoSubFuncao CodigoPrograma CodigoProjetoAtividade";

// Splits the space-separated parts and prefixes each, keeping their order: tags("emp", "Numero
// SinalValor") gives ["empNumero", "empSinalValor"].
QStringList tags(const char* prefix, const QString& parts) {
    QStringList out;
    // SkipEmptyParts drops the empty pieces left by a trailing space or doubled spaces, so no key
    // gets a bare prefix as a tag.
    for (const QString& p : parts.split(u' ', Qt::SkipEmptyParts))
        out.append(QString::fromLatin1(prefix) + p);
    return out;
}

// Maps each listed file name to the ordered tags whose values together name one row of that file.
// The name is matched exactly, case included, so "Ppa.XML" is only found as written.
QHash<QString, QStringList> keys() {
    // The trailing space keeps the last classification tag apart from what is appended, so despesa
    // + "Exercicio" splits into seven parts instead of gluing "CodigoProjetoAtividadeExercicio".
    const QString despesa = QString::fromLatin1(kDespesa) + u' ';
    return {
        {"EMPENHO.XML", tags("emp", "Numero SinalValor")},
        {"LIQUIDACAO.XML", tags("liq", "EmpenhoNumero NumeroLiquidacao Sinal")},
        {"COMPROVANTELIQUIDACAO.XML",
         tags("cli", "EmpenhoNumero NumeroLiquidacao TipoDocumento NumDocumento Sinal")},
        {"PAGAMENTO.XML", tags("pag", "EmpenhoNumero NumeroLiquidacao NumeroPagamento "
                                      "SinalPagamento")},
        {"PAGAMENTOFINANCEIRO.XML",
         tags("pfi", "NumeroPagamento SinalPagamento CodigoContaBalancete TipoDocumento "
                     "NumDocumento")},
        {"BALANCETERECEITA.XML", tags("bre", "ContaReceita CodigoOrgao "
                                             "CodigoUnidadeOrcamentaria CodigoRecursoVinculado")},
        {"RECEITA.XML", tags("rec", "CodigoContaReceita CodigoOrgao CodigoUnidadeOrcamentaria")},
        {"BALANCETEDESPESA.XML", tags("bde", despesa + "CodigoElemento CodigoRecursoVinculado")},
        {"DECRETO.XML", tags("dec", "NumeroDecreto DataDecreto TipoCreditoAdicional "
                                    "OrigemRecurso")},
        {"BALANCETEVERIFICACAO.XML",
         tags("bve", "CodigoConta CodigoOrgao CodigoUnidadeOrcamentaria")},
        {"RECEITADESPESAEXTRAORCAMENTARIA.XML",
         tags("rde", "CodigoConta CodigoOrgao CodigoUnidadeOrcamentaria "
                     "IdentificadorDespesaReceita Classificacao")},
        {"SUBSIDIOVEREADORES.XML", tags("sub", "CPF MesAnoReferencia")},
        {"ORGAO.XML", tags("org", "Exercicio CodigoOrgao")},
        {"UNIDADEORCAMENTARIA.XML", tags("uor", "Exercicio CodigoOrgao CodigoUnidadeOrcamentaria")},
        {"FUNCAO.XML", tags("fun", "Exercicio CodigoFuncao")},
        {"SUBFUNCAO.XML", tags("sfu", "Exercicio CodigoSubFuncao")},
        {"PROGRAMA.XML", tags("pro", "Exercicio CodigoPrograma")},
        {"PROJETOATIVIDADEOPERACAOESPECIAL.XML", tags("pat", "Exercicio CodigoProjetoAtividade")},
        {"RUBRICADESPESA.XML", tags("rub", "Exercicio CodigoRubrica")},
        {"RECURSOVINCULADO.XML", tags("rec", "CodigoRecursoVinculado")},
        {"CREDOR.XML", tags("cre", "CNPJCPF")},
        {"CONTADISPONIBILIDADE.XML",
         tags("dis", "CodigoContaBalanceteVerificacao CodigoRecursoVinculado CodigoOrgao "
                     "CodigoUnidadeOrcamentaria")},
        {"CONTAOPERACAO.XML", tags("ope", "CodigoOperacao Sinal")},
        {"Ppa.XML", tags("ppa", despesa + "Exercicio")},
        {"PpaLdo.XML", tags("plo", "Exercicio")},
        {"LoaDespesa.XML", tags("lde", despesa + "CodigoRecursoVinculado CodigoRubricaDespesa")},
        {"LoaReceita.XML", tags("lre", "CodigoContaReceita CodigoOrgao "
                                       "CodigoUnidadeOrcamentaria CodigoRecursoVinculado")},
    };
}

} // namespace

// Returns the row key for a listed file name, or an empty list when the name is not in the table,
// so callers get nothing to compare by.
QStringList rowKey(const QString& listedName) {
    // The table is built once, on the first call; C++ makes this initialization thread-safe.
    static const QHash<QString, QStringList> all = keys();
    // QHash::value returns a default-constructed QStringList for a missing name.
    return all.value(listedName);
}

} // namespace sigap::detail
