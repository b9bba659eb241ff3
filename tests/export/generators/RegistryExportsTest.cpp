/*
 * Tests the registry export generators against a sample municipality loaded into an ExportHarness.
 * Each test runs one or more generators by name, compares each written XML file with an expected
 * file, and compares the run's log entries (file, line, description, how to resolve) with exact
 * lists, order included. Table-driven cases change the harness request (remittance kind, entity)
 * between runs, so each run sees the request as last set. The councillor test saves its own data
 * file into the installation's data folder before each run. The rubric test also checks the
 * auxiliary rubric file the run leaves in the program folder.
 */
#include "export/ExportHarness.h"
#include "export/SampleMunicipality.h"

#include "data/CouncillorFile.h"
#include "data/DataPacket.h"
#include "export/generators/RegistryExports.h"

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

// Expected resolver text for entity-code entries; the trailing space is part of the logged text,
// so exact comparisons fail without it.
const QString kEntidade = "MÓDULO TCE/RO - PARÂMETROS DA ENTIDADE ";
// Expected description paired with kEntidade whenever a row goes out without the entity's
// audit-court code.
const QString kEntidadeVazia = "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO";

// Every test gets a fresh harness built from the sample municipality, so database and request
// changes made by one test never reach another.
class RegistryExportsTest : public ::testing::Test {
protected:
    // The sample SQL holds accented names, hence the UTF-8 conversion.
    RegistryExportsTest() : h(QString::fromUtf8(kSampleMunicipality)) {}
    ExportHarness h;
};

} // namespace

// Every entity's codes, all under the selected entity's code; the foundation
// the audit court has not coded yet is logged on each of its rows. Run after
// the commitments, which read the same registries first.
TEST_F(RegistryExportsTest, ClassificationFiles) {
    // The commitments generator is listed first so that it runs before the four classification
    // generators.
    const ExportResult r = h.run({"EMPENHOS", "funcao", "SubFuncao", "Programa", "Projativ"});
    EXPECT_EQ(h.written("Funcao"), expectedFile("Funcao.xml"));
    EXPECT_EQ(h.written("SubFuncao"), expectedFile("SubFuncao.xml"));
    EXPECT_EQ(h.written("Programa"), expectedFile("Programa.xml"));
    // written() takes the XML root name, which for this file differs from the generator name
    // "Projativ".
    EXPECT_EQ(h.written("ProjetoAtividadeOperacaoEspecial"), expectedFile("Projativ.xml"));
    // Log entries carry the written file's name in upper case, as the filters below expect.
    const QString pat = "PROJETOATIVIDADEOPERACAOESPECIAL.XML";
    // entriesOf keeps only one file's entries, so entries logged by the commitments run cannot
    // affect these checks.
    EXPECT_EQ(entriesOf(r.log, "FUNCAO.XML"),
              (QList<Entry>{{"FUNCAO.XML", 7, kEntidadeVazia, kEntidade}}));
    EXPECT_EQ(entriesOf(r.log, "SUBFUNCAO.XML"),
              (QList<Entry>{{"SUBFUNCAO.XML", 7, kEntidadeVazia, kEntidade}}));
    EXPECT_EQ(entriesOf(r.log, "PROGRAMA.XML"),
              (QList<Entry>{{"PROGRAMA.XML", 6, kEntidadeVazia, kEntidade}}));
    EXPECT_EQ(entriesOf(r.log, pat),
              (QList<Entry>{{pat, 4, "NOME DO PROJETO ATIVIDADE COM MENOS DE 10 CARACTERES",
                             "MÓDULO CONTAS - CADASTROS AUXILIARES > TABELAS DA DESPESA "
                             "(Projativ n.º 1001)"},
                            // The cancellations of 2011 of a resto of 2009 are of its 2009
                            // project: no second 2011 row beside the budget's.
                            {pat, 7, kEntidadeVazia, kEntidade}}));
}

