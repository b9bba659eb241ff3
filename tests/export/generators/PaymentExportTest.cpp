#include "export/ExpenseStagesSample.h"
#include "export/ExportHarness.h"
#include "export/SampleMunicipality.h"

#include "data/DataPacket.h"

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

const QString kPag = "PAGAMENTO.XML";

Entry naoEncontrada(qint64 linha, const char* liquidacao, const char* empenho) {
    return {kPag, linha,
            QString("LIQUIDAÇÃO ") + liquidacao + " NÃO ENCONTRADA NA TABELA DE LIQUIDAÇÃO",
            QString("VERIFIQUE AS DATAS DE LIQUIDAÇÃO E PAGAMENTO SE ESTÃO CORRETAS (EMPENHO Nº ") +
                empenho + ")"};
}

} // namespace

// Payment, liquidation and commitment numbers; an annulment written positive
// with sign "-" under the number of the payment it annuls; liquidation 1 for
// the commitment liquidated at commitment time and for liquidation 0; the
// debit and credit accounts, the order without cheque with an empty credit
// account; restos with their own year, body and unit.
TEST(PaymentExport, FileLogAndAuxiliaryFile) {
    ExportHarness h(expenseStagesScript());
    const ExportResult r = h.run({"Pagamento"});
    ASSERT_EQ(r.outcome, Outcome::WithErrors) << h.port.messages.join('\n').toStdString();
    const QByteArray file = h.written("Pagamento");
    EXPECT_EQ(file, expectedFile("Pagamento.xml"));
    ASSERT_EQ(h.port.rows.size(), 1);
    EXPECT_EQ(h.port.rows[0].name, kPag);
    EXPECT_EQ(h.port.rows[0].rows, "11");
    EXPECT_EQ(h.port.rows[0].status, FileRow::Status::WithErrors);

    // 45 pays in March its liquidation of April; 132 has no liquidation at
    // all, though other commitments have a liquidation 1.
    EXPECT_EQ(entriesOf(r.log, kPag),
              (QList<Entry>{naoEncontrada(5, "1", "45"), naoEncontrada(8, "1", "132")}));

    // The checks after the run read the payments back by these fields.
    const RecordSet pagro = datapacket::load(h.programFile("pagro.xml"));
    ASSERT_EQ(pagro.rowCount(), 11);
    EXPECT_EQ(column(pagro, "pagEmpenhoNumero"), tagValues(file, "pagEmpenhoNumero"));
    EXPECT_EQ(column(pagro, "PAGNUMEROLIQUIDACAO"), tagValues(file, "pagNumeroLiquidacao"));
}

