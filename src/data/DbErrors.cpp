/*
 * Turns Firebird error text into the messages the user reads. trataErroBanco upper-cases the text
 * once with upperAscii and then tries every rule against it. Each matching rule shows its own
 * dialog through the UserPort, so one text can raise several dialogs, and a text that no rule
 * matches gets a general one. Only the blocked-database rule goes back to the database, through
 * the BlockReader; the TDM overload supplies readMaintenanceBlock as that reader.
 * connectionProblem works on its own: it picks one explanation for a failed open, where the first
 * match wins, and appends the engine's text.
 */
#include "data/DbErrors.h"

#include "data/DataModule.h"
#include "data/Firebird.h"

namespace sigap {
namespace {

using Icon = UserPort::Icon;

// Title of every error dialog in this file; only the deadlock warning uses another title.
const QString kErro = QStringLiteral("Erro");

// The keyword's own text up to and including the next double quote: for a
// Firebird constraint text, the constraint's name and its closing quote.
QString nameAt(const QString& message, qsizetype at) {
    // Without a quote after the keyword, the rest of the message is taken; with one, the quote
    // itself is kept (quote + 1). For example, with at on F in `violation of "FK_X" on`, indexOf
    // finds the quote after X and mid returns FK_X followed by the quote.
    const qsizetype quote = message.indexOf(u'"', at);
    const qsizetype end = quote < 0 ? message.size() : quote + 1;
    // The leading line break puts the name on its own line under the label that comes before it in
    // the dialog.
    return u'\n' + message.mid(at, end - at);
}

// Runs only after the caller has matched a block text. An exception from readBlock is not caught
// here; it passes to the caller.
void showBlock(const QString& message, UserPort& port, const BlockReader& readBlock) {
    const MaintenanceBlock block = readBlock();
    // Trimmed, so padding around the flag does not keep the maintenance dialog from showing; any
    // value other than S gives the plain message.
    if (block.bloqBanco.trimmed() == u"S") {
        port.message(kErro,
                     QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados "
                                    "bloqueado para manutenção!\r\rA Operação será cancelada."
                                    "\r\rUsuário responsável pelo bloqueio: ") +
                         block.bloqNome + u'\r' + QStringLiteral("Mensagem do usuário: ") +
                         block.bloqMsg + QStringLiteral("\r\r") + QStringLiteral("Erro:") + message,
                     Icon::Error);
    } else {
        port.message(kErro, message, Icon::Error);
    }
}

} // namespace

// The explanation texts hold %1, and arg fills it with the database at the end.
QString connectionProblem(const QString& engineText, const QString& database) {
    // Matching ignores the case of ASCII letters only; the engine text is compared in upper case.
    const QString upper = upperAscii(engineText);
    const auto has = [&](const char16_t* text) { return upper.contains(QStringView(text)); };
    QString what;
    // The tests run in order and the first match wins. For example, a text holding both PERMISSION
    // DENIED and NO SUCH FILE OR DIRECTORY gets the missing-file explanation.
    if (has(u"ALREADY OPENED WITH ENGINE INSTANCE") || has(u"DEVICE OR RESOURCE BUSY") ||
        (has(u"\"LOCK\" OPERATION") && has(u"I/O ERROR")))
        what = QStringLiteral("A base de dados %1 está aberta por outro programa (um servidor "
                              "Firebird ou outra instalação do sistema).\rFeche esse programa, ou "
                              "informe esse servidor em Servidor no sirca.ini, e tente novamente.");
    else if (has(u"NO SUCH FILE OR DIRECTORY"))
        what =
            QStringLiteral("A base de dados %1 não foi encontrada.\rVerifique Caminho_Base_Dados "
                           "e Ano no sirca.ini.");
    else if (has(u"NETWORK REQUEST TO HOST") || has(u"UNABLE TO COMPLETE NETWORK REQUEST") ||
             has(u"FAILED TO ESTABLISH A CONNECTION") || has(u"CONNECTION REFUSED"))
        what = QStringLiteral("O servidor da base de dados %1 não respondeu.\rVerifique Servidor "
                              "no sirca.ini e se o servidor Firebird está ligado e acessível.");
    else if (has(u"USER NAME AND PASSWORD ARE NOT DEFINED"))
        what = QStringLiteral("O servidor recusou o usuário da base de dados %1.\rVerifique "
                              "Usuario e Senha no sirca.ini.");
    else if (has(u"PERMISSION DENIED"))
        what = QStringLiteral("Sem permissão para abrir a base de dados %1.\rPeça acesso de "
                              "leitura e gravação ao arquivo e à sua pasta.");
    else
        what = QStringLiteral("Não foi possível abrir a base de dados %1.");
    // simplified() folds the engine's multi-line text into one line with single spaces before it
    // is appended in parentheses.
    return what.arg(database) + QStringLiteral("\r(Firebird: ") + engineText.simplified() + u')';
}

