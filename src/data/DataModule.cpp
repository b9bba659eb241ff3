/*
 * Builds each connection's settings from a freshly read sirca.ini and checks that the Firebird
 * client library it names can be loaded. It opens the current and previous year's databases,
 * turning driver errors into user-facing Errors. connectCurrent also sets the output folders and
 * refuses a database whose exercise does not match the ini's year.
 */
#include "data/DataModule.h"

#include "data/DbErrors.h"

#include <QDir>

namespace sigap {

// paths_ is built from iniPath_ and not from the parameter, which has already been moved from;
// this relies on iniPath_ being declared before paths_.
TDM::TDM(QString iniPath) : iniPath_(std::move(iniPath)), paths_(iniPath_) {}

// config() rereads the ini on each call, so a change to sirca.ini between connections is picked
// up.
db::ConnectionSettings TDM::settingsFor(const QString& database) const {
    const HostConfig cfg = config();
    db::ConnectionSettings s;
    s.database = database;
    s.user = cfg.usuario;
    s.password = cfg.senha;
    s.clientLibrary = cfg.clientLibrary();
    return s;
}

// Loading the library is the whole test. Any Error it throws becomes false, with its message
// copied into detail when one is given.
bool TDM::clientAvailable(QString* detail) const {
    try {
        db::Client::load(config().clientLibrary());
        return true;
    } catch (const Error& e) {
        if (detail) *detail = e.message();
        return false;
    }
}

namespace {

// Attaches, or throws the reason in words the user can act on.
void attach(db::Connection& connection, const db::ConnectionSettings& settings) {
    try {
        connection.open(settings);
    } catch (const db::DbError& e) {
        // The driver's text is handed to connectionProblem together with the database name, and
        // its wording replaces the raw DbError.
        throw Error(connectionProblem(e.message(), settings.database));
    }
}

} // namespace

void TDM::connectCurrent() {
    checkHostConfig(iniPath_);
    checkLocalDatabaseFolder(iniPath_);
    const HostConfig cfg = config();
    // Only a run that writes creates the output folder.
    VarLocalServidor = localSubfolder(cfg.diretorioServidorOrDefault(), QStringLiteral("SIGAP"));
    VarLocalArquivos = VarLocalServidor;
    // Closing first lets a repeated call reconnect, possibly to a different database.
    Conexao.close();
    const QString database = paths_.currentDatabase();
    attach(Conexao, settingsFor(database));

    // Another exercise's data would go into this exercise's folders.
    QString mexer;
    {
        // The read-only transaction ends with this block, before the comparison and any close().
        db::Transaction tr(Conexao, db::Transaction::Mode::ReadOnly);
        mexer = db::scalar(tr, QStringLiteral("SELECT MEXER FROM CADCLI")).toString().trimmed();
    }
    // Both sides are trimmed, so padding in the column or the ini causes no mismatch. An empty
    // MEXER never equals a non-empty Ano and is shown as "(vazio)".
    if (mexer != cfg.ano.trimmed()) {
        // The refused database is closed before throwing, so it is not left attached.
        Conexao.close();
        throw Error(QStringLiteral("A base de dados %1 é do exercício %2, mas o arquivo de "
                                   "configuração %3 indica Ano=%4.\rCorrija o Ano no sirca.ini ou "
                                   "coloque em Caminho_Base_Dados a base do exercício %4.")
                        .arg(database, mexer.isEmpty() ? QStringLiteral("(vazio)") : mexer,
                             QDir::toNativeSeparators(iniPath_), cfg.ano.trimmed()));
    }
}

void TDM::connectPrevious() {
    checkLocalDatabaseFolder(iniPath_);
    Conexao_Ant.close();
    attach(Conexao_Ant, settingsFor(paths_.previousDatabase()));
}

} // namespace sigap
