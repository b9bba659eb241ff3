/*
 * Builds the fixed reference data of the demo municipality once and serves typed lookups over it:
 * three entities, the budget classification tables, funding sources, bank accounts, revenue
 * forecasts and expense items. build fills a Catalog by value. catalog() keeps the result in a
 * function-local static, so every caller shares one immutable instance. The lookup members scan
 * its lists through find, which throws Error when nothing matches. The free helpers turn dotted
 * codes into digit strings and join an expense item's classification into one dotted code.
 */
#include "db/demo/Catalog.h"

#include "data/Error.h"
#include "db/demo/Taxpayer.h"

namespace sigap::demo {
namespace {

using Shares = QList<std::pair<QString, int>>;

// Taxes and the large transfers are shared by law: the constitutional minimums
// of education (25 %) and health (15 %) leave 60 % free.
const Shares kTaxShares = {{"ORD", 60}, {"MDE", 25}, {"ASPS", 15}};

// Pure construction with no lookups, so it never reaches find's throw. As filled, every funcao,
// subfuncao, programa, projativ, catec and source key that an expense item names has a row in its
// table.
Catalog build() {
    Catalog c;
    c.municipality = "SÃO JOÃO DO SUL";

    // Keys are the EntityKey values that units, banks, revenue and expense rows refer to and that
    // entity() matches. The taxpayer numbers have their check digits computed from the twelve base
    // digits rather than written out.
    c.entities = {
        {Prefeitura, "PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL", 1531, 1,
         taxpayer::withCheckDigits("045671230001"),
         "AVENIDA GOVERNADOR JORGE TEIXEIRA, Nº 1.550 – CENTRO"},
        {Camara, "CÂMARA MUNICIPAL DE SÃO JOÃO DO SUL", 1532, 2,
         taxpayer::withCheckDigits("047823100001"), "RUA DOM PEDRO II, Nº 870 – CENTRO"},
        {FundoSaude, "FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO SUL", 1533, 3,
         taxpayer::withCheckDigits("112345670001"), "RUA RIO BRANCO, Nº 215 – BAIRRO SÃO JOSÉ"},
    };

    // Body codes are the first two-digit code of the unit rows below; 99 is used only by the
    // reserve unit.
    c.bodies = {
        {"01", "CÂMARA MUNICIPAL"},
        {"02", "GABINETE DO PREFEITO"},
        {"03", "SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO E FAZENDA"},
        {"04", "SECRETARIA MUNICIPAL DE EDUCAÇÃO, CULTURA E ESPORTES"},
        {"05", "SECRETARIA MUNICIPAL DE SAÚDE"},
        {"06", "SECRETARIA MUNICIPAL DE OBRAS & SERVIÇOS PÚBLICOS"},
        {"07", "SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL"},
        {"99", "RESERVA DE CONTINGÊNCIA"},
    };

    // Each row gives body, unit and a third two-digit code plus the owning entity. The six-digit
    // unit codes of the expense items, such as 030201 for ENCARGOS GERAIS, are these three codes
    // in a row, and unit() matches its argument against Unit::codlo().
    c.units = {
        {"01", "01", "01", "CÂMARA MUNICIPAL DE SÃO JOÃO DO SUL", Camara},
        {"02", "01", "01", "GABINETE DO PREFEITO", Prefeitura},
        {"03", "01", "01", "SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO E FAZENDA", Prefeitura},
        {"03", "02", "01", "ENCARGOS GERAIS DO MUNICÍPIO", Prefeitura},
        {"04", "01", "01", "SECRETARIA MUNICIPAL DE EDUCAÇÃO", Prefeitura},
        {"04", "02", "01", "FUNDO DE MANUTENÇÃO E DESENVOLVIMENTO DA EDUCAÇÃO BÁSICA – FUNDEB",
         Prefeitura},
        {"05", "01", "01", "FUNDO MUNICIPAL DE SAÚDE", FundoSaude},
        {"06", "01", "01", "SECRETARIA MUNICIPAL DE OBRAS & SERVIÇOS PÚBLICOS", Prefeitura},
        {"07", "01", "01", "SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL", Prefeitura},
        {"99", "99", "99", "RESERVA DE CONTINGÊNCIA", Prefeitura},
    };

    // Every funcao an expense item names, from 01 to 99, has a row here.
    c.funcoes = {
        {"01", "LEGISLATIVA"}, {"04", "ADMINISTRAÇÃO"},      {"08", "ASSISTÊNCIA SOCIAL"},
        {"10", "SAÚDE"},       {"12", "EDUCAÇÃO"},           {"15", "URBANISMO"},
        {"26", "TRANSPORTE"},  {"28", "ENCARGOS ESPECIAIS"}, {"99", "RESERVA DE CONTINGÊNCIA"}};
    // The table itself does not tie a subfuncao to a funcao: the pairing comes only from the
    // expense rows, such as 04 with 122 or 123.
    c.subfuncoes = {
        {"031", "AÇÃO LEGISLATIVA"},         {"122", "ADMINISTRAÇÃO GERAL"},
        {"123", "ADMINISTRAÇÃO FINANCEIRA"}, {"244", "ASSISTÊNCIA COMUNITÁRIA"},
        {"301", "ATENÇÃO BÁSICA"},           {"302", "ASSISTÊNCIA HOSPITALAR E AMBULATORIAL"},
        {"361", "ENSINO FUNDAMENTAL"},       {"365", "EDUCAÇÃO INFANTIL"},
        {"451", "INFRA-ESTRUTURA URBANA"},   {"452", "SERVIÇOS URBANOS"},
        {"782", "TRANSPORTE RODOVIÁRIO"},    {"843", "SERVIÇO DA DÍVIDA INTERNA"},
        {"999", "RESERVA DE CONTINGÊNCIA"}};
    // Programa 9999 is used only by the reserve expense item.
    c.programas = {{"0001", "PROCESSO LEGISLATIVO"},
                   {"0002", "GESTÃO ADMINISTRATIVA"},
                   {"0003", "GESTÃO FISCAL & TRIBUTÁRIA"},
                   {"0010", "SAÚDE PARA TODOS"},
                   {"0020", "EDUCAÇÃO DE QUALIDADE"},
                   {"0030", "CIDADE LIMPA E ILUMINADA"},
                   {"0040", "ESTRADAS VICINAIS"},
                   {"0050", "PROTEÇÃO SOCIAL BÁSICA"},
                   {"0090", "OPERAÇÕES ESPECIAIS – DÍVIDA PÚBLICA"},
                   {"9999", "RESERVA DE CONTINGÊNCIA"}};
    // In the expense rows, the 1xxx codes appear only with works items (1010, 1020 and the
    // CONV-funded 1030), 0001 only with debt, and 9999 only with the reserve.
    c.projativs = {
        {"0001", "AMORTIZAÇÃO E ENCARGOS DA DÍVIDA CONTRATUAL"},
        {"1010", "CONSTRUÇÃO DA UNIDADE DE SAÚDE DO BAIRRO SÃO JOSÉ"},
        {"1020", "AMPLIAÇÃO DA ESCOLA MUNICIPAL NOSSA SENHORA APARECIDA"},
        {"1030", "PAVIMENTAÇÃO DE VIAS URBANAS – CONVÊNIO Nº 123456/2023"},
        {"2001", "MANUTENÇÃO DAS ATIVIDADES DA CÂMARA MUNICIPAL"},
        {"2002", "MANUTENÇÃO DO GABINETE DO PREFEITO"},
        {"2003", "MANUTENÇÃO DA SECRETARIA DE ADMINISTRAÇÃO"},
        {"2010", "MANUTENÇÃO DAS UNIDADES BÁSICAS DE SAÚDE"},
        {"2011", "ATENÇÃO DE MÉDIA E ALTA COMPLEXIDADE"},
        {"2020", "MANUTENÇÃO DO ENSINO FUNDAMENTAL"},
        {"2021", "TRANSPORTE ESCOLAR"},
        {"2022", "MANUTENÇÃO DA EDUCAÇÃO INFANTIL"},
        {"2023", "REMUNERAÇÃO DOS PROFISSIONAIS DO MAGISTÉRIO – FUNDEB 70%"},
        {"2024", "MANUTENÇÃO DO ENSINO – FUNDEB 30%"},
        {"2030", "LIMPEZA PÚBLICA E COLETA DE LIXO"},
        {"2040", "CONSERVAÇÃO DE ESTRADAS VICINAIS"},
        {"2050", "PROGRAMA CESTA BÁSICA & AUXÍLIO FUNERAL"},
        {"9999", "RESERVA DE CONTINGÊNCIA"},
    };

    // The catec codes below line up with these four tables: in 3.3.90.39.43 the categoria is 3,
    // the grupo is the first two digits 33, the modalidade is 90 and the elemento is 39, followed
    // by a two-digit detail.
    c.categorias = {{"3", "DESPESAS CORRENTES"},
                    {"4", "DESPESAS DE CAPITAL"},
                    {"9", "RESERVA DE CONTINGÊNCIA"}};
    c.grupos = {{"31", "PESSOAL E ENCARGOS SOCIAIS"},
                {"33", "OUTRAS DESPESAS CORRENTES"},
                {"44", "INVESTIMENTOS"},
                {"46", "AMORTIZAÇÃO DA DÍVIDA"},
                {"99", "RESERVA DE CONTINGÊNCIA"}};
    // Modalidade 91 appears in only one catec, 3.1.91.13.01; every other catec uses 90, except the
    // reserve, which uses 99.
    c.modalidades = {{"90", "APLICAÇÕES DIRETAS"},
                     {"91", "APLICAÇÃO DIRETA – OPERAÇÕES INTRA-ORÇAMENTÁRIAS"},
                     {"99", "RESERVA DE CONTINGÊNCIA"}};
    c.elementos = {{"11", "VENCIMENTOS E VANTAGENS FIXAS – PESSOAL CIVIL"},
                   {"13", "OBRIGAÇÕES PATRONAIS"},
                   {"14", "DIÁRIAS – CIVIL"},
                   {"30", "MATERIAL DE CONSUMO"},
                   {"36", "OUTROS SERVIÇOS DE TERCEIROS – PESSOA FÍSICA"},
                   {"39", "OUTROS SERVIÇOS DE TERCEIROS – PESSOA JURÍDICA"},
                   {"48", "OUTROS AUXÍLIOS FINANCEIROS A PESSOAS FÍSICAS"},
                   {"51", "OBRAS E INSTALAÇÕES"},
                   {"52", "EQUIPAMENTOS E MATERIAL PERMANENTE"},
                   {"71", "PRINCIPAL DA DÍVIDA CONTRATUAL RESGATADO"},
                   {"99", "RESERVA DE CONTINGÊNCIA"}};
    // catecName looks rows up by the dotted code; catecDigits strips the dots where a digit form
    // is needed, so 3.1.90.11.01 becomes 31901101.
    c.catecs = {
        {"3.1.90.11.01", "VENCIMENTOS E SALÁRIOS"},
        {"3.1.90.13.01", "OBRIGAÇÕES PATRONAIS – INSS"},
        {"3.1.91.13.01", "OBRIGAÇÕES PATRONAIS – INTRA-ORÇAMENTÁRIAS – RPPS"},
        {"3.3.90.14.01", "DIÁRIAS NO PAÍS"},
        {"3.3.90.30.01", "COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS"},
        {"3.3.90.30.07", "GÊNEROS DE ALIMENTAÇÃO"},
        {"3.3.90.30.09", "MATERIAL FARMACOLÓGICO"},
        {"3.3.90.30.16", "MATERIAL DE EXPEDIENTE"},
        {"3.3.90.36.06", "SERVIÇOS TÉCNICOS PROFISSIONAIS – PESSOA FÍSICA"},
        {"3.3.90.39.05", "SERVIÇOS TÉCNICOS PROFISSIONAIS"},
        {"3.3.90.39.16", "MANUTENÇÃO E CONSERVAÇÃO DE BENS IMÓVEIS"},
        {"3.3.90.39.17", "MANUTENÇÃO E CONSERVAÇÃO DE MÁQUINAS E EQUIPAMENTOS"},
        {"3.3.90.39.43", "SERVIÇOS DE ENERGIA ELÉTRICA"},
        {"3.3.90.39.44", "SERVIÇOS DE ÁGUA E ESGOTO"},
        {"3.3.90.39.74", "FRETES E TRANSPORTES – TRANSPORTE ESCOLAR"},
        {"3.3.90.39.79", "SERVIÇOS DE LIMPEZA URBANA E COLETA DE LIXO"},
        {"3.3.90.48.01", "AUXÍLIO ALIMENTAÇÃO & FUNERAL A FAMÍLIAS CARENTES"},
        {"4.4.90.51.01", "OBRAS EM ANDAMENTO"},
        {"4.4.90.52.35", "EQUIPAMENTOS DE PROCESSAMENTO DE DADOS"},
        {"4.6.90.71.01", "PRINCIPAL DA DÍVIDA CONTRATUAL – CAIXA ECONÔMICA FEDERAL"},
        {"9.9.99.99.99", "RESERVA DE CONTINGÊNCIA"},
    };

    // Source keys such as ORD are what revenue shares, banks and expense items name. The following
    // fields line up with the fon tables below: grupo 1, a two-digit codigo and a number matching
    // fonRos, so PAB and MAC differ there only as 1 and 2. The three-digit code joins grupo and
    // codigo, as 1 and 14 give 114. Only ORD sets the final flag.
    c.sources = {
        {"ORD", 0, "1", "00", 0, "RECURSOS ORDINÁRIOS", "100", "000", true},
        {"MDE", 0, "1", "01", 0, "RECEITAS DE IMPOSTOS E TRANSFERÊNCIAS – EDUCAÇÃO (MDE)", "101",
         "000", false},
        {"ASPS", 0, "1", "02", 0, "RECEITAS DE IMPOSTOS E TRANSFERÊNCIAS – SAÚDE (ASPS)", "102",
         "000", false},
        {"PAB", 0, "1", "14", 1, "TRANSFERÊNCIAS DO SUS – BLOCO DE ATENÇÃO BÁSICA", "114", "001",
         false},
        {"MAC", 0, "1", "14", 2, "TRANSFERÊNCIAS DO SUS – MÉDIA E ALTA COMPLEXIDADE", "114", "002",
         false},
        {"F70", 0, "1", "18", 0, "FUNDEB – REMUNERAÇÃO DO MAGISTÉRIO (70%)", "118", "000", false},
        {"F30", 0, "1", "19", 0, "FUNDEB – OUTRAS DESPESAS (30%)", "119", "000", false},
        {"CONV", 0, "1", "24", 0, "TRANSFERÊNCIAS DE CONVÊNIOS – UNIÃO", "124", "000", false},
    };
    c.fonIndusos = {{"0", "NÃO DESTINADOS À CONTRAPARTIDA"},
                    {"1", "CONTRAPARTIDA DE OPERAÇÕES DE CRÉDITO"}};
    // Every source above uses grupo 1.
    c.fonGrupos = {{"1", "RECURSOS DO TESOURO – EXERCÍCIO CORRENTE"},
                   {"2", "RECURSOS DE OUTRAS FONTES – EXERCÍCIO CORRENTE"},
                   {"3", "RECURSOS DO TESOURO – EXERCÍCIOS ANTERIORES"}};
    c.fonCodigos = {{"00", "RECURSOS ORDINÁRIOS"},
                    {"01", "RECEITAS DE IMPOSTOS E DE TRANSFERÊNCIA DE IMPOSTOS – EDUCAÇÃO"},
                    {"02", "RECEITAS DE IMPOSTOS E DE TRANSFERÊNCIA DE IMPOSTOS – SAÚDE"},
                    {"14", "TRANSFERÊNCIAS DE RECURSOS DO SISTEMA ÚNICO DE SAÚDE – SUS"},
                    {"18", "TRANSFERÊNCIAS DO FUNDEB – MAGISTÉRIO"},
                    {"19", "TRANSFERÊNCIAS DO FUNDEB – OUTRAS DESPESAS"},
                    {"24", "TRANSFERÊNCIAS DE CONVÊNIOS – OUTROS"}};
    // Keys 1 and 2 split the SUS transfers between PAB and MAC; every other source uses 0.
    c.fonRos = {{"0", "SEM DETALHAMENTO"},
                {"1", "BLOCO DE ATENÇÃO BÁSICA"},
                {"2", "BLOCO DE MÉDIA E ALTA COMPLEXIDADE AMBULATORIAL E HOSPITALAR"}};

    // Each row has a number, the entity, the source keys it receives, three codes and a name, with
    // a trailing flag only on the cash desk. bankFor takes the first non-cash row of the entity
    // whose sources include the key, so row order decides ties and the prefeitura's ORD goes to
    // row 1, never to the cash desk at row 6. F70 and F30 share row 4. An entity with no bank for
    // a source, such as the câmara with ASPS, makes bankFor throw.
    c.banks = {
        {1,
         Prefeitura,
         {"ORD"},
         "001",
         "1234-5",
         "12.345-6",
         "BANCO DO BRASIL – MOVIMENTO – RECURSOS PRÓPRIOS"},
        {2,
         Prefeitura,
         {"MDE"},
         "001",
         "1234-5",
         "22.001-0",
         "BANCO DO BRASIL – EDUCAÇÃO – MDE 25%"},
        {3,
         Prefeitura,
         {"ASPS"},
         "001",
         "1234-5",
         "22.002-9",
         "BANCO DO BRASIL – SAÚDE 15% – REPASSE AO FMS"},
        {4, Prefeitura, {"F70", "F30"}, "001", "1234-5", "30.001-4", "BANCO DO BRASIL – FUNDEB"},
        {5,
         Prefeitura,
         {"CONV"},
         "104",
         "2512",
         "006.00000123-4",
         "CAIXA – CONVÊNIO Nº 123456/2023 – PAVIMENTAÇÃO"},
        {6, Prefeitura, {"ORD"}, "", "", "", "CAIXA – TESOURARIA DA PREFEITURA", true},
        {7,
         Camara,
         {"ORD"},
         "001",
         "1234-5",
         "40.100-7",
         "BANCO DO BRASIL – CÂMARA MUNICIPAL – MOVIMENTO"},
        {8,
         FundoSaude,
         {"ASPS"},
         "001",
         "1234-5",
         "50.200-1",
         "BANCO DO BRASIL – FMS – RECURSOS PRÓPRIOS"},
        {9,
         FundoSaude,
         {"PAB"},
         "104",
         "2512",
         "006.00000624-1",
         "CAIXA – FMS – BLOCO DE ATENÇÃO BÁSICA"},
        {10, FundoSaude, {"MAC"}, "104", "2512", "006.00000625-0", "CAIXA – FMS – BLOCO MAC"},
    };

    // Forecasts in reais for one scale unit: a municipality of some 20 000 people.
    c.revenue = {
        {Prefeitura, "1112.02.00.0000",
         "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA – IPTU", 420000, kTaxShares, 80,
         0, true, false},
        {Prefeitura, "1112.04.31.0000",
         "IMPOSTO DE RENDA RETIDO NAS FONTES SOBRE OS RENDIMENTOS DO TRABALHO", 310000, kTaxShares,
         60, 0, false, false},
        {Prefeitura, "1112.08.00.0000",
         "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS DE BENS IMÓVEIS – ITBI", 150000, kTaxShares, 40, 0,
         false, false},
        {Prefeitura, "1113.05.00.0000", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA – ISSQN",
         640000, kTaxShares, 80, 0, false, false},
        {Prefeitura,
         "1122.90.00.0000",
         "OUTRAS TAXAS PELA PRESTAÇÃO DE SERVIÇOS – COLETA DE LIXO",
         120000,
         {{"ORD", 100}},
         60,
         0,
         true,
         false},
        {Prefeitura,
         "1325.00.00.0000",
         "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS",
         60000,
         {{"ORD", 100}},
         40,
         0,
         false,
         false},
        {Prefeitura, "1721.01.02.0000", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS – FPM",
         9000000, kTaxShares, 150, 20, false, false},
        {Prefeitura, "1722.01.01.0000", "COTA-PARTE DO ICMS", 6000000, kTaxShares, 150, 20, false,
         false},
        {Prefeitura, "1722.01.02.0000", "COTA-PARTE DO IPVA", 700000, kTaxShares, 60, 20, true,
         false},
        {Prefeitura,
         "1724.01.00.0000",
         "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB",
         4500000,
         {{"F70", 70}, {"F30", 30}},
         150,
         0,
         false,
         false},
        {Prefeitura,
         "2421.99.00.0000",
         "OUTRAS TRANSFERÊNCIAS DE CONVÊNIOS DA UNIÃO",
         1200000,
         {{"CONV", 100}},
         100,
         0,
         false,
         true},
        {FundoSaude,
         "1721.33.00.0000",
         "TRANSFERÊNCIAS DE RECURSOS DO SISTEMA ÚNICO DE SAÚDE – SUS",
         3500000,
         {{"PAB", 45}, {"MAC", 55}},
         120,
         0,
         false,
         false},
    };

    using K = Kind;
    // Each item gives entity, unit code, funcao, subfuncao, programa, projativ, catec and source
    // key, then a Kind and an integer. The single row with a trailing true is the one buildBudget
    // treats as special: it gets no initial appropriation and is funded by a special credit. The
    // Reserve row is the contingency reserve that buildBudget annuls to pay the prefeitura's
    // supplementary credits. As listed, every source an entity's items use has a non-cash bank of
    // that entity, so bankFor finds one for each.
    c.expense = {
        {Prefeitura, "020101", "04", "122", "0002", "2002", "3.1.90.11.01", "ORD", K::Payroll, 30},
        {Prefeitura, "020101", "04", "122", "0002", "2002", "3.1.90.13.01", "ORD", K::Patronal, 6},
        {Prefeitura, "020101", "04", "122", "0002", "2002", "3.3.90.14.01", "ORD", K::Diarias, 2},
        {Prefeitura, "020101", "04", "122", "0002", "2002", "3.3.90.30.16", "ORD", K::Material, 2},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "3.1.90.11.01", "ORD", K::Payroll, 40},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "3.1.90.13.01", "ORD", K::Patronal, 8},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "3.1.91.13.01", "ORD", K::Patronal, 4},
        {Prefeitura, "030101", "04", "123", "0003", "2003", "3.3.90.39.05", "ORD", K::Services, 8},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "3.3.90.39.43", "ORD", K::Utilities, 6},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "3.3.90.30.16", "ORD", K::Material, 4},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "4.4.90.52.35", "ORD", K::Equipment, 3},
        {Prefeitura, "030101", "04", "122", "0002", "2003", "3.3.90.36.06", "ORD", K::ServicesPf,
         3},
        {Prefeitura, "030201", "28", "843", "0090", "0001", "4.6.90.71.01", "ORD", K::Debt, 6},
        {Prefeitura, "060101", "15", "452", "0030", "2030", "3.3.90.39.79", "ORD", K::Services, 14},
        {Prefeitura, "060101", "15", "452", "0030", "2030", "3.3.90.30.01", "ORD", K::Material, 6},
        {Prefeitura, "060101", "15", "452", "0030", "2030", "3.3.90.39.43", "ORD", K::Utilities, 5},
        {Prefeitura, "060101", "26", "782", "0040", "2040", "3.3.90.30.01", "ORD", K::Material, 6},
        {Prefeitura, "060101", "26", "782", "0040", "2040", "3.3.90.39.17", "ORD", K::Services, 4},
        {Prefeitura, "070101", "08", "244", "0050", "2050", "3.3.90.48.01", "ORD", K::Aid, 6},
        {Prefeitura, "070101", "08", "244", "0050", "2050", "3.3.90.30.07", "ORD", K::Material, 3},
        {Prefeitura, "999999", "99", "999", "9999", "9999", "9.9.99.99.99", "ORD", K::Reserve, 0},
        {Prefeitura, "040101", "12", "361", "0020", "2020", "3.1.90.11.01", "MDE", K::Payroll, 30},
        {Prefeitura, "040101", "12", "361", "0020", "2020", "3.1.90.13.01", "MDE", K::Patronal, 6},
        {Prefeitura, "040101", "12", "361", "0020", "2020", "3.3.90.30.07", "MDE", K::Material, 8},
        {Prefeitura, "040101", "12", "361", "0020", "2021", "3.3.90.39.74", "MDE", K::Services, 14},
        {Prefeitura, "040101", "12", "365", "0020", "2022", "3.3.90.30.16", "MDE", K::Material, 4},
        {Prefeitura, "040101", "12", "361", "0020", "1020", "4.4.90.51.01", "MDE", K::Works, 12},
        {Prefeitura, "040101", "12", "361", "0020", "2020", "3.3.90.39.44", "MDE", K::Utilities, 3},
        {Prefeitura, "040201", "12", "361", "0020", "2023", "3.1.90.11.01", "F70", K::Payroll, 50},
        {Prefeitura, "040201", "12", "361", "0020", "2023", "3.1.90.13.01", "F70", K::Patronal, 10},
        {Prefeitura, "040201", "12", "361", "0020", "2024", "3.3.90.30.16", "F30", K::Material, 6},
        {Prefeitura, "040201", "12", "361", "0020", "2024", "3.3.90.39.16", "F30", K::Services, 6},
        {Prefeitura, "060101", "15", "451", "0030", "1030", "4.4.90.51.01", "CONV", K::Works, 1,
         true},
        {Camara, "010101", "01", "031", "0001", "2001", "3.1.90.11.01", "ORD", K::Payroll, 40},
        {Camara, "010101", "01", "031", "0001", "2001", "3.1.90.13.01", "ORD", K::Patronal, 8},
        {Camara, "010101", "01", "031", "0001", "2001", "3.3.90.14.01", "ORD", K::Diarias, 4},
        {Camara, "010101", "01", "031", "0001", "2001", "3.3.90.30.16", "ORD", K::Material, 4},
        {Camara, "010101", "01", "031", "0001", "2001", "3.3.90.39.05", "ORD", K::Services, 8},
        {Camara, "010101", "01", "031", "0001", "2001", "3.3.90.39.43", "ORD", K::Utilities, 3},
        {Camara, "010101", "01", "031", "0001", "2001", "4.4.90.52.35", "ORD", K::Equipment, 2},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.1.90.11.01", "ASPS", K::Payroll, 40},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.1.90.13.01", "ASPS", K::Patronal, 8},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.3.90.30.09", "ASPS", K::Material,
         10},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.3.90.14.01", "ASPS", K::Diarias, 2},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.3.90.39.43", "ASPS", K::Utilities,
         3},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.3.90.30.09", "PAB", K::Material, 10},
        {FundoSaude, "050101", "10", "301", "0010", "2010", "3.3.90.36.06", "PAB", K::ServicesPf,
         6},
        {FundoSaude, "050101", "10", "301", "0010", "1010", "4.4.90.51.01", "PAB", K::Works, 6},
        {FundoSaude, "050101", "10", "302", "0010", "2011", "3.3.90.39.05", "MAC", K::Services, 16},
        {FundoSaude, "050101", "10", "302", "0010", "2011", "3.3.90.30.09", "MAC", K::Material, 6},
    };
    return c;
}

