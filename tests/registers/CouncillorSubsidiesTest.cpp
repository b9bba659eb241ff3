/*
 * Tests the councillor-subsidy register, which keeps its rows in a data-packet file inside a
 * folder rather than in the database. Each fixture works in a fresh temporary folder. SetUp opens
 * the editor from that folder, type() appends rows as the grid would enter them, and params
 * confirm, delete and duplicate functions write the file and report through a ScriptedPort.
 * datapacket::load and the raw bytes from file() show what actually landed on disk. subsidyAmount
 * is also tested on its own with typed amount texts.
 */
#include "registers/CouncillorSubsidies.h"
#include "data/CouncillorFile.h"
#include "data/DataPacket.h"
#include "data/Error.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPort.h"

#include "support/QtPrinters.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::ScriptedPort;

namespace {

class CouncillorSubsidies : public ::testing::Test {
protected:
    // The folder is new and empty here, so no file exists yet.
    void SetUp() override { params::openCouncillors(set, folder()); }

    // The trailing slash lets kFile be appended directly.
    QString folder() const { return dir.path() + u'/'; }
    QByteArray file() const {
        QFile f(folder() + councillors::kFile);
        // A missing or unreadable file gives an empty array, so a comparison made before the first
        // save still works.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A row typed as the grid takes it.
    qsizetype type(const QString& entidade, const QString& referencia, const QString& nome,
                   const QString& cpf, const QString& mensal, const QString& extra) {
        // Every value is set as text, the form the grid passes on, so all parsing and normalising
        // is left to the code under test.
        const qsizetype r = set.appendRow();
        set.setValue(r, "subCodigoEntidade", entidade);
        set.setValue(r, "subMesAnoReferencia", referencia);
        set.setValue(r, "subNomeVereador", nome);
        set.setValue(r, "subCPF", cpf);
        set.setValue(r, "subMensal", mensal);
        set.setValue(r, "subExtraordinario", extra);
        return r;
    }
    QStringList amounts(qsizetype row) const {
        // The file is read back rather than the editor, so the amounts are those actually written.
        const RecordSet saved = datapacket::load(folder() + councillors::kFile);
        return {saved.text(row, "subMensal"), saved.text(row, "subExtraordinario"),
                saved.text(row, "subTotal")};
    }

    // dir is declared first, so it is created before the editor and destroyed after it.
    QTemporaryDir dir;
    TableEditor set{params::councillorSubsidies()};
    ScriptedPort port;
};

TEST(SubsidyAmount, TypedAmounts) {
    // A blank means zero and a comma works as the decimal point. Results are rounded to two
    // places, half away from zero, on the typed digits: 0.005 gives 0.01, -10.255 gives -10.26 and
    // 0.0049999 gives 0.00.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"", "0.00"},          {"  ", "0.00"},    {"1500.5", "1500.50"},    {"300", "300.00"},
        {"1500,5", "1500.50"}, {"0.005", "0.01"}, {"0.0049999", "0.00"},    {"-10.255", "-10.26"},
        {"12.", "12.00"},      {",5", "0.50"},    {" 2800.00 ", "2800.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(params::subsidyAmount(QString::fromLatin1(c.typed)).toString(2, u'.'),
                  QString::fromLatin1(c.stored));
    }
    // Error is thrown for a text with both separators or grouped thousands, an exponent, more than
    // one comma, a currency sign or a lone minus.
    for (const char* bad : {"1.500,50", "1,500.50", "abc", "1e5", "12,3,4", "R$ 10", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(params::subsidyAmount(QString::fromLatin1(bad)), Error);
    }
}

TEST_F(CouncillorSubsidies, ConfirmationStoresTheAmountsWithTwoDecimalsAndTheirTotal) {
    // Row 0 has a padded entity, an accented name, a punctuated CPF and no amounts; row 1 has an
    // unpadded entity, a leap-day reference and both amounts.
    type("0007", "31/01/2024", QStringLiteral("José Açaí"), "123.456.789-01", "", "");
    type("7", "29/02/2024", "MARIA", "98765432100", "1500.5", "300");
    ASSERT_EQ(params::confirmCouncillors(set, folder(), port), params::Outcome::Saved);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Arquivo Salvo com Sucesso!"));
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Information);