// The Normal remittance writes both files with an empty log; the Consolidada one logs missing
// entity codes and a missing CNPJ and ends WithErrors.
TEST_F(RegistryExportsTest, BodiesAndUnitsByRemittance) {
    struct Case {
        bool consolidada;
        const char* orgao;
        const char* unidade;
        QList<Entry> log;
    } cases[] = {
        {false, "Orgao-normal.xml", "UnidadeOrcamentaria-normal.xml", {}},
        {true,
         "Orgao-consolidada.xml",
         "UnidadeOrcamentaria-consolidada.xml",
         {{"ORGAO.XML", 3, kEntidadeVazia, kEntidade},
          {"UNIDADEORCAMENTARIA.XML", 7, kEntidadeVazia, kEntidade},
          {"UNIDADEORCAMENTARIA.XML", 7, "CAMPO cnpj NÃO PODE SER VAZIO", kEntidade}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orgao);
        // The request is changed in place, and the consolidated case relies on the flag set here
        // rather than on a fresh harness.
        h.req.consolidada = c.consolidada;
        const ExportResult r = h.run({"orgao", "UnidOrc"});
        EXPECT_EQ(h.written("Orgao"), expectedFile(c.orgao));
        EXPECT_EQ(h.written("UnidadeOrcamentaria"), expectedFile(c.unidade));
        EXPECT_EQ(entries(r.log), c.log);
        // The outcome follows from the log: no entries gives Success, any entry gives WithErrors.
        EXPECT_EQ(r.outcome, c.log.isEmpty() ? Outcome::Success : Outcome::WithErrors);
    }
}

// identificadorUnidade ignores letter case and accents in these cases: "Câmara Municipal de
// Vilhena" and "CAMARA MUNICIPAL" both give "02", and both spellings of the education secretariat
// give "03".
TEST(BudgetUnitIdentifier, FromTheEntityName) {
    struct Case {
        const char* nome;
        const char* identificador;
    } cases[] = {
        {"PREFEITURA MUNICIPAL DE PORTO VELHO", "01"},
        {"Câmara Municipal de Vilhena", "02"},
        {"CAMARA MUNICIPAL", "02"},
        {"SECRETARIA MUNICIPAL DE EDUCAÇÃO", "03"},
        {"SECRETARIA DE EDUCACAO", "03"},
        {"SECRETARIA MUNICIPAL DE SAÚDE", "12"},
        {"FUNDO MUNICIPAL DE SAÚDE", "04"},
        {"FUNDAÇÃO CULTURAL DE TESTE", "08"},
        {"Fundacao de Amparo ao Esporte", "08"},
        {"INSTITUTO DE PREVIDÊNCIA", "12"},
    };
    // SCOPED_TRACE names the entity in any failure message, since all cases share one EXPECT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(identificadorUnidade(QString::fromUtf8(c.nome)), c.identificador);
    }
}

// A stale upper-case RUBDES.XML is planted in the program folder before the run.
TEST_F(RegistryExportsTest, RubricsAndTheirAuxiliaryFile) {
    // A copy in other letter case would be read as the rubric file as well.
    writeBytes(h.programFile("RUBDES.XML"), "older");
    const ExportResult r = h.run({"RubricaDespesa"});
    EXPECT_EQ(h.written("RubricaDespesa"), expectedFile("RubricaDespesa.xml"));
    const QString arq = "RUBRICADESPESA.XML";
    const QString razao = "DIARIO RAZÃO ";
    const QList<Entry> expected = {
        // 3.3.90.30.99 of a resto has no account 333903099000000.
        {arq, 3, "CAMPO ESPECIFICAÇÃO DA DESPESA NÃO PODE SER VAZIO", razao},
        {arq, 3, "CAMPO TIPO DO NIVEL DA RECEITA NÃO PODE SER VAZIO", razao},
        {arq, 3, "CAMPO NÚMERO DO NIVEL DA RECEITA NÃO PODE SER VAZIO", razao},
        {arq, 4, "CAMPO ESPECIFICAÇÃO DA DESPESA NAO PODE TER VALOR MENOR QUE 03 (TRÊS) CARACTERES",
         "RUBRICA N.º 319011000000000"},
        {arq, 5, "CAMPO TIPO DO NIVEL DA RECEITA NÃO PODE SER VAZIO", razao},
    };
    // The rubric file's log is compared whole, in order, as the harness returns it.
    EXPECT_EQ(entries(r.log), expected);

    // After the run the upper-case copy is gone, and the lower-case rubdes.xml holds the rows
    // written by this run.
    EXPECT_FALSE(QFile::exists(h.programFile("RUBDES.XML")));
    RecordSet rubdes = datapacket::load(h.programFile("rubdes.xml"));
    // Eight rows are expected, one per rubric code and exercise pair.
    EXPECT_EQ(rubdes.rowCount(), 8);
    // The rows are sorted on the two fields the lookups below search by.
    rubdes.sortBy({"RUBCODIGORUBRICA", "RUBEXERCICIO"});
    // find returns a non-negative row index when the code and year pair is present and a negative
    // value when it is absent, so 2009 and 2011 are expected and 2010 is not.
    EXPECT_GE(rubdes.find({"RUBCODIGORUBRICA", "RUBEXERCICIO"}, {"339039010000000", "2009"}), 0);
    EXPECT_GE(rubdes.find({"RUBCODIGORUBRICA", "RUBEXERCICIO"}, {"339030000000000", "2011"}), 0);
    EXPECT_LT(rubdes.find({"RUBCODIGORUBRICA", "RUBEXERCICIO"}, {"339039010000000", "2010"}), 0);
}

