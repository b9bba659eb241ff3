/*
 * Exercises the liquidation documents, notes, note authorizations and source-of-funds windows
 * against a host installation loaded with the liquidation sample. The fixture inserts the sample
 * and then connects its data module, so each window reads that data. Checks compare grid texts
 * with what storedColumn reads back from the database, while the scripted port records messages
 * and answers questions, No when none are queued.
 */
#include "data/DataModule.h"
#include "registers/LiquidationSample.h"
#include "registers/ui/FundSourceDetailsWindow.h"
#include "registers/ui/LiquidationDocumentsWindow.h"
#include "registers/ui/LiquidationNotesDialog.h"
#include "registers/ui/NoteAuthorizationsWindow.h"
#include "support/ScriptedPort.h"
#include "ui/GridSupport.h"
#include "ui/UiSupport.h"
#include "widgets/RecordSetModel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::columnTexts;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::storedColumn;
using sigap::test::typeInto;
using sigap::test::whenModal;

namespace {

class DocumentWindows : public ::testing::Test {
protected:
    void SetUp() override {
        test::insertLiquidationSample(inst);
        dm.connectCurrent();
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

TEST_F(DocumentWindows, ADoubleClickOpensTheDocumentsOfThatLiquidation) {
    LiquidationDocumentsWindow w(dm, port);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("  Informe o(s) comprovante(s) para as liquidações"));
    // Three liquidations are listed; row 1, the first with 5, shows 100,50 and 10/03/2024 and is
    // the one opened below.
    EXPECT_EQ(columnTexts(w.model(), "NEMPG"), (QStringList{"3", "5", "5"}));
    EXPECT_EQ(columnTexts(w.model(), "VADEM")[1], QStringLiteral("100,50"));
    EXPECT_EQ(columnTexts(w.model(), "DATAE")[1], QStringLiteral("10/03/2024"));

    int width = 0;
    QStringList shown;
    // The notes dialog is modal, so its checks run in a callback set up before it opens; typing 45
    // and closing stores the note.
    whenModal([&](QWidget* modal) {
        auto* notas = qobject_cast<LiquidationNotesDialog*>(modal);
        ASSERT_NE(notas, nullptr);
        width = notas->width();
        shown = columnTexts(notas->model(), "VALOR") + QStringList{notas->valorTotal()->text()};
        typeInto(notas->model(), 0, "NOTA", QStringLiteral("45"));
        notas->fechar()->click();
    });
    w.openDocuments(1);
    EXPECT_GE(width, LiquidationNotesDialog::kWidth);
    EXPECT_EQ(shown, (QStringList{"100,50", "100,50"}));
    // The typed 45 is stored padded with zeros to twelve digits.
    EXPECT_EQ(storedColumn(dm, QStringLiteral("select NOTA from NOTA where PKEMP = 1")),
              QStringList{"000000000045"});
    // Listed until "&Localizar".
    EXPECT_EQ(w.model()->rowCount(), 3);
    // Localizar reads again and the liquidation now holding a document drops out: 3, 5, 5 becomes
    // 3, 5.
    w.localizar()->click();
    EXPECT_EQ(columnTexts(w.model(), "NEMPG"), (QStringList{"3", "5"}));
}

TEST_F(DocumentWindows, TheDocumentsDialogShowsTheKeyInRioGrandeDoNorte) {
    // With the client's state set to RN the dialog widens to show the note key column; with RO
    // that column is hidden and the dialog is narrower.
    inst.execute(QStringLiteral("update CADCLI set EST = 'RN'"));
    LiquidationNotesDialog notas(dm, port, {4, 1, QDate(2024, 5, 20), Value(40)});
    notas.show();
    EXPECT_GE(notas.width(), LiquidationNotesDialog::kWidthWithKey);
    EXPECT_EQ(notas.objectName(), QStringLiteral("frmNotas"));
    EXPECT_FALSE(notas.grid()->isColumnHidden(notas.model()->columnOf("CHAVE_NOTA")));
    EXPECT_EQ(notas.model()->rowCount(), 2);
    // The total shows the value passed to the dialog, 40 here, as 40,00.
    EXPECT_EQ(notas.valorTotal()->text(), QStringLiteral("40,00"));

    inst.execute(QStringLiteral("update CADCLI set EST = 'RO'"));
    LiquidationNotesDialog again(dm, port, {4, 1, QDate(2024, 5, 20), Value(40)});
    again.show();
    EXPECT_GE(again.width(), LiquidationNotesDialog::kWidth);
    EXPECT_LT(again.width(), notas.width()); // without the key column
    EXPECT_TRUE(again.grid()->isColumnHidden(again.model()->columnOf("CHAVE_NOTA")));
}

TEST_F(DocumentWindows, TheDeleteKeyAsksAndDeletesAtOnce) {
    LiquidationNotesDialog notas(dm, port, {4, 2, QDate(2024, 5, 21), Value(5)});
    notas.show();
    notas.grid()->setCurrentIndex(notas.model()->index(0, 0));
    // Delete asks first; with no answer queued the port says No, so the row stays.
    QTest::keyClick(notas.grid(), Qt::Key_Delete);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Deseja excluir a nota selecionada ?"));
    EXPECT_EQ(notas.model()->rowCount(), 1); // answered No

    // Queuing Yes makes the next Delete remove the note from grid and database at once, with no
    // save step.
    port.answers.enqueue(true);
    QTest::keyClick(notas.grid(), Qt::Key_Delete);
    EXPECT_EQ(notas.model()->rowCount(), 0);
    EXPECT_EQ(
        storedColumn(dm, QStringLiteral("select NOTA from NOTA where PKEMP = 4 and NUMSUB = 2")),
        QStringList());
}

TEST_F(DocumentWindows, ClosingWithABlankNumberStoresNothing) {
    // An empty value shows as 0,00; closing with no number typed stores no note and shows no
    // message.
    LiquidationNotesDialog notas(dm, port, {1, 2, QDate(2024, 4, 2), Value()});
    notas.show();
    EXPECT_EQ(columnTexts(notas.model(), "VALOR"), QStringList{"0,00"});
    notas.fechar()->click();
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_FALSE(notas.isVisible());
    EXPECT_EQ(storedColumn(dm, QStringLiteral("select NOTA from NOTA where PKEMP = 1")),
              QStringList());
}

TEST_F(DocumentWindows, AuthorizationsAreStoredAsTheCellIsLeft) {
    NoteAuthorizationsWindow w(dm, port);
    w.show();
    RecordSetModel* m = qobject_cast<RecordSetModel*>(w.grid()->model());
    EXPECT_EQ(columnTexts(m, "NOTA"), QStringList{"000000000007"});
    // Only column 0 takes typing here, the note number does not, and column 1 carries the row's
    // background colour.
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, m->columnOf("NOTA"))) & Qt::ItemIsEditable);
    EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(234, 244, 234));
    // Typing stores the authorization at once; the row stays listed until Localizar reads again,
    // after which only note 000000000009 is listed.
    typeInto(m, 0, "AUTORIZANF", QStringLiteral("AUT-7"));
    EXPECT_EQ(
        storedColumn(dm, QStringLiteral("select AUTORIZANF from NOTA where NOTA = '000000000007'")),
        QStringList{"AUT-7"});
    EXPECT_EQ(m->rowCount(), 1); // listed until read again

    w.localizar()->click();
    // The model is fetched from the view again after Localizar instead of reusing the earlier
    // pointer.
    m = qobject_cast<RecordSetModel*>(w.grid()->model());
    EXPECT_EQ(columnTexts(m, "NOTA"), QStringList{"000000000009"});
}

