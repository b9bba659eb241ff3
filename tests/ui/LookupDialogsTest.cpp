/*
 * Exercises the three lookup dialogs against an installation seeded with kData: the entity search,
 * the free-text search over a table and column the caller sets, and the classification search with
 * its code mask and filter. Each test builds its dialog on the fixture's data module and scripted
 * port. It then drives the dialog through its widgets, keys or emitted signals, and reads the
 * listed rows back by field name with the fixture's column helper. The port records every message
 * a dialog shows, so an empty port.shown asserts that no step raised one.
 */
#include "data/DataModule.h"
#include "lookup/ui/ClassificationSearchDialog.h"
#include "lookup/ui/EntitySearchDialog.h"
#include "lookup/ui/TextSearchDialog.h"
#include "support/PrintQString.h"
#include "support/ScriptedPort.h"
#include "support/TestInstallation.h"
#include "widgets/BeigeGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::ScriptedPort;

namespace {

// Rows loaded into the installation for every test. Entities and sources are inserted in code
// order, so any other order in the lists comes from the dialogs. DESDIS gives unit '010101' two
// allocations and '990101' one. A join with TABUNIDADE therefore repeats '010101', and the code
// starting with 9 is there for the classification filter to hide.
const char* kData = R"(
INSERT INTO CADCLI (MEXER, EST) VALUES ('2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA MUNICIPAL');
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL');
INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (10, 'RECURSOS DO FUNDEB');
INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (20, 'RECURSOS PRÓPRIOS');
INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (30, 'CONVÊNIOS');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('010101', '01', '01', '01', 'GABINETE');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('020101', '02', '01', '01', 'SAÚDE');
INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('990101', '99', '01', '01', 'EXTRA');
INSERT INTO DESDIS (FICHA, CODLO) VALUES (1, '010101');
INSERT INTO DESDIS (FICHA, CODLO) VALUES (2, '010101');
INSERT INTO DESDIS (FICHA, CODLO) VALUES (3, '990101');
)";

class LookupDialogs : public ::testing::Test {
protected:
    // Reads the field from the model's rows() by name rather than from a grid column, so a field
    // can be checked even if it is not the column expected. Values are trimmed, so padded text
    // compares equal to the plain literals in the tests.
    QStringList column(const LookupDialog& d, const QString& name) {
        QStringList out;
        for (int r = 0; r < d.model()->rowCount(); ++r)
            out << d.model()->rows().value(r, name).toString().trimmed();
        return out;
    }

    // gtest builds a new fixture for each test, so the DELETE FROM TABEMPRESA in one test does not
    // reach the others.
    test::TestInstallation inst{QString::fromUtf8(kData)};
    ScriptedPort port;
};

TEST_F(LookupDialogs, EntitySearchHandsBackTheRowConfirmed) {
    EntitySearchDialog d(inst.dm(), port);
    QSignalSpy accepted(&d, &QDialog::accepted);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Pesquisa de Entidades");
    EXPECT_EQ(d.objectName(), "FrmPesquisaEmpresa");
    // The entities were seeded as 1 PREFEITURA and then 2 CÂMARA, so this order shows the list is
    // sorted by name.
    EXPECT_EQ(column(d, "NOME"), (QStringList{"CÂMARA MUNICIPAL", "PREFEITURA MUNICIPAL"}));
    EXPECT_EQ(d.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Entidade");
    EXPECT_EQ(d.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Descrição");
    const QModelIndex first = d.model()->index(0, 1);
    // Row colours alternate, and row 0 takes kOddRow.
    EXPECT_EQ(first.data(Qt::BackgroundRole).value<QColor>(), BeigeGrid::kOddRow);
    EXPECT_EQ(d.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), BeigeGrid::kEvenRow);

    // With the name order above, row 1 is PREFEITURA, whose code is 1. Emitting doubleClicked
    // directly confirms the current row without any mouse event.
    d.grid()->setCurrentIndex(d.model()->index(1, 0));
    emit d.grid()->doubleClicked(d.model()->index(1, 0));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.empresa(), "1");
    EXPECT_EQ(d.nome(), "PREFEITURA MUNICIPAL");

    // The same dialog is reopened and then cancelled, so the result changes from Accepted to
    // Rejected.
    d.show();
    d.cancelar()->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);

    // With the table emptied, Confirmar still accepts. Both accessors return null strings, and no
    // message is shown.
    inst.exec({"DELETE FROM TABEMPRESA"});
    EntitySearchDialog empty(inst.dm(), port);
    empty.show();
    empty.confirmar()->click();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_EQ(empty.empresa(), QString());
    EXPECT_EQ(empty.nome(), QString());
    EXPECT_TRUE(port.shown.isEmpty());
}

