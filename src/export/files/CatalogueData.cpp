// The layouts SIGAP imports, transcribed field by field: tags are matched by
// the receiving system exactly, letter case included.
#include "export/files/Catalogue.h"
#include "export/files/CatalogueRules.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace sigap {

namespace {

// One row of a file's table as written below. It is aggregate-initialized by position, so a column
// that needs an internal name after a Date, Timestamp or Integer type must spell out size 0 to
// reach the fourth member, as pagDataPagamento does.
struct Column {
    // The XML tag. Rule and key tags for the file are matched against the fields through QString
    // equality, which is case-sensitive.
    const char* tag;
    // Only Date, DateTime, Timestamp and Integer change the default form in typeRule; Text and
    // Bytes columns start as Any.
    FieldType type;
    // Copied into the field as is, so date and integer columns carry size 0.
    int size = 0;               // text and bytes only
    // When null, the internal name is the tag itself and no label is set. When given, the tag goes
    // to the label instead: {"pagProcesso", Text, 20, "PagProcesso"} yields name PagProcesso and
    // label pagProcesso.
    const char* name = nullptr; // internal name, when it is not the tag
};

// The form a field has by its type alone.
FieldRule typeRule(FieldType type) {
    // Starts from FieldRule's defaults (form Any, width and decimals 0, not required, role None)
    // and changes only the form.
    FieldRule rule;
    switch (type) {
    // Date, DateTime and Timestamp share the Date form, so a Timestamp column such as empData is
    // held to the same yyyy-mm-dd text as a plain Date column.
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Timestamp:
        rule.form = ValueForm::Date;
        break;
    // Integer columns such as ldeCodigoOrgao or pfiTipoDocumento get the Integer form from their
    // type alone, with no tag rule needed.
    case FieldType::Integer:
        rule.form = ValueForm::Integer;
        break;
    // Text and Bytes columns, and any other type, keep Any. A Text column that carries a date or a
    // sum, like empMesAnoMovimento or empValor, gets a stricter form only from its file's tag
    // rules.
    default:
        break;
    }
    return rule;
}

// Builds one FileLayout from its table: fields and type-derived rules first, then the file's own
// tag rules and row key from CatalogueRules, looked up by listed name. It throws std::logic_error
// when a tag rule or a key tag names no field, so a mismatch between this table and CatalogueRules
// stops the catalogue from being built.
FileLayout file(const char* listedName, const char* root, const char* recordSet,
                const char* generator, std::initializer_list<Column> columns) {
    // Follows FileLayout's member order: the four names, then fields, rules, fix and key left
    // empty to be filled below. Adding a member to FileLayout ahead of key shifts these positions.
    FileLayout layout{QString::fromLatin1(listedName),
                      QString::fromLatin1(root),
                      QString::fromLatin1(recordSet),
                      QString::fromLatin1(generator),
                      {},
                      {},
                      {},
                      {}};
    // Only fields is reserved; rules grows through the same appends, one entry per column.
    layout.fields.reserve(qsizetype(columns.size()));
    // Fields keep the column order of the table, which is the order createRecordSet hands them to
    // RecordSet and the index each rules entry pairs with.
    for (const Column& c : columns) {
        Field field;
        field.type = c.type;
        field.size = c.size;
        // With an internal name, the two strings are split between name and label. Without one,
        // the label is never assigned, so not every field carries a label.
        if (c.name) {
            field.name = QString::fromLatin1(c.name);
            field.label = QString::fromLatin1(c.tag);
        } else {
            field.name = QString::fromLatin1(c.tag);
        }
        // Both lists grow together so rules[i] describes fields[i]; the tag-rule pass below relies
        // on that pairing when it overwrites rules[i].
        layout.fields.append(field);
        layout.rules.append(typeRule(c.type));
    }
    // The listed name is the only link between a layout and its rules, so it must read the same
    // here and in CatalogueRules. The file-level text from the rules is copied into layout.fix
    // unchanged.
    detail::FileRules rules = detail::fileRules(layout.listedName);
    layout.fix = rules.fix;
    // Rules are applied in list order. A tag listed twice ends with its last rule, because each
    // one replaces the whole FieldRule; only the form falls back to the type's form.
    for (const detail::TagRule& r : rules.tags) {
        // Linear search for the first field whose tag() equals the rule's tag. If two columns
        // shared a tag, only the first would receive rules.
        qsizetype i = 0;
        while (i < layout.fields.size() && layout.fields[i].tag() != r.tag)
            ++i;
        // A rule for no field is a slip of this file, found by the first test.
        if (i == layout.fields.size())
            throw std::logic_error(("rule for an unknown tag: " + r.tag).toStdString());
        // The type-derived form is saved before the overwrite. Example: empData is a Timestamp, so
        // typeRule gives Date. A tag rule that sets only required keeps form Any, and the result
        // is form Date with required true; a tag rule with form Money would replace Date.
        const ValueForm typeForm = layout.rules[i].form;
        layout.rules[i] = r.rule;
        // Without this line, a tag rule that only adds required, minLength or a role would erase
        // the Date or Integer form its column's type gave it. It also means a tag rule can never
        // turn such a column back to Any.
        if (r.rule.form == ValueForm::Any) layout.rules[i].form = typeForm;
    }
    // The row key also comes by listed name. An empty list passes the check below untouched and
    // leaves the layout with no key.
    layout.key = detail::rowKey(layout.listedName);
    // std::as_const keeps the range-for on the const overloads, so iterating the implicitly shared
    // QList does not detach it.
    for (const QString& tag : std::as_const(layout.key))
        if (std::none_of(layout.fields.begin(), layout.fields.end(),
                         [&](const Field& f) { return f.tag() == tag; }))
            throw std::logic_error(("key of an unknown tag: " + tag).toStdString());
    // file() sits in the anonymous namespace and is called only from catalogue(), so each layout
    // is built once, while that list is first built.
    return layout;
}

} // namespace