TEST_F(DocumentWindows, SourceOfFundsBrowseAndEditingModes) {
    inst.execute(QStringLiteral("insert into FONRO (FONRO, DESCRICAO) values (1, 'Saúde')"));
    FundSourceDetailsWindow w(dm, port);
    w.show();
    // The six flags of a mode: typing allowed, then Inserir, Alterar, Excluir, Confirmar and
    // Cancelar enabled.
    const auto mode = [&] {
        return QList<bool>{w.model()->isEditable(),    w.inserir()->isEnabled(),
                           w.alterar()->isEnabled(),   w.excluir()->isEnabled(),
                           w.confirmar()->isEnabled(), w.cancelar()->isEnabled()};
    };
    const QList<bool> browse{false, true, true, true, false, false};
    const QList<bool> editing{true, false, false, false, true, true};
    // Browsing, the grid stays readable: enabled, only the typing is off.
    EXPECT_TRUE(w.grid()->isEnabled());
    EXPECT_EQ(mode(), browse);
    // Codes are listed with two digits: 1 shows as 01.
    EXPECT_EQ(columnTexts(w.model(), "FONRO"), QStringList{"01"});

    w.inserir()->click();
    EXPECT_EQ(mode(), editing);
    // Inserir adds row 1 below the existing one; the 5 typed there is listed as 05 after
    // Confirmar.
    typeInto(w.model(), 1, "FONRO", QStringLiteral("5"));
    typeInto(w.model(), 1, "DESCRICAO", QStringLiteral("Royalties"));
    w.confirmar()->click();
    EXPECT_EQ(mode(), browse);
    EXPECT_EQ(columnTexts(w.model(), "FONRO"), (QStringList{"01", "05"}));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Salvo com Sucesso!"));

    // A duplicate stays in editing mode; Esc cancels it.
    w.inserir()->click();
    // Code 1 already exists, so saving fails, the window stays in editing and Esc discards the new
    // row.
    typeInto(w.model(), 2, "FONRO", QStringLiteral("1"));
    w.confirmar()->click();
    EXPECT_EQ(port.shown.last().text, QStringLiteral("Erro ao Gravar!"));
    EXPECT_EQ(mode(), editing);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(mode(), browse);
    EXPECT_EQ(columnTexts(w.model(), "FONRO"), (QStringList{"01", "05"}));
}

