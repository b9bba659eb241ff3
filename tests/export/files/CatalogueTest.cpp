/*
 * Checks the catalogue of export file layouts against an independent table: run order, listed and
 * root names, record set and generator names, and field counts. Further tests cover the form of
 * each field, a sample of fields whose internal names differ from their tags, and look-up by
 * listed name or root. They also cover the auxiliary files and their folders, the per-field
 * validation rules, and the cross-file references. layout() and auxiliaryFile() throw sigap::Error
 * for names they do not know, which several cases rely on.
 */
#include "export/files/Catalogue.h"
#include "data/Error.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <iterator>

using sigap::FieldType;
using sigap::FileLayout;

namespace {

// The table literals are plain ASCII, so Latin-1 conversion gives QStrings that compare directly
// with the layout fields.
QString s(const char* text) {
    return QString::fromLatin1(text);
}

// The files SIGAP imports, in run order, with the field count each layout
// announces: an independent check of the field lists.
struct Expected {
    const char* listedName;
    const char* root;
    const char* recordSet;
    const char* generator;
    int fieldCount;
};
// Entries are matched to catalogue() by index, so a new layout needs its entry at the same
// position, with the number of fields it declares.
const Expected expectedFiles[] = {
    {"EMPENHO.XML", "Empenho", "cdsEmpenhoXML", "EMPENHOS", 22},
    {"LIQUIDACAO.XML", "Liquidacao", "CdsLiquidacaoXML", "Liquidacao", 11},
    {"COMPROVANTELIQUIDACAO.XML", "ComprovanteLiquidacao", "CdsCompLiqXML", "ComprovanteLiquidacao",
     11},
    {"PAGAMENTO.XML", "Pagamento", "CdsPagamentoXML", "Pagamento", 17},
    {"PAGAMENTOFINANCEIRO.XML", "PagamentoFinanceiro", "CdsPagFinanXML", "PagamentoFinanceiro", 11},
    {"BALANCETERECEITA.XML", "BalanceteReceita", "cdsBalRecXML", "BalRec", 13},
    {"RECEITA.XML", "Receita", "CdsReceitaXML", "Receita", 25},
    {"BALANCETEDESPESA.XML", "BalanceteDespesa", "CdsDespesaXML", "Despesa", 25},
    {"DECRETO.XML", "Decreto", "CdsDecretoXML", "Decreto", 11},
    {"BALANCETEVERIFICACAO.XML", "BalanceteVerificacao", "CdsBalanceteXML", "Balancete", 15},
    {"RECEITADESPESAEXTRAORCAMENTARIA.XML", "ReceitaDespesaExtraOrcamentaria", "CdsExtraXML",
     "Extra", 8},
    {"SUBSIDIOVEREADORES.XML", "SubsidioVereadores", "CdsVereador", "Vereador", 8},
    {"ORGAO.XML", "Orgao", "CdsOrgaoXML", "orgao", 5},
    {"UNIDADEORCAMENTARIA.XML", "UnidadeOrcamentaria", "CdsUnidOrcXML", "UnidOrc", 8},
    {"FUNCAO.XML", "Funcao", "cdsFuncaoxml", "funcao", 5},
    {"SUBFUNCAO.XML", "SubFuncao", "CdsSubFuncaoXML", "SubFuncao", 5},
    {"PROGRAMA.XML", "Programa", "CdsProgramaXML", "Programa", 5},
    {"PROJETOATIVIDADEOPERACAOESPECIAL.XML", "ProjetoAtividadeOperacaoEspecial", "cdsProjativXML",
     "Projativ", 6},
    {"RUBRICADESPESA.XML", "RubricaDespesa", "CdsRubricaXML", "RubricaDespesa", 7},
    {"RECURSOVINCULADO.XML", "RecursoVinculado", "CdsRecursoXML", "Recurso", 3},
    {"CREDOR.XML", "Credor", "CdsCredorXML", "Credor", 13},
    {"CONTADISPONIBILIDADE.XML", "ContaDisponibilidade", "CdsContaXML", "Conta", 11},
    {"CONTAOPERACAO.XML", "ContaOperacao", "CdsOperacaoXML", "ContaOperacao", 13},
    {"Ppa.XML", "Ppa", "CdsDadosAcaoxml", "Ppa", 19},
    {"PpaLdo.XML", "PpaLdo", "CdsPpaLoaxml", "PpaLoa", 28},
    {"LoaDespesa.XML", "LoaDespesa", "CdsLoaDespesaxml", "LoaDespesa", 23},
    {"LoaReceita.XML", "LoaReceita", "CdsLoaReceitaxml", "LoaReceita", 17},
};

TEST(CatalogueTest, ListsEveryFileInRunOrderWithItsFieldCount) {
    const QList<FileLayout>& files = sigap::catalogue();
    // Stops before the indexed loop if the lists differ in length, so neither array is read past
    // its end.
    ASSERT_EQ(files.size(), qsizetype(std::size(expectedFiles)));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Expected& e = expectedFiles[i];
        const FileLayout& f = files[i];
        SCOPED_TRACE(e.listedName);
        EXPECT_EQ(f.listedName, s(e.listedName));
        EXPECT_EQ(f.root, s(e.root));
        EXPECT_EQ(f.recordSet, s(e.recordSet));
        EXPECT_EQ(f.generator, s(e.generator));
        EXPECT_EQ(f.fields.size(), e.fieldCount);
        // fileName() is the root with a lower-case ".xml", e.g. root "Ppa" gives "Ppa.xml" while
        // the listed name is "Ppa.XML".
        EXPECT_EQ(f.fileName(), s(e.root) + QStringLiteral(".xml"));
        // The listed file is deleted before the root-named one is written.
        EXPECT_EQ(f.listedName.compare(f.fileName(), Qt::CaseInsensitive), 0);
    }
}

