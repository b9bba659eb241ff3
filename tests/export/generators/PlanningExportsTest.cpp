/*
 * Checks the planning-law exports against expected files, built from one SQL fixture of a
 * municipality's 2011 planning data and a fiscal-target file in the host planning module's format.
 * The fixture class seeds a harness with kPlanning and writes a readable targets file before each
 * test. Each test then sets month, entity and consolidation on h.req, runs one or more generators,
 * and compares the written file and the log entries. The same harness serves every case of a test,
 * so each loop sets all the request fields its cases vary. A plain test checks that the bimester
 * split of a yearly target adds back up to it.
 */
#include "export/ExportHarness.h"

#include "export/generators/PlanningExports.h"

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

// The planning laws of a small municipality in 2011: the plan of 2010-2013
// with an amendment of October 2010 and one of March 2011, the guidelines law
// of 2011; actions of the prefeitura (1234), the câmara (56) and a foundation
// without audit-court code; the expense schedule and the revenue budget.
const char* const kPlanning = R"SQL(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.092.706/0001-81', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 56);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDAÇÃO CULTURAL DE TESTE', NULL);
INSERT INTO PARAMORC (PERCE, LEI, DTLEI) VALUES (20.5, '1500/2010', '2010-12-15');

INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('1001', 'CONSTRUÇÃO DE ESCOLAS');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO DA ADMINISTRAÇÃO');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2002', 'MANUTENÇÃO DA CÂMARA');
INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2010', 'DIFUSÃO CULTURAL');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, PPA) VALUES (1, '0001', 'S');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, PPA) VALUES (2, '0010', 'S');
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, PPA) VALUES (3, '0099', 'N');

INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, DTENVIO, DTAPROV, DTPUBL, DTINIALT, JUSTIFICA, TIPO_LANC, MODULO) VALUES (1, '1200/2009', '2009-11-30', '2009-08-31', '2009-11-25', '2009-12-01', '2010-01-01', 'Plano plurianual 2010-2013', 'NV', 'PPA');
INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, DTENVIO, DTAPROV, DTPUBL, DTINIALT, JUSTIFICA, TIPO_LANC, MODULO) VALUES (2, '1450/2010', '2010-07-15', '2010-04-15', '2010-07-10', '2010-07-20', '2011-01-01', 'Diretrizes orçamentárias de 2011 & outras providências', 'NV', 'LDO');
INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, DTAPROV, DTPUBL, DTINIALT, TIPO_LANC, MODULO) VALUES (3, '1480/2010', '2010-10-05', '2010-10-01', '2010-10-10', '2010-10-15', 'IN', 'PPA');
INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, DTAPROV, DTPUBL, DTINIALT, TIPO_LANC, MODULO) VALUES (4, '1520/2011', '2011-02-20', '2011-02-15', '2011-02-25', '2011-03-01', 'IN', 'PPA');

INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (1, 1, 1, 1, '02', '01', '01', '2001', '04', '122', 'NV', 10, 10, 10, 10, 1000.00, 1100.00, 1200.00, 1300.00);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (2, 1, 1, 1, '02', '01', '01', '2001', '04', '122', 'NV', 5, 5, 5, 5, 100.00, 100.00, 100.00, 100.00);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (3, 3, 2, 1, '02', '02', '01', '1001', '12', '361', 'IN', 1, 2, 3, 4, 5000.00, 0, 0, 0);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (4, 4, 2, 1, '02', '02', '01', '2001', '12', '361', 'IN', 1, 1, 1, 1, 777.00, 0, 0, 0);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (5, 1, 3, 1, '02', '01', '01', '2001', '04', '122', 'NV', 1, 1, 1, 1, 888.00, 0, 0, 0);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (6, 1, 1, 1, '02', '01', '01', '1001', '04', '122', 'NV', 1, 1, 1, 1, 999.00, 0, 0, 0);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (7, 1, 1, 2, '01', '01', '01', '2002', '01', '031', 'NV', 12, 12, 12, 12, 300.00, 310.00, 320.00, 330.00);
INSERT INTO PPA_ACOES (CODACAO, CODLEI, CODPROG, EMPRESA, PODER, ORGAO, UNIDADE, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (8, 1, 2, 3, '03', '01', '01', '2010', '13', '392', 'NV', 2, 2, 2, 2, 50.25, 50.25, 50.25, 50.25);
INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (6, 3, 'EX', 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (3, 4, 'EX', 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (1, 3, 'AL', 1, 1, 1, 1, 10.00, 10.00, 10.00, 10.00);
INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, SITUACAO, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES (1, 4, 'AL', 100, 100, 100, 100, 10000.00, 0, 0, 0);

INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, DOTAC) VALUES (10, 1, 'N', '02', '01', '01', '04', '122', '0001', '2001', '3.3.90.39.01', 1200.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (10, 1, '2011-02-10', 3, 200.00);
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, IE, VALOR) VALUES (10, 2, '2011-02-20', 3, -50.50);
INSERT INTO CRODES_RO (EMPRESA, ANO, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (1, 2011, '02', '01', '01', '020101', '04', '122', '0001', '2001', '3.3.90.39.01', 0, '1', '01', 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100);
INSERT INTO CRODES_RO (EMPRESA, ANO, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES (1, 2011, '02', '02', '01', '020201', '12', '361', '0010', 'PROJ', '4.4.90.52', 1, '1', '2', 12, 5000.00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.99);
INSERT INTO CRODES_RO (EMPRESA, ANO, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, VJANEIRO) VALUES (1, 2011, '99', '99', '99', '999999', '99', '999', '9999', '9999', '9.9.99.99.99', 1);

INSERT INTO RECTAB (CODRE, NOMRE, NIVEL) VALUES ('1112.02.00', ' IMPOSTO PREDIAL E TERRITORIAL URBANO – IPTU ', 5);
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL) VALUES ('1113.05.00', 'IMPOSTO SOBRE SERVIÇOS', 5);
INSERT INTO RECTAB (CODRE, NOMRE, NIVEL) VALUES ('1112.03.00', 'ITBI', 5);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (1, 1, '1112.02.00', 'N', 10000.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (2, 1, '1113.05.00', 'N', 6000.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (3, 1, '1113.05.00', 'N', 4000.00, '2011-01-01', 1, '1', '02', 12);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, DTREC, FONINDUSO, FONCODIGO) VALUES (4, 1, '1112.03.00', 'N', 0, '2011-01-01', 0, '01');
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (5, 2, '1113.05.00', 'N', 500.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, DTREC) VALUES (6, 1, '1112.02.00', 'S', 70.00, '2011-01-01');
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (2, '2011-02-15', 1200.00);
INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (5, '2011-11-20', 100.00);
INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO, TOTAL) VALUES ('1112.02.00', 3000, 2000, 1000, 1000, 500, 500, 500, 500, 500, 500, 50, 120, 10070);
INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO, TOTAL) VALUES ('1113.05.00', 875, 875, 875, 875, 875, 875, 875, 875, 875, 875, 875, 875, 10500);
INSERT INTO RECORC (EMPRESA, CODRE, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (1, '1112.02.00', 9000.00, '2011-01-01', 0, '1', '01', 0);
INSERT INTO RECORC (EMPRESA, CODRE, TOTOR, DTREC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) VALUES (1, '1113.05.00', 9500.00, '2011-01-01', 0, '1', '01', 0);
)SQL";

// "LDOMETAS.XML" as the host's planning module writes it: single-byte text
// without encoding declaration, floating-point figures, a change log.
QByteArray hostTargets(const char* nominal, const char* primario) {
    QByteArray rows;
    // Only COD, ESP and VCRRA differ between rows; the other attributes are fixed, with ANO 2011
    // matching the exercise year in CADCLI.
    const auto row = [&rows](int cod, const char* esp, const char* vcrra) {
        rows += "<ROW RowState=\"4\" ANO=\"2011\" COD=\"" + QByteArray::number(cod) + "\" ESP=\"" +
                QByteArray(esp) + "\" TOT=\"N\" VCRRA=\"" + vcrra +
                "\" VCSTA=\"0\" VPIBA=\"0.12\"/>";
    };
    // Row 1 carries its value in exponent notation, a form a floating-point field may take, so
    // reading the packet takes that form as well as plain decimals.
    row(1, "Receita Total", "1.2E+06");
    // Rows 2 and 3 take the caller's primary and nominal results; the \x escapes keep these
    // descriptions as single-byte text rather than UTF-8.
    row(2, "Resultado Prim\xE1rio (III) = (I - II)", primario);
    row(3, "Resultado Nominal", nominal);
    row(4, "D\xEDvida P\xFA\x62lica Consolidada", "40000");
    // The metadata declares every field the rows use, VCRRA among them as r8.
    // FiscalTargetsThatCannotBeRead renames VCRRA both here and in the rows to get a well-formed
    // packet without the annual value.
    return "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA>"
           "<FIELDS><FIELD attrname=\"ANO\" fieldtype=\"i4\"/>"
           "<FIELD attrname=\"SQL\" fieldtype=\"string\" WIDTH=\"255\"/>"
           "<FIELD attrname=\"TOT\" fieldtype=\"string\" WIDTH=\"1\"/>"
           "<FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
           "<FIELD attrname=\"ESP\" fieldtype=\"string\" WIDTH=\"50\"/>"
           "<FIELD attrname=\"VCRRA\" fieldtype=\"r8\"/><FIELD attrname=\"VCSTA\" "
           "fieldtype=\"r8\"/>"
           "<FIELD attrname=\"VPIBA\" fieldtype=\"r8\"/></FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4 "
           "3 0 4 4 0 4\"/></METADATA><ROWDATA>" +
           rows + "</ROWDATA></DATAPACKET>";
}

const QString kCamara = "02 - CÂMARA MUNICIPAL DE TESTE";
const QString kFundacao = "03 - FUNDAÇÃO CULTURAL DE TESTE";

class PlanningExportsTest : public ::testing::Test {
protected:
    // Every test starts from a readable targets file with a nominal result of 1000 and a primary
    // result of -12345.67; the second figure is also a case of SixBimestersAddUpToTheYear.
    PlanningExportsTest() : h(QString::fromUtf8(kPlanning)) {
        writeBytes(metas(), hostTargets("1000", "-12345.67"));
    }
    // The constructor and FiscalTargetsThatCannotBeRead both write and remove the targets file
    // through this one path.
    QString metas() const { return h.inst.dataFolder() + "LDOMETAS.XML"; }

    // All fixture tests run their generators through this helper rather than calling h.run
    // directly.
    ExportResult run(const QStringList& generators) { return h.runAgreeingWithLog(generators); }
    ExportHarness h;
};

} // namespace

// The cases expect each of the first five bimesters to be the yearly value divided by six and
// rounded to cents, and the sixth to take what remains. For example, 1000.00 gives 166.67 five
// times, 833.35 in all, leaving 166.65; -12345.67 gives -2057.61 five times and -2057.62 last.
// With 0.05 the first five cents already use the whole value, so the sixth is 0.00.
TEST(FiscalTargets, SixBimestersAddUpToTheYear) {
    const struct {
        const char* anual;
        const char* parte;
        const char* sexto;
    } cases[] = {
        {"1000.00", "166.67", "166.65"}, {"-12345.67", "-2057.61", "-2057.62"},
        {"600.00", "100.00", "100.00"},  {"0.05", "0.01", "0.00"},
        {"0", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        // Every case string is a valid amount, so the parse result is dereferenced without a
        // check.
        const auto b = metasBimestrais(*Amount::parse(QString::fromLatin1(c.anual)));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(b[size_t(i)].toString(2), c.parte) << c.anual;
        EXPECT_EQ(b[5].toString(2), c.sexto) << c.anual;
    }
}

// One row per functional key of the prefeitura's plan in force at the end of
// 2010: two actions of one key added, the amendment of October 2010 included,
// the programme outside the plan and the excluded action left out; from April
// on, the goals altered by the October amendment are added.
TEST_F(PlanningExportsTest, Ppa) {
    struct Case {
        const char* name;
        const char* month;
        // This is a QString, so the starting selection is copied when the array is built. That
        // lets a later case restore it after the câmara case has replaced h.req.entityItem.
        QString entity;
        bool consolidada;
        const char* expected;
        QList<Entry> log;
    } cases[] = {
        {"march", "03 - MARÇO", h.req.entityItem, false, "Ppa-marco.xml", {}},
        {"april", "04 - ABRIL", h.req.entityItem, false, "Ppa-abril.xml", {}},
        // Every entity under the prefeitura's code; the foundation's action
        // has no code and is logged.
        {"consolidada",
         "03 - MARÇO",
         h.req.entityItem,
         true,
         "Ppa-consolidada.xml",
         {{"Ppa.XML", 1, "CAMPO CODIGO DA ENTIDADE (TCE) NÃO PODE SER VAZIO",
           "MÓDULO TCE/RO - PARÂMETROS DA ENTIDADE "}}},
        {"camara", "03 - MARÇO", kCamara, false, "Ppa-camara.xml", {}},
    };
    // Month, entity and consolidation are all set again in each pass, since the harness and its
    // request outlive a single case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.req.monthItem = c.month;
        h.req.entityItem = c.entity;
        h.req.consolidada = c.consolidada;
        const ExportResult r = run({"Ppa"});
        EXPECT_EQ(h.written("Ppa"), expectedFile(c.expected));
        // The consolidated case expects exactly one Ppa.XML entry, at row 1, from the foundation,
        // whose CODAUDESP is NULL in kPlanning; the other cases expect none.
        EXPECT_EQ(entries(r.log), c.log);
    }
}

// The guidelines law with the plan's law, the latest amendment of 2010 and
// the result targets of the planning module's file split by bimester.
TEST_F(PlanningExportsTest, PpaLdo) {
    // The generator is requested as PpaLoa, while its output is read back under the PpaLdo root;
    // with the constructor's readable targets file the log stays empty.
    const ExportResult r = run({"PpaLoa"});
    EXPECT_EQ(h.written("PpaLdo"), expectedFile("PpaLdo.xml"));
    EXPECT_EQ(entries(r.log), QList<Entry>{});
}

// A fiscal-target file that is missing, broken or without the fields read
// gives zero targets and a log entry; the run goes on with the next files.
TEST_F(PlanningExportsTest, FiscalTargetsThatCannotBeRead) {
    const QByteArray good = hostTargets("1000", "-12345.67");
    QByteArray withoutValue = good;
    // Renaming both the field declaration and every row attribute keeps the packet well-formed, so
    // only the missing VCRRA field makes it unreadable.
    withoutValue.replace("attrname=\"VCRRA\"", "attrname=\"VCRRX\"")
        .replace("VCRRA=\"", "VCRRX=\"");
    // The two description constants separate a file that does not exist from every file that
    // exists but cannot be read: cut at half its bytes, not a data packet, or lacking VCRRA.
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file
        const char* descricao;
    } cases[] = {
        {"missing", {}, kMetasNaoEncontradas},
        {"truncated", good.left(good.size() / 2), kMetasInvalidas},
        {"not a data packet", "<html><body>metas</body></html>", kMetasInvalidas},
        {"without the annual value", withoutValue, kMetasInvalidas},
    };
    h.req.entityItem = kCamara;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing first drops the constructor's file or the previous case's, so the missing case
        // really runs without a file.
        QFile::remove(metas());
        if (!c.bytes.isEmpty()) writeBytes(metas(), c.bytes);
        // Running three generators in one request shows that a targets failure does not stop the
        // files requested after it.
        const ExportResult r = run({"PpaLoa", "LoaDespesa", "LoaReceita"});
        EXPECT_EQ(entriesOf(r.log, "PpaLdo.XML"),
                  (QList<Entry>{{"PpaLdo.XML", 0, QString::fromUtf8(c.descricao),
                                 QString::fromUtf8(kMetasResolver)}}));
        // Every failure gives the same output, the one written with zero targets.
        EXPECT_EQ(h.written("PpaLdo"), expectedFile("PpaLdo-semmetas.xml"));
        // One port row per requested file, in request order; only the first row's status is
        // checked, and the run as a whole ends WithErrors.
        ASSERT_EQ(h.port.rows.size(), 3);
        EXPECT_EQ(h.port.rows[0].status, FileRow::Status::WithErrors);
        EXPECT_EQ(h.port.rows[1].name, "LoaDespesa.XML");
        EXPECT_EQ(h.port.rows[2].name, "LoaReceita.XML");
        EXPECT_EQ(r.outcome, Outcome::WithErrors);
    }
}