// "&Excluir" deletes the row clicked, and only once the user agrees.
TEST_F(DocumentWindows, SourceOfFundsDeletesTheRowClickedAfterAsking) {
    inst.execute(
        QStringLiteral("insert into FONRO (FONRO, DESCRICAO) values (0, 'SEM DETALHAMENTO')"));
    inst.execute(QStringLiteral("insert into FONRO (FONRO, DESCRICAO) values (2, 'Saúde')"));
    inst.execute(QStringLiteral("insert into FONRO (FONRO, DESCRICAO) values (3, 'Educação')"));
    FundSourceDetailsWindow w(dm, port);
    w.show();
    ASSERT_EQ(columnTexts(w.model(), "FONRO"), (QStringList{"00", "02", "03"}));
    const auto stored = [&] {
        return storedColumn(dm, QStringLiteral("select FONRO from FONRO order by FONRO"));
    };
    // A real mouse click on row 02 makes it current, so Excluir acts on the clicked row.
    const QRect row02 = w.grid()->visualRect(w.model()->index(1, 1));
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {}, row02.center());

    // No comes first and nothing is deleted; the database keeps plain numbers while the grid pads
    // them.
    port.answer({false});
    w.excluir()->click();
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].question);
    // The question names the row by its padded code and its description.
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Deseja excluir o registro 02 - Saúde ?"));
    EXPECT_EQ(stored(), (QStringList{"0", "2", "3"}));

    // Yes now removes code 2 from both database and grid, then confirms with a message.
    port.answer({true});
    w.excluir()->click();
    EXPECT_EQ(stored(), (QStringList{"0", "3"}));
    EXPECT_EQ(columnTexts(w.model(), "FONRO"), (QStringList{"00", "03"}));
    EXPECT_EQ(port.shown.last().text, QStringLiteral("Registro Excluído com Sucesso!!!"));
}

} // namespace