TEST(CatalogueTest, FieldsAreWellFormed) {
    for (const FileLayout& f : sigap::catalogue()) {
        SCOPED_TRACE(f.listedName.toStdString());
        QSet<QString> tags;
        // value(0) rather than [0], so a layout with no fields does not index an empty list.
        const QString prefix = f.fields.value(0).tag().left(3);
        for (const sigap::Field& field : f.fields) {
            SCOPED_TRACE(field.tag().toStdString());
            // The set collects the tags seen so far, so a tag that appears twice in one file is
            // reported on its second occurrence.
            EXPECT_FALSE(tags.contains(field.tag())) << "tag repeated";
            tags.insert(field.tag());
            // Every tag of a file carries the file's three-letter prefix; one
            // that does not was put into the wrong file.
            EXPECT_TRUE(field.tag().startsWith(prefix));
            // This pairs with the later check that the label is empty exactly when the internal
            // name is the tag.
            EXPECT_NE(field.label, field.name) << "a label equal to the name is left empty";
            // Only Text and Bytes fields carry a width; every other type must have size 0, which
            // the round trip's padding to f.size relies on.
            if (field.type == FieldType::Text || field.type == FieldType::Bytes)
                EXPECT_GT(field.size, 0);
            else
                EXPECT_EQ(field.size, 0);
        }
        // Internal names must also be unique, without regard to case, for the
        // record set to accept them.
        EXPECT_EQ(f.createRecordSet().fieldCount(), f.fields.size());
    }
}

