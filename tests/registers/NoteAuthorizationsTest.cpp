/*
 * Tests the lists of documents that lack an authorization, and the storing of typed authorizations
 * back into NOTA. The fixture loads the liquidation sample and adds invoices 12 and 13 of
 * commitment 6, plus a valueless document 01 with an empty authorization. It then connects the
 * data module. Lists are read through TableEditor, and results are compared by the last two digits
 * of NOTA.
 */
#include "registers/NoteAuthorizations.h"
#include "data/DataModule.h"
#include "registers/LiquidationSample.h"
#include "support/ScriptedPort.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

class NoteAuthorizations : public ::testing::Test {
protected:
    void SetUp() override {
        test::insertLiquidationSample(inst);
        // Two more invoices of commitment 6 without authorization.
        for (const char* nota : {"000000000012", "000000000013"})
            inst.execute(QStringLiteral("insert into NOTA (PKEMP, NUMSUB, NOTA, VALOR) values "
                                        "(4, 1, ?, 1)"),
                         {QString::fromLatin1(nota)});
        // Document 01 has an empty, non-null AUTORIZANF and no value. It appears in the
        // every-document list but not in the invoice list, and it reads as "01=" because coalesce
        // replaces only null.
        inst.execute(QStringLiteral("insert into NOTA (PKEMP, NUMSUB, NOTA, VALOR, AUTORIZANF) "
                                    "values (1, 1, '000000000001', null, '')"));
        dm.connectCurrent();
    }
    // Keeps the last two characters of the twelve-digit number, so "000000000007" becomes "07".
    static QStringList numbers(const TableEditor& set) {
        QStringList out;
        for (qsizetype r = 0; r < set.rowCount(); ++r)
            out << set.value(r, "NOTA").toString().right(2);
        return out;
    }
    QStringList authorizations() {
        QStringList out;
        // A read-only transaction on the module's connection reads every NOTA row ordered by
        // PKEMP, NUMSUB and NOTA, with a null authorization shown as "-".
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QStringLiteral("select NOTA, coalesce(AUTORIZANF, '-') from NOTA "
                                       "order by PKEMP, NUMSUB, NOTA"));
        q.open();
        while (q.next())
            out << q.value(0).toString().right(2) + u'=' + q.value(1).toString();
        return out;
    }

    // Only the 2024 database is created; no previous-year database is needed.
    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

TEST_F(NoteAuthorizations, InvoicesWithValueFirstEveryDocumentOnLocalizar) {
    TableEditor invoices(params::invoicesWithoutAuthorization());
    invoices.open(dm.Conexao);
    // Not document 8 (authorized), 9 (a receipt) nor 01 (no value).
    EXPECT_EQ(numbers(invoices), (QStringList{"07", "12", "13"}));
    EXPECT_EQ(invoices.value(0, "NEMPG").toInt(), 6);
    EXPECT_EQ(invoices.value(0, "NOME").toString(), QStringLiteral("FORNECEDOR UM LTDA"));

    TableEditor every(params::documentsWithoutAuthorization());
    every.open(dm.Conexao);
    // Document 01 (PKEMP 1) comes first. Then come 07, 12 and 13 of liquidation 1 of PKEMP 4, then
    // 09 of its liquidation 2. Receipt 09 is listed here although it is not an invoice.
    EXPECT_EQ(numbers(every), (QStringList{"01", "07", "12", "13", "09"}));
}

TEST_F(NoteAuthorizations, AnAuthorizationIsStoredOnItsDocumentAlone) {
    TableEditor invoices(params::invoicesWithoutAuthorization());
    invoices.open(dm.Conexao);
    // Row 1 of the invoice list is document 12.
    invoices.setValue(1, "AUTORIZANF", QStringLiteral("AUT-12"));
    // Only AUTORIZANF is editable; writing NOTA throws Error.
    EXPECT_THROW(invoices.setValue(1, "NOTA", QStringLiteral("1")), Error); // read-only
    ASSERT_EQ(params::storeAuthorizations(dm, invoices, port), params::Outcome::Saved);
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_EQ(authorizations(),
              (QStringList{"01=", "07=-", "08=AUT-8", "12=AUT-12", "13=-", "09=-"}));
    // Still listed until the list is read again.
    EXPECT_EQ(invoices.rowCount(), 3);
    EXPECT_FALSE(invoices.hasPendingChanges());
    invoices.open(dm.Conexao);
    EXPECT_EQ(numbers(invoices), (QStringList{"07", "13"}));
}

TEST_F(NoteAuthorizations, ARefusedAuthorizationStaysPendingForTheNextStore) {
    // A trigger that raises an exception on every update makes the database refuse any store.
    inst.execute(QStringLiteral("CREATE EXCEPTION EX_NOTA 'Nota bloqueada'"));
    inst.execute(QStringLiteral(
        "CREATE TRIGGER NOTA_BU FOR NOTA BEFORE UPDATE AS BEGIN EXCEPTION EX_NOTA; END"));
    TableEditor invoices(params::invoicesWithoutAuthorization());
    invoices.open(dm.Conexao);
    invoices.setValue(0, "AUTORIZANF", QStringLiteral("AUT-7"));
    EXPECT_EQ(params::storeAuthorizations(dm, invoices, port), params::Outcome::Refused);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("Nota bloqueada")));
    // The refused edit stays pending, so AUT-7 is written together with AUT-12 by the next store.
    EXPECT_TRUE(invoices.hasPendingChanges());
    EXPECT_EQ(authorizations()[1], QStringLiteral("07=-"));

    inst.execute(QStringLiteral("DROP TRIGGER NOTA_BU"));
    invoices.setValue(1, "AUTORIZANF", QStringLiteral("AUT-12"));
    ASSERT_EQ(params::storeAuthorizations(dm, invoices, port), params::Outcome::Saved);
    EXPECT_EQ(authorizations(),
              (QStringList{"01=", "07=AUT-7", "08=AUT-8", "12=AUT-12", "13=-", "09=-"}));
}

} // namespace
