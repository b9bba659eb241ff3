/*
 * Tests the revenue export generators on a small 2011 fixture: the SQL in kRevenue plus the chart
 * rows built by chart(), both loaded in the fixture's constructor. Each test runs a generator
 * through run(), which goes through runAgreeingWithLog, and then compares the written XML with
 * expected files and the log entries with exact lists. Cases change the harness request
 * (remittance kind, entity, month) between runs, and one test updates the database mid-test, so
 * later runs see those changes. codigoReceitaSigap, which maps chart codes to revenue codes, is
 * tested on its own.
 */
#include "export/ExportHarness.h"

#include "export/generators/RevenueExports.h"

using namespace sigap;
using namespace sigap::test;

namespace {

// The revenue side of a small municipality of 2011: the prefeitura (1234)
// collects IPTU, ITBI (nothing collected yet) and ISS from two sources of
// funds, and deducts part of the IPTU for the FUNDEB; the câmara (56) has an
// ISS fiche of its own; the foundation has no audit-court code. March's
// budget revenue is in the journal, so the run's reconciliation holds.
const char* const kRevenue = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.092.706/0001-81', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 56);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDAÇÃO CULTURAL DE TESTE', NULL);

INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (1, 1, '1112.02.00', '411120200000000', 'N', 10000.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (2, 1, '1113.05.00', '411130500000000', 'N', 6000.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (3, 1, '1113.05.00', '411130500000000', 'N', 4000.00, '2011-01-01', 1, '1', '02', 12);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (4, 1, '9.1112.02.00', '911120200000000', 'N', 2000.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (5, 2, '1113.05.00', '411130500000000', 'N', 500.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (6, 1, '0001', '218810100000000', 'S', '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO) VALUES (7, 1, '1112.02.00', '411120200000000', 'N', 100.00, '2011-01-01', 0, '', '01');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (8, 1, '1112.03.00', '411120300000000', 'N', 500.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (9, 2, '0001', '218810100000000', 'S', '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (10, 3, '0001', '218810100000000', 'S', '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (11, 3, '0002', ' ', 'S', '2011-01-01', 0, '1', '01', 0);

INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2011-01-15', 1500.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2011-03-31', 300.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (3, 1, '2011-04-05', 999.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (4, 1, '2010-12-31', 50.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (5, 2, '2011-02-20', 1000.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (6, 3, '2011-03-01', 400.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (7, 4, '2011-01-15', 300.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (8, 5, '2011-03-10', 250.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (20, 6, '2011-03-05', 77.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (21, 9, '2011-05-05', 10.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (22, 10, '2011-06-01', 5.00);
INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (23, 11, '2011-06-01', 3.00);

INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (2, '2011-02-15', 1200.00);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (5, '2011-03-20', 100.00);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (1, '2011-05-02', 50.00);

INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO, TOTAL) VALUES ('1112.02.00', 3000, 2000, 1000, 1000, 500, 500, 500, 500, 500, 500, 50, 50, 10100);
INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO, TOTAL) VALUES ('1113.05.00', 875, 875, 875, 875, 875, 875, 875, 875, 875, 875, 875, 875, 10500);
INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO, TOTAL) VALUES ('1112.03.00', 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500);

INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) VALUES (1, 1, '411120200000000', '2011-03-31', 0, 950.00, 1);

INSERT INTO PARAMORC (PERCE, LEI, DTLEI) VALUES (20.00, '1500/2010', '2010-12-15');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, DOTAC, ESPECIAL) VALUES (40, 1, 'N', 10000.00, 'OR');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, DOTAC, ESPECIAL) VALUES (41, 1, 'N', 0, 'ES');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, DOTAC, ESPECIAL) VALUES (42, 1, 'N', 5000.00, 'ES');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, DOTAC, ESPECIAL) VALUES (43, 2, 'N', 3000.00, 'OR');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, DOTAC, ESPECIAL) VALUES (44, 3, 'N', 100.00, 'OR');
INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (10, '2011-02-01', '1510/2011', '2011-01-20', 'Abre crédito suplementar & remaneja dotações');
INSERT INTO CADDECRETO (DECRETO, DTLAN, HISTORICO) VALUES (11, '2011-03-10', 'Crédito especial por excesso de arrecadação');
INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (12, '2011-04-02', '1530/2011', '2011-03-30', 'Decreto de abril');
INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (13, '2011-03-01', '1511/2011', '2011-02-25', 'Suplementa a câmara e a fundação');
INSERT INTO CADDECRETO (DECRETO, DTLAN, LEI, DTLEI, HISTORICO) VALUES (14, '2011-03-15', '1512/2011', '2011-03-01', 'Só movimentos de tipo 8');
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (40, 10, '2011-02-01', 3, 1000.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (42, 10, '2011-02-01', 3, -1500.50);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (41, 11, '2011-03-10', 2, 800.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (40, 11, '2011-03-10', 6, 200.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (40, 12, '2011-04-02', 4, 300.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (43, 13, '2011-03-01', 1, 50.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (44, 13, '2011-03-01', 1, 70.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (40, 14, '2011-03-15', 8, 100.00);

INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (30, 1, 'S', '321110000000000', '632100000000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE) VALUES (31, 1, 'S', '211100000000000', '218810100000000');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODLO_ANT, CATEC_ANT, CFPRO_ANT) VALUES (200, 30, 88, 'EX', '2010-06-10', 500.00, '020101', '3.3.90.39.01', '04.122.0001.2001');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM) VALUES (201, 31, 90, 'OR', '2011-07-01', 120.00);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) VALUES (10, 1, '632100000000000', '2011-06-10', 500.00, 0, 1, 200);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) VALUES (11, 1, '295200000000000', '2011-07-01', 0, 120.00, 1, 201);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) VALUES (12, 1, '218810100000000', '2011-07-01', 40.00, 0, 1, 201);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) VALUES (13, 1, '632100000000000', '2011-12-31', 0, 500.00, 33, 200);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) VALUES (14, 1, '632100000000000', '2010-06-10', 0, 800.00, 1, 200);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, RECEIT) VALUES (15, 1, '218810100000000', '2011-03-05', 0, 77.00, 1, 20);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, RECEIT) VALUES (16, 2, '218810100000000', '2011-05-05', 0, 10.00, 1, 21);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, RECEIT) VALUES (17, 3, '218810100000000', '2011-06-01', 0, 5.00, 1, 22);
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, RECEIT) VALUES (18, 3, ' ', '2011-06-01', 0, 3.00, 1, 23);
)SQL";

// The audit court's chart rows the fixture uses, each with its ancestors.
QStringList chart() {
    // Each account keeps its code, its TIPO letter written as given and its title; ancestors are
    // listed so each level exists in the chart.
    const struct {
        const char* balco;
        char tipo;
        const char* titco;
    } accounts[] = {
        {"400000000000000", 'S', "RECEITAS"},
        {"410000000000000", 'S', "RECEITAS CORRENTES"},
        {"411000000000000", 'S', "RECEITA TRIBUTÁRIA"},
        {"411100000000000", 'S', "IMPOSTOS"},
        {"411120000000000", 'S', "IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA"},
        {"411120200000000", 'A', "IMPOSTO PREDIAL E TERRITORIAL URBANO – IPTU"},
        {"411120300000000", 'A', "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS – ITBI"},
        {"411130000000000", 'S', "IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO"},
        {"411130500000000", 'A', "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA & TAXAS"},
        {"900000000000000", 'S', "DEDUÇÕES DA RECEITA"},
        {"910000000000000", 'S', "DEDUÇÕES DA RECEITA CORRENTE"},
        {"911000000000000", 'S', "DEDUÇÕES DA RECEITA TRIBUTÁRIA"},
        {"911100000000000", 'S', "DEDUÇÕES DE IMPOSTOS"},
        {"911120000000000", 'S', "DEDUÇÕES DE IMPOSTOS SOBRE O PATRIMÔNIO"},
        {"911120200000000", 'A', "(-) DEDUÇÃO DO IPTU PARA O FUNDEB"},
        {"218810100000000", 'A', "INSS RETIDO"},
        {"295200000000000", 'A', "VALORES EM TRÂNSITO"},
        {"632100000000000", 'A', "RESTOS A PAGAR PROCESSADOS"},
    };
    // Digit counts of the ten level columns N1 to N10, each the account code's prefix of that
    // length padded right with zeros to 15 digits.
    static const int lengths[] = {1, 2, 3, 4, 5, 7, 9, 11, 13, 15};
    QStringList sql;
    for (const auto& a : accounts) {
        // Codes are plain digits, while titles carry accents and need UTF-8.
        const QString code = QString::fromLatin1(a.balco);
        QString row = QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TIPO, TITCO, N1, N2, N3, N4, "
                                     "N5, N6, N7, N8, N9, N10) VALUES ('%1', '%2', '%3'")
                          .arg(code, QChar::fromLatin1(a.tipo), QString::fromUtf8(a.titco));
        // For "411120200000000": N1 takes "4" and becomes "400000000000000", N5 takes "41112" and
        // becomes "411120000000000", and N6 takes "4111202", giving the code itself.
        for (int k = 0; k < 10; ++k)
            row += QStringLiteral(", '%1'").arg(code.left(lengths[k]).leftJustified(15, u'0'));
        sql << row + u')';
    }
    // One INSERT per account, executed after the fixture SQL.
    return sql;
}

// Resolver text of entity-code entries in these files; it is spelled with a hyphen and no trailing
// space, unlike kEntidade in the registry tests.
const QString kParametros = "MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE";
const QString kEntidadeVazia = "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO";
// Entity item of the foundation, whose CODAUDESP is NULL in the fixture.
const QString kFundacao = "03 - FUNDAÇÃO CULTURAL DE TESTE";

class RevenueExportsTest : public ::testing::Test {
protected:
    // The chart rows are inserted after kRevenue, so every test sees both the fixture and the
    // chart.
    RevenueExportsTest() : h(QString::fromUtf8(kRevenue)) { h.inst.exec(chart()); }

    // Runs one generator and checks the run's outcome against its log.
    ExportResult run(const QString& generator) { return h.runAgreeingWithLog({generator}); }
    // Fresh for each test, so database and request changes never carry over between tests.
    ExportHarness h;
};

} // namespace

// The results are 20 digits long: in the cases shown, a leading "4" is dropped and the code is
// padded right with zeros, while a leading "9" is kept.
TEST(RevenueCode, FromTheChartAccount) {
    const struct {
        const char* balco;
        const char* sigap;
    } cases[] = {
        {"411120200000000", "11120200000000000000"}, // "4" dropped, "0" appended
        {"410000000000000", "10000000000000000000"},
        {"911120200000000", "91112020000000000000"}, // deductions keep their code
        {"4111", "11100000000000000000"},
    };
    // For "4111": dropping the "4" leaves "111", and 17 zeros bring it to 20 digits, giving
    // "11100000000000000000".
    for (const auto& c : cases)
        EXPECT_EQ(codigoReceitaSigap(c.balco), c.sigap) << c.balco;
}

// Every level of each revenue and deduction account of the prefeitura, months
// up to March (the 31st included; April, and 2010, left out), the bimester
// targets from the forecast changes and the monthly forecast, ITBI without
// collections all zero.
TEST_F(RevenueExportsTest, ReceitaNormalAndConsolidada) {
    struct Case {
        const char* name;
        bool consolidada;
        const char* expected;
    } cases[] = {
        {"normal", false, "Receita-normal.xml"},
        // The câmara's ISS of March is added; the code is the prefeitura's.
        {"consolidada", true, "Receita-consolidada.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.req.consolidada = c.consolidada;
        const ExportResult r = run("Receita");
        EXPECT_EQ(h.written("Receita"), expectedFile(c.expected));
        // Neither remittance logs anything for the prefeitura.
        EXPECT_EQ(entries(r.log), QList<Entry>{});
    }
}

// The foundation has no audit-court code: in the Consolidada remittance each
// row is logged and goes without the code; a Normal one has no rows at all.
TEST_F(RevenueExportsTest, EntityWithoutCode) {
    // The foundation, consolidated, exports the rows of all entities without a code.
    h.req.entityItem = kFundacao;
    h.req.consolidada = true;
    ExportResult r = run("Receita");
    const QByteArray file = h.written("Receita");
    // Both counts are 14, so every exported row has an empty entity code.
    EXPECT_EQ(file.count("<recCodigoEntidade></recCodigoEntidade>"), 14);
    EXPECT_EQ(file.count("<ElemReceita>"), 14);
    QList<Entry> expected;
    for (int linha = 1; linha <= 14; ++linha)
        expected.append({"RECEITA.XML", linha, kEntidadeVazia, kParametros});
    EXPECT_EQ(entries(r.log), expected);

    // With the prefeitura's incomplete fiche mended nothing is logged.
    h.inst.exec({"UPDATE RECDIS SET FONGRUPO = '1', FONRO = 0 WHERE FICHA = 7"});
    h.req.consolidada = false;
    // In a Normal remittance the foundation has no rows in either file.
    for (const char* generator : {"Receita", "BalRec"}) {
        SCOPED_TRACE(generator);
        r = run(generator);
        EXPECT_EQ(entries(r.log), QList<Entry>{});
        // Exactly one file row is expected, reporting no rows.
        ASSERT_EQ(h.port.rows.size(), 1);
        EXPECT_EQ(h.port.rows[0].status, FileRow::Status::NoRows);
    }
}

// The consolidated files of the câmara (56): RECEITA.XML carries its code as
// the host keeps it, BALANCETERECEITA.XML in four digits, as their layouts
// fill them.
TEST_F(RevenueExportsTest, ConsolidatedCodeOfTheChosenEntity) {
    // Each generator, its XML root, the tag holding the entity code, and the code every row must
    // carry.
    const struct {
        const char* generator;
        const char* root;
        const char* tag;
        const char* code;
    } cases[] = {
        {"Receita", "Receita", "recCodigoEntidade", "56"},
        {"BalRec", "BalanceteReceita", "breCodigoEntidade", "0056"},
    };
    h.req.entityItem = "02 - CÂMARA MUNICIPAL DE TESTE";
    h.req.consolidada = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generator);
        h.run({c.generator});
        const QStringList codes = tagValues(h.written(c.root), c.tag);
        // Guards the next check, which would pass on an empty list.
        ASSERT_FALSE(codes.isEmpty());
        // QStringList(n, code) repeats the code n times, so every row must carry exactly that
        // code.
        EXPECT_EQ(codes, QStringList(codes.size(), c.code));
    }
}

// Budgeted, realised (up to the reference date, of any year) and updated
// forecast per level and source of funds; the fiche whose source is
// incomplete is logged, whichever entity is exported.
TEST_F(RevenueExportsTest, BalanceteReceita) {
    // Fiche 7 of entity 1 lacks its group and detail source fields, so both warnings are expected
    // in both remittances.
    const QString arq = "BALANCETERECEITA.XML";
    const QString ficha7 = "FICHA Nº 7 da Entidade 1";
    const QList<Entry> log = {
        {arq, 1, "CAMPO F.R. GRUPO ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO", ficha7},
        {arq, 1, "CAMPO F.R. DETALH. RO ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO", ficha7},
    };
    struct Case {
        const char* name;
        bool consolidada;
        const char* expected;
    } cases[] = {
        {"normal", false, "BalanceteReceita-normal.xml"},
        // The câmara's ISS budget, collection and forecast change are added.
        {"consolidada", true, "BalanceteReceita-consolidada.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.req.consolidada = c.consolidada;
        const ExportResult r = run("BalRec");
        EXPECT_EQ(h.written("BalanceteReceita"), expectedFile(c.expected));
        // The log is the same for both remittance kinds.
        EXPECT_EQ(entries(r.log), log);
    }
}

// Decrees of the prefeitura up to March, one row per kind of credit and
// origin with the decree's totals; the reduction without its sign; a decree
// without law is logged; April's decree and one of type 8 changes only are
// left out. The foundation's decree is logged for its missing code.
TEST_F(RevenueExportsTest, Decreto) {
    const QString arq = "DECRETO.XML";
    const QString dotacao = "MÓDULO CONTAS - MENU DESPESA - MANUTENCAO DE DOTACAO - SUPLEMENTACAO ";
    // The resolver text points at the dotation supplement screen; row 3 is the decree without a
    // law, with one entry per missing law field.
    ExportResult r = run("Decreto");
    EXPECT_EQ(h.written("Decreto"), expectedFile("Decreto.xml"));
    EXPECT_EQ(entries(r.log), (QList<Entry>{
                                  {arq, 3, "CAMPO NUMERO DA LEI NAO PODE SER VAZIO", dotacao},
                                  {arq, 3, "CAMPO DATA DA LEI NAO PODE SER VAZIO", dotacao},
                              }));

    // For both remittance kinds the foundation exports one decree row, logged once for the missing
    // entity code.
    for (const bool consolidada : {false, true}) {
        h.req.entityItem = kFundacao;
        h.req.consolidada = consolidada;
        r = run("Decreto");
        EXPECT_EQ(entries(r.log), (QList<Entry>{{arq, 1, kEntidadeVazia, kParametros}}));
        EXPECT_EQ(h.written("Decreto").count("<ElemDecreto>"), 1);
    }
}

// Rows only in December: the extra-budget fichas' journal postings of the
// year, closing postings and other years left out.
TEST_F(RevenueExportsTest, ReceitaDespesaExtraOrcamentaria) {
    // Only a December request yields rows; other months write no elements and report NoRows.
    const QString arq = "RECEITADESPESAEXTRAORCAMENTARIA.XML";
    const QString root = "ReceitaDespesaExtraOrcamentaria";
    struct Case {
        const char* name;
        const char* month;
        QString entity;
        const char* expected;
        QList<Entry> log;
    } cases[] = {
        {"december", "12 - DEZEMBRO", h.req.entityItem, "ReceitaDespesaExtraOrcamentaria.xml", {}},
        {"november", "11 - NOVEMBRO", h.req.entityItem, nullptr, {}},
        {"march", "03 - MARÇO", h.req.entityItem, nullptr, {}},
        // The foundation: no code, and a posting on a blank account.
        {"foundation",
         "12 - DEZEMBRO",
         kFundacao,
         "ReceitaDespesaExtraOrcamentaria-fundacao.xml",
         {{arq, 1, kEntidadeVazia, kParametros},
          {arq, 1, "CAMPO CÓDIGO DA CONTA NÃO PODE SER VAZIO", "MÓDULO CONTAS"},
          {arq, 2, kEntidadeVazia, kParametros}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Month and entity are set on every case, since the previous case's values would otherwise
        // remain.
        h.req.monthItem = c.month;
        h.req.entityItem = c.entity;
        const ExportResult r = run("Extra");
        // A null expected file means no rows: the written file must hold no "<Elem" tag and the
        // port must report NoRows.
        if (c.expected) {
            EXPECT_EQ(h.written(root), expectedFile(c.expected));
        } else {
            EXPECT_EQ(h.written(root).count("<Elem"), 0);
            ASSERT_EQ(h.port.rows.size(), 1);
            EXPECT_EQ(h.port.rows[0].status, FileRow::Status::NoRows);
        }
        EXPECT_EQ(entries(r.log), c.log);
    }
}
