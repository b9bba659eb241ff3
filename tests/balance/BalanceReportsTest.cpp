/*
 * Checks that the report builders turn balance data into printable report::Document values:
 * balanceReport for the trial balance, inconsistencyReport and titlePostingsReport for error
 * listings, ledgerReport for the ledger, and ledgerHeader for the ledger's header. Most tests fill
 * the input by hand, build the document and compare the title, subtitle, page size, column titles
 * and the exact text of each cell. This fixes how codes are masked, how amounts are rounded and
 * signed, and which cells stay empty. The last test uses BalanceFixture's database to vary the
 * CADCLI and LOGO tables that ledgerHeader reads.
 */
#include "balance/report/BalanceReports.h"

#include "balance/BalanceFixture.h"

#include <QBuffer>
#include <QImage>

using namespace sigap;
using namespace sigap::balance;
using namespace sigap::test;

namespace {

// Returns the column titles in order, so that a single comparison checks the count, the order and
// the wording of the columns.
QStringList titles(const report::Document& doc) {
    QStringList out;
    for (const report::Column& c : doc.columns)
        out << c.title;
    return out;
}

// A synthetic row of entity 0 and an analytic row of entity 2 cover both row styles: bold versus
// plain, indented title, masked code, two-digit entity and the D/C cell.
TEST(BalanceReports, PrintedBalanceRowsAndTotals) {
    BalanceView view;
    // Period 3 comes back as the subtitle "Março".
    view.period = 3;
    view.type = BalanceType::Conjunto;
    BalanceRow synthetic;
    synthetic.ug = 0;
    synthetic.balco = "100000000000000";
    synthetic.titco = "ATIVO";
    synthetic.tipo = "S";
    // Only the final balance is set, so the other amounts keep their defaults and print as "0,00".
    // The negative value rounds and prints in parentheses: -1234.565 becomes "(1.234,57)".
    synthetic.saldoFinal = money("-1234.565");
    BalanceRow analytic;
    analytic.ug = 2;
    analytic.balco = "111000000000000";
    analytic.titco = "CAIXA";
    analytic.tipo = "A";
    analytic.dc = "D";
    analytic.grupo = "F";
    analytic.debit = money("10");
    view.rows = {synthetic, analytic};
    // The summary expectations below show these totals printed in order as previous balance,
    // debit, credit and current balance.
    view.totals = {money("-1"), money("10"), money("0"), money("9")};
    report::Header header;
    header.entidade = "PREFEITURA";

    const report::Document doc = balanceReport(view, header);
    EXPECT_EQ(doc.title, "BALANCETE-CONJUNTO");
    EXPECT_EQ(doc.subtitle, "Março");
    EXPECT_EQ(doc.header.entidade, "PREFEITURA");
    EXPECT_TRUE(doc.shading);
    EXPECT_EQ(doc.pageLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(titles(doc),
              (QStringList{"C O N T A", "E N T.", "T I T U L O S", "GR", "SALDO ANTERIOR", "DÉBITO",
                           "CRÉDITO", "SALDO ATUAL", "D_C"}));
    ASSERT_EQ(doc.groups.size(), 1u);
    const auto& rows = doc.groups[0].rows;
    ASSERT_EQ(rows.size(), 2u);
    // The synthetic row has no dc, so its last cell is empty. Its title is not indented, while the
    // analytic row below gets three leading spaces and shows its group "F".
    EXPECT_EQ(rows[0].cells, (QStringList{"1.0.0.0.0.00.00.00.00.00", "00", "ATIVO", "", "0,00",
                                          "0,00", "0,00", "(1.234,57)", ""}));
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(rows[1].cells, (QStringList{"1.1.1.0.0.00.00.00.00.00", "02", "   CAIXA", "F", "0,00",
                                          "10,00", "0,00", "0,00", "D"}));
    EXPECT_FALSE(rows[1].bold);
    ASSERT_EQ(doc.summary.size(), 1u);
    // The totals line has eight cells, one fewer than the columns, because it has no D_C cell. Its
    // negative total keeps a minus sign rather than the parentheses used in the rows.
    EXPECT_EQ(doc.summary[0].cells,
              (QStringList{"", "", "TOTAIS", "", "-1,00", "10,00", "0,00", "9,00"}));
}

// Each text line of the inconsistency list becomes a one-cell row in a single captioned group, and
// period 13 gives the closing subtitle.
TEST(BalanceReports, InconsistencyListAndTitlePostings) {
    const report::Document list =
        inconsistencyReport({"linha 1", "linha 2"}, BalanceType::Isolado, 13, {});
    EXPECT_EQ(list.title, "BALANCETE-ISOLADO");
    EXPECT_EQ(list.subtitle, "13º Mês - Encerramento");
    ASSERT_EQ(list.groups.size(), 1u);
    EXPECT_EQ(list.groups[0].caption, "Relação de inconsistências");
    ASSERT_EQ(list.groups[0].rows.size(), 2u);
    EXPECT_EQ(list.groups[0].rows[1].cells, QStringList{"linha 2"});

    TitlePosting p;
    p.sequencia = 77;
    p.ug = 2;
    p.balco = "111000000000000";
    p.discri = "CAUÇÃO";
    p.datae = QDate(2011, 8, 12);
    p.debit = money("-50");
    // An empty header is enough here; the title-posting report uses Letter pages, unlike the A4
    // trial balance.
    const report::Document titlesDoc = titlePostingsReport({p}, {});
    EXPECT_EQ(titlesDoc.title, "D  I  Á  R  I  O");
    EXPECT_EQ(titlesDoc.subtitle, "ERROS NOS LANÇAMENTOS\nLANÇAMENTOS FORAM EFETUADOS EM CONTAS "
                                  "SINTÉTICAS(TÍTULOS) VERIFIQUE AS CLASSIFICAÇÕES ORÇAMENTÁRIAS "
                                  "ABAIXO !!!");
    EXPECT_EQ(titlesDoc.pageLayout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(titles(titlesDoc), (QStringList{"N.Controle", "Data", "Entidade", "Conta",
                                              "Histórico do lançamento", "Débito", "Crédito"}));
    ASSERT_EQ(titlesDoc.groups.size(), 1u);
    EXPECT_EQ(
        titlesDoc.groups[0].rows[0].cells,
        (QStringList{"77", "12/08/2011", "02", "111000000000000", "CAUÇÃO", "-50,00", "0,00"}));
}

TEST(BalanceReports, LedgerGroups) {
    LedgerAccount a;
    a.balco = "211000000000000";
    a.titco = "FORNECEDORES";
    a.nature = "C";
    // This is a credit-nature account with a -150 opening. The ledger prints balances without
    // their sign ("150,00") and puts the nature letter beside them.
    a.saldoAnterior = money("-150");
    a.debitTotal = a.creditTotal = money("40");
    LedgerPosting p;
    p.ug = 1;
    p.datae = QDate(2011, 2, 20);
    p.discri = "PAGO";
    p.debit = money("40");
    p.saldo = money("-110");
    p.dc = "C";
    a.postings = {p};
    const report::Document doc = ledgerReport({a}, {});
    EXPECT_EQ(doc.title, "R A Z Ã O ");
    EXPECT_EQ(doc.pageLayout.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(titles(doc),
              (QStringList{"DATA", "HISTÓRICO", "DÉBITO", "CRÉDITO", "SALDO", "D/C", "UG"}));
    ASSERT_EQ(doc.groups.size(), 1u);
    const report::Group& g = doc.groups[0];
    EXPECT_EQ(g.caption, "2.1.1.0.0.00.00.00.00.00   FORNECEDORES");
    EXPECT_EQ(g.tag, "C");
    ASSERT_EQ(g.rows.size(), 2u);
    // The opening row has six cells and no entity cell, while each posting row has seven cells
    // ending in the entity as "01".
    EXPECT_EQ(g.rows[0].cells,
              (QStringList{"", "S A L D O   A N T E R I O R . . . .", "", "", "150,00", "C"}));
    EXPECT_EQ(g.rows[1].cells,
              (QStringList{"20/02/2011", "PAGO", "40,00", "0,00", "110,00", "C", "01"}));
    ASSERT_EQ(g.footer.size(), 2u);
    // The movement footer shows the debit and credit totals and their difference. With equal
    // totals the difference is "0,00" and no letter is printed.
    EXPECT_EQ(g.footer[0].cells, (QStringList{"", "M O V I M E N T O   P E R I O D O . . .",
                                              "40,00", "40,00", "0,00", ""}));
    EXPECT_EQ(g.footer[1].cells,
              (QStringList{"", "S A L D O   A T U A L . . . . . . . . .", "", "", "110,00", "C"}));
}

class LedgerHeaderTest : public BalanceFixture {};

// The ledger prints no client block, and the logo only when the host shows it.
TEST_F(LedgerHeaderTest, ExerciseAndLogoWhenShown) {
    // The client name and CGC are filled in the database, yet ledgerHeader must still leave
    // entidade and cnpj empty.
    inst.exec({"UPDATE CADCLI SET CLNT1 = 'PREFEITURA', CGC = '1'"});
    report::Header h = ledgerHeader(dm());
    EXPECT_EQ(h.exercicio, "2011");
    EXPECT_TRUE(h.entidade.isEmpty());
    EXPECT_TRUE(h.cnpj.isEmpty());
    EXPECT_TRUE(h.logo.isNull());

    // A small PNG encoded in memory gives the LOGO row real image data to load.
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // Each pass replaces the single LOGO row. MOSTRA 'N' must leave the header's logo null, and
    // 'S' must load it.
    for (const char* mostra : {"N", "S"}) {
        inst.exec({"DELETE FROM LOGO"});
        db::Transaction tr(dm().Conexao);
        db::Query(tr, "INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, ?)")
            .execute({db::Value::binary(png), QString::fromLatin1(mostra)});
        tr.commit();
        // The streamed MOSTRA value names the pass that failed.
        EXPECT_EQ(ledgerHeader(dm()).logo.isNull(), *mostra == 'N') << mostra;
    }
}

} // namespace
