/*
 * Checks how trataErroBanco turns a database error text into messages on a UserPort, and whether
 * it asks the program to end. Each error text goes through a ScriptedPort together with a
 * BlockReader, and the displays the port recorded are compared, in order, with the expected title,
 * text and icon. The readers are scripted to fail the case if called, to return a block with a
 * chosen flag, or to throw a DbError. The fixtures then produce real refusals from the engine and
 * pass them through the same function: first from key violations, then from a trigger that refuses
 * writes while CADCLI is blocked, with the TDM passed in place of the reader.
 */
#include "data/DbErrors.h"
#include "data/DataModule.h"
#include "data/Firebird.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;
using sigap::test::TestDatabase;
using Icon = UserPort::Icon;

namespace {

// The headers are compared character for character, including the \r breaks and the spacing, so
// any change of wording in the handler must be copied here too.
const QString kDeadlockHead = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
    "problema entre em contato com seu representante ou suporte técnico, informando o problema "
    "abaixo.\r\rDescrição do problema: \r");
const QString kCheckHead = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido "
    "já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString kForeignHead = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar "
    "ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kPrimaryHead = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
    "cancelada.\r");
const QString kRequired = QStringLiteral(
    "Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString kColumnHead = QStringLiteral(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
    "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
    "Encontrado:");
const QString kBlockedHead = QStringLiteral(
    "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
    "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ");
// Expected before the raw text when no rule matches, and also when the block cannot be read.
const QString kGeneralHead = QStringLiteral("Ocorreram Problemas...\r");

// One recorded display; a vector of these keeps the order in which the port showed them.
struct Shown {
    QString title;
    QString text;
    Icon icon;
};

// Uses a fresh ScriptedPort on each call, so no earlier displays leak in. Writes the handler's
// endProgram through the pointer, which must not be null, and returns every display in order.
std::vector<Shown> run(const QString& message, const BlockReader& reader, bool* endProgram) {
    ScriptedPort port;
    *endProgram = trataErroBanco(message, port, reader).endProgram;
    std::vector<Shown> out;
    for (const auto& s : port.shown)
        out.push_back({s.title, s.text, s.icon});
    return out;
}

// Fails the case when a rule other than 7 reads the block.
BlockReader noRead() {
    // After flagging the failure it still returns an empty block, so the handler can finish and
    // the remaining expectations still run.
    return []() -> MaintenanceBlock {
        ADD_FAILURE() << "the block was read";
        return {};
    };
}
// Only the flag varies. With "S" the expected text embeds the fixed user and message, and with "N"
// the server text is expected unchanged.
BlockReader blocked(const QString& flag) {
    return [flag] {
        return MaintenanceBlock{flag, QStringLiteral("MARIA"), QStringLiteral("Fechamento do mês")};
    };
}
// A block lookup that throws. The handler is expected to catch it and fall back to the general
// header rather than let the error out.
BlockReader unreadable() {
    return []() -> MaintenanceBlock { throw db::DbError(QStringLiteral("I/O error")); };
}

