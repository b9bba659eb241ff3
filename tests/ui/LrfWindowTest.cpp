/*
 * Tests the LRF publications window, whose rows are kept in a data-packet file in the
 * installation's data folder. Each test opens the window on a fresh host installation and types
 * into its RecordSetModel through the grid-support helpers. It then reloads the file with
 * datapacket::load to see which rows were written and at which step: a choice from the list, a
 * move to another row, "&Salvar" or "Sair".
 */
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "registers/LrfPublications.h"
#include "registers/ui/LrfPublicationsWindow.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"
#include "ui/GridSupport.h"
#include "widgets/RecordSetModel.h"

#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::columnTexts;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::storedColumn;
using sigap::test::typeInto;

namespace {

class LrfWindow : public ::testing::Test {
protected:
    // The first test asserts this path does not exist before the window opens, and that opening
    // the window creates it.
    QString file() const { return inst.dataFolder() + params::kLrfFile; }

    HostInstallation inst{{.previousYear = false}};
    // Members are initialised in declaration order, so inst exists before dm reads its ini path.
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

TEST_F(LrfWindow, RowsLeftAreInTheFileAndTheListStoresTheCode) {
    ASSERT_FALSE(QFileInfo::exists(file()));
    LrfPublicationsWindow w(dm, port);
    w.show();
    EXPECT_TRUE(QFileInfo::exists(file())); // created on opening
    RecordSetModel* m = w.model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"Entidade TCE", "Descrição", "Exercício", "Data de Referência",
                                   "Data de Publicação", "Tipo de Meio de Comunicação",
                                   "Tipo do Relatório Fiscal"}));
    ASSERT_EQ(m->rowCount(), 1); // an empty register offers a row to type

    typeInto(m, 0, "Entidade", "1531");
    typeInto(m, 0, "Descricao", QStringLiteral("RREO do 1º bimestre"));
    typeInto(m, 0, "DataRef", "29/02/2024");
    w.grid()->setCurrentIndex(m->index(0, m->columnOf("TipoComunic")));
    // The list for TipoComunic has 9 entries. Choosing row 8 closes the panel and stores code 9,
    // which the cell shows with its description as "9 - Internet".
    w.showList(QStringLiteral("TipoComunic"));
    EXPECT_TRUE(w.listPanel()->isVisible());
    EXPECT_EQ(w.list()->rowCount(), 9);
    EXPECT_EQ(w.list()->item(8, 1)->text(), QStringLiteral("Internet"));
    w.chooseFromList(8);
    EXPECT_FALSE(w.listPanel()->isVisible());
    EXPECT_EQ(m->index(0, m->columnOf("TipoComunic")).data().toString(),
              QStringLiteral("9 - Internet"));
    // Kept by the choice, before any "&Salvar".
    RecordSet saved = datapacket::load(file());
    ASSERT_EQ(saved.rowCount(), 1);
    EXPECT_EQ(saved.value(0, "TipoComunic").toInt(), 9);

    // Down on the last row starts another; moving back keeps the one typed.
    w.grid()->setFocus();
    // Down on the only row appends a second row.
    QTest::keyClick(w.grid(), Qt::Key_Down);
    ASSERT_EQ(m->rowCount(), 2);
    typeInto(m, 1, "Descricao", QStringLiteral("RGF do 1º quadrimestre"));
    // Moving the cursor back to row 0 writes both rows, including the description just typed on
    // row 1.
    w.grid()->setCurrentIndex(m->index(0, 0));
    saved = datapacket::load(file());
    ASSERT_EQ(saved.rowCount(), 2);
    EXPECT_EQ(saved.text(1, "Descricao"), QStringLiteral("RGF do 1º quadrimestre"));
}

TEST_F(LrfWindow, SairAsksAboutTheRowBeingTypedAndWritesTheRest) {
    LrfPublicationsWindow w(dm, port);
    w.show();
    typeInto(w.model(), 0, "Descricao", QStringLiteral("guardada"));
    // Salvar writes the first row and reports success. The second row is then started with Down
    // and left half typed.
    w.salvar()->click();
    EXPECT_EQ(port.shown.last().text, QStringLiteral("Dados Salvos com Sucesso"));
    QTest::keyClick(w.grid(), Qt::Key_Down);
    typeInto(w.model(), 1, "Descricao", QStringLiteral("digitando"));

    port.shown.clear();
    // The queued true answers the one question Sair asks. The window closes, and the file keeps
    // only the row saved earlier, without the one being typed.
    port.answers.enqueue(true);
    w.sair()->click();
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Deseja Cancelar?"));
    EXPECT_FALSE(w.isVisible());
    const RecordSet saved = datapacket::load(file());
    ASSERT_EQ(saved.rowCount(), 1);
    EXPECT_EQ(saved.text(0, "Descricao"), QStringLiteral("guardada"));
}

} // namespace
