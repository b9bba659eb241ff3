/*
 * Tests the parameter windows against a database made by HostInstallation: the entity code window,
 * the unit code window and the general-options window. SetUp seeds three TABEMPRESA rows and four
 * TABORGAO rows before dm connects. Each test opens a TableEditor on dm.Conexao, edits it, and
 * calls a params confirm function with a ScriptedPort that records every message instead of
 * showing it. Results are checked in two places: through column(), which reads on a connection of
 * its own, and through the editor, which should hold what the table holds after a save.
 */
#include "params/Parameters.h"
#include "data/DataModule.h"
#include "data/Error.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

class Parameters : public ::testing::Test {
protected:
    void SetUp() override {
        // Entities 1 and 3 start with a null code and entity 2 holds 7, so a save that turns
        // blanks into zero leaves the column as 0, 7, 0.
        for (const char* row :
             {"1, 'PREFEITURA', null, null", "2, 'CÂMARA', 7, '1'", "3, 'FUNDO', null, '2'"})
            inst.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC) "
                                        "values (%1)")
                             .arg(QString::fromUtf8(row)));
        // The rows are inserted out of key order, and one belongs to body 99, so the listing test
        // can check both the sort and the exclusion.
        for (const char* row : {"'02', '01', 'SEMED', null", "'01', '02', 'GABINETE', 4",
                                "'99', '01', 'EXTRA', null", "'01', '01', 'PLENÁRIO', null"})
            inst.execute(QStringLiteral("insert into TABORGAO (PODER, ORGAO, NOME, CODAUDESP) "
                                        "values (%1)")
                             .arg(QString::fromUtf8(row)));
        dm.connectCurrent();
    }

    // The column of every row of a table, in key order, "-" for null.
    QStringList column(const QString& sql) {
        QStringList out;
        // A separate connection sees only committed data, so it proves that a confirm committed
        // its writes rather than leaving them in dm's transaction.
        db::Connection conn;
        conn.open(dm.settingsFor(inst.databasePath(inst.year())));
        {
            // The inner scope ends the query and the transaction before the connection is closed.
            db::Transaction tr(conn, db::Transaction::Mode::ReadOnly);
            db::Query q(tr, sql);
            q.open();
            while (q.next())
                out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
        }
        conn.close();
        return out;
    }
    QStringList entityCodes() {
        return column(QStringLiteral("select CODAUDESP from TABEMPRESA order by EMPRESA"));
    }
    QStringList unitCodes() {
        return column(QStringLiteral("select CODAUDESP from TABORGAO order by PODER, ORGAO"));
    }

    // Members are built in declaration order, so inst exists before dm reads its ini path.
    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

TEST_F(Parameters, UnitsOfBody99AreNotListed) {
    TableEditor units(params::unidades());
    units.open(dm.Conexao);
    QStringList keys;
    for (qsizetype r = 0; r < units.rowCount(); ++r)
        keys << units.value(r, "PODER").toString() + units.value(r, "ORGAO").toString();
    // The rows were inserted as 0201, 0102, 9901 and 0101; the body 99 row is dropped and the rest
    // come back sorted by PODER, then ORGAO.
    EXPECT_EQ(keys, (QStringList{"0101", "0102", "0201"}));
}