TEST(TrataErroBanco, EachRuleGivesItsMessageAndSeveralCanFire) {
    const QString fk = QStringLiteral(
        "violation of FOREIGN KEY constraint \"FK_X\" on table \"DESPES\"\nForeign key "
        "reference target does not exist");
    // With both PK_ and FK_ present, the foreign-key message is expected first, then the
    // primary-key one, which carries the whole text upper-cased.
    const QString both = QStringLiteral(
        "violation of PRIMARY or UNIQUE KEY constraint \"PK_A\"; see also \"FK_B\" here");
    // Contains EX_BLOQUEIO and the exception's text, so only the reader's flag decides between the
    // blocked message and the text shown as it is.
    const QString blockedText = QStringLiteral(
        "exception 1\nEX_BLOQUEIO\nOperação não permitida, banco de dados bloqueado!");
    // A deadlock plus a foreign-key name gives two displays, the warning first, and endProgram
    // true.
    const QString deadlockFk = QStringLiteral("deadlock\nFK_Z\" pending");
    struct Case {
        const char* label;
        QString message;
        BlockReader reader;
        std::vector<Shown> expected;
        // Defaults to false; only the two deadlock cases set it.
        bool endProgram = false;
    };
    // Names are cut from the keyword through the closing quote and follow a \n. With no quote
    // after the keyword the name runs to the end, so "erro FK_SEM_ASPAS fim" yields "FK_SEM_ASPAS
    // fim". Upper-casing touches only A-Z, so "UQ_Ação" becomes "UQ_AçãO".
    const std::vector<Case> cases = {
        {"deadlock ends the program",
         QStringLiteral("deadlock\nupdate conflicts with concurrent update"),
         noRead(),
         {{QStringLiteral("Atenção"),
           kDeadlockHead + QStringLiteral("deadlock\nupdate conflicts with concurrent update"),
           Icon::Warning}},
         true},
        {"check constraint name up to its closing quote",
         QStringLiteral("Operation violates CHECK constraint \"VALOR_MENOR_ANULADO\" on view or "
                        "table \"DESPES\""),
         noRead(),
         {{"Erro", kCheckHead + QStringLiteral("\nVALOR_MENOR_ANULADO\""), Icon::Error}}},
        {"foreign key name with line feed and quote",
         fk,
         noRead(),
         {{"Erro", kForeignHead + QStringLiteral("\nFK_X\""), Icon::Error}}},
        {"name taken from the text as written, found in any case",
         QStringLiteral("violates \"fk_minusculo\" x"),
         noRead(),
         {{"Erro", kForeignHead + QStringLiteral("\nfk_minusculo\""), Icon::Error}}},
        {"no quote after the keyword: the name runs to the end",
         QStringLiteral("erro FK_SEM_ASPAS fim"),
         noRead(),
         {{"Erro", kForeignHead + QStringLiteral("\nFK_SEM_ASPAS fim"), Icon::Error}}},
        {"PK_ and FK_ in one text: rules 3 then 4",
         both,
         noRead(),
         {{"Erro", kForeignHead + QStringLiteral("\nFK_B\""), Icon::Error},
          {"Erro", kPrimaryHead + upperAscii(both), Icon::Error}}},
        {"unique index, upper-cased A-Z only",
         QStringLiteral("attempt to store duplicate value in unique index \"UQ_Ação\""),
         noRead(),
         {{"Erro",
           kPrimaryHead +
               QStringLiteral("ATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"UQ_AçãO\""),
           Icon::Error}}},
        {"required field",
         QStringLiteral("Field 'CODAUDESP' must have a value"),
         noRead(),
         {{"Erro", kRequired, Icon::Error}}},
        {"unknown column",
         QStringLiteral("Dynamic SQL Error\nColumn unknown\nX.novo"),
         noRead(),
         {{"Erro", kColumnHead + QStringLiteral("DYNAMIC SQL ERROR\nCOLUMN UNKNOWN\nX.NOVO"),
           Icon::Error}}},
        {"blocked database shows the host's user and message",
         blockedText,
         blocked(QStringLiteral("S")),
         {{"Erro",
           kBlockedHead + QStringLiteral("MARIA\rMensagem do usuário: Fechamento do mês\r\rErro:") +
               blockedText,
           Icon::Error}}},
        {"not blocked: the server's text unchanged",
         blockedText,
         blocked(QStringLiteral("N")),
         {{"Erro", blockedText, Icon::Error}}},
        {"catastrophic failure also reads the block",
         QStringLiteral("Falha catastrófica"),
         blocked(QStringLiteral("N")),
         {{"Erro", QStringLiteral("Falha catastrófica"), Icon::Error}}},
        {"block unreadable: the general message",
         blockedText,
         unreadable(),
         {{"Erro", kGeneralHead + blockedText, Icon::Error}}},
        {"accented capitals are not the keyword",
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"),
         noRead(),
         {{"Erro",
           kGeneralHead + QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"),
           Icon::Error}}},
        {"anything else",
         QStringLiteral("I/O error during \"open\""),
         noRead(),
         {{"Erro", kGeneralHead + QStringLiteral("I/O error during \"open\""), Icon::Error}}},
        {"deadlock and a foreign key: both, and the end",
         deadlockFk,
         noRead(),
         {{QStringLiteral("Atenção"), kDeadlockHead + deadlockFk, Icon::Warning},
          {"Erro", kForeignHead + QStringLiteral("\nFK_Z\""), Icon::Error}},
         true},
    };
    // SCOPED_TRACE tags each failure with the case label. The size is asserted before indexing, so
    // a missing display ends the test instead of reading past the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool endProgram = false;
        const std::vector<Shown> shown = run(c.message, c.reader, &endProgram);
        EXPECT_EQ(endProgram, c.endProgram);
        ASSERT_EQ(shown.size(), c.expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, c.expected[i].title);
            EXPECT_EQ(shown[i].text, c.expected[i].text);
            EXPECT_EQ(shown[i].icon, c.expected[i].icon);
        }
    }
}

// Only a-z change. For example, é, Ü, ã and ó stay as they are, so "ação" becomes "AçãO" and
// "Ünico" becomes "ÜNICO".
TEST(TrataErroBanco, UpperCasesOnlyTheLettersAToZ) {
    EXPECT_EQ(upperAscii(QStringLiteral("ação é Ünico; falha catastrófica")),
              QStringLiteral("AçãO é ÜNICO; FALHA CATASTRóFICA"));
}

// The engine's own texts for violations, read the way the windows read them.
class TrataErroBancoDatabase : public ::testing::Test {
protected:
    // The constraints are named, so the engine's refusals mention PK_PAI and FK_FILHO_PAI.
    TestDatabase db{QStringLiteral(R"(
        CREATE TABLE PAI (ID INTEGER NOT NULL, CONSTRAINT PK_PAI PRIMARY KEY (ID));
        CREATE TABLE FILHO (ID INTEGER NOT NULL, PAI INTEGER,
            CONSTRAINT PK_FILHO PRIMARY KEY (ID),
            CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID));
    )")};

