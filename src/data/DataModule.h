#pragma once

#include "data/Firebird.h"
#include "data/HostConfig.h"
#include "data/Paths.h"

#include <QString>

namespace sigap {

// The central data module: the host's configuration, the path resolver and the
// two database connections, alive for the whole program run.
class TDM {
public:
    // Edit mask of the 15-digit audit-court account codes.
    static constexpr const char* kAccountMask = "!9.9.9.9.9.99.99.99.99.99;0;_";

    explicit TDM(QString iniPath);

    const QString& iniPath() const { return iniPath_; }
    const PathResolver& paths() const { return paths_; }
    // Read afresh: the host may change sirca.ini while the program runs.
    HostConfig config() const { return HostConfig::read(iniPath_); }

    // False when the Firebird client named by sirca.ini cannot be loaded; the
    // caller shows kMissingClientMessage and ends the program.
    bool clientAvailable(QString* detail = nullptr) const;

    // Connects `Conexao` to the current year's database and sets the default
    // output folder (`VarLocalServidor`, created only by a run that writes
    // there). Refuses an unusable sirca.ini (checkHostConfig) and a database
    // whose exercise (CADCLI.MEXER) is not the ini's Ano; every failure is a
    // sigap::Error saying what and where.
    void connectCurrent();
    // Connects `Conexao_Ant` to the previous year's database.
    void connectPrevious();

    // A read-committed transaction on `Conexao`: every explicit write of the
    // system goes through one of these, committed or rolled back as a whole.
    db::Transaction startTransaction() { return db::Transaction(Conexao); }

    db::ConnectionSettings settingsFor(const QString& database) const;

    db::Connection Conexao;
    db::Connection Conexao_Ant;
    QString VarLocalServidor;
    QString VarLocalArquivos;

private:
    QString iniPath_;
    PathResolver paths_;
};

inline const QString kMissingClientTitle = QStringLiteral("Erro na Base de Dados");
inline const QString kMissingClientMessage = QStringLiteral(
    "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
    "(dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
    "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
    "finalizado.");

} // namespace sigap
