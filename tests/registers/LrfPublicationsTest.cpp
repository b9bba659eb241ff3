/*
 * Tests the LRF publications register, which is kept as a data-packet file in a temporary folder.
 * Each test opens the register with params::openLrfRegister and types rows into a TableEditor
 * through the fixture's type helper. It then drives keep, save, cancel or delete and checks both
 * the in-memory set and the file read back by datapacket::load. ScriptedPort records every message
 * shown and answers each confirmation from its queue in order, so an empty shown list means no
 * message was raised.
 */
#include "registers/LrfPublications.h"
#include "data/DataPacket.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPort.h"

#include "support/QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::ScriptedPort;

namespace {

class LrfPublications : public ::testing::Test {
protected:
    // The folder ends with a slash so params::kLrfFile can be appended to it directly, and the
    // functions under test receive it in that same form.
    QString folder() const { return dir.path() + u'/'; }
    QString path() const { return folder() + params::kLrfFile; }
    QByteArray file() const {
        QFile f(path());
        // A missing or unreadable file yields an empty byte array instead of failing, so the file
        // can be read at any point in a test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    RecordSet saved() const { return datapacket::load(path()); }
    // Appends one complete row and returns its index. Exercise 2024, both dates and the first
    // report type's code are fixed, so only entity, description and medium vary between tests.
    qsizetype type(int entidade, const QString& descricao, int meio) {
        const qsizetype r = set.appendRow();
        set.setValue(r, "Entidade", entidade);
        set.setValue(r, "Descricao", descricao);
        set.setValue(r, "Exercicio", 2024);
        set.setValue(r, "DataRef", QStringLiteral("29/02/2024"));
        set.setValue(r, "DataPub", QStringLiteral("28/03/2024"));
        set.setValue(r, "TipoRel", params::lrfReportTypes().first().code);
        set.setValue(r, "TipoComunic", meio);
        return r;
    }

    // Each test gets a fresh, empty folder, so no register file exists before openLrfRegister
    // runs.
    QTemporaryDir dir;
    TableEditor set{params::lrfPublications()};
    ScriptedPort port;
};

TEST_F(LrfPublications, OpeningWithoutTheFileCreatesAnEmptyRegister) {
    // This precondition makes the test check that the file is created, rather than that an
    // existing one is loaded.
    ASSERT_FALSE(QFileInfo::exists(path()));
    params::openLrfRegister(set, folder());
    EXPECT_EQ(set.rowCount(), 0);
    const RecordSet empty = saved();
    EXPECT_EQ(empty.rowCount(), 0);
    QStringList names;
    for (const Field& f : empty.fields())
        names << f.name;
    // The created file's field order is compared as well as its names.
    EXPECT_EQ(names, (QStringList{"Entidade", "Descricao", "Exercicio", "DataPub", "TipoComunic",
                                  "TipoRel", "DataRef"}));
}

TEST_F(LrfPublications, CodeLists) {
    // The media list has nine codes with 9 ("Internet") last. codeText gives an empty string for
    // report type 3 and for a null Value, so unknown or missing codes show as blank.
    EXPECT_EQ(params::lrfMedia().size(), 9);
    EXPECT_EQ(params::lrfMedia().last().code, 9);
    EXPECT_EQ(params::lrfMedia().last().text, QStringLiteral("Internet"));
    EXPECT_EQ(params::codeText(params::lrfMedia(), 9), QStringLiteral("Internet"));
    EXPECT_EQ(params::codeText(params::lrfReportTypes(), 2),
              QStringLiteral("Relatório de Gestão Fiscal - RGF"));
    EXPECT_EQ(params::codeText(params::lrfReportTypes(), 3), QString());
    EXPECT_EQ(params::codeText(params::lrfReportTypes(), Value()), QString());
}

// A row left for another is in the file, without "&Salvar".
TEST_F(LrfPublications, AKeptRowIsInTheFile) {
    params::openLrfRegister(set, folder());
    type(1234, QStringLiteral("RREO do 1º bimestre"), params::lrfMedia().last().code);
    // Ending with one row shows that keepLrfRows drops this blank row and keeps only the typed
    // one.
    set.appendRow(); // moved down to a new row, left blank
    ASSERT_TRUE(params::keepLrfRows(set, folder(), port));
    EXPECT_EQ(set.rowCount(), 1);
    // Keeping writes the file silently; only the later save shows the "OK" message.
    EXPECT_TRUE(port.shown.isEmpty());
    EXPECT_FALSE(set.hasPendingChanges());
    const RecordSet register_ = saved();
    ASSERT_EQ(register_.rowCount(), 1);
    EXPECT_EQ(register_.value(0, "TipoComunic").toInt(), 9); // "Internet"
    EXPECT_EQ(register_.text(0, "Descricao"), QStringLiteral("RREO do 1º bimestre"));
    // DataRef was typed as the text "29/02/2024" and comes back from the file as a date-time on
    // that leap day.
    EXPECT_EQ(register_.value(0, "DataRef").toDateTime().date(), QDate(2024, 2, 29));

    ASSERT_EQ(params::saveLrfRegister(set, folder(), port), params::Outcome::Saved);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("OK"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Dados Salvos com Sucesso"));
}

TEST_F(LrfPublications, AFailedSaveKeepsTheOldRegister) {
    params::openLrfRegister(set, folder());
    type(1234, QStringLiteral("RGF do 1º quadrimestre"), 6);
    ASSERT_EQ(params::saveLrfRegister(set, folder(), port), params::Outcome::Saved);
    const QByteArray before = file();
    // Two hundred rows with 200-character descriptions make the file far larger than the 500-byte
    // allowance set below.
    for (int i = 0; i < 200; ++i)
        type(1234, QString(200, u'x'), 9);
    port.shown.clear();
    {
        // The limit lives only inside this block, so the old limit is back before the file is
        // reread. active() is false when setrlimit failed, and the test stops rather than pass on
        // a save that could not fail.
        test::FileSizeLimit full(before.size() + 500);
        ASSERT_TRUE(full.active());
        EXPECT_EQ(params::saveLrfRegister(set, folder(), port), params::Outcome::Refused);
    }
    // The file is byte-identical and is the only file in the folder, so a refused save leaves the
    // old content and no other file behind.
    EXPECT_EQ(file(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{params::kLrfFile});
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Erro"));
    // The rows are still there for the next save.
    EXPECT_EQ(set.rowCount(), 201);
}

TEST_F(LrfPublications, CancellingDropsOnlyTheRowBeingTyped) {
    params::openLrfRegister(set, folder());
    type(1234, QStringLiteral("kept"), 9);
    ASSERT_TRUE(params::keepLrfRows(set, folder(), port));
    // After keeping there are no pending changes, so cancelling asks nothing and returns false.
    EXPECT_FALSE(params::cancelLrfTyping(set, folder(), port)); // nothing typed: no question
    EXPECT_TRUE(port.shown.isEmpty());

    type(1234, QStringLiteral("typed"), 9);
    // The first answer is "no", so the typed row stays and the set still has 2 rows.
    port.answers.enqueue(false);
    EXPECT_FALSE(params::cancelLrfTyping(set, folder(), port));
    EXPECT_EQ(set.rowCount(), 2);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Deseja Cancelar?"));
    EXPECT_EQ(port.shown[0].text,
              QStringLiteral("Deseja realmente cancelar a digitação sem salvar"));

    // The answer "yes" drops only the typed row; the kept one stays in the set and in the file.
    port.answers.enqueue(true);
    EXPECT_TRUE(params::cancelLrfTyping(set, folder(), port));
    ASSERT_EQ(set.rowCount(), 1);
    EXPECT_EQ(set.value(0, "Descricao").toString(), QStringLiteral("kept"));
    EXPECT_EQ(saved().rowCount(), 1);
}

TEST_F(LrfPublications, DeletionAsksThenWritesTheRegister) {
    params::openLrfRegister(set, folder());
    type(1, QStringLiteral("primeira"), 1);
    type(2, QStringLiteral("segunda"), 2);
    ASSERT_TRUE(params::keepLrfRows(set, folder(), port));
    port.answers.enqueue(false);
    // A declined deletion leaves the file with both rows.
    EXPECT_FALSE(params::deleteLrfRow(set, 0, folder(), port));
    EXPECT_EQ(saved().rowCount(), 2);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Deseja Excluir:"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Deseja realmente excluir esse registro"));

    port.answers.enqueue(true);
    // A confirmed deletion of row 0 writes the file at once, leaving only "segunda".
    EXPECT_TRUE(params::deleteLrfRow(set, 0, folder(), port));
    const RecordSet register_ = saved();
    ASSERT_EQ(register_.rowCount(), 1);
    EXPECT_EQ(register_.text(0, "Descricao"), QStringLiteral("segunda"));
}

} // namespace