    // Returns the engine's error text for sql, or records a failure and returns an empty string if
    // the statement is accepted. The transaction is never committed.
    QString refusal(const QString& sql) {
        db::Transaction tr(db.connection());
        try {
            db::Query(tr, sql).execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        ADD_FAILURE() << "accepted: " << sql.toStdString();
        return {};
    }
};

TEST_F(TrataErroBancoDatabase, PrimaryKeyViolation) {
    // The row is inserted first, so the second insert of 1 must violate PK_PAI.
    db.connection().executeImmediate(QStringLiteral("insert into PAI values (1)"));
    const QString message = refusal(QStringLiteral("insert into PAI values (1)"));
    ScriptedPort port;
    EXPECT_FALSE(trataErroBanco(message, port, noRead()).endProgram);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.startsWith(kPrimaryHead));
    // The engine's message is printed on failure, so a change in its wording is visible.
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("\"PK_PAI\""))) << message.toStdString();
}

TEST_F(TrataErroBancoDatabase, ForeignKeyViolationNamesTheConstraint) {
    // There is no PAI row 9, so the insert breaks FK_FILHO_PAI. The expected text is the header
    // plus the name through its closing quote.
    const QString message = refusal(QStringLiteral("insert into FILHO values (1, 9)"));
    ScriptedPort port;
    (void)trataErroBanco(message, port, noRead());
    ASSERT_EQ(port.shown.size(), 1) << message.toStdString();
    EXPECT_EQ(port.shown[0].text, kForeignHead + QStringLiteral("\nFK_FILHO_PAI\""));
}

// The host's trigger refuses writes while CADCLI is blocked; the check reads
// the block on a connection of its own.
class BlockedDatabase : public ::testing::Test {
protected:
    // The exception must exist before the trigger that raises it. The TABEMPRESA row gives the
    // later update something to fire the trigger on.
    void SetUp() override {
        inst.execute(QStringLiteral("CREATE EXCEPTION EX_BLOQUEIO 'Operação não permitida, banco "
                                    "de dados bloqueado!'"));
        inst.execute(QStringLiteral(
            "CREATE TRIGGER TABEMPRESA_BLOQUEIO FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
            "IF (EXISTS (SELECT 1 FROM CADCLI WHERE BLOQBANCO = 'S')) THEN EXCEPTION "
            "EX_BLOQUEIO; END"));
        inst.execute(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME) values (1, 'X')"));
    }

    // Unlike the other fixture's helper, an accepted update returns an empty string without
    // failing, so each test asserts that the message is not empty.
    QString refusal(TDM& dm) {
        db::Transaction tr = dm.startTransaction();
        try {
            db::Query(tr, QStringLiteral("update TABEMPRESA set CODAUDESP = 5")).execute();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    HostInstallation inst{{.previousYear = false}};
};

TEST_F(BlockedDatabase, BlockedShowsWhoBlockedIt) {
    // The blocking user and message are bound as parameters, and the expected text embeds the same
    // two values.
    inst.execute(QStringLiteral("update CADCLI set BLOQBANCO = 'S', BLOQNOME = ?, BLOQMSG = ?"),
                 {QStringLiteral("JOÃO"), QStringLiteral("Backup em andamento")});
    TDM dm(inst.iniPath());
    // Connecting after the block is set means the update is refused, and the same TDM later serves
    // as the block reader.
    dm.connectCurrent();
    const QString message = refusal(dm);
    ASSERT_FALSE(message.isEmpty());
    ScriptedPort port;
    (void)trataErroBanco(message, port, dm);
    ASSERT_EQ(port.shown.size(), 1) << message.toStdString();
    EXPECT_EQ(port.shown[0].text,
              kBlockedHead +
                  QStringLiteral("JOÃO\rMensagem do usuário: Backup em andamento\r\rErro:") +
                  message);
}

TEST_F(BlockedDatabase, NotBlockedShowsTheServerText) {
    // Blocked when the update ran, released before the check reads it.
    inst.execute(QStringLiteral("update CADCLI set BLOQBANCO = 'S'"));
    TDM dm(inst.iniPath());
    dm.connectCurrent();
    const QString message = refusal(dm);
    ASSERT_FALSE(message.isEmpty());
    // Once the block is released, the reader sees "N", so the refusal's text must come back
    // unchanged.
    inst.execute(QStringLiteral("update CADCLI set BLOQBANCO = 'N'"));
    ScriptedPort port;
    (void)trataErroBanco(message, port, dm);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, message);
}

TEST_F(BlockedDatabase, UnreachableDatabaseGivesTheGeneralMessage) {
    // The ini points at a folder with no database and the TDM is never connected, so reading the
    // block fails and the general header is expected.
    HostInstallation::writeFile(inst.iniPath(),
                                "[SIRCA]\r\nAno=1999\r\nCaminho_Base_Dados=/nada/\r\n");
    TDM dm(inst.iniPath());
    ScriptedPort port;
    const QString message = QStringLiteral("Falha catastrófica");
    (void)trataErroBanco(message, port, dm);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].text, kGeneralHead + message);
}

} // namespace
