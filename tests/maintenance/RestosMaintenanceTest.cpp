/*
 * Checks the restos maintenance operations against the sample host of RestosSample: the listing
 * that definicao() opens in a TableEditor, the grid checks, saving one row with gravaLinha, bulk
 * completion with corrigePara99, and copying classifications onto annulments. Each test seeds
 * commitments with resto(), opens the editor on dm.Conexao, runs the operation and reads DESPES or
 * FRESPA back with column(). Messages land in port.shown as a title and a text. Questions take the
 * replies queued by port.answer; with none queued the reply is No, as the first corrigePara99 call
 * shows.
 */
#include "maintenance/RestosMaintenance.h"
#include "maintenance/RestosSample.h"

using namespace sigap;
using namespace sigap::params::restos;

namespace {

// A complete funcional; funcionalComErro accepts it and rejects its first four parts alone.
const QString kFull = QStringLiteral("04.122.0001.2001.0000");
// Expected word for word as the warning when a typed unit is refused on save.
const QString kUnidadeInvalida = QStringLiteral(
    "Unidade orçamentária inválida para o atual exercício! Pressione F1 para consultar!");
// Expected word for word as the warning when a typed category is refused on save.
const QString kCategoriaInvalida =
    QStringLiteral("Categoria inválida para o atual exercício! Pressione F2 para consultar!");

class RestosMaintenance : public test::RestosSample {
protected:
    // Gives the index of the first row whose PKEMP equals pkemp. When none matches it records a
    // non-fatal failure and returns -1, so callers must check the result before using it as an
    // index.
    qsizetype rowOf(const TableEditor& rows, int pkemp) {
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, "PKEMP").toInt() == pkemp) return r;
        ADD_FAILURE() << "sem a linha " << pkemp;
        return -1;
    }
};

// Rows of fichas 1 and 3 (entities 1 and 2 in the sample) are listed, with row 0 being PKEMP 10
// and row 1 PKEMP 11. The row of ficha 2, the year's appropriation, is left out, which keeps the
// count at 2.
TEST_F(RestosMaintenance, ListsTheRestosOfEveryEntityWithTheSupplier) {
    resto(10, 5, "020101", kFull, "3.3.90.39.01");
    // Ficha 3 with pkempa 0 makes this a commitment of the second entity, with no unit, funcional
    // or category.
    resto(11, 6, db::Value(), db::Value(), db::Value(), "80", 0, 3);
    inst.execute("insert into DESPES (PKEMP, FICHA, NEMPG, TPEM, VADEM, CODIF) values (20, 2, 9, "
                 "'OR', 5, 7)");
    TableEditor rows(definicao());
    rows.open(dm.Conexao);
    ASSERT_EQ(rows.rowCount(), 2);
    // The supplier name comes from DESFOR through CODIF 7, which resto() sets on every row.
    EXPECT_EQ(rows.value(0, "NOME").toString(), "FORNECEDOR & CIA LTDA");
    EXPECT_EQ(rows.value(1, "NEMPG").toInt(), 6);
    EXPECT_THROW(rows.setValue(0, "VADEM", "1"), Error); // read-only
}

TEST_F(RestosMaintenance, GridChecks) {
    // The references are read once and handed to each check; refs.contas is the chart seeded in
    // SetUp.
    const Referencias refs = leReferencias(dm);
    EXPECT_FALSE(unidadeComErro("020101", refs));
    EXPECT_TRUE(unidadeComErro("030101", refs)); // a unit without an appropriation
    EXPECT_TRUE(unidadeComErro("", refs));
    EXPECT_FALSE(funcionalComErro(kFull));
    EXPECT_TRUE(funcionalComErro("04.122.0001.2001"));
    EXPECT_TRUE(funcionalComErro(""));
    // A null source and a single space both count as blank, while the number 0 does not.
    EXPECT_TRUE(fonteEmBranco(db::Value()));
    EXPECT_TRUE(fonteEmBranco(" "));
    EXPECT_FALSE(fonteEmBranco(0));
    EXPECT_FALSE(categoriaComErro("3.3.90.39.01", refs.contas));
    EXPECT_TRUE(categoriaComErro("3.3.90.39", refs.contas));
}