// Builds every layout on the first call and returns the same list afterward. If a file() call
// throws during that build, the static counts as uninitialized and the next call tries again, so
// the same error comes back.
const QList<FileLayout>& catalogue() {
    using enum FieldType;
    // Most listed names are upper-case with ".XML", but Ppa.XML, PpaLdo.XML, LoaDespesa.XML and
    // LoaReceita.XML mix case; layout() ignores case, so both forms resolve. fileName() is built
    // from the root instead, so root "Empenho" gives "Empenho.xml", not "EMPENHO.XML". Tags repeat
    // across files (recCodigoEntidade in Receita and RecursoVinculado), and so do internal names
    // (RECCODIGOORGAO in Receita, BalanceteVerificacao and ReceitaDespesaExtraOrcamentaria). Rules
    // and keys are fetched per file, so these repeats do not collide.
    static const QList<FileLayout> files{
        file("EMPENHO.XML", "Empenho", "cdsEmpenhoXML", "EMPENHOS",
             {
                 {"empCodigoEntidade", Text, 4},
                 {"empMesAnoMovimento", Text, 30},
                 {"empCodigoOrgao", Text, 6},
                 {"empCodigoUnidadeOrcamentaria", Text, 8},
                 {"empCodigoFuncao", Text, 2},
                 {"empCodigoSubFuncao", Text, 3},
                 {"empCodigoPrograma", Text, 4},
                 {"empCodigoProjetoAtividade", Text, 4},
                 {"empCodigoRubricaDespesa", Text, 20},
                 {"empCodigoRecursoVinculado", Text, 6},
                 {"empContrapartida", Integer},
                 {"empNumero", Text, 13},
                 {"empData", Timestamp},
                 {"empValor", Text, 30},
                 {"empSinalValor", Text, 1},
                 {"empCnpjCpf", Text, 18},
                 {"empHistorico", Text, 255},
                 {"empProcesso", Text, 20},
                 {"empNumeroEdital", Text, 20},
                 {"empModalLicitacao", Text, 2},
                 {"empNumeroConvenio", Text, 15},
                 {"empTipo", Text, 2},
             }),
        file("LIQUIDACAO.XML", "Liquidacao", "CdsLiquidacaoXML", "Liquidacao",
             {
                 {"liqCodigoEntidade", Text, 4},
                 {"liqMesAnoMovimento", Date},
                 {"liqEmpenhoNumero", Text, 15},
                 {"liqNumeroLiquidacao", Text, 30},
                 {"liqDataLiquidacao", Timestamp},
                 {"liqValorLiquidacao", Text, 30},
                 {"liqSinal", Text, 1},
                 {"liqHistoricoLiquidacao", Text, 255},
                 {"liqCodigoOperacao", Text, 30},
                 {"liqCnpjCpf", Text, 18},
                 {"liqProcesso", Text, 20},
             }),
        file("COMPROVANTELIQUIDACAO.XML", "ComprovanteLiquidacao", "CdsCompLiqXML",
             "ComprovanteLiquidacao",
             {
                 {"cliCodigoEntidade", Text, 4, "CLICODIGOENTIDADE"},
                 {"cliMesAnoMovimento", Text, 30},
                 {"cliEmpenhoNumero", Text, 15},
                 {"cliNumeroLiquidacao", Text, 30},
                 {"cliNumDocumento", Text, 30, "CLINUMDOCUMENTO"},
                 {"cliDataDocumento", Text, 30},
                 {"cliTipoDocumento", Text, 6, "CLITIPODOCUMENTO"},
                 {"cliModeloNF", Text, 30, "CLIMODELONF"},
                 {"cliAutorizacaoNotaFiscal", Text, 200, "CLIAUTORIZACAONOTAFISCAL"},
                 {"cliSinal", Text, 1},
                 {"cliValorComprovante", Text, 30},
             }),
        file("PAGAMENTO.XML", "Pagamento", "CdsPagamentoXML", "Pagamento",
             {
                 {"pagCodigoEntidade", Text, 4},
                 {"pagMesAnoMovimento", Date},
                 {"pagEmpenhoNumero", Text, 15},
                 {"pagNumeroPagamento", Text, 30, "PAGNUMEROPAGAMENTO"},
                 {"pagNumeroLiquidacao", Text, 30, "PAGNUMEROLIQUIDACAO"},
                 {"pagDataPagamento", Timestamp, 0, "PAGDATAPAGAMENTO"},
                 {"pagValorPagamento", Text, 30, "PAGVALORPAGAMENTO"},
                 {"pagSinalPagamento", Text, 1, "PAGSINALPAGAMANETO"},
                 {"pagHistoricoPagamento", Text, 255, "PAGHISTORICOPAGAMENTO"},
                 {"pagCodigoOperacao", Text, 30, "PAGCODIGOOPERACAO"},
                 {"pagDebitoCodigoContaBalancete", Text, 20, "PAGDEBITOCODIGOCONTABALANCETE"},
                 {"pagCreditoCodigoContaBalanceteVerificacao", Text, 20,
                  "PAGCREDITOCODIGOCONTABALANCETE"},
                 {"pagDebitoCodigoOrgao", Text, 7, "PAGDEBITOCODIGOORGAO"},
                 {"pagDebitoCodigoUnidadeOrcamentaria", Text, 7, "PAGDEBITOCODIGOUNIDADEORCAMEN"},
                 {"pagCreditoOrgao", Text, 7, "PAGCREDITOORGAO"},
                 {"pagCreditoOrgaoUnidadeOrcamentaria", Text, 7, "PAGCREDITOORGAOUNIDADEORCAMEN"},
                 {"pagProcesso", Text, 20, "PagProcesso"},
             }),
        file("PAGAMENTOFINANCEIRO.XML", "PagamentoFinanceiro", "CdsPagFinanXML",
             "PagamentoFinanceiro",
             {
                 {"pfiCodigoEntidade", Text, 4},
                 {"pfiMesAnoMovimento", Text, 30},
                 {"pfiCodigoContaBalancete", Text, 20, "PFICODIGOCONTABALANCETE"},
                 {"pfiEmpenhoNumero", Text, 25},
                 {"pfiNumeroLiquidacao", Text, 30},
                 {"pfiNumeroPagamento", Text, 30},
                 {"pfiSinalPagamento", Text, 1, "PFISINALPAGAMENTO"},
                 {"pfiNumDocumento", Text, 8, "PFINUMDOCUMENTO"},
                 {"pfiDataDocumento", Timestamp, 0, "PFIDATADOCUMENTO"},
                 {"pfiTipoDocumento", Integer, 0, "PFITIPODOCUMENTO"},
                 {"pfiValorPagamento", Text, 30},
             }),
        file("BALANCETERECEITA.XML", "BalanceteReceita", "cdsBalRecXML", "BalRec",
             {
                 {"breCodigoEntidade", Text, 4},
                 {"breMesAnoMovimento", Date, 0, "BREMESANOMOVIMENTO"},
                 {"breContaReceita", Text, 20, "BRECONTARECEITA"},
                 {"breCodigoOrgao", Text, 2},
                 {"breCodigoUnidadeOrcamentaria", Text, 4},
                 {"breValorReceitaOrcada", Text, 30, "BREVALORRECEITAORCADA"},
                 {"breValorReceitaRealizada", Text, 30, "BREVALORRECEITAREALIZADA"},
                 {"breCodigoRecursoVinculado", Text, 29, "BRECODIGORECURSOVINCULADO"},
                 {"breDescricaoContaReceita", Text, 90, "BREDESCRICAOCONTARECEITA"},
                 {"breNivelContaReceita", Text, 1, "BRENIVELCONTARECEITA"},
                 {"breNumeroNivelContaReceita", Text, 2, "BRENUMERONIVELCONTARECEITA"},
                 {"breCaracteristicaPeculiar", Integer, 0, "BRECARACTERISTICAPECULIAR"},
                 {"breValorPrevisaoAtualizada", Text, 30},
             }),
        file("RECEITA.XML", "Receita", "CdsReceitaXML", "Receita",
             {
                 {"recCodigoEntidade", Text, 4},
                 {"recMesAnoMovimento", Date, 0, "RECMESANOMOVIMENTO"},
                 {"recCodigoContaReceita", Text, 20, "RECCONTARECEITA"},
                 {"recDescricaoContaReceita", Text, 255},
                 {"recCodigoOrgao", Text, 2, "RECCODIGOORGAO"},
                 {"recCodigoUnidadeOrcamentaria", Text, 2, "RECCODIGOUNIDADEORCAMENTARIA"},
                 {"recRealizadaJaneiro", Text, 30, "RECREALIZADAJANEIRO"},
                 {"recRealizadaFevereiro", Text, 30, "RECREALIZADAFEVEREIRO"},
                 {"recRealizadaMarco", Text, 30, "RECREALIZADAMARCO"},
                 {"recRealizadaAbril", Text, 30, "RECREALIZADAABRIL"},
                 {"recRealizadaMaio", Text, 30, "RECREALIZADAMAIO"},
                 {"recRealizadaJunho", Text, 30, "RECREALIZADAJUNHO"},
                 {"recRealizadaJulho", Text, 30, "RECREALIZADAJULHO"},
                 {"recRealizadaAgosto", Text, 30, "RECREALIZADAAGOSTO"},
                 {"recRealizadaSetembro", Text, 30, "RECREALIZADASETEMBRO"},
                 {"recRealizadaOutubro", Text, 30, "RECREALIZADAOUTUBRO"},
                 {"recRealizadaNovembro", Text, 30, "RECREALIZADANOVEMBRO"},
                 {"recRealizadaDezembro", Text, 30, "RECREALIZADADEZEMBRO"},
                 {"recMetaArrecadacao1oBimestre", Text, 30, "RECMETAARRECADACAO1OBIMESTRE"},
                 {"recMetaArrecadacao2oBimestre", Text, 30, "RECMETAARRECADACAO2OBIMESTRE"},
                 {"recMetaArrecadacao3oBimestre", Text, 30, "RECMETAARRECADACAO3OBIMESTRE"},
                 {"recMetaArrecadacao4oBimestre", Text, 30, "RECMETAARRECADACAO4OBIMESTRE"},
                 {"recMetaArrecadacao5oBimestre", Text, 30, "RECMETAARRECADACAO5OBIMESTRE"},
                 {"recMetaArrecadacao6oBimestre", Text, 30, "RECMETAARRECADACAO6OBIMESTRE"},
                 {"recCaracteristicaPeculiar", Integer, 0, "RECCARACTERISTICAPECULIAR"},
             }),
        file("BALANCETEDESPESA.XML", "BalanceteDespesa", "CdsDespesaXML", "Despesa",
             {
                 {"bdeCodigoEntidade", Text, 4},
                 {"bdeMesAnoMovimento", Date, 0, "MESANOMOVIMENTO"},
                 {"bdeCodigoOrgao", Text, 2, "BDECODIGOORGAO"},
                 {"bdeCodigoUnidadeOrcamentaria", Text, 3, "BDECODIGOUNIDADEORCAMENTARIA"},
                 {"bdeCodigoFuncao", Text, 2, "BDECODIGOFUNCAO"},
                 {"bdeCodigoSubFuncao", Text, 3, "BDECODIGOSUBFUNCAO"},
                 {"bdeCodigoPrograma", Text, 4, "BDECODIGOPROGRAMA"},
                 {"bdeCodigoProjetoAtividade", Text, 4, "BDECODIGOPROJETOATIVIDADE"},
                 {"bdeCodigoElemento", Text, 20, "BDECODIGOELEMENTO"},
                 {"bdeCodigoRecursoVinculado", Text, 26, "BDECODIGORECURSOVINCULADO"},
                 {"bdeDotacaoInicial", Text, 30},
                 {"bdeAtualizacaoMonetaria", Text, 30},
                 {"bdeCreditoSuplementar", Text, 30},
                 {"bdeCreditoEspecial", Text, 30},
                 {"bdeCreditoExtraordinario", Text, 30},
                 {"bdeReducaoDotacoes", Text, 30},
                 {"bdeSuplementacaoRecursoVinculado", Text, 30, "bdeSuplementacaoRecurso"},
                 {"bdeReducaoPorRecursoVinculado", Text, 30, "bdeReducaoPorRecurso"},
                 {"bdeValorEmpenhado", Text, 30},
                 {"bdeValorLiquidado", Text, 30},
                 {"bdeValorPago", Text, 30},
                 {"bdeValorLimitadoLRF", Text, 30},
                 {"bdeValorRecomposicaoDotacaoLRF", Text, 30},
                 {"bdeValorPrevisaoRealizacaoTerminoExercicioLRF", Text, 30,
                  "bdeValorPrevisaoRealizacao"},
                 {"bdeValorDotacaoAtualizada", Text, 30, "BDEVALORDOTACAOATUALIZADA"},
             }),
        file("DECRETO.XML", "Decreto", "CdsDecretoXML", "Decreto",
             {
                 {"decCodigoEntidade", Text, 4},
                 {"decMesAnoMovimento", Date},
                 {"decNumeroLei", Bytes, 20},
                 {"decDataLei", Date},
                 {"decNumeroDecreto", Text, 20},
                 {"decDataDecreto", Date},
                 {"decValorCreditoAdicional", Text, 30},
                 {"decValorReducaoDotacao", Text, 30},
                 {"decTipoCreditoAdicional", Text, 1},
                 {"decOrigemRecurso", Text, 1},
                 {"decSinopse", Text, 255},
             }),
        file("BALANCETEVERIFICACAO.XML", "BalanceteVerificacao", "CdsBalanceteXML", "Balancete",
             {
                 {"bveCodigoEntidade", Text, 4},
                 {"bveMesAnoMovimento", Date},
                 {"bveCodigoConta", Text, 20},
                 {"bveCodigoOrgao", Text, 2, "RECCODIGOORGAO"},
                 {"bveCodigoUnidadeOrcamentaria", Text, 2, "RECCODIGOUNIDADEORCAMENTARIA"},
                 {"bveSaldoAnteriorContaDevedora", Text, 30},
                 {"bveSaldoAnteriorContaCredora", Text, 30},
                 {"bveMovimentoContaDevedora", Text, 30},
                 {"bveMovimentoContaCredora", Text, 30, "bveMovimentocontaCredora"},
                 {"bveSaldoAtualContaDevedora", Text, 30},
                 {"bveSaldoAtualContaCredora", Text, 30},
                 {"bveDescricaoConta", Text, 255},
                 {"bveTipoNivelConta", Text, 1},
                 {"bveNumeroNivelConta", Text, 2},
                 {"bveSistemaContabil", Text, 1},
             }),
        file("RECEITADESPESAEXTRAORCAMENTARIA.XML", "ReceitaDespesaExtraOrcamentaria",
             "CdsExtraXML", "Extra",
             {
                 {"rdeCodigoEntidade", Text, 4},
                 {"rdeMesAnoMovimento", Date, 0, "RDEMESANOMOVIMENTO"},
                 {"rdeCodigoConta", Text, 20, "RDECODIGOCONTA"},
                 {"rdeCodigoOrgao", Text, 2, "RECCODIGOORGAO"},
                 {"rdeCodigoUnidadeOrcamentaria", Text, 2, "RECCODIGOUNIDADEORCAMENTARIA"},
                 {"rdeValorMovimentacao", Text, 30, "RDEVALORMOVIMENTACAO"},
                 {"rdeIdentificadorDespesaReceita", Text, 1, "RDEIDENTIFICADOR"},
                 {"rdeClassificacao", Text, 2, "RDECLASSIFICACAO"},
             }),
        file("SUBSIDIOVEREADORES.XML", "SubsidioVereadores", "CdsVereador", "Vereador",
             {
                 {"subCodigoEntidade", Text, 4},
                 {"subMesAnoMovimento", Date},
                 {"subMesAnoReferencia", Date},
                 {"subNomeVereador", Text, 80},
                 {"subCPF", Text, 14},
                 {"subMensal", Text, 30},
                 {"subExtraordinario", Text, 30},
                 {"subTotal", Text, 30},
             }),
        file("ORGAO.XML", "Orgao", "CdsOrgaoXML", "orgao",
             {
                 {"orgCodigoEntidade", Text, 4},
                 {"orgMesAnoMovimento", Date, 0, "ORGMESANOMOVIMENTO"},
                 {"orgExercicio", Text, 4, "ORGEXERCICIO"},
                 {"orgCodigoOrgao", Text, 2, "ORGCODIGOORGAO"},
                 {"orgNomeOrgao", Text, 60, "ORGNOMEORGAO"},
             }),
        file("UNIDADEORCAMENTARIA.XML", "UnidadeOrcamentaria", "CdsUnidOrcXML", "UnidOrc",
             {
                 {"uorCodigoEntidade", Text, 4},
                 {"uorMesAnoMovimento", Date},
                 {"uorExercicio", Text, 4},
                 {"uorCodigoOrgao", Text, 2, "UORCODIGOORGAO"},
                 {"uorCodigoUnidadeOrcamentaria", Text, 3, "UORCODIGOUNIDADEORCAMENTARIA"},
                 {"uorNomeUnidadeOrcamentaria", Text, 60, "UORNOMEUNIDADEORCAMENTARIA"},
                 {"uorIdentificador", Text, 2},
                 {"uorCNPJ", Text, 18, "UORCNPJ"},
             }),
        file("FUNCAO.XML", "Funcao", "cdsFuncaoxml", "funcao",
             {
                 {"funCodigoEntidade", Text, 4},
                 {"funMesAnoMovimento", Date},
                 {"funExercicio", Text, 4},
                 {"funCodigoFuncao", Text, 2, "FUNCODIGOFUNCAO"},
                 {"funNomeFuncao", Text, 60, "FUNNOMEFUNCAO"},
             }),
        file("SUBFUNCAO.XML", "SubFuncao", "CdsSubFuncaoXML", "SubFuncao",
             {
                 {"sfuCodigoEntidade", Text, 4},
                 {"sfuMesAnoMovimento", Date, 0, "SFUMESANOMOVIMENTO"},
                 {"sfuExercicio", Text, 4, "SFUEXERCICIO"},
                 {"sfuCodigoSubFuncao", Text, 3, "SFUCODIGOSUBFUNCAO"},
                 {"sfuNomeSubFuncao", Text, 60, "SFUNOMESUBFUNCAO"},
             }),
        file("PROGRAMA.XML", "Programa", "CdsProgramaXML", "Programa",
             {
                 {"proCodigoEntidade", Text, 4},
                 {"proMesAnoMovimento", Date},
                 {"proExercicio", Text, 4},
                 {"proCodigoPrograma", Text, 4, "PROCODIGOPROGRAMA"},
                 {"proNomePrograma", Text, 60, "PRONOMEPROGRAMA"},
             }),
        file("PROJETOATIVIDADEOPERACAOESPECIAL.XML", "ProjetoAtividadeOperacaoEspecial",
             "cdsProjativXML", "Projativ",
             {
                 {"patCodigoEntidade", Text, 4},
                 {"patMesAnoMovimento", Date, 0, "PATMESANOMOVIMENTO"},
                 {"patExercicio", Text, 4, "PATEXERCICIO"},
                 {"patCodigoProjetoAtividade", Text, 4, "PATCODIGOPROJETOATIVIDADE"},
                 {"patNomeProjetoAtividade", Text, 60, "PATNOMEPROJETOATIVIDADE"},
                 {"patIdentificador", Text, 2},
             }),
        file("RUBRICADESPESA.XML", "RubricaDespesa", "CdsRubricaXML", "RubricaDespesa",
             {
                 {"rubCodigoEntidade", Text, 4},
                 {"rubMesAnoMovimento", Date},
                 {"rubExercicio", Text, 4},
                 {"rubCodigoRubrica", Text, 20},
                 {"rubEspecificacao", Text, 110},
                 {"rubTipoNivel", Text, 1},
                 {"rubNumeroNivel", Text, 2},
             }),
        file("RECURSOVINCULADO.XML", "RecursoVinculado", "CdsRecursoXML", "Recurso",
             {
                 {"recCodigoEntidade", Text, 4},
                 {"recMesAnoMovimento", Date, 0, "RECMESANOMOVIMENTO"},
                 {"recCodigoRecursoVinculado", Text, 6, "RECCODIGORECURSOVINCULADO"},
             }),
        file("CREDOR.XML", "Credor", "CdsCredorXML", "Credor",
             {
                 {"creCodigoEntidade", Text, 4},
                 {"creMesAnoMovimento", Date, 0, "CREMESANOMOVIMENTO"},
                 {"creNomeCredor", Text, 50, "CRENOMECREDOR"},
                 {"creCNPJCPF", Text, 18, "CRECNPJCPF"},
                 {"creInscricaoEstadual", Text, 15, "CREINSCRICAOESTADUAL"},
                 {"creInscricaoMunicipal", Text, 15, "CREINSCRICAOMUNICIPAL"},
                 {"creEndereco", Text, 50, "CREENDERECO"},
                 {"creCidade", Text, 30, "CRECIDADE"},
                 {"creUF", Text, 2, "CREUF"},
                 {"creCEP", Text, 9, "CRECEP"},
                 {"creFone", Text, 15, "CREFONE"},
                 {"creFax", Text, 15, "CREFAX"},
                 {"creTipoCredor", Text, 2, "CRETIPOCREDOR"},
             }),
        file("CONTADISPONIBILIDADE.XML", "ContaDisponibilidade", "CdsContaXML", "Conta",
             {
                 {"disCodigoEntidade", Text, 4},
                 {"disMesAnoMovimento", Date},
                 {"disCodigoContaBalanceteVerificacao", Text, 20, "DISCODIGOCONTABALANCETEVERIFIC"},
                 {"disCodigoRecursoVinculado", Text, 6, "DISCODIGORECURSOVINCULADO"},
                 {"disCodigoOrgao", Text, 2},
                 {"disCodigoUnidadeOrcamentaria", Text, 4},
                 {"disCodigoBanco", Text, 5, "DISCODIGOBANCO"},
                 {"disCodigoAgenciaBanco", Text, 6, "DISCODIGOAGENCIABANCO"},
                 {"disNumeroContaCorrente", Text, 16, "DISNUMEROCONTACORRENTE"},
                 {"disTipoConta", Text, 1, "DISTIPOCONTA"},
                 {"disClassificacaoConta", Text, 1, "DISCLASSIFICACAOCONTA"},
             }),
        file("CONTAOPERACAO.XML", "ContaOperacao", "CdsOperacaoXML", "ContaOperacao",
             {
                 {"opeCodigoEntidade", Text, 4},
                 {"opeMesAnoMovimento", Text, 6},
                 {"opeCodigoOperacao", Text, 30},
                 {"opeData", Date},
                 {"opeValor", Text, 13},
                 {"opeSinal", Text, 1},
                 {"opeCodigoRecursoVinculado", Text, 6},
                 {"opeCodigoContaReceita", Text, 20},
                 {"opeCodigoContaBalanceteVerificacao", Text, 20, "opeCodigoContaBalancete"},
                 {"opeCodigoOrgao", Text, 2},
                 {"opeCodigoUnidadeOrcamentaria", Text, 4},
                 {"opeCodigoOrgaoBalancete", Text, 2},
                 {"opeCodigoUnidadeBalancete", Text, 2},
             }),
        file("Ppa.XML", "Ppa", "CdsDadosAcaoxml", "Ppa",
             {
                 {"ppaCodigoEntidade", Text, 4},
                 {"ppaCodigoOrgao", Text, 2},
                 {"ppaCodigoUnidadeOrcamentaria", Text, 6},
                 {"ppaCodigoFuncao", Text, 2},
                 {"ppaCodigoSubFuncao", Text, 3},
                 {"ppaCodigoPrograma", Text, 4},
                 {"ppaCodigoProjetoAtividade", Text, 4},
                 {"ppaExercicio", Text, 4},
                 {"ppaMesAnoMovimento", Text, 30},
                 {"ppaMetaFinanceira1Ano", Text, 30},
                 {"ppaMetaFinanceira2Ano", Text, 30},
                 {"ppaMetaFinanceira3Ano", Text, 30},
                 {"ppaMetaFinanceira4Ano", Text, 30},
                 {"ppaMetaFinanceiraTotal", Text, 30},
                 {"ppaMetaFisica1Ano", Text, 30},
                 {"ppaMetaFisica2Ano", Text, 30},
                 {"ppaMetaFisica3Ano", Text, 30},
                 {"ppaMetaFisica4Ano", Text, 30},
                 {"ppaMetaFisicaTotal", Text, 30},
             }),
        file("PpaLdo.XML", "PpaLdo", "CdsPpaLoaxml", "PpaLoa",
             {
                 {"ploCodigoEntidade", Text, 4},
                 {"ploComplementacao", Text, 255},
                 {"ploDataLDO", Timestamp},
                 {"ploDataLeiPPA", Timestamp},
                 {"ploDataPubLDO", Timestamp},
                 {"ploDataPubLeiAlteracao", Timestamp},
                 {"ploDataPubLeiPPA", Timestamp},
                 {"ploExercicio", Text, 4},
                 {"ploMesAnoMovimento", Text, 14},
                 {"ploMetaResultadoNominal1oBimestre", Text, 30, "ploMetaResultNom1oBim"},
                 {"ploMetaResultadoNominal2oBimestre", Text, 30, "ploMetaResultNom2oBim"},
                 {"ploMetaResultadoNominal3oBimestre", Text, 30, "ploMetaResultNom3oBim"},
                 {"ploMetaResultadoNominal4oBimestre", Text, 30, "ploMetaResultNom4oBim"},
                 {"ploMetaResultadoNominal5oBimestre", Text, 30, "ploMetaResultNom5oBim"},
                 {"ploMetaResultadoNominal6oBimestre", Text, 30, "ploMetaResultNom6oBim"},
                 {"ploMetaResultadoPrimario1oBimestre", Text, 30, "ploMetaResultPrim1oBim"},
                 {"ploMetaResultadoPrimario2oBimestre", Text, 30, "ploMetaResultPrim2oBim"},
                 {"ploMetaResultadoPrimario3oBimestre", Text, 30, "ploMetaResultPrim3oBim"},
                 {"ploMetaResultadoPrimario4oBimestre", Text, 30, "ploMetaResultPrim4oBim"},
                 {"ploMetaResultadoPrimario5oBimestre", Text, 30, "ploMetaResultPrim5oBim"},
                 {"ploMetaResultadoPrimario6oBimestre", Text, 30, "ploMetaResultPrim6oBim"},
                 {"ploNumLDO", Text, 30},
                 {"ploNumLeiAlteracao", Text, 30},
                 {"ploNumLeiPPA", Text, 30},
                 {"ploPercCreditoAdicional", Text, 10},
                 {"ploPercCreditoAntecipacao", Text, 10},
                 {"ploPerOpCreditoExterno", Text, 10, "ploPerOPCreditoExterno"},
                 {"ploPerOpCreditoInterno", Text, 10, "ploPerOPCreditoNerno"},
             }),
        file("LoaDespesa.XML", "LoaDespesa", "CdsLoaDespesaxml", "LoaDespesa",
             {
                 {"ldeCodigoEntidade", Text, 4},
                 {"ldeCodigoOrgao", Integer},
                 {"ldeCodigoUnidadeOrcamentaria", Text, 6},
                 {"ldeCodigoFuncao", Integer},
                 {"ldeCodigoSubFuncao", Integer},
                 {"ldeCodigoPrograma", Integer},
                 {"ldeCodigoProjetoAtividade", Text, 10},
                 {"ldeCodigoRecursoVinculado", Text, 6},
                 {"ldeCodigoRubricaDespesa", Text, 20},
                 {"ldeDesembolsoJaneiro", Text, 30},
                 {"ldeDesembolsoFevereiro", Text, 30},
                 {"ldeDesembolsoMarco", Text, 30},
                 {"ldeDesembolsoAbril", Text, 30},
                 {"ldeDesembolsoMaio", Text, 30},
                 {"ldeDesembolsoJunho", Text, 30},
                 {"ldeDesembolsoJulho", Text, 30},
                 {"ldeDesembolsoAgosto", Text, 30},
                 {"ldeDesembolsoSetembro", Text, 30},
                 {"ldeDesembolsoOutubro", Text, 30},
                 {"ldeDesembolsoNovembro", Text, 30},
                 {"ldeDesembolsoDezembro", Text, 30},
                 {"ldeExercicio", Integer, 0, "Exercicio"},
                 {"ldeMesAnoMovimento", Text, 30},
             }),
        file("LoaReceita.XML", "LoaReceita", "CdsLoaReceitaxml", "LoaReceita",
             {
                 {"lreCodigoEntidade", Text, 4},
                 {"lreCodigoOrgao", Integer, 0, "LRECODIGOORGAO"},
                 {"lreCodigoUnidadeOrcamentaria", Text, 6},
                 {"lreCodigoRecursoVinculado", Text, 6, "LRECODIGORECURSOVINCULADO"},
                 {"lreCodigoContaReceita", Text, 30, "LRECODIGOCONTARECEITA"},
                 {"lreDescricao", Text, 255, "LREDESCRICAO"},
                 {"lreExercicio", Integer, 0, "LREEXERCICIO"},
                 {"lreMesAnoMovimento", Text, 30},
                 {"lreMetaArrecadacao1oBimestre", Text, 30, "LREMETAARRECADACAO1OBIMESTRE"},
                 {"lreMetaArrecadacao2oBimestre", Text, 30, "LREMETAARRECADACAO2OBIMESTRE"},
                 {"lreMetaArrecadacao3oBimestre", Text, 30, "LREMETAARRECADACAO3OBIMESTRE"},
                 {"lreMetaArrecadacao4oBimestre", Text, 30, "LREMETAARRECADACAO4OBIMESTRE"},
                 {"lreMetaArrecadacao5oBimestre", Text, 30, "LREMETAARRECADACAO5OBIMESTRE"},
                 {"lreMetaArrecadacao6oBimestre", Text, 30, "LREMETAARRECADACAO6OBIMESTRE"},
                 {"lreNumNivelConta", Text, 30, "LRENUMNIVELCONTA"},
                 {"lreTiponivelConta", Text, 30, "LRETIPONIVELCONTA"},
                 {"lreValorReceitaOrcada", Text, 30, "LREVALORRECEITAORCADA"},
             }),
    };
    // A reference to the function-local static, valid for the rest of the run, which is why
    // layout() can return references into it.
    return files;
}