// Only two rows of the linked-resource file are logged, both with the same description and
// resolver text.
TEST_F(RegistryExportsTest, LinkedResources) {
    const ExportResult r = h.run({"Recurso"});
    EXPECT_EQ(h.written("RecursoVinculado"), expectedFile("RecursoVinculado.xml"));
    const QString arq = "RECURSOVINCULADO.XML";
    const QString descricao = "EXISTE(M) CAMPO(S) DO CODIGO DO RECURSO VINCULADO VAZIO";
    const QString resolver =
        "MÓDULO CONTAS - Verifique os campos FONINDUSO, FONGRUPO, FONCODIGO E FONRO DAS FICHAS DE "
        "RECEITA, EMPENHOS DE RESTOS A PAGAR E CADASTRO DE CONTA CORRENTE ";
    // A resto without its own source on a ficha without one; a bank account
    // without its detail code.
    EXPECT_EQ(entries(r.log),
              (QList<Entry>{{arq, 1, descricao, resolver}, {arq, 4, descricao, resolver}}));
}

// Creditor rows are checked field by field; one row can log several entries, each with the
// supplier's code in its resolver text.
TEST_F(RegistryExportsTest, Creditors) {
    const ExportResult r = h.run({"Credor"});
    EXPECT_EQ(h.written("Credor"), expectedFile("Credor.xml"));
    const QString arq = "CREDOR.XML";
    // Builds the resolver text for a supplier code; for example, menu(11) ends in "(COD.FORNEC nº
    // 11)".
    const auto menu = [](int codif) {
        return QString(
                   "MÓDULO CONTAS - MENU CADASTROS AUXILIARES - FORNECEDORES (COD.FORNEC nº %1)")
            .arg(codif);
    };
    // The short-name entry of row 2 uses a different menu wording from the other entries, so it is
    // spelled out in full.
    const QList<Entry> expected = {
        {arq, 1, "CAMPO CPF/CNPJ DO CREDOR NÃO PODE SER VAZIO", menu(11)},
        {arq, 1, "CAMPO U.F. DA CIDADE DO CREDOR NÃO PODE SER VAZIO", menu(11)},
        {arq, 2, "NOME DO CREDOR COM MENOS DE 10 CARACTERES",
         "MÓDULO CONTAS - CADASTROS AUXILIARES > FORNECEDORES (COD.FORNEC nº 8)"},
        // No person type counts as "01": the CPF is tested as a CNPJ.
        {arq, 2, "CAMPO CNPJ DO CREDOR NÃO PODE SER VAZIO", menu(8)},
        // "SEM CEP" has no digit.
        {arq, 2, "CAMPO CEP DO CREDOR NÃO PODE SER VAZIO", menu(8)},
        {arq, 5, "CAMPO CPF DO CREDOR NÃO PODE SER VAZIO", menu(6)},
        {arq, 5, "CAMPO ENDERECO DO CREDOR NÃO PODE SER VAZIO", menu(6)},
        {arq, 5, "CAMPO CIDADE DO CREDOR NÃO PODE SER VAZIO", menu(6)},
        {arq, 5, "CAMPO U.F. DA CIDADE DO CREDOR INVÁLIDO", menu(6)},
        {arq, 5, "CAMPO CEP DO CREDOR NÃO PODE SER VAZIO", menu(6)},
        {arq, 6, "CAMPO U.F. DA CIDADE DO CREDOR INVÁLIDO", menu(9)},
    };
    EXPECT_EQ(entries(r.log), expected);
}