// A payment's liquidation is looked for on the payment's own commitment, in
// the liquidations up to the reference month (and the restos' of other years).
TEST(PaymentExport, LiquidationOfTheSameCommitment) {
    struct Case {
        const char* change;
        bool logged;
    } cases[] = {
        {nullptr, true}, // liquidation 1 only on other commitments
        {"INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 1, '2011-03-14', 10)", false},
        {"INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 1, '2011-04-01', 10)", true},
        {"INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 2, '2011-03-14', 10)", true},
        // Annulled to nothing, it still counts.
        {"INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 1, '2011-03-14', 0)", false},
        {"UPDATE DESPES SET DTLIQ = '2011-02-25' WHERE PKEMP = 7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change ? c.change : "as is");
        ExportHarness h(expenseStagesScript());
        if (c.change) h.inst.exec({c.change});
        const ExportResult r = h.run({"Pagamento"});
        bool logged = false;
        for (const Entry& e : entriesOf(r.log, kPag))
            logged = logged || e.resolver.endsWith("(EMPENHO Nº 132)");
        EXPECT_EQ(logged, c.logged);
    }
}

// The trial-balance account the payment settles, row by row of the rule:
// restos by ficha type, entity type and prior-year function and category;
// the exercise's commitments by the ficha's category.
TEST(PaymentExport, DebitAccount) {
    struct Case {
        int entity; // 1 prefeitura (TIPO 1), 2 câmara (TIPO 2)
        bool resto;
        const char* fichaTipo;
        const char* funcao; // prior-year function of a resto
        const char* catec;  // prior-year category of a resto, else the ficha's
        const char* conta;
    } cases[] = {
        {1, true, "PR", "09", "3.3.90.47.00", "21211020004000000000"},
        {1, true, "PR", "09", "3.1.90.11.00", "21212020004000000000"},
        {1, true, "PR", "09", "3.1.90.13.00", "21213010004000000000"},
        {1, true, "PR", "09", "3.1.91.13.00", "21213010004000000000"},
        {1, true, nullptr, "04", "3.3.90.39.00", "21211020002000000000"},
        {1, true, "OU", "04", "3.3.90.30.00", "21211020002000000000"},
        {1, true, nullptr, "04", "3.1.90.11.00", "21212020002000000000"},
        {1, true, nullptr, "04", "3.1.91.13.00", "21213160002000000000"},
        {1, true, nullptr, "04", "3.1.90.13.00", "21213010002000000000"},
        {1, true, nullptr, "01", "3.3.90.39.00", "21212020002000000000"},
        {1, true, "PR", "10", "3.3.90.39.00", "21212020002000000000"},
        {2, true, nullptr, "01", "3.3.90.39.00", "21211020003000000000"},
        {2, true, nullptr, "01", "3.1.90.11.00", "21212020003000000000"},
        {2, true, nullptr, "01", "3.1.90.13.00", "21213010003000000000"},
        {2, true, nullptr, "01", "3.1.91.13.00", "21213160002000000000"},
        {2, true, nullptr, "01", "3.1.92.13.00", "21212020002000000000"},
        {2, true, nullptr, "04", "3.3.90.39.00", "21212020002000000000"},
        {1, false, nullptr, nullptr, "3.3.90.39.00", "21211010000000000000"},
        {1, false, "PR", nullptr, "3.1.90.11.00", "21212010000000000000"},
        {1, false, nullptr, nullptr, "3.1.90.13.00", "21213010001000000000"},
        {1, false, nullptr, nullptr, "3.1.91.13.00", "21213160001000000000"},
        {1, false, nullptr, nullptr, "3.1.92.13.00", "21211010000000000000"},
        {1, false, nullptr, nullptr, nullptr, "21211010000000000000"},
    };
    ExportHarness h(QString::fromUtf8(kSampleMunicipality));
    QStringList sql;
    QMap<QString, QString> expected[3];
    int n = 0;
    for (const Case& c : cases) {
        const int key = 1000 + ++n;
        const auto text = [](const char* v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL");
        };
        sql << QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, TIPO, PODER, "
                              "UNIDADE, CATEC) VALUES (%1, %2, '%3', '%4', %5, '02', '01', %6)")
                   .arg(key)
                   .arg(c.entity)
                   .arg(c.resto ? "S" : "N")
                   .arg(c.resto ? "321110000000000" : "331100000000000")
                   .arg(text(c.fichaTipo))
                   .arg(c.resto ? "NULL" : text(c.catec));
        const QString cfpro =
            c.resto ? QStringLiteral("'%1.122.0001.2001'").arg(c.funcao) : QStringLiteral("NULL");
        sql << QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, "
                              "CATEC_ANT, CODLO_ANT, CFPRO_ANT, ANO_RESTO) VALUES (%1, %1, %2, "
                              "'%3', '2010-05-05', 10, %4, %5, %6, %7)")
                   .arg(key)
                   .arg(n)
                   .arg(c.resto ? "EX" : "OR")
                   .arg(c.resto ? text(c.catec) : "NULL")
                   .arg(c.resto ? "'030201'" : "NULL")
                   .arg(cfpro)
                   .arg(c.resto ? "2010" : "NULL");
        sql << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VAPAG) VALUES "
                              "(%1, 1, 1, '2011-02-01', 10)")
                   .arg(key);
        sql << QStringLiteral("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (%1, 1, 1)")
                   .arg(key);
        expected[c.entity].insert(QStringLiteral("2010%1").arg(n, 6, 10, QChar('0')), c.conta);
    }
    h.inst.exec(sql);
    for (const int entity : {1, 2}) {
        SCOPED_TRACE(entity);
        h.req.entityItem =
            entity == 1 ? "01 - PREFEITURA MUNICIPAL DE TESTE" : "02 - CÂMARA MUNICIPAL DE TESTE";
        h.run({"Pagamento"});
        const QByteArray file = h.written("Pagamento");
        const QStringList numeros = tagValues(file, "pagEmpenhoNumero");
        const QStringList contas = tagValues(file, "pagDebitoCodigoContaBalancete");
        QMap<QString, QString> got;
        for (qsizetype i = 0; i < numeros.size() && i < contas.size(); ++i)
            got.insert(numeros[i], contas[i]);
        EXPECT_EQ(got, expected[entity]);
    }
}

// Apportionments over cheques and transfers; an annulment's with sign "-"
// under the number of the payment annulled.
TEST(PaymentExport, FinancialPayments) {
    ExportHarness h(expenseStagesScript());
    const ExportResult r = h.run({"PagamentoFinanceiro"});
    EXPECT_EQ(r.outcome, Outcome::Success) << h.port.messages.join('\n').toStdString();
    const QByteArray file = h.written("PagamentoFinanceiro");
    EXPECT_EQ(file, expectedFile("PagamentoFinanceiro.xml"));
    ASSERT_EQ(h.port.rows.size(), 1);
    EXPECT_EQ(h.port.rows[0].rows, "12");
    EXPECT_EQ(h.port.rows[0].status, FileRow::Status::Generated);
    EXPECT_TRUE(r.log.isEmpty());
    const RecordSet pfiro = datapacket::load(h.programFile("pfiro.xml"));
    EXPECT_EQ(column(pfiro, "pfiNumeroPagamento"), tagValues(file, "pfiNumeroPagamento"));
}

// The filters take the selected entity's rows whatever the remittance.
TEST(PaymentExport, ConsolidatedRemittanceKeepsTheSelectedEntity) {
    struct Case {
        const char* generator;
        const char* root;
        const char* expected;
    } cases[] = {
        {"Pagamento", "Pagamento", "Pagamento.xml"},
        {"PagamentoFinanceiro", "PagamentoFinanceiro", "PagamentoFinanceiro.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generator);
        ExportHarness h(expenseStagesScript());
        h.req.consolidada = true;
        h.run({c.generator});
        EXPECT_EQ(h.written(c.root), expectedFile(c.expected));
    }
}