// Linear scan that returns a reference to the first match, so with duplicate keys the earlier row
// wins. An empty list or no match throws Error naming what was sought. The reference is valid as
// long as the list is, which for the static catalog's lists is the rest of the program.
template <typename T, typename Key>
const T& find(const QList<T>& items, Key&& matches, const char* what) {
    for (const T& t : items)
        if (matches(t)) return t;
    throw Error(QStringLiteral("Demonstração: %1 não cadastrado").arg(QLatin1String(what)));
}

} // namespace

const Catalog& catalog() {
    // Built on the first call and shared afterwards. A function-local static is initialised once
    // even with concurrent callers, and because the Catalog is const, later lookups only read it.
    static const Catalog c = build();
    return c;
}

// Throws rather than returning a default when the key is not one of the three entities.
const Entity& Catalog::entity(int key) const {
    return find(
        entities, [&](const Entity& e) { return e.key == key; }, "entidade");
}

// Matches the short key such as ORD or PAB exactly, not the numeric codes.
const Source& Catalog::source(const QString& key) const {
    return find(
        sources, [&](const Source& s) { return s.key == key; }, "fonte");
}

// The argument must be in the same format that Unit::codlo() produces, or the lookup throws.
const Unit& Catalog::unit(const QString& codlo) const {
    return find(
        units, [&](const Unit& u) { return u.codlo() == codlo; }, "unidade");
}

