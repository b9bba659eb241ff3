/*
 * Exercises the entity, unit and general parameter windows against a fresh host installation
 * seeded with two TABEMPRESA rows and three TABORGAO rows. Each test builds a window over the data
 * module and the scripted port. It then drives Alterar, Confirmar and Fechar and edits cells
 * through the grid model. Finally it checks the model's text, the button states, the messages the
 * port recorded, and what a separate read-only query finds in the table. The fixture's members are
 * declared so that the installation exists before the data module reads its ini path.
 */
#include "data/DataModule.h"
#include "params/ui/EntityParametersWindow.h"
#include "params/ui/GeneralSettingsWindow.h"
#include "params/ui/UnitParametersWindow.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"
#include "widgets/RecordSetModel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

class ParamsWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Entity 1 has a null code and entity 2 has code 7, so later checks can tell a code left
        // null ("-") from one written as 0.
        for (const char* row : {"1, 'PREFEITURA', null", "2, 'CÂMARA', 7"})
            inst.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, CODAUDESP) "
                                        "values (%1)")
                             .arg(QString::fromUtf8(row)));
        // Body '99' is there so the unit window can be seen to leave it out, and its null code can
        // be seen to survive a confirm.
        for (const char* row :
             {"'01', '01', 'PLENÁRIO', 3", "'02', '01', 'SEMED', 4", "'99', '01', 'EXTRA', null"})
            inst.execute(QStringLiteral("insert into TABORGAO (PODER, ORGAO, NOME, CODAUDESP) "
                                        "values (%1)")
                             .arg(QString::fromUtf8(row)));
        dm.connectCurrent();
    }
    // Reads the first column of every row in its own read-only transaction on the module's
    // connection. Null becomes "-" so it differs from both "" and "0".
    QStringList stored(const QString& sql) {
        QStringList out;
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, sql);
        q.open();
        while (q.next())
            out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
        return out;
    }
    // Display text of one column for every row, in model order, as the grid would paint it.
    static QStringList column(const RecordSetModel* m, int column) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    // Edits a cell by field name rather than column number, as the grid's editor would, and
    // expects the model to accept the value.
    static void type(RecordSetModel* m, int row, const QString& field, const QString& text) {
        EXPECT_TRUE(m->setData(m->index(row, m->columnOf(field)), text, Qt::EditRole));
    }

    // gtest builds a new fixture for each test, so every test starts from this freshly seeded
    // installation.
    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

// Before Alterar nothing is editable. After it, only the code and CNPJ columns take edits, and the
// cursor lands on the code column.
TEST_F(ParamsWindows, EntityWindowIsReadOnlyUntilAlterar) {
    EntityParametersWindow w(dm, port);
    w.show();
    RecordSetModel* m = w.model();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Configuração dos Parâmetros das Entidades"));
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{"Entidade SIRCA", "Nome", "Entidade TCE/RO", "CNPJ"}));
    EXPECT_EQ(column(m, 1), (QStringList{"PREFEITURA", "CÂMARA"}));
    // A null code shows as empty text, not as "0".
    EXPECT_EQ(column(m, 2), (QStringList{"", "7"}));
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Odd record numbers tinted; the first row is record 1.
    EXPECT_EQ(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), RecordSetModel::kOddRow);
    EXPECT_FALSE(m->index(1, 1).data(Qt::BackgroundRole).isValid());

    EXPECT_TRUE(w.alterar()->isEnabled());
    EXPECT_FALSE(w.confirmar()->isEnabled());
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);

    w.alterar()->click();
    EXPECT_FALSE(w.alterar()->isEnabled());
    EXPECT_TRUE(w.confirmar()->isEnabled());
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(w.grid()->currentIndex().column(), 2); // the code column
    QList<bool> editable;
    for (int c = 0; c < m->columnCount(); ++c)
        editable << bool(m->flags(m->index(0, c)) & Qt::ItemIsEditable);
    EXPECT_EQ(editable, (QList<bool>{false, false, true, true}));
}

