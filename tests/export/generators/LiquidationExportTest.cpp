#include "export/ExpenseStagesSample.h"
#include "export/ExportHarness.h"

#include "data/DataPacket.h"
#include "export/generators/LiquidationExports.h"

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

const QString kLiq = "LIQUIDACAO.XML";
const QString kComp = "COMPROVANTELIQUIDACAO.XML";

// The resolution of a liquidation of the month without a document.
Entry semComprovante(qint64 linha, const char* empenho, const char* ficha, const char* empresa) {
    return {kComp, linha, "Liquidação não possui comprovante informado.",
            QString("Informe o documento na liquidação. MÓDULO CONTAS - LIQUIDAÇÃO (EMPENHO Nº ") +
                empenho + ", FICHA Nº " + ficha + " DA EMPRESA Nº " + empresa + ")"};
}

} // namespace

// Composed numbers (restos with their own year), annulments written positive
// with sign "-", the commitment's value for a liquidation numbered 0 or made
// at commitment time, the history of the commitment when the movement has
// none, and the restos liquidated in 2010 that every month repeats.
TEST(LiquidationExport, FileLogAndAuxiliaryFile) {
    ExportHarness h(expenseStagesScript());
    const ExportResult r = h.run({"EMPENHOS", "Liquidacao"});
    ASSERT_EQ(r.outcome, Outcome::WithErrors) << h.port.messages.join('\n').toStdString();
    const QByteArray file = h.written("Liquidacao");
    EXPECT_EQ(file, expectedFile("Liquidacao.xml"));
    ASSERT_EQ(h.port.rows.size(), 2);
    EXPECT_EQ(h.port.rows[1].name, kLiq);
    EXPECT_EQ(h.port.rows[1].rows, "10");
    EXPECT_EQ(h.port.rows[1].status, FileRow::Status::WithErrors);

    // 46 is a May commitment: EMPENHO.XML of March does not have it.
    const QList<Entry> expected = {
        {kLiq, 1, "EMPENHO Nº 46 NÃO ENCONTRATO NA TABELA DE EMPENHOS",
         "VERIFIQUE AS DATAS DO EMPENHO E DAS LIQUIDAÇÕES"},
        {kLiq, 10, "CAMPO CNPJ/CPF NÃO PODE SER VAZIO",
         "MÓDULO CONTAS - MENU CADASTRO AUXILIARES - FORNCEDORES (EMPENHO Nº 134)"},
        {kLiq, 9, kBadCpf.arg("9, liqCnpjCpf (linha 117)"), kSuppliers},
    };
    EXPECT_EQ(entriesOf(r.log, kLiq), expected);

    // The checks after the run read the liquidations back by these fields.
    const RecordSet liqro = datapacket::load(h.programFile("liqro.xml"));
    ASSERT_EQ(liqro.rowCount(), 10);
    EXPECT_EQ(column(liqro, "liqEmpenhoNumero"), tagValues(file, "liqEmpenhoNumero"));
    EXPECT_EQ(column(liqro, "liqNumeroLiquidacao"), tagValues(file, "liqNumeroLiquidacao"));

    // Every commitment found is written under the number EMPENHO.XML gives it.
    const QStringList empenhos = tagValues(h.written("Empenho"), "empNumero");
    for (const QString& n : tagValues(file, "liqEmpenhoNumero"))
        EXPECT_TRUE(n == "2011000046" || empenhos.contains(n)) << n.toStdString();
}

// The filter takes the selected entity's rows whatever the remittance.
TEST(LiquidationExport, ConsolidatedRemittanceKeepsTheSelectedEntity) {
    ExportHarness h(expenseStagesScript());
    h.req.consolidada = true;
    h.run({"EMPENHOS", "Liquidacao"});
    EXPECT_EQ(h.written("Liquidacao"), expectedFile("Liquidacao.xml"));
}