TEST_F(Parameters, BlankCodesAreStoredAsZero) {
    struct Case {
        const char* label;
        std::function<TableEditor::Definition()> definition;
        params::Refusals refusals;
        std::function<QStringList()> codes;
        QStringList expected; // null rows outside the window stay null
    } cases[] = {
        {"entities",
         params::entidades,
         params::Refusals::ThroughTrataErroBanco,
         [this] { return entityCodes(); },
         {"0", "7", "0"}},
        {"units",
         params::unidades,
         params::Refusals::Silent,
         [this] { return unitCodes(); },
         {"0", "4", "0", "-"}},
    };
    // Each case gets a fresh editor, and port.shown is cleared so that the single-message checks
    // count only this case's messages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        port.shown.clear();
        TableEditor set(c.definition());
        set.open(dm.Conexao);
        // Entities use the refusal mode that shows database errors and units refuse silently, but
        // both save here because no write fails.
        EXPECT_EQ(params::confirmCodes(dm, set, port, c.refusals), params::Outcome::Saved);
        // For units, 0101 goes from null to 0, 0102 keeps 4, 0201 goes from null to 0, and 9901
        // stays null ("-") because body 99 is not in the window.
        EXPECT_EQ(c.codes(), c.expected);
        ASSERT_EQ(port.shown.size(), 1);
        EXPECT_EQ(port.shown[0].title, QStringLiteral("OK"));
        EXPECT_EQ(port.shown[0].text, QStringLiteral("Alteração Efetuada com Sucesso!"));
        EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Information);
        // Read again afterwards: the set holds what the table holds.
        EXPECT_EQ(set.value(0, "CODAUDESP").toInt(), 0);
        EXPECT_FALSE(set.hasPendingChanges());
    }
}

TEST_F(Parameters, TypedCodesAndCnpjAreWrittenOnlyForTheirRows) {
    TableEditor set(params::entidades());
    set.open(dm.Conexao);
    // Spaces and leading zeros are dropped, so " 0042 " is stored as 42.
    set.setValue(1, "CODAUDESP", QStringLiteral(" 0042 "));
    set.setValue(2, "CGC", QStringLiteral("04.092.706/0001-81"));
    // A code with letters is refused by setValue itself, before any save.
    EXPECT_THROW(set.setValue(0, "CODAUDESP", QStringLiteral("12A")), Error);
    EXPECT_THROW(set.setValue(0, "NOME", QStringLiteral("outro")), Error); // read-only column
    ASSERT_EQ(params::confirmCodes(dm, set, port, params::Refusals::ThroughTrataErroBanco),
              params::Outcome::Saved);
    // Rows 0 and 2 were null and become 0, and the typed 42 lands only in row 1.
    EXPECT_EQ(entityCodes(), (QStringList{"0", "42", "0"}));
    // coalesce shows a null CGC as "-". Row 0 stays null, row 1 keeps its seeded '1', only row 2
    // gets the typed CNPJ, and no NOME changes.
    EXPECT_EQ(column(QStringLiteral("select coalesce(CGC, '-') || NOME from TABEMPRESA order by "
                                    "EMPRESA")),
              (QStringList{"-PREFEITURA", "1CÂMARA", "04.092.706/0001-81FUNDO"}));
}

// Two entities given the same code: the second update is refused by a
// unique index after the first went through.
TEST_F(Parameters, ARefusedUpdateWritesNothing) {
    inst.execute(QStringLiteral("CREATE UNIQUE INDEX UQ_TABEMPRESA_CODAUDESP ON TABEMPRESA "
                                "(CODAUDESP)"));
    // The codes become 11, 12 and 13, all distinct, so the index holds before the edits.
    inst.execute(QStringLiteral("update TABEMPRESA set CODAUDESP = EMPRESA + 10"));
    struct Case {
        params::Refusals refusals;
        bool throughTrataErroBanco;
    } cases[] = {{params::Refusals::ThroughTrataErroBanco, true},
                 {params::Refusals::Silent, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throughTrataErroBanco ? "entity window" : "unit window");
        port.shown.clear();
        TableEditor set(params::entidades());
        set.open(dm.Conexao);
        set.setValue(0, "CODAUDESP", 1);
        set.setValue(1, "CODAUDESP", 99);
        // Row 1 takes 99 first and succeeds; row 2's 99 then breaks the unique index.
        set.setValue(2, "CODAUDESP", 99);
        EXPECT_EQ(params::confirmCodes(dm, set, port, c.refusals), params::Outcome::Refused);
        // The codes are still 11, 12 and 13: row 0's 1 and row 1's 99 were rolled back together
        // with the refused update.
        EXPECT_EQ(entityCodes(), (QStringList{"11", "12", "13"}));
        // ThroughTrataErroBanco shows the database error first and then the generic error; Silent
        // shows only the generic one.
        ASSERT_EQ(port.shown.size(), c.throughTrataErroBanco ? 2 : 1);
        if (c.throughTrataErroBanco) {
            EXPECT_TRUE(port.shown[0].text.startsWith(QStringLiteral("Atenção!!! \r\rViolação")));
            EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("UQ_TABEMPRESA_CODAUDESP")));
        }
        EXPECT_EQ(port.shown.last().title, QStringLiteral("ERRO"));
        EXPECT_EQ(port.shown.last().text, QStringLiteral("Erro ao Gravar as Alterações!"));
        // The typed codes stay for the user to correct.
        EXPECT_TRUE(set.hasPendingChanges());
        EXPECT_EQ(set.value(0, "CODAUDESP").toInt(), 1);
    }
}