    EXPECT_EQ(amounts(0), (QStringList{"0.00", "0.00", "0.00"}));
    // The total is the sum of the two stored amounts, 1500.50 + 300.00 = 1800.50, while row 0's
    // blanks become 0.00 each with a total of 0.00.
    EXPECT_EQ(amounts(1), (QStringList{"1500.50", "300.00", "1800.50"}));
    // Read back from the file: nothing pending, the normalised texts shown.
    EXPECT_FALSE(set.hasPendingChanges());
    ASSERT_EQ(set.rowCount(), 2);
    // Accents are stripped and the CPF keeps only its digits, so "123.456.789-01" becomes
    // "12345678901".
    EXPECT_EQ(set.value(0, "subNomeVereador").toString(), QStringLiteral("Jose Acai"));
    EXPECT_EQ(set.value(0, "subCPF").toString(), QStringLiteral("12345678901"));
    // The export compares the entity code four digits wide.
    EXPECT_EQ(set.value(1, "subCodigoEntidade").toString(), QStringLiteral("0007"));
    // The reference typed as day/month/year reads back as a date.
    EXPECT_EQ(set.value(1, "subMesAnoReferencia").toDate(), QDate(2024, 2, 29));
    // The movement month was never typed and stays null.
    EXPECT_TRUE(set.value(1, "subMesAnoMovimento").isNull());
}

TEST_F(CouncillorSubsidies, ARefusedConfirmationNamesRowAndFieldAndWritesNothing) {
    // This first save sets the file that each refused attempt must leave unchanged.
    type("0007", "31/01/2024", "ANTONIO", "1", "10", "0");
    ASSERT_EQ(params::confirmCouncillors(set, folder(), port), params::Outcome::Saved);
    const QByteArray saved = file();
    // A blank entity counts as missing, unlike blank amounts, which read as zero. An entity that
    // is not a number gets the same "not a number" text as an amount.
    const struct {
        const char *label, *field, *typed, *expected;
    } cases[] = {
        {"thousands separator", "subMensal", "1.500,50",
         "O valor \"1.500,50\" do campo \"Subsídio Mensal\" do registro 2 não é um número."},
        {"letters", "subExtraordinario", "dez",
         "O valor \"dez\" do campo \"Subsídio Extraordinário\" do registro 2 não é um número."},
        {"no entity", "subCodigoEntidade", " ",
         "O campo \"Entidade TCE/RO\" do registro 2 deve ser preenchido."},
        {"entity not a code", "subCodigoEntidade", "ab",
         "O valor \"ab\" do campo \"Entidade TCE/RO\" do registro 2 não é um número."},
        {"no reference month", "subMesAnoReferencia", "",
         "O campo \"Último dia do Mês de Referência\" do registro 2 deve ser preenchido."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        port.shown.clear();
        // cancelChanges goes back to the one saved row, so the typed row is index 1 and the
        // message calls it record 2.
        set.cancelChanges();
        const qsizetype r = type("0007", "31/01/2024", "MARIA", "2", "1", "1");
        set.setValue(r, QString::fromLatin1(c.field), QString::fromUtf8(c.typed));
        EXPECT_EQ(params::confirmCouncillors(set, folder(), port), params::Outcome::Refused);
        ASSERT_EQ(port.shown.size(), 1);
        // The message names the field by its caption, not its column name, and ends with a line
        // saying the file was not written.
        EXPECT_EQ(port.shown[0].text,
                  QString::fromUtf8(c.expected) + QStringLiteral("\rO arquivo não foi gravado."));
        EXPECT_EQ(file(), saved);
        // What was typed stays for the user to correct.
        EXPECT_TRUE(set.hasPendingChanges());
    }
}

TEST_F(CouncillorSubsidies, DeletionKeepsTheOtherRowsAsTheyWere) {
    // Rows are written with councillors::save directly, so the file can hold an amount text that
    // confirmation would refuse, such as "1.500,50", and a movement date the grid never sets.
    RecordSet stored(councillors::fields());
    const struct {
        const char *nome, *mensal;
        QDate referencia;
    } rows[] = {{"JOSE", "10", QDate(2024, 1, 31)},
                {"MARIA", "2800.00", QDate(2024, 2, 29)},
                {"Conceição", "1.500,50", QDate(2024, 3, 31)}};
    for (const auto& row : rows) {
        const qsizetype r = stored.appendRow();
        stored.setValue(r, "subCodigoEntidade", "12");
        stored.setValue(r, "subMesAnoMovimento", QDate(2024, 12, 31));
        stored.setValue(r, "subMesAnoReferencia", row.referencia);
        stored.setValue(r, "subNomeVereador", QString::fromUtf8(row.nome));
        stored.setValue(r, "subMensal", row.mensal);
    }
    councillors::save(stored, folder());
    params::openCouncillors(set, folder());

    // Row 1, MARIA, is deleted. The success message uses a warning icon, where a confirmation uses
    // the information icon.
    ASSERT_EQ(params::deleteCouncillor(set, 1, folder(), port), params::Outcome::Saved);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Arquivo Salvo com Sucesso!"));
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Warning);
    const RecordSet saved = datapacket::load(folder() + councillors::kFile);
    ASSERT_EQ(saved.rowCount(), 2);
    // The remaining rows keep their order and their stored fields.
    EXPECT_EQ(saved.value(0, "subMesAnoReferencia").toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(saved.value(1, "subMesAnoReferencia").toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(saved.value(1, "subMesAnoMovimento").toDate(), QDate(2024, 12, 31));
    // Amounts are copied as they were, even one a confirmation would refuse.
    EXPECT_EQ(saved.text(0, "subMensal"), QStringLiteral("10"));
    EXPECT_EQ(saved.text(1, "subMensal"), QStringLiteral("1.500,50"));
    // The saved name has no accents.
    EXPECT_EQ(saved.text(1, "subNomeVereador"), QStringLiteral("Conceicao"));
    EXPECT_EQ(set.rowCount(), 2);
}

TEST_F(CouncillorSubsidies, DuplicationCopiesEveryFieldAsItStands) {
    // The CPF "1.2", the amount "1500.5" and the accented name are all things a confirmation would
    // normalise.
    type("12", "31/01/2024", QStringLiteral("João"), "1.2", "1500.5", "");
    set.mergeChanges(); // as if read from a file written by hand
    ASSERT_EQ(params::duplicateCouncillor(set, 0, folder(), port), params::Outcome::Saved);
    // A successful duplication shows no message.
    EXPECT_TRUE(port.shown.isEmpty());
    const RecordSet saved = datapacket::load(folder() + councillors::kFile);
    ASSERT_EQ(saved.rowCount(), 2);
    // Every field of the copy equals the original as the editor held it, without normalising.
    for (const Field& f : saved.fields())
        EXPECT_EQ(saved.value(1, f.name), saved.value(0, f.name)) << f.name.toStdString();
    EXPECT_EQ(saved.text(1, "subMensal"), QStringLiteral("1500.5"));
    EXPECT_EQ(saved.text(1, "subNomeVereador"), QStringLiteral("João"));
}

TEST_F(CouncillorSubsidies, AFailedSaveKeepsTheFile) {
    type("12", "31/01/2024", "JOSE", "1", "1", "1");
    ASSERT_EQ(params::confirmCouncillors(set, folder(), port), params::Outcome::Saved);
    const QByteArray saved = file();
    // 300 rows with 80-character names make the new file far larger than the 1000 bytes of
    // headroom allowed below.
    for (int i = 0; i < 300; ++i)
        type("12", "31/01/2024", QString(80, u'x'), "1", "1", "1");
    port.shown.clear();
    {
        // The limit lasts only for this scope, so file() below reads after it has been lifted.
        test::FileSizeLimit full(saved.size() + 1000);
        // Without an active limit the save would succeed, so the test stops here rather than check
        // a refusal that cannot happen.
        ASSERT_TRUE(full.active());
        EXPECT_EQ(params::confirmCouncillors(set, folder(), port), params::Outcome::Refused);
    }
    // The file is unchanged byte for byte: the failed write left the earlier file in place.
    EXPECT_EQ(file(), saved);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Error);
    // The error message names the file.
    EXPECT_TRUE(port.shown[0].text.contains(councillors::kFile));
}

// What the window writes is what every later start finds, byte for byte.
TEST_F(CouncillorSubsidies, TheWindowsFileSurvivesARestart) {
    type("12", "30/04/2024", "JOSE", "1", "1", "1");
    ASSERT_EQ(params::confirmCouncillors(set, folder(), port), params::Outcome::Saved);
    const QByteArray saved = file();
    // prepare reports Kept, leaves the bytes as written, and reads the reference date back as 30
    // April.
    const councillors::Prepared p = councillors::prepare(folder());
    EXPECT_EQ(p.preparation, councillors::Preparation::Kept);
    EXPECT_EQ(file(), saved);
    EXPECT_EQ(p.set.value(0, "subMesAnoReferencia").toDate(), QDate(2024, 4, 30));
}

} // namespace
