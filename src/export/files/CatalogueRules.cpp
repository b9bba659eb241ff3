// The forms the generators give each field and the fields whose emptiness
// they log, so that a file from anywhere can be held to the same rules. Hints
// are the generators' own, without the record they name.
#include "export/files/CatalogueRules.h"

#include <QStringList>

namespace sigap::detail {
namespace {

using enum ValueForm;

// A rule written the short way: code(4).need(kEntidade).
struct R {
    // The rule being built; each method below copies it, changes one part and returns the copy.
    FieldRule rule;

    // Marks the field required. Without a fix, the rule keeps whatever hint it already had, so
    // movement() and sign() carry none of their own.
    R need(const char* fix = nullptr) const {
        // Working on a copy leaves the R this was called on untouched, so a chain such as
        // code(4).need(kEntidade) never changes another chain that starts from the same base.
        R r = *this;
        r.rule.required = true;
        // Hints are accented text, hence UTF-8; tag names below are ASCII and use fromLatin1.
        if (fix) r.rule.fix = QString::fromUtf8(fix);
        return r;
    }
    // Records a tag of the same row and a value for it. In BALANCETEVERIFICACAO.XML this pairs
    // bveSistemaContabil with bveTipoNivelConta "S".
    R unless(const char* tag, const char* value) const {
        R r = *this;
        r.rule.unlessTag = QString::fromLatin1(tag);
        r.rule.unlessValue = QString::fromLatin1(value);
        return r;
    }
    // Sets the minimum length in characters, e.g. 10 for empHistorico and creNomeCredor, 3 for
    // rubEspecificacao.
    R atLeast(int characters) const {
        R r = *this;
        r.rule.minLength = characters;
        return r;
    }
    // Tags the field with a role, used here only for the entity code and the movement date that
    // entity() and movement() give every file.
    R as(FieldRole role) const {
        R r = *this;
        r.rule.role = role;
        return r;
    }
    // Implicit conversion lets an R stand wherever a FieldRule is expected, as in the braced
    // {"tag", rule} pairs of TagRule.
    operator FieldRule() const { return rule; }
};

// A default FieldRule: no form, width, length or requirement is set here.
R text() {
    return {};
}
// Starts a rule from a form alone; the helpers below all build on it.
R form(ValueForm f) {
    R r;
    r.rule.form = f;
    return r;
}
// A code of a fixed width: 2 for organ and unit codes, 4 for exercises and programs, 15 for
// rubrics and elements, 20 for accounts.
R code(int width) {
    R r = form(Code);
    r.rule.width = width;
    return r;
}
R digits() {
    return form(Digits);
}
R taxpayer() {
    return form(Taxpayer);
}
R date() {
    return form(Date);
}
// Every sign field uses this, so none is optional and none carries a file-specific hint.
R sign() {
    return form(Sign).need();
}
// Money with two decimals, "-" in front of a negative.
R money() {
    // Used for values that carry their own sign, such as balance and budget figures.
    R r = form(Money);
    r.rule.decimals = 2;
    return r;
}
// Money whose sign travels in a field of its own.
R amount() {
    // Built on money(), so it keeps two decimals; used for values paired with a sign field, such
    // as empValor with empSinalValor.
    R r = money();
    r.rule.unsignedAmount = true;
    return r;
}

// Hints shared by several fields and files. kContas, kSuplementacao and kUnidades serve both as a
// file's hint and as a field's own.
constexpr const char* kEntidade = "MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE";
constexpr const char* kFornecedores = "MÓDULO CONTAS - MENU CADASTROS AUXILIARES - FORNECEDORES";
constexpr const char* kDespesas = "MÓDULO CONTAS - MENU DESPESAS - EMPENHO";
constexpr const char* kFonteEmpenho =
    "MÓDULO CONTAS - MENU DESPESAS - EMPENHO (F.R. INDUSO, GRUPO, CODIGO E DETALH. RO)";
// Used both as the file hint of BALANCETEVERIFICACAO.XML, RECEITADESPESAEXTRAORCAMENTARIA.XML and
// CONTAOPERACAO.XML and as the field hint of their account fields.
constexpr const char* kContas = "MÓDULO CONTAS";
constexpr const char* kDiarioRazao = "DIARIO RAZÃO";
constexpr const char* kSuplementacao =
    "MÓDULO CONTAS - MENU DESPESA - MANUTENCAO DE DOTACAO - SUPLEMENTACAO";
constexpr const char* kUnidades = "MÓDULO TCE/RO - PARÂMETROS DAS UNIDADES ORÇAMENTARIAS";
constexpr const char* kRecursoVinculado =
    "MÓDULO CONTAS - Verifique os campos FONINDUSO, FONGRUPO, FONCODIGO E FONRO DAS FICHAS DE "
    "RECEITA, EMPENHOS DE RESTOS A PAGAR E CADASTRO DE CONTA CORRENTE";
constexpr const char* kFonteReceita =
    "MÓDULO CONTAS - FICHA DA RECEITA (F.R. INDUSO, GRUPO, CODIGO E DETALH. RO)";

// Every file carries both.
R entity() {
    // A four-wide code with the entity hint and the EntityCode role. need and as set different
    // members, so their order in the chain does not matter.
    return code(4).need(kEntidade).as(FieldRole::EntityCode);
}
R movement() {
    // A required date without a hint of its own, in the MovementDate role.
    return date().need().as(FieldRole::MovementDate);
}

// A series of tags, prefix + each part, under one rule.
QList<TagRule> each(const char* prefix, const char* parts, const R& r) {
    QList<TagRule> out;
    // No SkipEmptyParts here, so the lists must be single-spaced with no leading or trailing
    // space. Otherwise a tag equal to the bare prefix would appear.
    for (const QString& p : QString::fromLatin1(parts).split(u' '))
        out.append({QString::fromLatin1(prefix) + p, r});
    return out;
}

// Twelve month names, used for monthly revenue and disbursement columns.
constexpr const char* kMeses =
    "Janeiro Fevereiro Marco Abril Maio Junho Julho Agosto Setembro Outubro Novembro Dezembro";
// Six bimester names, used for collection targets and result targets.
constexpr const char* kBimestres =
    "1oBimestre 2oBimestre 3oBimestre 4oBimestre 5oBimestre 6oBimestre";
// Four years plus Total: five columns for each PPA target.
constexpr const char* kAnos = "1Ano 2Ano 3Ano 4Ano Total";

// One file's rules: its listed name, the hint for the file as a whole, and its tags with their
// rules in the order written.
struct Entry {
    // Compared case-insensitively by fileRules.
    const char* listedName;
    // UTF-8 text, converted by fileRules.
    const char* fix;
    QList<TagRule> tags;
};

// Layouts not named here have only the forms of their types.
QList<Entry> entries() {
    // Not cached: each call builds the whole list again, so every fileRules lookup pays for all
    // entries. Files with column series spell out QList<TagRule>{...} because a bare braced list
    // cannot be the left side of operator+.
    return {
        {"EMPENHO.XML",
         kDespesas,
         {
             {"empCodigoEntidade", entity()},
             {"empMesAnoMovimento", movement()},
             {"empCodigoOrgao", code(2)},
             {"empCodigoUnidadeOrcamentaria", code(2)},
             {"empCodigoFuncao", code(2).need(kEntidade)},
             {"empCodigoSubFuncao", code(3).need(kEntidade)},
             {"empCodigoPrograma", code(4).need(kEntidade)},
             {"empCodigoProjetoAtividade", code(4).need(kEntidade)},
             {"empCodigoRubricaDespesa", code(15).need(kEntidade)},
             {"empCodigoRecursoVinculado", digits().need(kFonteEmpenho)},
             {"empNumero", digits().need()},
             {"empData", date().need()},
             {"empValor", amount().need()},
             {"empSinalValor", sign()},
             {"empCnpjCpf", taxpayer().need(kFornecedores)},
             {"empHistorico", text().need().atLeast(10)},
             {"empProcesso", text().need()},
             {"empModalLicitacao", code(2)},
             {"empTipo", code(2)},
         }},
        {"LIQUIDACAO.XML",
         "MÓDULO CONTAS - LIQUIDAÇÃO",
         {
             {"liqCodigoEntidade", entity()},
             {"liqMesAnoMovimento", movement()},
             {"liqEmpenhoNumero", digits().need()},
             {"liqNumeroLiquidacao", digits().need()},
             {"liqDataLiquidacao", date().need()},
             {"liqValorLiquidacao", amount().need()},
             {"liqSinal", sign()},
             {"liqCnpjCpf", taxpayer().need(kFornecedores)},
         }},
        {"COMPROVANTELIQUIDACAO.XML",
         "MÓDULO CONTAS - LIQUIDAÇÃO (COMPROVANTES)",
         {
             {"cliCodigoEntidade", entity()},
             {"cliMesAnoMovimento", movement()},
             {"cliEmpenhoNumero", digits().need()},
             {"cliNumeroLiquidacao", digits().need()},
             {"cliDataDocumento", date()},
             {"cliTipoDocumento", code(2)},
             {"cliSinal", sign()},
             {"cliValorComprovante", amount().need()},
         }},
        {"PAGAMENTO.XML",
         "MÓDULO CONTAS - PAGAMENTO",
         {
             {"pagCodigoEntidade", entity()},
             {"pagMesAnoMovimento", movement()},
             {"pagEmpenhoNumero", digits().need()},
             {"pagNumeroPagamento", digits().need()},
             {"pagNumeroLiquidacao", digits().need()},
             {"pagDataPagamento", date().need()},
             {"pagValorPagamento", amount().need()},
             {"pagSinalPagamento", sign()},
             {"pagDebitoCodigoContaBalancete", code(20)},
             {"pagCreditoCodigoContaBalanceteVerificacao", code(20)},
             {"pagDebitoCodigoOrgao", code(2)},
             {"pagDebitoCodigoUnidadeOrcamentaria", digits()},
             {"pagCreditoOrgao", code(2)},
             {"pagCreditoOrgaoUnidadeOrcamentaria", digits()},
         }},
        {"PAGAMENTOFINANCEIRO.XML",
         "MÓDULO CONTAS - CONTA CORRENTE - RATEIO DOS CHEQUES P/ EMPENHOS",
         {
             {"pfiCodigoEntidade", entity()},
             {"pfiMesAnoMovimento", movement()},
             {"pfiCodigoContaBalancete", code(20)},
             {"pfiEmpenhoNumero", digits().need()},
             {"pfiNumeroLiquidacao", digits().need()},
             {"pfiNumeroPagamento", digits().need()},
             {"pfiSinalPagamento", sign()},
             {"pfiValorPagamento", amount().need()},
         }},
        {"BALANCETERECEITA.XML",
         "MÓDULO CONTAS - FICHAS DA RECEITA",
         {
             {"breCodigoEntidade", entity()},
             {"breMesAnoMovimento", movement()},
             {"breContaReceita", code(20).need()},
             {"breCodigoOrgao", code(2)},
             {"breCodigoUnidadeOrcamentaria", code(2)},
             {"breValorReceitaOrcada", money().need()},
             {"breValorReceitaRealizada", money().need()},
             {"breCodigoRecursoVinculado", digits()},
             {"breNumeroNivelContaReceita", code(2)},
             {"breValorPrevisaoAtualizada", money().need()},
         }},
        {"RECEITA.XML", "MÓDULO CONTAS - FICHAS DA RECEITA",
         QList<TagRule>{
             {"recCodigoEntidade", entity()},
             {"recMesAnoMovimento", movement()},
             {"recCodigoContaReceita", code(20).need()},
             {"recCodigoOrgao", code(2)},
             {"recCodigoUnidadeOrcamentaria", code(2)},
         } + each("recRealizada", kMeses, money().need()) +
             each("recMetaArrecadacao", kBimestres, money().need())},
        {"BALANCETEDESPESA.XML", "MÓDULO CONTAS - FICHAS DA DESPESA",
         QList<TagRule>{
             {"bdeCodigoEntidade", entity()},
             {"bdeMesAnoMovimento", movement()},
             {"bdeCodigoOrgao", digits()},
             {"bdeCodigoUnidadeOrcamentaria", digits()},
             {"bdeCodigoFuncao", digits()},
             {"bdeCodigoSubFuncao", digits()},
             {"bdeCodigoPrograma", digits()},
             {"bdeCodigoProjetoAtividade", digits()},
             {"bdeCodigoElemento", code(15).need()},
             {"bdeCodigoRecursoVinculado", digits()},
         } + each("bde",
                  "DotacaoInicial AtualizacaoMonetaria CreditoSuplementar CreditoEspecial "
                  "CreditoExtraordinario ReducaoDotacoes SuplementacaoRecursoVinculado "
                  "ReducaoPorRecursoVinculado ValorEmpenhado ValorLiquidado ValorPago "
                  "ValorLimitadoLRF ValorRecomposicaoDotacaoLRF "
                  "ValorPrevisaoRealizacaoTerminoExercicioLRF ValorDotacaoAtualizada",
                  money().need())},
        {"DECRETO.XML",
         kSuplementacao,
         {
             {"decCodigoEntidade", entity()},
             {"decMesAnoMovimento", movement()},
             {"decNumeroLei", text().need(kSuplementacao)},
             {"decDataLei", date().need(kSuplementacao)},
             {"decValorCreditoAdicional", money().need()},
             {"decValorReducaoDotacao", amount().need()},
             {"decTipoCreditoAdicional", digits()},
             {"decOrigemRecurso", digits()},
         }},
        {"BALANCETEVERIFICACAO.XML", kContas,
         QList<TagRule>{
             {"bveCodigoEntidade", entity()},
             {"bveMesAnoMovimento", movement()},
             {"bveCodigoConta", code(20).need(kContas)},
             {"bveCodigoOrgao", code(2)},
             {"bveCodigoUnidadeOrcamentaria", code(2)},
             {"bveDescricaoConta", text().need(kContas)},
             {"bveTipoNivelConta", text().need(kContas)},
             {"bveNumeroNivelConta", code(2).need(kContas)},
             // A synthetic account may go without its accounting system.
             {"bveSistemaContabil",
              text()
                  .need("MÓDULO DIÁRIO - RO - MENU PLANO DE CONTAS > MANUTENÇÃO")
                  .unless("bveTipoNivelConta", "S")},
         } + each("bve",
                  "SaldoAnteriorContaDevedora SaldoAnteriorContaCredora MovimentoContaDevedora "
                  "MovimentoContaCredora SaldoAtualContaDevedora SaldoAtualContaCredora",
                  money().need())},
        {"RECEITADESPESAEXTRAORCAMENTARIA.XML",
         kContas,
         {
             {"rdeCodigoEntidade", entity()},
             {"rdeMesAnoMovimento", movement()},
             {"rdeCodigoConta", code(20).need(kContas)},
             {"rdeCodigoOrgao", code(2)},
             {"rdeCodigoUnidadeOrcamentaria", code(2)},
             {"rdeValorMovimentacao", money().need()},
             {"rdeClassificacao", code(2)},
         }},
        {"SUBSIDIOVEREADORES.XML",
         "PARÂMETROS - SUBSÍDIOS VEREADORES",
         {
             {"subCodigoEntidade", entity()},
             {"subMesAnoMovimento", movement()},
             {"subMesAnoReferencia", date().need()},
             {"subNomeVereador", text().need()},
             {"subCPF", taxpayer().need()},
             {"subMensal", money().need()},
             {"subExtraordinario", money().need()},
             {"subTotal", money().need()},
         }},
        {"ORGAO.XML",
         "MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA",
         {
             {"orgCodigoEntidade", entity()},
             {"orgMesAnoMovimento", movement()},
             {"orgExercicio", code(4).need()},
             {"orgCodigoOrgao", digits().need()},
         }},
        {"UNIDADEORCAMENTARIA.XML",
         kUnidades,
         {
             {"uorCodigoEntidade", entity()},
             {"uorMesAnoMovimento", movement()},
             {"uorExercicio", code(4).need()},
             {"uorCodigoOrgao", digits().need()},
             {"uorCodigoUnidadeOrcamentaria", digits().need()},
             {"uorIdentificador", code(2).need(kUnidades)},
             {"uorCNPJ", taxpayer().need(kEntidade)},
         }},
        {"FUNCAO.XML",
         "MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA",
         {
             {"funCodigoEntidade", entity()},
             {"funMesAnoMovimento", movement()},
             {"funExercicio", code(4).need()},
             {"funCodigoFuncao", code(2).need()},
         }},
        {"SUBFUNCAO.XML",
         "MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA",
         {
             {"sfuCodigoEntidade", entity()},
             {"sfuMesAnoMovimento", movement()},
             {"sfuExercicio", code(4).need()},
             {"sfuCodigoSubFuncao", code(3).need()},
         }},
        {"PROGRAMA.XML",
         "MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA",
         {
             {"proCodigoEntidade", entity()},
             {"proMesAnoMovimento", movement()},
             {"proExercicio", code(4).need()},
             {"proCodigoPrograma", code(4).need()},
         }},
        {"PROJETOATIVIDADEOPERACAOESPECIAL.XML",
         "MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA",
         {
             {"patCodigoEntidade", entity()},
             {"patMesAnoMovimento", movement()},
             {"patExercicio", code(4).need()},
             {"patCodigoProjetoAtividade", code(4).need()},
             {"patNomeProjetoAtividade", text().atLeast(10)},
             {"patIdentificador", code(2)},
         }},
        {"RUBRICADESPESA.XML",
         kDiarioRazao,
         {
             {"rubCodigoEntidade", entity()},
             {"rubMesAnoMovimento", movement()},
             {"rubExercicio", code(4).need()},
             {"rubCodigoRubrica", code(15).need()},
             {"rubEspecificacao", text().need().atLeast(3)},
             {"rubTipoNivel", text().need()},
             {"rubNumeroNivel", code(2).need()},
         }},
        {"RECURSOVINCULADO.XML",
         kRecursoVinculado,
         {
             {"recCodigoEntidade", entity()},
             {"recMesAnoMovimento", movement()},
             {"recCodigoRecursoVinculado", digits().need()},
         }},
        {"CREDOR.XML",
         kFornecedores,
         {
             {"creCodigoEntidade", entity()},
             {"creMesAnoMovimento", movement()},
             {"creNomeCredor", text().need().atLeast(10)},
             {"creCNPJCPF", taxpayer().need()},
             {"creInscricaoEstadual", digits()},
             {"creEndereco", text().need()},
             {"creCidade", text().need()},
             {"creUF", form(State).need()},
             {"creCEP", code(8).need()},
             {"creFone", digits()},
             {"creFax", digits()},
             {"creTipoCredor", code(2)},
         }},
        {"CONTADISPONIBILIDADE.XML",
         "MÓDULO CONTAS - CADASTRO DE CONTA CORRENTE",
         {
             {"disCodigoEntidade", entity()},
             {"disMesAnoMovimento", movement()},
             {"disCodigoContaBalanceteVerificacao", code(20)},
             {"disCodigoRecursoVinculado", digits()},
             {"disCodigoOrgao", code(2)},
             {"disCodigoUnidadeOrcamentaria", code(2)},
             {"disCodigoBanco", digits()},
             {"disCodigoAgenciaBanco", digits()},
             {"disNumeroContaCorrente", digits()},
             {"disTipoConta", digits()},
             {"disClassificacaoConta", digits()},
         }},
        {"CONTAOPERACAO.XML", kContas, {{"opeCodigoEntidade", entity()}}},
        {"Ppa.XML", "MÓDULO PPA/LDO",
         QList<TagRule>{
             {"ppaCodigoEntidade", entity()},
             {"ppaCodigoOrgao", digits()},
             {"ppaCodigoUnidadeOrcamentaria", digits()},
             {"ppaCodigoFuncao", digits()},
             {"ppaCodigoSubFuncao", digits()},
             {"ppaCodigoPrograma", digits()},
             {"ppaCodigoProjetoAtividade", digits()},
             {"ppaExercicio", code(4)},
             {"ppaMesAnoMovimento", movement()},
         } + each("ppaMetaFinanceira", kAnos, money().need()) +
             each("ppaMetaFisica", kAnos, money().need())},
        {"PpaLdo.XML", "MÓDULO PPA/LDO",
         QList<TagRule>{
             {"ploCodigoEntidade", entity()},
             {"ploExercicio", code(4)},
             {"ploMesAnoMovimento", movement()},
             {"ploPercCreditoAdicional", money().need()},
             {"ploPercCreditoAntecipacao", money().need()},
             {"ploPerOpCreditoExterno", money().need()},
             {"ploPerOpCreditoInterno", money().need()},
         } + each("ploMetaResultadoNominal", kBimestres, money().need()) +
             each("ploMetaResultadoPrimario", kBimestres, money().need())},
        {"LoaDespesa.XML", "MÓDULO ORÇAMENTO - CRONOGRAMA DE DESEMBOLSO",
         QList<TagRule>{
             {"ldeCodigoEntidade", entity()},
             {"ldeCodigoUnidadeOrcamentaria", digits()},
             {"ldeCodigoRecursoVinculado", digits()},
             {"ldeCodigoRubricaDespesa", code(15)},
             {"ldeMesAnoMovimento", movement()},
         } + each("ldeDesembolso", kMeses, money().need())},
        {"LoaReceita.XML", "MÓDULO ORÇAMENTO - PREVISÃO DA RECEITA",
         QList<TagRule>{
             {"lreCodigoEntidade", entity()},
             {"lreCodigoUnidadeOrcamentaria", digits()},
             {"lreCodigoRecursoVinculado", digits().need(kFonteReceita)},
             {"lreCodigoContaReceita", code(20)},
             {"lreMesAnoMovimento", movement()},
             {"lreValorReceitaOrcada", money().need()},
         } + each("lreMetaArrecadacao", kBimestres, money().need())},
    };
}

} // namespace

// Returns the hint and tag rules of the first entry whose name matches, ignoring case, so
// "empenho.xml" finds EMPENHO.XML.
FileRules fileRules(const QString& listedName) {
    // A linear scan over a freshly built list. With no match, the loop falls through to the empty
    // result.
    for (const Entry& e : entries())
        if (listedName.compare(QLatin1String(e.listedName), Qt::CaseInsensitive) == 0)
            return {QString::fromUtf8(e.fix), e.tags};
    // An empty FileRules: no hint and no tag rules.
    return {};
}

} // namespace sigap::detail
