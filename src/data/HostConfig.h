#pragma once

#include <QString>

namespace sigap {

// Section "SIRCA" of the host's sirca.ini, with the defaults the host applies.
// Holds the database password: never print or log a HostConfig whole.
struct HostConfig {
    QString ano;                    // Ano
    QString servidor;               // Servidor; empty: local database files
    QString servidorTabdef;         // ServidorTABDEF, default Servidor
    QString soServidor;             // SO_Servidor, default "WINDOWS"
    QString caminhoBaseDados;       // Caminho_Base_Dados
    QString diretorioServidor;      // Diretorio_Servidor, as written (may be empty)
    QString caminhoBaseDadosTabdef; // Caminho_Base_Dados_TABDEF, default ROOT(Caminho_Base_Dados)
    QString dll;                    // DLL, "fbclient.dll" when blank
    QString usuario;                // Usuario (ours), default "OBSIRCA8"
    QString senha;                  // Senha (ours), default "qdnx"
    QString programFolder;          // absolute folder of the ini file, ending in "/"

    // Reads the file as it is now; a missing file gives the defaults.
    static HostConfig read(const QString& iniPath);

    QString clientLibrary() const { return dll; }
    // Diretorio_Servidor or "C:\SIRCA_8\": the base of the export's output folder.
    QString diretorioServidorOrDefault() const;
    // Separator of paths as the database server sees them.
    QString serverSeparator() const;
    // Ano as a number; throws sigap::Error when it is not one.
    int year() const;
};

// Refuses a sirca.ini this program cannot work from, with sigap::Error naming
// the file, the fault and the way out: a missing file, no [SIRCA] section, no
// database folder (Caminho_Base_Dados) or an Ano that is not a four-digit
// year. The paths would otherwise be resolved against the current folder.
void checkHostConfig(const QString& iniPath);
// Before opening local databases (no Servidor): refuses a database folder of
// another system, such as a Windows path on Linux, which the client would take
// for a server named after the drive letter.
void checkLocalDatabaseFolder(const QString& iniPath);

// The host's "sirca.ini" beside the running executable.
QString defaultIniPath();

// The number in text, or sigap::Error with the host's conversion message.
int toInteger(const QString& text);

} // namespace sigap