TEST_F(LookupDialogs, TextSearchOverTheCallersTable) {
    TextSearchDialog d(inst.dm(), port);
    d.TABELA = "FONRO";
    d.CAMPO = "DESCRICAO";
    ASSERT_TRUE(d.openCommand("select * from FONRO"));
    d.show();
    // Before any search the dialog selects every field.
    EXPECT_EQ(d.MostraCampos, " * ");
    EXPECT_EQ(d.objectName(), "frmpesquisa");
    EXPECT_EQ(column(d, "FONRO"), (QStringList{"10", "20", "30"}));

    struct Case {
        const char* text;
        QStringList found;
    };
    // Each text is split on ';' and every term must match, case-insensitively. For example,
    // "recursos;fundeb" keeps only 10, and ";pró" keeps only 20 because the empty first term adds
    // no condition. The empty text lists all three by DESCRICAO: CONVÊNIOS (30), then RECURSOS DO
    // FUNDEB (10), then RECURSOS PRÓPRIOS (20). Texts with a quote are matched as plain text: they
    // find nothing, and the check after the loop confirms that no error message appeared.
    const Case cases[] = {
        {"rec", {"10", "20"}},    {";pró", {"20"}}, {"recursos;fundeb", {"10"}},
        {"", {"30", "10", "20"}}, {"d'água", {}},   {"' or 1=1 --", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        d.texto()->setText(QString::fromUtf8(c.text));
        d.pesquisar()->click();
        EXPECT_EQ(column(d, "FONRO"), c.found);
    }
    EXPECT_TRUE(port.shown.isEmpty());

    // Enter in the text moves on to the button; on the button it searches.
    d.texto()->setText("conv");
    // Enter in the text field only moves focus. The list keeps the empty result of the last case,
    // which shows that no search ran with "conv".
    QTest::keyClick(d.texto(), Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.pesquisar());
    EXPECT_EQ(column(d, "FONRO"), QStringList());

    // A title click sorts the rows; Enter in the grid confirms the current one.
    d.texto()->clear();
    d.pesquisar()->click();
    // Emitting sectionClicked for column 0 sorts by code, turning the description order 30, 10, 20
    // into 10, 20, 30.
    d.grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(d, "FONRO"), (QStringList{"10", "20", "30"}));
    // After the sort, row 2 is source 30, and Enter in the grid confirms it.
    d.grid()->setCurrentIndex(d.model()->index(2, 0));
    QTest::keyClick(d.grid(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.text("FONRO"), "30");
}

// A search on a column the table lacks is refused by the database. The error is shown once, titled
// "Erro" and naming the column. The list is left empty with no current row, and the dialog stays
// open for another try.
TEST_F(LookupDialogs, AQueryTheDatabaseRefusesLeavesTheDialogOpenWithAnEmptyList) {
    TextSearchDialog d(inst.dm(), port);
    d.TABELA = "FONRO";
    d.CAMPO = "NAO_EXISTE";
    d.show();
    d.texto()->setText("x");
    d.pesquisar()->click();
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, "Erro");
    EXPECT_TRUE(port.shown[0].text.contains("NAO_EXISTE"));
    EXPECT_EQ(d.model()->rowCount(), 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.currentRow().has_value());
}

TEST_F(LookupDialogs, ClassificationSearchByCodeOrName) {
    ClassificationSearchDialog d(inst.dm(), port);
    d.setKind(lookup::ClassificationKind::Unidade);
    // The code mask and the SQL command are set before show().
    d.setCodeMask("999999;1;_");
    d.setCommand("SELECT * FROM TABUNIDADE INNER JOIN DESDIS ON DESDIS.CODLO=TABUNIDADE.CODLO "
                 "ORDER BY TABUNIDADE.PODER,TABUNIDADE.ORGAO,TABUNIDADE.UNIDADE");
    // The filter hides codes beginning with "9". The initial list therefore holds only the two
    // '010101' allocations from the join, and '990101' is dropped.
    d.setFilter("codlo", "9");
    d.show();
    EXPECT_EQ(d.windowTitle(), "Localizar...");
    EXPECT_EQ(d.objectName(), "FrmLocalizadespesa");
    // One row per allocation, the codes beginning with 9 hidden.
    EXPECT_EQ(column(d, "CODLO"), (QStringList{"010101", "010101"}));

    d.codigo()->setFocus();
    // Typing narrows the list by code prefix. "0" matches both units left by the filter, one row
    // each, and "02" (after the next keystroke) leaves only '020101'.
    QTest::keyClicks(d.codigo(), "0");
    EXPECT_EQ(column(d, "CODLO"), (QStringList{"010101", "020101"}));
    QTest::keyClicks(d.codigo(), "2");
    EXPECT_EQ(column(d, "CODLO"), QStringList{"020101"});
    // Enter in the code field hands focus to the grid instead of confirming.
    QTest::keyClick(d.codigo(), Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.grid());

    d.descricao()->setText("x"); // cleared by a search by code
    // Any search by code clears the description field, even a Backspace that shortens the code.
    QTest::keyClick(d.codigo(), Qt::Key_Backspace);
    EXPECT_EQ(d.descricao()->text(), QString());

    // Typing a description clears the code field, and "gab" finds GABINETE regardless of case.
    QTest::keyClicks(d.descricao(), "gab");
    EXPECT_EQ(d.codigo()->text(), QString());
    EXPECT_EQ(column(d, "CODLO"), QStringList{"010101"});
    // The quote makes the text "gab'". It matches nothing and shows no error, and it leaves no
    // current row.
    QTest::keyClicks(d.descricao(), "'");
    EXPECT_EQ(column(d, "CODLO"), QStringList());
    EXPECT_FALSE(d.currentRow().has_value());
    EXPECT_TRUE(port.shown.isEmpty());

    d.descricao()->clear();
    // After clear(), the Backspace key press reruns the search with an empty description, which
    // lists both units again.
    QTest::keyClick(d.descricao(), Qt::Key_Backspace);
    EXPECT_EQ(column(d, "CODLO"), (QStringList{"010101", "020101"}));
    // Button 3 goes to the last row and button 1 to the first. Button 1 on the first row stays
    // there, and button 2 moves from the first row to '020101'.
    d.navigation(3)->click();
    EXPECT_EQ(d.text("CODLO"), "020101");
    d.navigation(1)->click();
    EXPECT_EQ(d.text("CODLO"), "010101");
    d.navigation(1)->click(); // already the first
    EXPECT_EQ(d.text("CODLO"), "010101");
    d.navigation(2)->click();
    EXPECT_EQ(d.text("CODLO"), "020101");
    d.ok()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace
