/*
 * Tests the window that attaches documents, stored in table NOTA, to liquidation movements. SetUp
 * loads a sample with insertLiquidationSample and opens list, which holds the movements that still
 * have no document. liquidation() turns a list row into a params::Liquidation, and openDocuments
 * loads or starts that movement's documents in the second editor. The store, close and delete
 * functions write those documents and report through the ScriptedPort, and stored() reads NOTA
 * directly to show what was committed.
 */
#include "registers/LiquidationDocuments.h"
#include "data/DataModule.h"
#include "registers/LiquidationSample.h"
#include "support/ScriptedPort.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

class LiquidationDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        test::insertLiquidationSample(inst);
        dm.connectCurrent();
        list.open(dm.Conexao);
    }

    // "NEMPG/NUMSUB" of every listed liquidation.
    QStringList listed() {
        // The list is reopened on each call because storing or deleting documents changes which
        // movements belong in it.
        list.open(dm.Conexao);
        QStringList out;
        for (qsizetype r = 0; r < list.rowCount(); ++r)
            out << list.value(r, "NEMPG").toString() + u'/' + list.value(r, "NUMSUB").toString();
        return out;
    }
    params::Liquidation liquidation(qint64 pkemp, qint64 numsub) {
        for (qsizetype r = 0; r < list.rowCount(); ++r) {
            const params::Liquidation l = params::liquidationAt(list, r);
            if (l.pkemp == pkemp && l.numsub == numsub) return l;
        }
        // A movement that is not in the list, such as one that already has documents, gets only
        // its keys, with no date or value.
        return {pkemp, numsub, {}, {}};
    }
    // "NOTA SERIE VALOR" of the documents stored for a movement.
    QStringList stored(qint64 pkemp, qint64 numsub) {
        QStringList out;
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        // VALOR is cast to two decimals so that a float column prints as 100.50. A null VALOR
        // prints as empty, which leaves a trailing space.
        db::Query q(tr, QStringLiteral("select NOTA, coalesce(SERIE, '-'), cast(VALOR as "
                                       "numeric(18,2)) from NOTA where PKEMP = ? and NUMSUB = ? "
                                       "order by NOTA"));
        q.open({pkemp, numsub});
        while (q.next())
            out << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' +
                       q.value(2).toString();
        return out;
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
    TableEditor list{params::liquidationsWithoutDocuments()};
    TableEditor documents{params::liquidationDocuments()};
};

// Restos entries of the exercise itself, and movements with a document, are
// not listed; a resto of an earlier year is.
TEST_F(LiquidationDocuments, TheListHoldsTheMovementsWithoutDocument) {
    EXPECT_EQ(listed(), (QStringList{"3/1", "5/1", "5/2"}));
    EXPECT_EQ(list.value(1, "NOME").toString(), QStringLiteral("FORNECEDOR UM LTDA"));
    // fromUnits(1005000) is the 100.50 that the store test below writes for this movement, so one
    // unit is a ten-thousandth.
    EXPECT_EQ(list.value(1, "VADEM").toAmount(), Amount::fromUnits(1005000));
    EXPECT_EQ(list.value(1, "DATAE").toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(list.value(1, "PROC").toString(), QStringLiteral("12/2024"));
}

TEST_F(LiquidationDocuments, OpeningAMovementWithoutDocumentsStartsOne) {
    const struct {
        const char* label;
        qint64 numsub;
        QDate date;
        Amount value;
    } cases[] = {
        {"with value", 1, QDate(2024, 3, 10), Amount::fromUnits(1005000)},
        {"value null", 2, QDate(2024, 4, 2), Amount()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        params::openDocuments(dm, documents, liquidation(1, c.numsub));
        ASSERT_EQ(documents.rowCount(), 1);
        EXPECT_TRUE(documents.isNew(0));
        EXPECT_EQ(documents.value(0, "PKEMP").toInt(), 1);
        EXPECT_EQ(documents.value(0, "NUMSUB").toInt(), c.numsub);
        EXPECT_EQ(documents.value(0, "DTLAN").toDate(), c.date);
        // Even a null liquidation value gives a VALOR that is not null, equal to an empty Amount.
        EXPECT_FALSE(documents.value(0, "VALOR").isNull());
        EXPECT_EQ(documents.value(0, "VALOR").toAmount(), c.value);
        // With a single row, the total is that row's value.
        EXPECT_EQ(params::documentsTotal(documents), c.value);
    }
}

TEST_F(LiquidationDocuments, OpeningAMovementWithDocumentsListsThemOnly) {
    params::openDocuments(dm, documents, liquidation(4, 1));
    ASSERT_EQ(documents.rowCount(), 2);
    EXPECT_FALSE(documents.hasPendingChanges());
    // Row 0 holds 30.10, as stored() shows in a later test, so the other document holds 9.90. An
    // exact total of 40 then needs the two values added as decimals.
    EXPECT_EQ(documents.value(0, "NOTA").toString(), QStringLiteral("000000000007"));
    // The floating-point values read as the decimals they stand for.
    EXPECT_EQ(params::documentsTotal(documents), Amount::fromInt(40));
}

TEST_F(LiquidationDocuments, NumbersAreStoredTwelveCharactersLong) {
    // Numbers are trimmed and padded on the left with zeros to twelve characters, keeping letters
    // and dashes. A blank text becomes empty rather than all zeros.
    const struct {
        const char *typed, *stored;
    } cases[] = {{"45", "000000000045"},
                 {"123456789012", "123456789012"},
                 {" 7 ", "000000000007"},
                 {"A-1", "000000000A-1"},
                 {"", ""},
                 {"   ", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(params::documentNumber(QString::fromLatin1(c.typed)),
                  QString::fromLatin1(c.stored));
    }

    params::openDocuments(dm, documents, liquidation(1, 1));
    documents.setValue(0, "NOTA", QStringLiteral("45"));
    // A successful store shows no message.
    ASSERT_EQ(params::storeDocuments(dm, documents, port), params::Outcome::Saved);
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_EQ(stored(1, 1), QStringList{"000000000045 - 100.50"});
    // The editor rereads the row and now shows the padded number.
    EXPECT_FALSE(documents.hasPendingChanges());
    EXPECT_EQ(documents.value(0, "NOTA").toString(), QStringLiteral("000000000045"));
    // Stored, the movement leaves the list.
    EXPECT_EQ(listed(), (QStringList{"3/1", "5/2"}));
}

TEST_F(LiquidationDocuments, ABlankNumberIsRefusedAndNeverStored) {
    params::openDocuments(dm, documents, liquidation(1, 1));
    // After trimming, this number is empty, and the store refuses it.
    documents.setValue(0, "NOTA", QStringLiteral("  "));
    EXPECT_EQ(params::storeDocuments(dm, documents, port), params::Outcome::Refused);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("NOTA")));
    EXPECT_EQ(stored(1, 1), QStringList());
    EXPECT_TRUE(documents.hasPendingChanges());

    // Closing drops the blank document and stores nothing, without a word.
    port.shown.clear();
    // Row 0, the blank document, is passed to the close.
    EXPECT_EQ(params::closeDocuments(dm, documents, 0, port), params::Outcome::Saved);
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_EQ(documents.rowCount(), 0);
    EXPECT_EQ(stored(1, 1), QStringList());
}

TEST_F(LiquidationDocuments, ChangesAreWrittenToTheOneDocumentOfTheirKey) {
    params::openDocuments(dm, documents, liquidation(4, 1));
    documents.setValue(1, "SERIE", QStringLiteral("B"));
    // The comma decimal "10,05" is stored as 10.05.
    documents.setValue(1, "VALOR", QStringLiteral("10,05"));
    // The added row is built from a liquidation with no value, so it is stored with no series and
    // an empty value.
    const qsizetype added = params::newDocument(documents, liquidation(4, 1));
    documents.setValue(added, "NOTA", QStringLiteral("10"));
    ASSERT_EQ(params::storeDocuments(dm, documents, port), params::Outcome::Saved);
    // Rows come back ordered by their padded number, and row 0 (007, A, 30.10) is unchanged.
    EXPECT_EQ(stored(4, 1),
              (QStringList{"000000000007 A 30.10", "000000000008 B 10.05", "000000000010 - "}));
    // Renumbering a document moves that row, found by its old number.
    documents.setValue(0, "NOTA", QStringLiteral("70"));
    ASSERT_EQ(params::storeDocuments(dm, documents, port), params::Outcome::Saved);
    // Renumbering 7 to 70 keeps series A and the value 30.10. Document 009 of movement 4/2 is not
    // touched, so the movement is part of the key.
    EXPECT_EQ(stored(4, 1),
              (QStringList{"000000000008 B 10.05", "000000000010 - ", "000000000070 A 30.10"}));
    EXPECT_EQ(stored(4, 2), QStringList{"000000000009 - "});
}

TEST_F(LiquidationDocuments, ARefusedStoreIsShownAndKeepsWhatWasTyped) {
    params::openDocuments(dm, documents, liquidation(4, 1));
    const qsizetype added = params::newDocument(documents, liquidation(4, 1));
    documents.setValue(added, "NOTA", QStringLiteral("8")); // the number of another one
    EXPECT_EQ(params::storeDocuments(dm, documents, port), params::Outcome::Refused);
    ASSERT_EQ(port.shown.size(), 1);
    // The refusal text comes from the database's primary-key violation.
    EXPECT_TRUE(port.shown[0].text.startsWith(QStringLiteral("Atenção!!! \r\rViolação")));
    // The added row stays new, still waiting to be stored.
    EXPECT_TRUE(documents.isNew(added));
    EXPECT_EQ(stored(4, 1).size(), 2);

    // Closing tries the store again and shows its refusal too.
    port.shown.clear();
    // Closing retries the store with the typed number 8 and is refused again.
    EXPECT_EQ(params::closeDocuments(dm, documents, added, port), params::Outcome::Refused);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("PK_NOTA")));

    // With a free number, the close stores the row without a message.
    documents.setValue(added, "NOTA", QStringLiteral("11"));
    port.shown.clear();
    EXPECT_EQ(params::closeDocuments(dm, documents, added, port), params::Outcome::Saved);
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_EQ(stored(4, 1).size(), 3);
}

TEST_F(LiquidationDocuments, DeletingTheOnlyDocumentListsTheMovementAgain) {
    params::openDocuments(dm, documents, liquidation(4, 2));
    ASSERT_EQ(documents.rowCount(), 1);
    EXPECT_EQ(params::deleteDocument(dm, documents, 0, port), params::Outcome::Saved);
    EXPECT_EQ(stored(4, 2), QStringList());
    EXPECT_EQ(documents.rowCount(), 0);
    // Movement 4/2 is listed again as 6/2 now that it has no document.
    EXPECT_EQ(listed(), (QStringList{"3/1", "5/1", "5/2", "6/2"}));
}

TEST_F(LiquidationDocuments, ARefusedDeletionShowsTheDocumentAgain) {
    inst.execute(QStringLiteral("CREATE EXCEPTION EX_NOTA 'Nota em uso'"));
    inst.execute(QStringLiteral(
        "CREATE TRIGGER NOTA_BD FOR NOTA BEFORE DELETE AS BEGIN EXCEPTION EX_NOTA; END"));
    params::openDocuments(dm, documents, liquidation(4, 1));
    EXPECT_EQ(params::deleteDocument(dm, documents, 1, port), params::Outcome::Refused);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("Nota em uso")));
    // The deleted row is shown again and no change is left pending.
    EXPECT_EQ(documents.rowCount(), 2);
    EXPECT_FALSE(documents.hasPendingChanges());
    EXPECT_EQ(stored(4, 1).size(), 2);
}

TEST_F(LiquidationDocuments, TheValidationKeyIsShownInRioGrandeDoNorteOnly) {
    for (const char* est : {"RN", "RO", "SP"}) {
        SCOPED_TRACE(est);
        // The state is changed through inst between calls, and the expected result follows each
        // change, so each call reads the current state.
        inst.execute(QStringLiteral("update CADCLI set EST = ?"), {QString::fromLatin1(est)});
        EXPECT_EQ(params::showsValidationKey(dm), QByteArray(est) == "RN");
    }
}

} // namespace
