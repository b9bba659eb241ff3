#include "export/ExportHarness.h"
#include "export/SampleMunicipality.h"

#include "data/DataPacket.h"
#include "export/generators/CommitmentExports.h"
#include "export/generators/CommitmentNumber.h"

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

// On top of the sample municipality: an annulment and a partial annulment of
// commitment 123 on the same day (one element, summed), an "RD" movement and the
// annulment that refers to it, a reinforcement, an estimative commitment of
// March, a commitment on a ficha without classification, category and source
// detail, to a supplier without taxpayer number, without history and process,
// and one with a short history; a commitment of the foundation.
const char* const kMovements = R"SQL(
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO) VALUES (12, 1, 'N', '331100000000000', '02', '01', '01', '3', '3', '90', '39', '01', 0, '1', '01');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (20, 1, 10, 123, 'AN', '2011-03-05', -100.00, 1, '3.3.90.39.01', 'Anulação parcial do empenho', '45/2011');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (21, 1, 10, 123, 'DA', '2011-03-05', -50.25, 1, '3.3.90.39.01', 'Anulação parcial do empenho', '45/2011');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (22, 10, 200, 'RD', '2011-01-12', 90.00, 1, '3.3.90.39.01', 'Movimento que não vai ao SIGAP', '3/2011');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (23, 22, 10, 200, 'AN', '2011-01-13', -90.00, 1, '3.3.90.39.01', 'Anulação do movimento RD', '3/2011');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, REFORCO, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (24, 2, 11, 45, 'GL', 'S', '2011-02-01', 300.00, 2, '4.4.90.52.00', 'Reforço do empenho global', '52/2011');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, REFORCO, DATAE, VADEM, CODIF, CATEC, PRODU, PROC, LICIT) VALUES (25, 11, 47, 'ES', 'N', '2011-03-20', 80.00, 2, '4.4.90.52.00', 'Estimativa de manutenção de equipamentos', '60/2011', 'Pregão Eletrônico');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, PRODU, NUMLICMOD, LICIT) VALUES (26, 12, 9, 'OR', '2011-01-20', 12.00, 3, '  ', 'CV 3/2011', 'CONCORRÊNCIA PÚBLICA');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (27, 10, 135, 'OR', '2011-02-03', 180.00, 2, '3.3.90.39.01', 'Diárias', '33/2011');
INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) VALUES (2, 1, '192410101000000', '2011-03-20', 80.00, 0, 1, 25);
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) VALUES (28, 16, 3, 'OR', '2011-02-07', 75.00, 2, '3.3.50.43.00', 'Apoio ao festival de música', '2/2011');
)SQL";

QString data() {
    return QString::fromUtf8(kSampleMunicipality) + QString::fromUtf8(kMovements);
}

} // namespace