// Returns the name by value; an unknown catec throws with the word categoria in the message.
QString Catalog::catecName(const QString& catec) const {
    return find(
               catecs, [&](const CodeName& c) { return c.code == catec; }, "categoria")
        .name;
}

// Takes the first matching row in list order. The cash desk is skipped even though it lists ORD,
// so this never returns row 6.
const Bank& Catalog::bankFor(int entity, const QString& source) const {
    return find(
        banks,
        [&](const Bank& b) { return b.entity == entity && !b.cash && b.sources.contains(source); },
        "banco");
}

// Works on a copy and leaves the caller's string untouched; 3.3.90.39.43 becomes 33903943.
QString catecDigits(const QString& catec) {
    return QString(catec).remove(u'.');
}

// Same dot removal as catecDigits, applied to revenue codes: 1112.02.00.0000 becomes 111202000000.
QString codreDigits(const QString& codre) {
    return QString(codre).remove(u'.');
}

// Joins the four classification codes with dots and adds a fixed .0000 suffix; the first expense
// item gives 04.122.0002.2002.0000.
QString cfpro(const ExpenseItem& i) {
    return i.funcao + u'.' + i.subfuncao + u'.' + i.programa + u'.' + i.projativ +
           QStringLiteral(".0000");
}

} // namespace sigap::demo
