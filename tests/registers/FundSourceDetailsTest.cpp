/*
 * Tests the fund-source register, a TableEditor over table FONRO opened on dm.Conexao. SetUp seeds
 * codes 0 and 12. stored() reads the table in code order as "code=description", and shownCodes()
 * formats each editor row with fundSourceCode. A confirm writes all pending rows together, so one
 * refused row undoes the rest, while a delete goes to the database at once. Every outcome is
 * reported through the ScriptedPort.
 */
#include "registers/FundSourceDetails.h"
#include "data/DataModule.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

class FundSourceDetails : public ::testing::Test {
protected:
    void SetUp() override {
        inst.execute(QStringLiteral("insert into FONRO (FONRO, DESCRICAO) values (0, 'Geral')"));
        inst.execute(QStringLiteral("insert into FONRO (FONRO, DESCRICAO) values (12, 'Convênio "
                                    "federal')"));
        dm.connectCurrent();
        set.open(dm.Conexao);
    }
    QStringList stored() {
        QStringList out;
        // This reads through dm.Conexao itself, in a read-only transaction of its own.
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QStringLiteral("select FONRO, DESCRICAO from FONRO order by FONRO"));
        q.open();
        while (q.next())
            out << q.value(0).toString() + u'=' + q.value(1).toString();
        return out;
    }
    QStringList shownCodes() const {
        QStringList out;
        for (qsizetype r = 0; r < set.rowCount(); ++r)
            out << params::fundSourceCode(set.value(r, "FONRO"));
        return out;
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
    TableEditor set{params::fundSourceDetails()};
};

TEST_F(FundSourceDetails, ConfirmStoresAndShowsTheCodeWithTwoDigits) {
    EXPECT_EQ(shownCodes(), (QStringList{"00", "12"}));
    const qsizetype r = set.appendRow();
    set.setValue(r, "FONRO", QStringLiteral("5"));
    set.setValue(r, "DESCRICAO", QStringLiteral("Royalties"));
    set.setValue(1, "DESCRICAO", QStringLiteral("Convênios"));
    ASSERT_EQ(params::confirmFundSources(dm, set, port), params::Outcome::Saved);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("OK"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Salvo com Sucesso!"));
    // The code is stored as a number: the order puts 5 before 12, and no padding is stored.
    EXPECT_EQ(stored(), (QStringList{"0=Geral", "5=Royalties", "12=Convênios"}));
    // Read again, in code order.
    EXPECT_EQ(shownCodes(), (QStringList{"00", "05", "12"}));
    EXPECT_FALSE(set.hasPendingChanges());
}

TEST_F(FundSourceDetails, RefusedRowsStoreNothing) {
    const struct {
        const char* label;
        const char* code;
        const char* message;
    } cases[] = {
        {"duplicate code", "12", "Erro ao Gravar!"},
        {"no code", "", "Campo de preenchimento obrigatório: FONRO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        port.shown.clear();
        // Each case starts again from the table's rows, so the change to row 0 is made afresh.
        set.cancelChanges();
        set.setValue(0, "DESCRICAO", QStringLiteral("Alterada"));
        const qsizetype r = set.appendRow();
        // "12" collides with an existing code, while "" leaves the required code empty and is
        // refused with its own message.
        set.setValue(r, "FONRO", QString::fromLatin1(c.code));
        EXPECT_EQ(params::confirmFundSources(dm, set, port), params::Outcome::Refused);
        ASSERT_EQ(port.shown.size(), 1);
        EXPECT_EQ(port.shown[0].text, QString::fromUtf8(c.message));
        // The change made before the refused row was rolled back too.
        EXPECT_EQ(stored(), (QStringList{"0=Geral", "12=Convênio federal"}));
        EXPECT_TRUE(set.hasPendingChanges());
    }
    // Only the last case's message is left in port.shown, so this checks the icon of the
    // missing-code refusal.
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Warning);
}

TEST_F(FundSourceDetails, DeletionIsAppliedAtOnce) {
    // Deleting row 1, code 12, is written at once, without a separate confirm.
    ASSERT_EQ(params::deleteFundSource(dm, set, 1, port), params::Outcome::Saved);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(stored(), QStringList{"0=Geral"});
    // The editor drops the row as well.
    EXPECT_EQ(shownCodes(), QStringList{"00"});

    // From here on, the trigger refuses every delete on FONRO.
    inst.execute(QStringLiteral("CREATE EXCEPTION EX_FONRO 'Fonte em uso'"));
    inst.execute(QStringLiteral(
        "CREATE TRIGGER FONRO_BD FOR FONRO BEFORE DELETE AS BEGIN EXCEPTION EX_FONRO; END"));
    port.shown.clear();
    EXPECT_EQ(params::deleteFundSource(dm, set, 0, port), params::Outcome::Refused);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Erro ao Excluir o Regitro!!!"));
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Error);
    // Row 0 stays in the table, and the editor keeps showing it.
    EXPECT_EQ(stored(), QStringList{"0=Geral"});
}

} // namespace