TEST(CommitmentExport, FileLogAndAuxiliaryFile) {
    ExportHarness h(data());
    const ExportResult r = h.run({"EMPENHOS"});
    ASSERT_EQ(r.outcome, Outcome::WithErrors) << h.port.messages.join('\n').toStdString();
    const QByteArray file = h.written("Empenho");
    EXPECT_EQ(file, expectedFile("Empenho.xml"));
    ASSERT_EQ(h.port.rows.size(), 1);
    EXPECT_EQ(h.port.rows[0].name, "EMPENHO.XML");
    EXPECT_EQ(h.port.rows[0].rows, "16");
    EXPECT_EQ(h.port.rows[0].status, FileRow::Status::WithErrors);

    const QString arq = "EMPENHO.XML";
    const QString tce9 = "MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE (EMPENHO Nº 9)";
    const QString contas9 =
        "MÓDULO CONTAS - MENU DESPESAS - EMPENHO (EMPENHO Nº 9 da Entidade nº 1)";
    const QString fr77 = "EMPENHO Nº 77 da Entidade 1";
    const QList<Entry> expected = {
        {arq, 1, "CAMPO CÓDIGO DA FUNÇÃO NÃO PODE SER VAZIO", tce9},
        {arq, 1, "CAMPO CÓDIGO DA SUBFUNÇÃO NÃO PODE SER VAZIO", tce9},
        {arq, 1, "CAMPO CÓDIGO DO PROGRAMA NÃO PODE SER VAZIO", tce9},
        {arq, 1, "CAMPO CÓDIGO DO PROJETO ATIVIDADE NÃO PODE SER VAZIO", tce9},
        {arq, 1, "CAMPO RUBRICA DA DESPESA NÃO PODE SER VAZIO", tce9},
        {arq, 1, "CAMPO F.R. DETALH. RO DO EMPENHO NÃO PODE SER VAZIO",
         "EMPENHO Nº 9 da Entidade 1"},
        {arq, 1, "CPF DO FORNECEDOR DO EMPENHO NÃO PODE SER VAZIO", "EMPENHO Nº 9"},
        {arq, 1, "CPF/CNPJ NÃO ENCONTRADO NA TABELA DE FORNECEDORES",
         "EMPENHO Nº 9 da Entidade nº 1"},
        {arq, 1, "HISTÓRICO DO EMPENHO NÃO PODE SER VAZIO", contas9},
        {arq, 1, "HISTÓRICO DO EMPENHO COM MENOS DE 10 CARACTERES", contas9},
        {arq, 1, "PROCESSO DE DESPESA NÃO PODE SER VAZIO", contas9},
        // A blank taxpayer number is still a creditor's number.
        {arq, 2, "CPF DO FORNECEDOR DO EMPENHO NÃO PODE SER VAZIO", "EMPENHO Nº 134"},
        {arq, 5, "HISTÓRICO DO EMPENHO COM MENOS DE 10 CARACTERES",
         "MÓDULO CONTAS - MENU DESPESAS - EMPENHO (EMPENHO Nº 135 da Entidade nº 1)"},
        // A resto of 2008 whose movements are all of 2010: its codes are
        // registered for 2010 only.
        {arq, 15, "FUNÇÃO NÃO ENCONTRADA (04/2008)", ""},
        {arq, 15, "SUBFUNÇÃO NÃO ENCONTRADA (122/2008)", ""},
        {arq, 15, "PROJATIV NÃO ENCONTRADO (2001/2008)", ""},
        {arq, 15, "PROGRAMA NÃO ENCONTRADO (0001/2008)", ""},
        {arq, 16, "CAMPO F.R. INDUSO DO EMPENHO NÃO PODE SER VAZIO", fr77},
        {arq, 16, "CAMPO F.R. GRUPO DO EMPENHO NÃO PODE SER VAZIO", fr77},
        {arq, 16, "CAMPO F.R. CODIGO DO EMPENHO NÃO PODE SER VAZIO", fr77},
        {arq, 16, "CAMPO F.R. DETALH. RO DO EMPENHO NÃO PODE SER VAZIO", fr77},
        // Programme 0005 is not in TABPROGRAMA, so no registry row has it.
        {arq, 16, "PROGRAMA NÃO ENCONTRADO (0005/2010)", ""},
    };
    EXPECT_EQ(entries(r.log), expected);

    // The checks after the run read the commitments back from the program folder.
    const RecordSet empro = datapacket::load(h.programFile("empro.xml"));
    ASSERT_EQ(empro.rowCount(), 16);
    QStringList numeros, rubricas;
    for (qsizetype i = 0; i < empro.rowCount(); ++i) {
        numeros << empro.text(i, "empNumero");
        rubricas << empro.text(i, "empCodigoRubricaDespesa");
    }
    EXPECT_EQ(numeros, tagValues(file, "empNumero"));
    EXPECT_EQ(rubricas, tagValues(file, "empCodigoRubricaDespesa"));
}

TEST(CommitmentExport, ConsolidatedRemittanceKeepsTheSelectedEntity) {
    ExportHarness h(data());
    h.req.consolidada = true;
    h.run({"EMPENHOS"});
    EXPECT_EQ(h.written("Empenho"), expectedFile("Empenho.xml"));
}