// Builds the councillor subsidy file in memory and exports it under five entity and layout
// combinations.
TEST_F(RegistryExportsTest, CouncillorSubsidies) {
    RecordSet vereadores(councillors::fields());
    const struct {
        const char* entidade;
        QDate referencia;
        const char* nome;
        const char* cpf;
        const char* mensal;
        const char* extra;
        const char* total;
    } rows[] = {
        {"0056", QDate(2011, 1, 31), "JOÃO DA SILVA", "52998224725", "6000.00", "0.00", "6000.00"},
        {"0056", QDate(2011, 2, 28), "MARIA DAS DORES", "11144477735", "6000.00", "1500.50",
         "7500.50"},
        {"0056", QDate(2011, 4, 30), "JOÃO DA SILVA", "52998224725", "6000.00", "0.00", "6000.00"},
        {"1234", QDate(2011, 2, 28), "OUTRA ENTIDADE", "12345678909", "100.00", "0.00", "100.00"},
        {"0056", QDate(), "SEM MES DE REFERENCIA", "00000000191", "1.00", "0.00", "1.00"},
    };
    // Each fixture row becomes one record, with the same date used as both movement month and
    // reference month.
    for (const auto& v : rows) {
        const qsizetype n = vereadores.appendRow();
        vereadores.setValue(n, "subCodigoEntidade", v.entidade);
        vereadores.setValue(n, "subMesAnoMovimento", v.referencia);
        vereadores.setValue(n, "subMesAnoReferencia", v.referencia);
        vereadores.setValue(n, "subNomeVereador", QString::fromUtf8(v.nome));
        vereadores.setValue(n, "subCPF", v.cpf);
        vereadores.setValue(n, "subMensal", v.mensal);
        vereadores.setValue(n, "subExtraordinario", v.extra);
        vereadores.setValue(n, "subTotal", v.total);
    }
    // The same rows as an older installation keeps them, without the reference
    // month: the movement month stands for it.
    RecordSet older(councillors::olderFields());
    // Copies only the fields the older layout has, by name, so each older row keeps the same
    // values minus the reference month.
    for (qsizetype r = 0; r < vereadores.rowCount(); ++r) {
        const qsizetype n = older.appendRow();
        for (const Field& f : older.fields())
            older.setValue(n, f.name, vereadores.value(r, f.name));
    }
    // The file expected when no row is exported: the XML declaration and an empty root element,
    // with CRLF line ends.
    const QByteArray rootOnly = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                "<SubsidioVereadores>\r\n</SubsidioVereadores>\r\n";
    // Entity item in the request's "code - name" form.
    const QString camara = "02 - CÂMARA MUNICIPAL DE TESTE";
    // file is null when no data file is to exist; rows is the row count the port is expected to
    // report, as text.
    struct Case {
        const char* name;
        QString entity;
        bool consolidada;
        const RecordSet* file;
        QByteArray expected;
        QString rows;
        bool rejected = false; // by the validator, when the run reads the file back
    } cases[] = {
        // The câmara's councillors up to March, all with March as movement month.
        {"normal", camara, false, &vereadores, expectedFile("SubsidioVereadores-normal.xml"), "2"},
        // Two entities' codes in one file and a councillor without reference
        // month: written as the host writes it, and not called good.
        {"consolidada", camara, true, &vereadores,
         expectedFile("SubsidioVereadores-consolidada.xml"), "5", true},
        {"older layout", camara, false, &older, expectedFile("SubsidioVereadores-normal.xml"), "2"},
        // Only legislative entities send the file.
        {"executive", h.req.entityItem, false, &vereadores, rootOnly, "0"},
        {"no file", camara, false, nullptr, rootOnly, "0"},
    };
    // The data file's path inside the installation's data folder, rewritten by each case.
    const QString path = h.inst.dataFolder() + councillors::kFile;
    // The "executive" case took the request's entityItem when the array was built, before this
    // loop changes it, so it keeps the harness's default entity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, so the "no file" case really runs without one.
        QFile::remove(path);
        if (c.file) datapacket::save(*c.file, path);
        h.req.entityItem = c.entity;
        h.req.consolidada = c.consolidada;
        const ExportResult r = h.run({"Vereador"});
        // On failure the port's messages are printed to show why the run ended as it did.
        EXPECT_EQ(r.outcome, c.rejected ? Outcome::WithErrors : Outcome::Success)
            << h.port.messages.join('\n').toStdString();
        EXPECT_EQ(h.written("SubsidioVereadores"), c.expected);
        // Each run is expected to report exactly one file row to the port.
        ASSERT_EQ(h.port.rows.size(), 1);
        EXPECT_EQ(h.port.rows[0].rows, c.rows);
        // Status is chosen in order: a rejected file is WithErrors, otherwise rows "0" means
        // NoRows (the "executive" and "no file" cases), and anything else means Generated.
        EXPECT_EQ(h.port.rows[0].status, c.rejected      ? FileRow::Status::WithErrors
                                         : c.rows == "0" ? FileRow::Status::NoRows
                                                         : FileRow::Status::Generated);
    }
}
