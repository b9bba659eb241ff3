#include "export/ExpenseStagesSample.h"
#include "export/ExportHarness.h"

#include "data/DataPacket.h"
#include "export/generators/CommitmentExports.h"
#include "export/generators/CommitmentNumber.h"

#include <QRegularExpression>

#include <algorithm>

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
        // The supplier with bad data: the file read back finds its check digits.
        {arq, 8, kBadCpf.arg("8, empCnpjCpf (linha 187)"), kSuppliers},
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
        QList<Entry> logged;
    } cases[] = {
        // The câmara's commitment is to the supplier with bad data.
        {"02 - CÂMARA MUNICIPAL DE TESTE",
         "S",
         {"0056"},
         {"20112000007"},
         {"031"},
         {{"EMPENHO.XML", 1, kBadCpf.arg("1, empCnpjCpf (linha 19)"), kSuppliers}}},
        {"02 - CÂMARA MUNICIPAL DE TESTE",
         "N",
         {"0056"},
         {"2011000007"},
         {"031"},
         {{"EMPENHO.XML", 1, kBadCpf.arg("1, empCnpjCpf (linha 19)"), kSuppliers}}},
        {"03 - FUNDAÇÃO CULTURAL DE TESTE", "S", {"0000"}, {"2011000003"}, {"392"}, {}},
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
        EXPECT_EQ(entriesOf(r.log, "EMPENHO.XML"), c.logged);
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
        {"N", 2011, "2", 7, "2011000007"},
        {"S", 2011, "2", 7, "20112000007"},       // NEMP 'T'
        {"S", 2011, "1", 123, "20111000123"},     // TIPO 1
        {"S", 2011, "3", 5, "2011000005"},        // neither
        {"S", 2011, "9", 1, "2011000001"},        // no such entity
        {"N", 2009, "1", 88, "2009000088"},       // a resto keeps its year
        {"N", 2011, "1", 1234567, "20111234567"}, // more than six digits stay
        {"N", 2011, "1", Value(), ""},            // no number: none is made up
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

// What the host lacks is not made up in silence: a commitment without value
// keeps its value empty, a negative sum that is not an annulment goes as the
// layout wants it (its absolute value with "+"), and both are logged. An
// annulment's negative sum is the normal case.
TEST(CommitmentExport, ValuesTheHostLacks) {
    ExportHarness h(data());
    h.inst.exec(
        {"INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) "
         "VALUES (30, 10, 140, 'OR', '2011-03-06', -40.00, 1, '3.3.90.39.01', "
         "'Empenho lançado com valor negativo', '70/2011')",
         "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) "
         "VALUES (31, 10, 141, 'OR', '2011-03-07', NULL, 1, '3.3.90.39.01', "
         "'Empenho lançado sem valor', '71/2011')"});
    const ExportResult r = h.run({"EMPENHOS"});
    const QByteArray file = h.written("Empenho");
    const QStringList numeros = tagValues(file, "empNumero");
    const QStringList valores = tagValues(file, "empValor");
    const QStringList sinais = tagValues(file, "empSinalValor");
    ASSERT_EQ(valores.size(), numeros.size());
    ASSERT_EQ(sinais.size(), numeros.size());

    const struct {
        const char* numero;
        const char* valor;
        const char* sinal;
        const char* logged; // nullptr: nothing about the value
    } cases[] = {
        {"2011000140", "40.00", "+",
         "VALOR NEGATIVO (-40.00) EM MOVIMENTO QUE NÃO É ANULAÇÃO, ENVIADO COMO 40.00 COM SINAL +"},
        {"2011000141", "", "+", "VALOR DO EMPENHO NÃO PODE SER VAZIO"},
        {"2011000123", "150.25", "-", nullptr}, // the two annulments of 5 March
    };
    QList<Entry> valueEntries;
    for (const Entry& e : entriesOf(r.log, "EMPENHO.XML"))
        if (e.descricao.startsWith(u"VALOR")) valueEntries.append(e);
    QList<Entry> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numero);
        qsizetype i = -1;
        for (qsizetype k = 0; k < numeros.size() && i < 0; ++k)
            if (numeros[k] == QLatin1String(c.numero) && sinais[k] == QLatin1String(c.sinal)) i = k;
        ASSERT_GE(i, 0);
        EXPECT_EQ(valores[i], c.valor);
        if (c.logged)
            expected.append({"EMPENHO.XML", i + 1, QString::fromUtf8(c.logged),
                             "MÓDULO CONTAS - MENU DESPESAS - EMPENHO (EMPENHO Nº " +
                                 QString::fromLatin1(c.numero).right(3) + " da Entidade nº 1)"});
    }
    std::sort(expected.begin(), expected.end(),
              [](const Entry& a, const Entry& b) { return a.linha < b.linha; });
    EXPECT_EQ(valueEntries, expected);
}