QString upperAscii(const QString& text) {
    // Subtracting the gap between a and A moves a-z onto A-Z and leaves every other code unit as
    // it was. The result has the same length and positions as the input, which lets trataErroBanco
    // take an index found in the upper copy and use it on the original text.
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

MaintenanceBlock readMaintenanceBlock(const TDM& dm) {
    db::Connection conn;
    // A new connection of its own, opened with the settings of the current database path.
    conn.open(dm.settingsFor(dm.paths().currentDatabase()));
    MaintenanceBlock block;
    {
        // The braces end the query and the transaction before the connection is closed below; the
        // transaction is never committed, so its destructor rolls it back.
        db::Transaction tr(conn, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        q.open();
        // Only the first row of CADCLI is read. With no rows the block stays empty, so bloqBanco
        // is not S and showBlock falls back to the plain message.
        if (q.next()) {
            block.bloqBanco = q.value(0).toString();
            block.bloqNome = q.value(1).toString();
            block.bloqMsg = q.value(2).toString();
        }
    }
    conn.close();
    return block;
}

DbErrorOutcome trataErroBanco(const QString& message, UserPort& port, const TDM& dm) {
    // The lambda defers the read, so a second connection is opened only when a block text is
    // matched.
    return trataErroBanco(message, port, [&dm] { return readMaintenanceBlock(dm); });
}

DbErrorOutcome trataErroBanco(const QString& message, UserPort& port,
                              const BlockReader& readBlock) {
    // Rules search the upper copy. The primary-key and column rules show that upper copy; the
    // other rules show the original text.
    const QString upper = upperAscii(message);
    DbErrorOutcome outcome;
    bool answered = false;
    bool blockUnread = false;

    // A deadlock sets endProgram, but the later rules still run on the same text.
    if (upper.contains(u"DEADLOCK")) {
        port.message(QStringLiteral("Atenção"),
                     QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente "
                                    "novamente! Se persistir o problema entre em contato com seu "
                                    "representante ou suporte técnico, informando o problema "
                                    "abaixo.\r\rDescrição do problema: \r") +
                         message,
                     Icon::Warning);
        outcome.endProgram = true;
        answered = true;
    }
    // at is an index into upper and is used on message; upperAscii keeps positions, so it points
    // at the same keyword.
    if (const qsizetype at = upper.indexOf(u"VALOR_MENOR_ANULADO"); at >= 0) {
        port.message(kErro,
                     QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor "
                                    "poderá ficar negativo devido já existir uma anulação! \rA "
                                    "Operação será cancelada.\r\r Checagem:") +
                         nameAt(message, at),
                     Icon::Error);
        answered = true;
    }
    // FK_ anywhere in the text counts, and the constraint name starting there is shown.
    if (const qsizetype at = upper.indexOf(u"FK_"); at >= 0) {
        port.message(kErro,
                     QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro "
                                    "que você está tentando alterar ou excluir...\rA Operação "
                                    "será cancelada.\r\r Erro de chave estrangeira:") +
                         nameAt(message, at),
                     Icon::Error);
        answered = true;
    }
    // Either a unique index or a name containing PK_ leads to the primary-key dialog.
    if (upper.contains(u"UNIQUE INDEX") || upper.contains(u"PK_")) {
        port.message(kErro,
                     QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já "
                                    "Existe...\r\rA Operação será cancelada.\r") +
                         upper,
                     Icon::Error);
        answered = true;
    }
    if (upper.contains(u"MUST HAVE A VALUE")) {
        port.message(kErro,
                     QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor "
                                    "Informar um Valor"),
                     Icon::Error);
        answered = true;
    }
    if (upper.contains(u"COLUMN UNKNOWN")) {
        port.message(kErro,
                     QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de "
                                    "Dados...\rEfetuar Atualização do TABDEF...\r\rPode ser "
                                    "Necessário Atualizar o Banco do Exercicio Anterior\r\rErro "
                                    "Campo Não Encontrado:") +
                         upper,
                     Icon::Error);
        answered = true;
    }
    // Only A-Z were upper-cased, so the accented letters stay small here.
    if (upper.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        upper.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        // answered is set before the read, so a reader that throws still counts as answered;
        // blockUnread then brings the general message back.
        answered = true;
        try {
            showBlock(message, port, readBlock);
        } catch (const std::exception&) {
            blockUnread = true; // the general message below stands in
        }
    }
    // For example, a text holding only DEADLOCK shows the warning alone, and a text that matches
    // no rule shows only this general message.
    if (!answered || blockUnread)
        port.message(kErro, QStringLiteral("Ocorreram Problemas...\r") + message, Icon::Error);
    // The caller acts on endProgram; the dialogs have already been shown.
    return outcome;
}

} // namespace sigap