TEST_F(Parameters, ARowChangedMeanwhileIsNotOverwritten) {
    TableEditor set(params::entidades());
    set.open(dm.Conexao);
    // The row changes after the editor has read it, from 7 to 5.
    inst.execute(QStringLiteral("update TABEMPRESA set CODAUDESP = 5 where EMPRESA = 2"));
    set.setValue(0, "CODAUDESP", 1);
    set.setValue(1, "CODAUDESP", 8);
    EXPECT_EQ(params::confirmCodes(dm, set, port, params::Refusals::Silent),
              params::Outcome::Refused);
    // Nothing is written. Row 1 keeps 5, and rows 0 and 2 stay null instead of being zeroed, so
    // the whole confirm is dropped, not only the stale row.
    EXPECT_EQ(entityCodes(), (QStringList{"-", "5", "-"}));
}

TEST_F(Parameters, GeneralOptionIsWrittenOnlyWhenChanged) {
    TableEditor set(params::configuracoesGerais());
    set.open(dm.Conexao);
    EXPECT_FALSE(params::concatenaEmpresa(set)); // null reads as unticked
    // Reading the option does not mark the editor as changed.
    EXPECT_FALSE(set.hasPendingChanges());
    params::setConcatenaEmpresa(set, true);
    ASSERT_EQ(params::confirmGeneral(dm, set, port), params::Outcome::Saved);
    // A ticked option is stored as "S" and an unticked one as "N".
    EXPECT_EQ(column(QStringLiteral("select CONCEMP_NEMPGSIGAP from CADCLI")), QStringList{"S"});
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QString());
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Salvo com sucesso!"));

    params::setConcatenaEmpresa(set, false);
    // port.shown is not cleared, so this save's message is not checked.
    ASSERT_EQ(params::confirmGeneral(dm, set, port), params::Outcome::Saved);
    EXPECT_EQ(column(QStringLiteral("select CONCEMP_NEMPGSIGAP from CADCLI")), QStringList{"N"});
    // The other columns of the row are not touched.
    EXPECT_EQ(column(QStringLiteral("select MEXER || EST from CADCLI")), QStringList{"2024RO"});
}

TEST_F(Parameters, ARefusedGeneralOptionKeepsTheEdit) {
    // The trigger raises on every update of CADCLI, so the confirm's write must fail.
    inst.execute(QStringLiteral("CREATE EXCEPTION EX_CADCLI 'Cadastro bloqueado'"));
    inst.execute(QStringLiteral("CREATE TRIGGER CADCLI_BU FOR CADCLI BEFORE UPDATE AS BEGIN "
                                "EXCEPTION EX_CADCLI; END"));
    TableEditor set(params::configuracoesGerais());
    set.open(dm.Conexao);
    params::setConcatenaEmpresa(set, true);
    EXPECT_EQ(params::confirmGeneral(dm, set, port), params::Outcome::Refused);
    // The column stays null; the refused save did not write "S" or "N".
    EXPECT_EQ(column(QStringLiteral("select coalesce(CONCEMP_NEMPGSIGAP, '-') from CADCLI")),
              QStringList{"-"});
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Erro"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Erro ao Gravar o Registro!"));
    // The editor keeps the ticked value so the user can try again.
    EXPECT_TRUE(params::concatenaEmpresa(set));
}

} // namespace