// Other entities' files: the câmara numbers its own commitments; the
// foundation has no audit-court code yet.
TEST(CommitmentExport, EntityOfTheFile) {
    struct Case {
        const char* entity;
        const char* option;
        QStringList entidade, numero, subfuncao;
    } cases[] = {
        {"02 - CÂMARA MUNICIPAL DE TESTE", "S", {"0056"}, {"20112000007"}, {"031"}},
        {"02 - CÂMARA MUNICIPAL DE TESTE", "N", {"0056"}, {"2011000007"}, {"031"}},
        {"03 - FUNDAÇÃO CULTURAL DE TESTE", "S", {"0000"}, {"2011000003"}, {"392"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " " + c.option);
        ExportHarness h(data());
        h.inst.exec({QStringLiteral("UPDATE CADCLI SET CONCEMP_NEMPGSIGAP = '%1'").arg(c.option)});
        h.req.entityItem = QString::fromUtf8(c.entity);
        const ExportResult r = h.run({"EMPENHOS"});
        const QByteArray file = h.written("Empenho");
        EXPECT_EQ(tagValues(file, "empCodigoEntidade"), c.entidade);
        EXPECT_EQ(tagValues(file, "empNumero"), c.numero);
        EXPECT_EQ(tagValues(file, "empCodigoSubFuncao"), c.subfuncao);
        EXPECT_TRUE(entriesOf(r.log, "EMPENHO.XML").isEmpty());
    }
}

TEST(CommitmentExport, ComposedNumber) {
    TestInstallation inst(QString::fromUtf8(kSampleMunicipality));
    struct Case {
        const char* option;
        qint64 ano;
        const char* empresa;
        Value nempg;
        QString expected;
    } cases[] = {
        {"N", 2011, "2", 7, "2011000007"},        {"S", 2011, "2", 7, "20112000007"}, // NEMP 'T'
        {"S", 2011, "1", 123, "20111000123"},                                         // TIPO 1
        {"S", 2011, "3", 5, "2011000005"},                                            // neither
        {"S", 2011, "9", 1, "2011000001"},        // no such entity
        {"N", 2009, "1", 88, "2009000088"},       // a resto keeps its year
        {"N", 2011, "1", 1234567, "20111234567"}, // more than six digits stay
        {"N", 2011, "1", Value(), "2011000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        inst.exec({QStringLiteral("UPDATE CADCLI SET CONCEMP_NEMPGSIGAP = '%1'").arg(c.option)});
        db::Transaction tr(inst.dm().Conexao, db::Transaction::Mode::ReadOnly);
        CommitmentNumber numero(tr);
        EXPECT_EQ(numero.empNumero(c.ano, c.empresa, c.nempg), c.expected);
    }
}

TEST(CommitmentExport, ProcurementModality) {
    struct Case {
        const char* licit;
        const char* modalidade;
    } cases[] = {
        {"DISPENSA DE LICITAÇÃO", "01"},
        {"Inexigibilidade", "02"},
        {"CONVITE 3/2011", "03"},
        {"TOMADA DE PREÇOS", "04"},
        {"CONCORRENCIA", "05"},
        {"Concorrência Pública", "05"},
        {"PREGÃO PRESENCIAL - REGISTRO DE PREÇOS", "09"},
        {"PREGAO ELETRONICO - REGISTRO DE PRECOS", "10"},
        {"REGISTRO DE PREÇOS", "06"},
        {"PREGÃO PRESENCIAL", "07"},
        {"pregão eletrônico", "08"},
        {"DISPENSA - REGISTRO DE PREÇOS", "01"}, // the first match wins
        {"LEILÃO", "99"},
        {"", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.licit);
        EXPECT_EQ(modalidadeLicitacao(QString::fromUtf8(c.licit)), c.modalidade);
    }
}

// A stop inside the rows writes neither the SIGAP file nor the auxiliary file:
// an older auxiliary file stays for the checks, the older SIGAP file is gone.
TEST(CommitmentExport, StopKeepsTheOlderFiles) {
    const StopCase cases[] = {
        {"EMPENHOS", "Empenho", "empro.xml"},
        {"RubricaDespesa", "RubricaDespesa", "rubdes.xml"},
    };
    for (const StopCase& c : cases)
        expectStopKeepsTheOlderFiles(data(), c);
}