// A movement whose commitment has no number (NEMPG) gets no made-up number
// "...000000" in any of the five files that compose it: the numbers stay empty
// and every such row is logged with the movement and where to fix it.
TEST(CommitmentExport, CommitmentWithoutNumberInEveryExpenseFile) {
    const struct {
        const char* generator;
        const char* arq;
        const char* root;
        QStringList tags;
        const char* movimento;
    } cases[] = {
        {"EMPENHOS", "EMPENHO.XML", "Empenho", {"empNumero"}, "EMPENHO"},
        {"Liquidacao",
         "LIQUIDACAO.XML",
         "Liquidacao",
         {"liqEmpenhoNumero", "liqNumeroLiquidacao"},
         "LIQUIDAÇÃO"},
        {"ComprovanteLiquidacao",
         "COMPROVANTELIQUIDACAO.XML",
         "ComprovanteLiquidacao",
         {"cliEmpenhoNumero", "cliNumeroLiquidacao"},
         "COMPROVANTE"},
        {"Pagamento",
         "PAGAMENTO.XML",
         "Pagamento",
         {"pagEmpenhoNumero", "pagNumeroPagamento", "pagNumeroLiquidacao"},
         "PAGAMENTO"},
        {"PagamentoFinanceiro",
         "PAGAMENTOFINANCEIRO.XML",
         "PagamentoFinanceiro",
         {"pfiEmpenhoNumero", "pfiNumeroLiquidacao", "pfiNumeroPagamento"},
         "PAGAMENTO"},
    };
    const QString descricao = "NÚMERO DO EMPENHO NÃO PODE SER VAZIO";
    const QRegularExpression inventado("^\\d{4}0{6}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generator);
        ExportHarness h(expenseStagesScript());
        h.inst.exec({"UPDATE DESPES SET NEMPG = NULL WHERE PKEMP = 1"});
        const ExportResult r = h.run({c.generator});
        const QByteArray file = h.written(c.root);
        ASSERT_FALSE(file.isEmpty());

        QList<qint64> linhas;
        for (const Entry& e : entriesOf(r.log, c.arq)) {
            if (e.descricao != descricao) continue;
            linhas.append(e.linha);
            EXPECT_TRUE(e.resolver.startsWith("MÓDULO CONTAS - MENU DESPESAS - EMPENHO (" +
                                              QString::fromUtf8(c.movimento) + " DE "))
                << e.resolver.toStdString();
            EXPECT_TRUE(e.resolver.endsWith(" da Entidade nº 1)")) << e.resolver.toStdString();
        }
        EXPECT_FALSE(linhas.isEmpty());
        for (const QString& tag : c.tags) {
            const QStringList values = tagValues(file, tag);
            QList<qint64> vazias;
            for (qsizetype i = 0; i < values.size(); ++i) {
                EXPECT_FALSE(inventado.match(values[i]).hasMatch())
                    << (tag + u' ' + values[i]).toStdString();
                if (values[i].isEmpty()) vazias.append(i + 1);
            }
            EXPECT_EQ(vazias, linhas) << tag.toStdString();
        }
    }
}

// The movements come from the database in any order: a commitment stored after
// its annulment still comes first among the rows of its number, as it would in
// the order of their keys.
TEST(CommitmentExport, MovementsStoredOutOfOrderKeepTheOrderOfTheirKeys) {
    ExportHarness h(data());
    h.inst.exec(
        {"INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, "
         "PRODU, PROC) VALUES (41, 40, 10, 150, 'AN', '2011-03-09', -10.00, 1, '3.3.90.39.01', "
         "'Anulação do empenho de cartuchos', '90/2011')",
         "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CATEC, PRODU, PROC) "
         "VALUES (40, 10, 150, 'OR', '2011-03-08', 60.00, 1, '3.3.90.39.01', "
         "'Aquisição de cartuchos de impressora', '90/2011')",
         "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, PKEMP) "
         "VALUES (90, 1, '192410101000000', '2011-03-08', 60.00, 0, 1, 40)"});
    h.run({"EMPENHOS"});
    const QByteArray file = h.written("Empenho");
    const QStringList numeros = tagValues(file, "empNumero");
    const QStringList sinais = tagValues(file, "empSinalValor");
    ASSERT_EQ(sinais.size(), numeros.size());
    ASSERT_FALSE(numeros.isEmpty()) << h.port.messages.join(u'\n').toStdString();
    QStringList deste;
    for (qsizetype i = 0; i < numeros.size(); ++i)
        if (numeros[i] == u"2011000150") deste << sinais[i];
    EXPECT_EQ(deste, (QStringList{"+", "-"}));
}
