/*
 * Drives the councillor subsidies window in a temporary installation. The tests check the button
 * states of browsing and editing, what Confirmar writes to the file the export loads, that
 * Cancelar leaves the file as it was, that Alterar and Excluir warn on an empty list, that
 * Duplicar and Excluir save at once, and that cell editors apply their masks. Each test builds the
 * window on the fixture's data module and scripted port, which records every message.
 */
#include "data/CouncillorFile.h"
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "registers/ui/CouncillorSubsidiesWindow.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"
#include "ui/GridSupport.h"
#include "ui/UiSupport.h"
#include "widgets/RecordSetModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::columnTexts;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::storedColumn;
using sigap::test::typeInto;

namespace {

class CouncillorWindow : public ::testing::Test {
protected:
    QString file() const { return inst.dataFolder() + councillors::kFile; }
    // Captions of the six buttons in order, with "-" for each disabled one, so one comparison
    // checks a whole mode.
    static QStringList buttons(const CouncillorSubsidiesWindow& w) {
        QStringList out;
        for (QPushButton* b :
             {w.incluir(), w.alterar(), w.duplicar(), w.excluir(), w.confirmar(), w.fechar()})
            out << (b->isEnabled() ? b->text() : QStringLiteral("-"));
        return out;
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

TEST_F(CouncillorWindow, IncluirTypeAndConfirmWriteTheFileTheExportReads) {
    CouncillorSubsidiesWindow w(dm, port);
    w.show();
    RecordSetModel* m = w.model();
    EXPECT_EQ(m->rowCount(), 0); // no file yet: an empty list, no message
    EXPECT_TRUE(port.shown.isEmpty());
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"Entidade TCE/RO", "Último dia do Mês de Referência",
                                   "Nome do Vereador", "CPF Vereador", "Subsídio Mensal",
                                   "Subsídio Extraordinário", "Total de Subsídios"}));
    EXPECT_EQ(buttons(w), (QStringList{"&Incluir", "&Alterar", "&Duplicar Registro", "&Excluir",
                                       "-", "Fecha&r"}));

    // Incluir adds a blank row and switches to editing: only Confirmar and the close button, now
    // captioned Cancelar, stay enabled.
    w.incluirClick();
    EXPECT_EQ(buttons(w), (QStringList{"-", "-", "-", "-", "&Confirmar", "Cancela&r"}));
    ASSERT_EQ(m->rowCount(), 1);
    typeInto(m, 0, "subCodigoEntidade", "1532");
    typeInto(m, 0, "subMesAnoReferencia", "31/12/2024");
    typeInto(m, 0, "subNomeVereador", QStringLiteral("José"));
    typeInto(m, 0, "subMensal", "1500.5");
    typeInto(m, 0, "subExtraordinario", "300");
    // The total is derived, not typed: 1500.5 + 300 gives 1800.50, which the checks below read
    // back from grid and file.
    EXPECT_FALSE(m->flags(m->index(0, m->columnOf("subTotal"))) & Qt::ItemIsEditable);
    w.confirmar()->click();
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Arquivo Salvo com Sucesso!"));
    EXPECT_FALSE(w.isEditing());
    // The file keeps "1800.50"; the grid shows it as accountants write it.
    EXPECT_EQ(m->index(0, m->columnOf("subTotal")).data().toString(), QStringLiteral("1.800,50"));
    EXPECT_EQ(m->index(0, m->columnOf("subMesAnoReferencia")).data().toString(),
              QStringLiteral("31/12/2024"));
    // datapacket::load reads the file the way the export does, so these checks cover what leaves
    // the window.
    const RecordSet saved = datapacket::load(file());
    ASSERT_EQ(saved.rowCount(), 1);
    // The accent is dropped on save: "José" is stored as "Jose".
    EXPECT_EQ(saved.text(0, "subNomeVereador"), QStringLiteral("Jose"));
    EXPECT_EQ(saved.text(0, "subTotal"), QStringLiteral("1800.50"));
}