// Fields checked one by one: each type, the first and last of a file, and
// internal names that differ from the tag, misspellings included.
TEST(CatalogueTest, RecordSetKeepsTagsInternalNamesTypesAndSizes) {
    // Each case pins one field of one layout by its root and position, and gives what the record
    // set must report for it.
    struct Case {
        const char* root;
        int position; // 1-based line inside the row element
        const char* tag;
        const char* name; // nullptr when it is the tag
        FieldType type;
        int size;
    };
    const Case cases[] = {
        {"Empenho", 1, "empCodigoEntidade", nullptr, FieldType::Text, 4},
        {"Empenho", 11, "empContrapartida", nullptr, FieldType::Integer, 0},
        {"Empenho", 13, "empData", nullptr, FieldType::Timestamp, 0},
        {"Empenho", 22, "empTipo", nullptr, FieldType::Text, 2},
        {"Liquidacao", 2, "liqMesAnoMovimento", nullptr, FieldType::Date, 0},
        {"Pagamento", 8, "pagSinalPagamento", "PAGSINALPAGAMANETO", FieldType::Text, 1},
        {"Pagamento", 12, "pagCreditoCodigoContaBalanceteVerificacao",
         "PAGCREDITOCODIGOCONTABALANCETE", FieldType::Text, 20},
        {"Pagamento", 17, "pagProcesso", "PagProcesso", FieldType::Text, 20},
        {"PagamentoFinanceiro", 10, "pfiTipoDocumento", "PFITIPODOCUMENTO", FieldType::Integer, 0},
        {"BalanceteDespesa", 2, "bdeMesAnoMovimento", "MESANOMOVIMENTO", FieldType::Date, 0},
        {"BalanceteDespesa", 24, "bdeValorPrevisaoRealizacaoTerminoExercicioLRF",
         "bdeValorPrevisaoRealizacao", FieldType::Text, 30},
        {"Decreto", 3, "decNumeroLei", nullptr, FieldType::Bytes, 20},
        {"BalanceteVerificacao", 4, "bveCodigoOrgao", "RECCODIGOORGAO", FieldType::Text, 2},
        {"BalanceteVerificacao", 9, "bveMovimentoContaCredora", "bveMovimentocontaCredora",
         FieldType::Text, 30},
        {"ContaOperacao", 9, "opeCodigoContaBalanceteVerificacao", "opeCodigoContaBalancete",
         FieldType::Text, 20},
        {"PpaLdo", 28, "ploPerOpCreditoInterno", "ploPerOPCreditoNerno", FieldType::Text, 10},
        {"LoaDespesa", 22, "ldeExercicio", "Exercicio", FieldType::Integer, 0},
        {"LoaReceita", 16, "lreTiponivelConta", "LRETIPONIVELCONTA", FieldType::Text, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Looks the layout up by root, which layout() accepts as well as the listed file name.
        const sigap::RecordSet set = sigap::layout(s(c.root)).createRecordSet();
        // A null name in the table means the internal name is the tag itself.
        const QString name = s(c.name ? c.name : c.tag);
        // A failure here stops the case, so the indexing into fields() on the next line is only
        // reached for a position the record set holds.
        ASSERT_EQ(set.fieldIndex(name), c.position - 1);
        const sigap::Field& field = set.fields()[c.position - 1];
        EXPECT_EQ(field.name, name);
        EXPECT_EQ(field.tag(), s(c.tag));
        // The label is empty exactly when the internal name is the tag; "pagProcesso" differs from
        // "PagProcesso" only in case and still needs a label.
        EXPECT_EQ(field.label.isEmpty(), c.name == nullptr);
        EXPECT_EQ(field.type, c.type);
        EXPECT_EQ(field.size, c.size);
    }
}

TEST(CatalogueTest, LayoutFindsByListedNameOrRootInAnyCase) {
    struct Case {
        const char* query;
        const char* root;
    };
    // Matching ignores case and accepts either the listed name with its extension or the bare
    // root, e.g. "SubFuncao.xml" and "PAGAMENTOFINANCEIRO" both resolve.
    const Case cases[] = {
        {"PAGAMENTO.XML", "Pagamento"}, {"pagamento.xml", "Pagamento"},
        {"Pagamento", "Pagamento"},     {"PAGAMENTOFINANCEIRO", "PagamentoFinanceiro"},
        {"PPALDO.XML", "PpaLdo"},       {"funcao", "Funcao"},
        {"SubFuncao.xml", "SubFuncao"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(sigap::layout(s(c.query)).root, s(c.root));
    }
    // Each must throw: the empty name, a near miss, a wrong extension, "PpaLoa" (a generator name,
    // not a root) and "empro.xml" (an auxiliary file, not a catalogue layout).
    for (const char* unknown : {"", "PAGAMENTOS", "Pagamento.txt", "PpaLoa", "empro.xml"}) {
        SCOPED_TRACE(unknown);
        EXPECT_THROW(sigap::layout(s(unknown)), sigap::Error);
    }
}

TEST(CatalogueTest, AuxiliaryFiles) {
    using Folder = sigap::AuxiliaryFile::Folder;
    struct Expected {
        const char* fileName;
        Folder folder;
    };
    // Compared index by index with auxiliaryFiles(), so order matters; the program folder holds
    // copies saved by generators, while the data folder holds the rest.
    const Expected expected[] = {
        {"empro.xml", Folder::ProgramFolder},     {"liqro.xml", Folder::ProgramFolder},
        {"Compliqro.xml", Folder::ProgramFolder}, {"pagro.xml", Folder::ProgramFolder},
        {"pfiro.xml", Folder::ProgramFolder},     {"baldesro.xml", Folder::ProgramFolder},
        {"rubdes.xml", Folder::ProgramFolder},    {"ERROLOG.XML", Folder::DataFolder},
        {"VEREADOR_RO.XML", Folder::DataFolder},  {"VEREADOR_RO2008.XML", Folder::DataFolder},
        {"LDOMETAS.XML", Folder::DataFolder},
    };
    const QList<sigap::AuxiliaryFile>& files = sigap::auxiliaryFiles();
    ASSERT_EQ(files.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const sigap::AuxiliaryFile& file = files[i];
        SCOPED_TRACE(expected[i].fileName);
        EXPECT_EQ(file.fileName, s(expected[i].fileName));
        EXPECT_EQ(file.folder, expected[i].folder);
        EXPECT_FALSE(file.writtenBy.isEmpty());
        EXPECT_FALSE(file.recordSet.isEmpty());
        // A copy saved by a generator holds that generator's export record set.
        if (file.folder == Folder::ProgramFolder) {
            // A program-folder copy must match one layout on both generator and record set; e.g.
            // "Compliqro.xml" has record set "CdsCompLiqXML", found in the ComprovanteLiquidacao
            // layout.
            const auto match = std::find_if(
                sigap::catalogue().begin(), sigap::catalogue().end(), [&](const FileLayout& f) {
                    return f.generator == file.writtenBy && f.recordSet == file.recordSet;
                });
            EXPECT_NE(match, sigap::catalogue().end());
        }
    }
    // auxiliaryFile() ignores case but needs the whole file name: "COMPLIQRO.XML" and
    // "ldometas.xml" resolve, while "empro" without its extension throws.
    EXPECT_EQ(sigap::auxiliaryFile(QStringLiteral("COMPLIQRO.XML")).recordSet,
              QStringLiteral("CdsCompLiqXML"));
    EXPECT_EQ(sigap::auxiliaryFile(QStringLiteral("ldometas.xml")).folder, Folder::DataFolder);
    EXPECT_THROW(sigap::auxiliaryFile(QStringLiteral("empro")), sigap::Error);
}

} // namespace

namespace {

// What the validation of a file set relies on: a rule per field, the entity
// and the month of every file, references between tags that exist, and code
// widths within the field sizes.
TEST(CatalogueTest, RulesFitTheirFields) {
    using sigap::FieldRole;
    using sigap::ValueForm;
    // rules and fields are parallel lists: rules[i] describes fields[i], so their sizes must be
    // equal before the loop indexes both.
    for (const FileLayout& f : sigap::catalogue()) {
        SCOPED_TRACE(f.listedName.toStdString());
        ASSERT_EQ(f.rules.size(), f.fields.size());
        EXPECT_FALSE(f.fix.isEmpty());
        // Each bool adds 0 or 1, counting how many fields claim the entity-code and movement-date
        // roles.
        int entity = 0, month = 0;
        for (qsizetype i = 0; i < f.fields.size(); ++i) {
            const sigap::Field& field = f.fields[i];
            const sigap::FieldRule& rule = f.rules[i];
            SCOPED_TRACE(field.tag().toStdString());
            entity += rule.role == FieldRole::EntityCode;
            month += rule.role == FieldRole::MovementDate;
            const bool dateType =
                field.type == FieldType::Date || field.type == FieldType::Timestamp;
            // Date and Timestamp fields must be validated as dates; a text field validated as a
            // date must be at least ten characters wide.
            if (dateType) {
                EXPECT_EQ(rule.form, ValueForm::Date);
            } else if (rule.form == ValueForm::Date) {
                EXPECT_GE(field.size, 10);
            }
            if (field.type == FieldType::Integer) {
                EXPECT_EQ(rule.form, ValueForm::Integer);
            }
            // A code's width must fit in its text field, and money is always checked with two
            // decimals.
            if (rule.form == ValueForm::Code) {
                EXPECT_LE(rule.width, field.size);
            }
            if (rule.form == ValueForm::Money) {
                EXPECT_EQ(rule.decimals, 2);
            }
        }
        // Each file must name exactly one field as the entity code.
        EXPECT_EQ(entity, 1);
        // The operations file gives its month in a six-character text.
        EXPECT_EQ(month, f.listedName == s("CONTAOPERACAO.XML") ? 0 : 1);
    }
}

TEST(CatalogueTest, ReferencesNameTagsOfTheirFiles) {
    // layout() throws for an unknown file, so a reference naming a file outside the catalogue
    // fails the test through that exception.
    const auto hasTag = [](const QString& file, const QString& tag) {
        const FileLayout& l = sigap::layout(file);
        return std::any_of(l.fields.cbegin(), l.fields.cend(),
                           [&](const sigap::Field& f) { return f.tag() == tag; });
    };
    ASSERT_FALSE(sigap::references().isEmpty());
    for (const sigap::FileReference& r : sigap::references()) {
        SCOPED_TRACE(r.name.toStdString());
        // Key parts pair up by position between the source and the target file, so both keys need
        // the same number of parts.
        EXPECT_EQ(r.key.size(), r.targetKey.size());
        for (const sigap::KeyPart& p : r.key)
            EXPECT_TRUE(hasTag(r.from, p.tag)) << p.tag.toStdString();
        for (const sigap::KeyPart& p : r.targetKey)
            EXPECT_TRUE(hasTag(r.to, p.tag)) << p.tag.toStdString();
        // The field where a broken reference is reported must belong to the source file, and the
        // message must hold a %1 placeholder.
        EXPECT_TRUE(hasTag(r.from, r.reportedAt));
        EXPECT_TRUE(r.missing.contains(u"%1"));
    }
}

} // namespace