// Saving checks only the registries. 030101 is in TABUNIDADE, so it saves even though
// unidadeComErro flags it for lacking an appropriation. 3.3.90.39.99 is refused because TABCATEC
// lacks it, even though its element 39 takes postings.
TEST_F(RestosMaintenance, SavingValidatesUnitAndCategoryOfThisExercise) {
    resto(10, 5, "020101", kFull, "3.3.90.39.01");
    const struct Case {
        const char* label;
        const char* field;
        QString typed;
        Gravacao result;
        QString warning;
    } cases[] = {
        {"empty unit", "CODLO_ANT", "", Gravacao::Invalida, kUnidadeInvalida},
        {"unknown unit", "CODLO_ANT", "990101", Gravacao::Invalida, kUnidadeInvalida},
        // A quote is only text for the look-up.
        {"quoted unit", "CODLO_ANT", "02'01", Gravacao::Invalida, kUnidadeInvalida},
        {"unit without appropriation", "CODLO_ANT", "030101", Gravacao::Gravada, {}},
        {"unknown category", "CATEC_ANT", "3.3.90.39.99", Gravacao::Invalida, kCategoriaInvalida},
        {"known category", "CATEC_ANT", "3.3.90.36.06", Gravacao::Gravada, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh editor, so a refused edit that an earlier case left pending does
        // not carry over.
        TableEditor rows(definicao());
        rows.open(dm.Conexao);
        // Cleared so that the size check below counts only the messages of this save.
        port.shown.clear();
        const QString before = column(
            QStringLiteral("select %1 from DESPES where PKEMP = 10").arg(QLatin1String(c.field)));
        // Row 0 is PKEMP 10, the only resto seeded.
        rows.setValue(0, c.field, c.typed);
        EXPECT_EQ(gravaLinha(dm, rows, 0, port), c.result);
        const QString after = column(
            QStringLiteral("select %1 from DESPES where PKEMP = 10").arg(QLatin1String(c.field)));
        // A saved row holds the typed text and is no longer changed. A refused one shows exactly
        // one warning and leaves the stored column as it was.
        if (c.result == Gravacao::Gravada) {
            EXPECT_TRUE(port.shown.isEmpty());
            EXPECT_EQ(after, c.typed);
            EXPECT_FALSE(rows.isRowChanged(0));
        } else {
            ASSERT_EQ(port.shown.size(), 1);
            EXPECT_EQ(port.shown[0].title, QStringLiteral("Atenção"));
            EXPECT_EQ(port.shown[0].text, c.warning);
            EXPECT_EQ(after, before);
            EXPECT_TRUE(rows.isRowChanged(0)); // stays in editing
        }
    }
    // The restos register follows the unit.
    EXPECT_EQ(column("select CODLO_ANT from FRESPA where PKEMP = 10"), "030101");
}

// DESPES and FRESPA are written together: a refusal of the register leaves
// the commitment as it was, and the row stays changed to be written again.
TEST_F(RestosMaintenance, CommitmentAndRegisterAreWrittenTogether) {
    resto(10, 5, "020101", kFull, "3.3.90.39.01");
    // The trigger raises on every update of FRESPA, so the register write in gravaLinha fails and
    // DESPES must be left as it was.
    inst.execute("CREATE EXCEPTION EX_FRESPA 'Registro de restos bloqueado'");
    inst.execute("CREATE TRIGGER FRESPA_BU FOR FRESPA BEFORE UPDATE AS BEGIN EXCEPTION "
                 "EX_FRESPA; END");
    TableEditor rows(definicao());
    rows.open(dm.Conexao);
    rows.setValue(0, "CODLO_ANT", "030101");
    rows.setValue(0, "FRG", "2");
    EXPECT_EQ(gravaLinha(dm, rows, 0, port), Gravacao::Recusada);
    // This is '020101' followed by the FRG '1' that resto() stores, so neither typed value reached
    // DESPES.
    EXPECT_EQ(column("select CODLO_ANT || FRG from DESPES where PKEMP = 10"), "0201011");
    EXPECT_EQ(column("select CODLO_ANT from FRESPA where PKEMP = 10"), "020101");
    ASSERT_EQ(port.shown.size(), 1);
    // The refusal text wraps the database error between a fixed prefix and a fixed suffix, each
    // joined by \r\r.
    EXPECT_TRUE(
        port.shown[0].text.startsWith(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r")));
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("Registro de restos bloqueado")));
    EXPECT_TRUE(port.shown[0].text.endsWith(QStringLiteral("\r\rOperação Cancelada !!!")));
    EXPECT_TRUE(rows.isRowChanged(0));

    // With the trigger gone, the same editor still holds both pending values, and a second save
    // writes them to both tables.
    inst.execute("DROP TRIGGER FRESPA_BU");
    EXPECT_EQ(gravaLinha(dm, rows, 0, port), Gravacao::Gravada);
    EXPECT_EQ(column("select CODLO_ANT || FRG from DESPES where PKEMP = 10"), "0301012");
    EXPECT_EQ(column("select CODLO_ANT from FRESPA where PKEMP = 10"), "030101");
}

// The stored category is changed behind the open editor. The save is refused even though the typed
// value equals the new stored one.
TEST_F(RestosMaintenance, ARowChangedByAnotherUserIsRefused) {
    resto(10, 5, "020101", kFull, "3.3.90.39.01");
    TableEditor rows(definicao());
    rows.open(dm.Conexao);
    inst.execute("update DESPES set CATEC_ANT = '3.3.90.36.06' where PKEMP = 10");
    rows.setValue(0, "CATEC_ANT", "3.3.90.36.06");
    EXPECT_EQ(gravaLinha(dm, rows, 0, port), Gravacao::Recusada);
}

// corrigePara99 asks first and returns -1 on No; on Yes it returns how many rows it rewrote. Here
// rows 10, 11 and 14 get sub-element 99, which gives 3. Row 12 keeps its sub-element 01 and row 13
// keeps its null category.
TEST_F(RestosMaintenance, CorrigirPara99CompletesOnlyWhatItCan) {
    resto(10, 5, "020101", kFull, "3.3.90.39");    // without sub-element
    resto(11, 6, db::Value(), kFull, "3.3.90.36"); // no unit: saved all the same
    resto(12, 7, "020101", kFull, "3.3.90.39.01"); // right
    resto(13, 8, "020101", kFull, db::Value());    // nothing to complete
    resto(14, 9, "020101", kFull, "3.3.90.88.01"); // wrong element: 99 does not mend it
    const Referencias refs = leReferencias(dm);
    TableEditor rows(definicao());
    rows.open(dm.Conexao);

    EXPECT_EQ(corrigePara99(dm, rows, refs, port), -1); // No
    // The No leaves the category untouched.
    EXPECT_EQ(column("select CATEC_ANT from DESPES where PKEMP = 10"), "3.3.90.39");
    EXPECT_TRUE(port.shown[0].text.startsWith(QStringLiteral("Esta opção altera todos os")));

    port.answer({true});
    EXPECT_EQ(corrigePara99(dm, rows, refs, port), 3);
    QStringList catecs;
    for (int pk : {10, 11, 12, 13, 14})
        catecs << column("select CATEC_ANT from DESPES where PKEMP = ?", {pk});
    EXPECT_EQ(catecs,
              (QStringList{"3.3.90.39.99", "3.3.90.36.99", "3.3.90.39.01", "-", "3.3.90.88.99"}));
    // The bulk change writes through, leaving no pending edit in the editor.
    EXPECT_FALSE(rows.hasPendingChanges());
}

// Unit, funcional and category are copied from a commitment to the annulments that point to it
// through PKEMPA. Row 12 takes the values of row 10; row 13 keeps its own because commitment 999
// is absent. Row 14 is a commitment and keeps its values, and row 21, on ficha 2, keeps 'X'.
TEST_F(RestosMaintenance, ClosingCopiesTheClassificationToTheAnnulments) {
    resto(10, 5, "020101", kFull, "3.3.90.39.01");
    resto(12, 5, "777777", "99", "9", "-100", 10); // annuls 10
    resto(13, 6, "888888", "88", "8", "-40", 999); // its commitment is missing
    resto(14, 7, "020101", kFull, "3.3.90.39.01", "50");
    inst.execute("insert into DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, VADEM, CODLO_ANT) values "
                 "(21, 10, 2, 9, 'AN', -5, 'X')"); // an annulment outside the restos
    copiaClassificacaoDasAnulacoes(dm);
    // Joins the three columns with '|'. A null in any of them makes the whole SQL concatenation
    // null, which column() turns into "-".
    const auto classificacao = [&](int pk) {
        return column("select CODLO_ANT || '|' || CFPRO_ANT || '|' || CATEC_ANT from DESPES "
                      "where PKEMP = ?",
                      {pk});
    };
    EXPECT_EQ(classificacao(12), "020101|" + kFull + "|3.3.90.39.01");
    EXPECT_EQ(classificacao(13), "888888|88|8");
    EXPECT_EQ(classificacao(14), "020101|" + kFull + "|3.3.90.39.01");
    EXPECT_EQ(column("select CODLO_ANT from DESPES where PKEMP = 21"), "X");
}

} // namespace