// Edits typed into both editable columns are thrown away and nothing reaches the table or the
// port. The first Fechar click only leaves editing; the second closes the window.
TEST_F(ParamsWindows, CancelarLeavesTheTableUnchanged) {
    EntityParametersWindow w(dm, port);
    w.show();
    w.alterar()->click();
    type(w.model(), 0, "CODAUDESP", "55");
    type(w.model(), 1, "CGC", "123");
    w.fechar()->click(); // "Cancela&r"
    EXPECT_EQ(stored("select CODAUDESP from TABEMPRESA order by EMPRESA"), (QStringList{"-", "7"}));
    EXPECT_EQ(column(w.model(), 2), (QStringList{"", "7"}));
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Fecha&r"));
    EXPECT_FALSE(w.confirmar()->isEnabled());
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_TRUE(w.isVisible());

    w.fechar()->click(); // now closes
    EXPECT_FALSE(w.isVisible());
}

// Entity 1 is left with its null code, yet confirming writes it as 0 next to the typed 12. The
// success message is the only one shown.
TEST_F(ParamsWindows, ConfirmarStoresBlankCodesAsZero) {
    EntityParametersWindow w(dm, port);
    w.show();
    w.alterar()->click();
    type(w.model(), 1, "CODAUDESP", "12");
    w.confirmar()->click();
    EXPECT_EQ(stored("select CODAUDESP from TABEMPRESA order by EMPRESA"),
              (QStringList{"0", "12"}));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Alteração Efetuada com Sucesso!"));
    EXPECT_FALSE(w.isEditing());
    EXPECT_EQ(column(w.model(), 2), (QStringList{"0", "12"}));
}

// The unique index makes code 7 clash with entity 2, so the update fails. The database text is
// shown first, then the window's own error. Nothing is stored, editing goes on, and the typed
// value stays in the grid.
TEST_F(ParamsWindows, RefusedConfirmationWritesNothingAndKeepsEditing) {
    inst.execute(QStringLiteral("CREATE UNIQUE INDEX UQ_EMPRESA_CODAUDESP ON TABEMPRESA "
                                "(CODAUDESP)"));
    EntityParametersWindow w(dm, port);
    w.show();
    w.alterar()->click();
    type(w.model(), 0, "CODAUDESP", "7"); // the other entity's code
    w.confirmar()->click();
    EXPECT_EQ(stored("select CODAUDESP from TABEMPRESA order by EMPRESA"), (QStringList{"-", "7"}));
    ASSERT_EQ(port.shown.size(), 2);
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("UQ_EMPRESA_CODAUDESP")));
    EXPECT_EQ(port.shown[1].text, QStringLiteral("Erro ao Gravar as Alterações!"));
    EXPECT_TRUE(w.isEditing());
    EXPECT_EQ(column(w.model(), 2), (QStringList{"7", "7"}));
}

// "12A" is refused by setData itself. The entity window reports it through the database messages,
// which begin "Ocorreram Problemas..." followed by a carriage return. The unit window shows its
// own message titled "Erro" instead.
TEST_F(ParamsWindows, ATypedValueTheFieldRefusesIsShown) {
    EntityParametersWindow entities(dm, port);
    entities.show();
    entities.alterar()->click();
    RecordSetModel* m = entities.model();
    EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("12A"), Qt::EditRole));
    ASSERT_EQ(port.shown.size(), 1);
    // The entity window reads it through the database messages.
    EXPECT_TRUE(port.shown[0].text.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("12A")));

    // Cleared so the unit window's single message is counted on its own.
    port.shown.clear();
    UnitParametersWindow units(dm, port);
    units.show();
    units.alterar()->click();
    EXPECT_FALSE(
        units.model()->setData(units.model()->index(0, 3), QStringLiteral("x"), Qt::EditRole));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Erro"));
    EXPECT_FALSE(port.shown[0].text.startsWith(QStringLiteral("Ocorreram")));
}