// Uses the same pattern as catalogue(): a static list built on the first call. Each program-folder
// entry repeats the generator and record set of a catalogue file; empro.xml carries EMPENHOS and
// cdsEmpenhoXML, as EMPENHO.XML does. Nothing here ties the two lists, so a rename on one side
// must be repeated on the other.
const QList<AuxiliaryFile>& auxiliaryFiles() {
    using enum AuxiliaryFile::Folder;
    // Entries are aggregate-initialized in AuxiliaryFile's order: file name, folder, writtenBy,
    // record set. writtenBy names a generator only for the program-folder entries; for the rest it
    // is a plain description. File names mix case (Compliqro.xml, ERROLOG.XML), and
    // auxiliaryFile() matches them without regard to case.
    static const QList<AuxiliaryFile> files{
        // Saved by the generators next to their SIGAP file.
        {QStringLiteral("empro.xml"), ProgramFolder, QStringLiteral("EMPENHOS"),
         QStringLiteral("cdsEmpenhoXML")},
        {QStringLiteral("liqro.xml"), ProgramFolder, QStringLiteral("Liquidacao"),
         QStringLiteral("CdsLiquidacaoXML")},
        {QStringLiteral("Compliqro.xml"), ProgramFolder, QStringLiteral("ComprovanteLiquidacao"),
         QStringLiteral("CdsCompLiqXML")},
        {QStringLiteral("pagro.xml"), ProgramFolder, QStringLiteral("Pagamento"),
         QStringLiteral("CdsPagamentoXML")},
        {QStringLiteral("pfiro.xml"), ProgramFolder, QStringLiteral("PagamentoFinanceiro"),
         QStringLiteral("CdsPagFinanXML")},
        {QStringLiteral("baldesro.xml"), ProgramFolder, QStringLiteral("Despesa"),
         QStringLiteral("CdsDespesaXML")},
        {QStringLiteral("rubdes.xml"), ProgramFolder, QStringLiteral("RubricaDespesa"),
         QStringLiteral("CdsRubricaXML")},
        // Written at the end of every completed run.
        {QStringLiteral("ERROLOG.XML"), DataFolder, QStringLiteral("export run"),
         QStringLiteral("CdsLog")},
        // Kept by the councillor subsidies window (the main window converts
        // an older layout at start-up); the councillor file is exported from it.
        {QStringLiteral("VEREADOR_RO.XML"), DataFolder,
         QStringLiteral("main window and councillor subsidies window"),
         QStringLiteral("CdsVereador")},
        // Left by earlier versions; the main window carries it over into
        // "VEREADOR_RO.XML" when that file is missing.
        {QStringLiteral("VEREADOR_RO2008.XML"), DataFolder, QStringLiteral("earlier versions"),
         QStringLiteral("CdsVereador")},
        // The host's planning module writes the fiscal goals PpaLoa reads.
        {QStringLiteral("LDOMETAS.XML"), DataFolder, QStringLiteral("host planning module"),
         QStringLiteral("CdsPpaLoaMetas")},
    };
    // Returned by reference, like catalogue(), so the references auxiliaryFile() hands out stay
    // valid.
    return files;
}

} // namespace sigap