// One element per document, two for the liquidation with two; the missing
// documents of the month are logged first (the restos' liquidation of March
// 2010 too: the month counts, not the year), the câmara's only in the
// consolidated remittance.
TEST(LiquidationExport, ReceiptsAndMissingDocuments) {
    struct Case {
        bool consolidada;
        QList<Entry> log;
    } cases[] = {
        {false,
         {semComprovante(1, "131", "10", "1"),
          semComprovante(2, "88", "20", "1"),
          {kComp, 5, "EMPENHO Nº 46 NÃO ENCONTRADO NA TABELA DE EMPENHOS",
           "VERIFIQUE AS DATAS DO EMPENHO E DAS LIQUIDAÇÕES"}}},
        {true,
         {semComprovante(1, "7", "15", "2"),
          semComprovante(2, "131", "10", "1"),
          semComprovante(3, "88", "20", "1"),
          {kComp, 5, "EMPENHO Nº 46 NÃO ENCONTRADO NA TABELA DE EMPENHOS",
           "VERIFIQUE AS DATAS DO EMPENHO E DAS LIQUIDAÇÕES"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consolidada ? "consolidada" : "normal");
        ExportHarness h(expenseStagesScript());
        h.req.consolidada = c.consolidada;
        const ExportResult r = h.run({"EMPENHOS", "Liquidacao", "ComprovanteLiquidacao"});
        EXPECT_EQ(h.written("ComprovanteLiquidacao"), expectedFile("ComprovanteLiquidacao.xml"));
        EXPECT_EQ(entriesOf(r.log, kComp), c.log);
        ASSERT_EQ(h.port.rows.size(), 3);
        EXPECT_EQ(h.port.rows[2].name, kComp);
        EXPECT_EQ(h.port.rows[2].rows, "8");
        EXPECT_EQ(h.port.rows[2].status, FileRow::Status::WithErrors);
        const RecordSet aux = datapacket::load(h.programFile("Compliqro.xml"));
        EXPECT_EQ(column(aux, "cliNumeroLiquidacao"),
                  tagValues(h.written("ComprovanteLiquidacao"), "cliNumeroLiquidacao"));
    }
}

// Documents are checked only in the database's own exercise.
TEST(LiquidationExport, MissingDocumentsOnlyInTheExercise) {
    ExportHarness h(expenseStagesScript());
    struct Case {
        const char* ano;
        qsizetype entries;
    } cases[] = {{"2011", 2}, {"2010", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ano);
        ListPort port;
        RunContext ctx(h.inst.dm(), port);
        ctx.ano = c.ano;
        ctx.mes = "03";
        ctx.CODAUDESP = 1234;
        Verificar_NotasLiquidacao(ctx);
        EXPECT_EQ(ctx.CdsLog.rowCount(), c.entries);
        EXPECT_EQ(ctx.Error, c.entries > 0);
    }
}

TEST(LiquidationExport, DocumentType) {
    struct Case {
        const char* doc;
        const char* tipo;
    } cases[] = {
        {"NOTA FISCAL ELETRÔNICA Nº 5", "01"},
        {"nota fiscal de serviço", "01"},
        {"RECIBO", "02"},
        {"NOTA FISCAL E RECIBO", "01"}, // the first match wins
        {"diária de viagem", "03"},
        {"DIARIA SEM ACENTO", "99"},
        {"FOLHA DE PAGAMENTO – 03/2011", "04"},
        {"BILHETE DE PASSAGEM", "99"},
        {"BILHETE PASSAGEM AÉREA", "05"},
        {"GUIA DE RECOLHIMENTO", "99"},
        {"", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        EXPECT_EQ(tipoDocumentoLiquidacao(QString::fromUtf8(c.doc)), c.tipo);
    }
}

// The foundation has no audit-court code: its liquidations are logged, its
// payments go with code 0000.
TEST(LiquidationExport, EntityWithoutCode) {
    ExportHarness h(expenseStagesScript());
    h.req.entityItem = "03 - FUNDAÇÃO CULTURAL DE TESTE";
    const ExportResult r = h.run({"EMPENHOS", "Liquidacao", "Pagamento"});
    EXPECT_EQ(tagValues(h.written("Liquidacao"), "liqNumeroLiquidacao"),
              QStringList{"2011000003001"});
    EXPECT_EQ(tagValues(h.written("Liquidacao"), "liqCodigoEntidade"), QStringList{""});
    EXPECT_EQ(entriesOf(r.log, kLiq),
              (QList<Entry>{{kLiq, 1, "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO",
                             "MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE (EMPENHO Nº 3)"}}));
    EXPECT_EQ(tagValues(h.written("Pagamento"), "pagCodigoEntidade"), QStringList{"0000"});
    EXPECT_EQ(tagValues(h.written("Pagamento"), "pagNumeroLiquidacao"),
              QStringList{"2011000003001"});
    EXPECT_TRUE(entriesOf(r.log, "PAGAMENTO.XML").isEmpty());
}

// A stop inside the rows writes neither the SIGAP file nor the auxiliary file.
TEST(LiquidationExport, StopKeepsTheOlderFiles) {
    const StopCase cases[] = {
        {"Liquidacao", "Liquidacao", "liqro.xml"},
        {"ComprovanteLiquidacao", "ComprovanteLiquidacao", "Compliqro.xml"},
        {"Pagamento", "Pagamento", "pagro.xml"},
        {"PagamentoFinanceiro", "PagamentoFinanceiro", "pfiro.xml"},
    };
    for (const StopCase& c : cases)
        expectStopKeepsTheOlderFiles(expenseStagesScript(), c);
}