// Body 99 is not listed. Delete does nothing outside editing; inside editing it empties the code
// of the current row. Confirm stores that code as 0, while body 99's null is left as it was.
TEST_F(ParamsWindows, UnitWindowHidesBody99AndDeleteClearsTheCode) {
    UnitParametersWindow w(dm, port);
    w.show();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Configuração dos Parâmetros das Unidades Orçamentárias"));
    RecordSetModel* m = w.model();
    EXPECT_EQ(column(m, 0), (QStringList{"01", "02"}));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Identificador"));

    QTest::keyClick(w.grid(), Qt::Key_Delete); // not editing: nothing happens
    EXPECT_EQ(column(m, 3), (QStringList{"3", "4"}));

    w.alterar()->click();
    w.grid()->setCurrentIndex(m->index(1, 0));
    QTest::keyClick(w.grid(), Qt::Key_Delete);
    EXPECT_EQ(column(m, 3), (QStringList{"3", ""}));
    w.confirmar()->click();
    EXPECT_EQ(stored("select CODAUDESP from TABORGAO order by PODER, ORGAO"),
              (QStringList{"3", "0", "-"}));
}

// The checkbox stays disabled until Alterar, which also turns Fechar into Cancelar. Cancelling
// undoes the tick and writes nothing, while confirming stores 'S' and returns to the browsing
// state.
TEST_F(ParamsWindows, GeneralWindowWritesTheOptionOnConfirmar) {
    GeneralSettingsWindow w(dm, port);
    EXPECT_FALSE(w.concatena()->isEnabled());
    EXPECT_FALSE(w.concatena()->isChecked());
    EXPECT_EQ(w.concatena()->text(), QStringLiteral("Concatenar Empresa ao Número do Empenho"));
    EXPECT_FALSE(w.confirmar()->isEnabled());
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Fechar"));

    // Cancelar after a tick leaves the table as it was.
    w.alterar()->click();
    EXPECT_EQ(w.fechar()->text(), QStringLiteral("Cancelar"));
    w.concatena()->click();
    w.fechar()->click();
    // coalesce makes a still-null column read "-", so an untouched value is told apart from any
    // written one.
    EXPECT_EQ(stored("select coalesce(CONCEMP_NEMPGSIGAP, '-') from CADCLI"), QStringList{"-"});
    EXPECT_FALSE(w.concatena()->isChecked());
    EXPECT_FALSE(w.isEditing());

    w.alterar()->click();
    w.concatena()->click();
    w.confirmar()->click();
    EXPECT_EQ(stored("select CONCEMP_NEMPGSIGAP from CADCLI"), QStringList{"S"});
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(w.concatena()->isChecked());
    EXPECT_TRUE(w.alterar()->isEnabled());
}

// The trigger raises an exception on every update of CADCLI, so saving must fail. Unlike the
// entity window, only the window's own error is shown, and the tick and editing state are kept.
TEST_F(ParamsWindows, GeneralWindowStaysInEditingWhenRefused) {
    inst.execute(QStringLiteral("CREATE EXCEPTION EX_CADCLI 'Cadastro bloqueado'"));
    inst.execute(QStringLiteral("CREATE TRIGGER CADCLI_BU FOR CADCLI BEFORE UPDATE AS BEGIN "
                                "EXCEPTION EX_CADCLI; END"));
    GeneralSettingsWindow w(dm, port);
    w.alterar()->click();
    w.concatena()->click();
    w.confirmar()->click();
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_TRUE(w.isEditing());
    EXPECT_TRUE(w.concatena()->isChecked());
    EXPECT_EQ(stored("select coalesce(CONCEMP_NEMPGSIGAP, '-') from CADCLI"), QStringList{"-"});
}

} // namespace