// The schedule of every entity under the selected entity's code, with the
// budget changes of the matching appropriation added month by month; in
// April of 2011 (the first year) the schedule alone.
TEST_F(PlanningExportsTest, LoaDespesa) {
    struct Case {
        const char* name;
        const char* month;
        const char* expected;
    } cases[] = {
        {"regular", "03 - MARÇO", "LoaDespesa.xml"},
        {"first year", "04 - ABRIL", "LoaDespesa-2011-04.xml"},
    };
    // Month is the only request field these cases change; entity and consolidation stay as the
    // harness starts them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.req.monthItem = c.month;
        const ExportResult r = run({"LoaDespesa"});
        EXPECT_EQ(h.written("LoaDespesa"), expectedFile(c.expected));
        EXPECT_EQ(entries(r.log), QList<Entry>{});
    }
}

// The prefeitura's revenue budget by code and source with bimester targets
// (forecast changes and the monthly forecast; ITBI without forecast gives
// zeros); the fiche with an incomplete source is logged. April of 2011 reads
// the first budget instead.
TEST_F(PlanningExportsTest, LoaReceita) {
    const QString arq = "LoaReceita.XML";
    // Both logged entries name the fiche by revenue code 1112.03.00 and the prefeitura's code
    // 1234. RECDIS fiche 4 in kPlanning is inserted without FONGRUPO and FONRO, giving one entry
    // per empty field.
    const QString itbi = "FICHA COM CÓDIGO DA RECEITA 1112.03.00 DA ENTIDADE(CÓDIGO TCE) 1234";
    struct Case {
        const char* name;
        const char* month;
        bool consolidada;
        const char* expected;
        QList<Entry> log;
    } cases[] = {
        {"normal",
         "03 - MARÇO",
         false,
         "LoaReceita-normal.xml",
         {{arq, 2, "CAMPO F.R. GRUPO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO", itbi},
          {arq, 2, "CAMPO F.R. DETALH. RO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO", itbi}}},
        {"consolidada",
         "03 - MARÇO",
         true,
         "LoaReceita-consolidada.xml",
         {{arq, 2, "CAMPO F.R. GRUPO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO", itbi},
          {arq, 2, "CAMPO F.R. DETALH. RO DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO", itbi}}},
        {"first year", "04 - ABRIL", false, "LoaReceita-2011-04.xml", {}},
    };
    // Month and consolidation are both set in each pass, while the entity stays the prefeitura's
    // throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.req.monthItem = c.month;
        h.req.consolidada = c.consolidada;
        const ExportResult r = run({"LoaReceita"});
        EXPECT_EQ(h.written("LoaReceita"), expectedFile(c.expected));
        // Only LoaReceita.XML entries are compared, so entries that other files might add do not
        // affect these cases.
        EXPECT_EQ(entriesOf(r.log, arq), c.log);
    }
}