TEST_F(CouncillorWindow, CancelarDropsWhatWasNotConfirmed) {
    CouncillorSubsidiesWindow w(dm, port);
    w.show();
    w.incluirClick();
    typeInto(w.model(), 0, "subCodigoEntidade", "1532");
    typeInto(w.model(), 0, "subMesAnoReferencia", "31/01/2024");
    w.confirmarClick();
    // Snapshot of the file as confirmed, to compare after the cancelled change.
    const QByteArray saved = [&] {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    w.alterarClick();
    typeInto(w.model(), 0, "subNomeVereador", QStringLiteral("OUTRO"));
    EXPECT_FALSE(w.incluir()->isEnabled());
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Cancela&r"));
    // While editing, the close button cancels instead of closing the window.
    w.fechar()->click();
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.records().rowCount(), 1);
    // The row goes back to its confirmed state, in which no name was typed.
    EXPECT_EQ(w.model()->index(0, w.model()->columnOf("subNomeVereador")).data().toString(),
              QString());
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
}

TEST_F(CouncillorWindow, AlterarAndExcluirNeedARow) {
    CouncillorSubsidiesWindow w(dm, port);
    w.show();
    // Both buttons are clicked on an empty list; each shows a warning instead of entering editing,
    // and no file is written.
    w.alterar()->click();
    w.excluir()->click();
    ASSERT_EQ(port.shown.size(), 2);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Não existem registros para Alterar!"));
    EXPECT_EQ(port.shown[1].text, QStringLiteral("Não existem registros para Excluir!"));
    EXPECT_FALSE(w.isEditing());
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(CouncillorWindow, DuplicarAndExcluirSaveAtOnce) {
    CouncillorSubsidiesWindow w(dm, port);
    w.show();
    w.incluirClick();
    typeInto(w.model(), 0, "subCodigoEntidade", "1532");
    typeInto(w.model(), 0, "subMesAnoReferencia", "31/01/2024");
    typeInto(w.model(), 0, "subNomeVereador", QStringLiteral("ANA"));
    w.confirmarClick();
    // Duplicar copies the current row, so one is selected first; the copy reaches the file at
    // once, with no Confirmar.
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    w.duplicar()->click();
    EXPECT_EQ(datapacket::load(file()).rowCount(), 2);
    EXPECT_EQ(w.model()->rowCount(), 2);
    w.grid()->setCurrentIndex(w.model()->index(1, 0));
    // Cleared so the check below sees only what Excluir shows.
    port.shown.clear();
    w.excluir()->click();
    ASSERT_EQ(port.shown.size(), 1);
    // Excluir shows a warning rather than a question, and the row leaves both file and grid.
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Warning);
    EXPECT_EQ(datapacket::load(file()).rowCount(), 1);
    EXPECT_EQ(w.model()->rowCount(), 1);
}

// The cell editors keep to the host's masks while the user types: dots and
// dashes of a CPF, letters in the entity code and a thirteenth digit go nowhere.
TEST_F(CouncillorWindow, CellsTakeOnlyWhatTheirMasksAllow) {
    CouncillorSubsidiesWindow w(dm, port);
    w.show();
    w.incluirClick();
    RecordSetModel* m = w.model();
    ASSERT_EQ(m->rowCount(), 1);
    // Worked cases: the CPF's dots and dash are refused, leaving 11 digits; "15a32b9" loses its
    // letters and its 9, leaving 1532; eight digits fill the date mask as 31/12/2024; an empty
    // date shows only the mask's slashes but is stored empty.
    const struct {
        const char* field;
        const char* typed;
        const char* shown;  // the editor's text
        const char* stored; // the text kept in the record set
    } cases[] = {
        {"subCPF", "529.982.247-25", "52998224725", "52998224725"},
        {"subCodigoEntidade", "15a32b9", "1532", "1532"},
        {"subMesAnoReferencia", "31122024", "31/12/2024", "31/12/2024"},
        {"subMesAnoReferencia", "", "//", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QModelIndex cell = m->index(0, m->columnOf(QString::fromLatin1(c.field)));
        w.grid()->setCurrentIndex(cell);
        w.grid()->edit(cell);
        // The open editor; a closed one is hidden until it is deleted.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : w.grid()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        // The cell is cleared and the cursor put at the start so each key lands in the mask from
        // its first position.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        editor->home(false);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.shown));
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits and closes the editor once back in the event loop.
        const auto stored = [&] {
            return w.records().rows().text(0, QString::fromLatin1(c.field));
        };
        // Waits a bounded time for the commit, then checks once more so a timeout still reports
        // the stored value.
        sigap::test::waitFor([&] { return stored() == QString::fromLatin1(c.stored); }, 300);
        EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
    }
}

} // namespace
