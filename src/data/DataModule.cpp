#include "data/DataModule.h"

#include <QDir>

namespace sigap {

TDM::TDM(QString iniPath) : iniPath_(std::move(iniPath)), paths_(iniPath_) {}

db::ConnectionSettings TDM::settingsFor(const QString& database) const {
    const HostConfig cfg = config();
    db::ConnectionSettings s;
    s.database = database;
    s.user = cfg.usuario;
    s.password = cfg.senha;
    s.clientLibrary = cfg.clientLibrary();
    return s;
}

bool TDM::clientAvailable(QString* detail) const {
    try {
        db::Client::load(config().clientLibrary());
        return true;
    } catch (const Error& e) {
        if (detail) *detail = e.message();
        return false;
    }
}

void TDM::connectCurrent() {
    const HostConfig cfg = config();
    VarLocalServidor = localSubfolder(cfg.diretorioServidorOrDefault(), QStringLiteral("SIGAP"));
    VarLocalArquivos = VarLocalServidor;
    // The default output folder; failing to create it is not an error here.
    if (isFolderOfThisSystem(VarLocalServidor)) QDir().mkpath(VarLocalServidor);
    Conexao.close();
    Conexao.open(settingsFor(paths_.currentDatabase()));
}

void TDM::connectPrevious() {
    Conexao_Ant.close();
    Conexao_Ant.open(settingsFor(paths_.previousDatabase()));
}

} // namespace sigap
