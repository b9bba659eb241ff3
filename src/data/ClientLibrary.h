#pragma once

#include <QString>
#include <QStringList>

// Finding and loading the Firebird client library: the one system-specific
// part of the database layer.
namespace sigap::db {

// The folders the Windows program looks in, after the file sirca.ini names.
struct ClientPlaces {
    QString programFolder;   // the program's own folder
    QString installedFolder; // the Firebird installation the registry names, or ""
    QStringList pathFolders; // the PATH, in order
};

// The files to try, in order and without repeats (letter case ignored): the
// file the ini names (a bare name stands beside the program), then its name
// and "fbclient.dll" in the program's folder, in the registered installation
// (and its bin folder) and in every PATH folder. Windows rules on any system.
QStringList clientCandidates(const QString& iniName, const ClientPlaces& places);

// This computer's places (the registry and PATH on Windows; empty elsewhere).
ClientPlaces systemClientPlaces();

// The client's entry point (fb_get_master_interface) and the file it came
// from. Throws ClientLoadError saying where it looked and what to install.
struct LoadedClientLibrary {
    void* getMaster = nullptr;
    QString path;
};
LoadedClientLibrary loadClientLibrary(const QString& iniName);

// The name under which a library is kept loaded: on Linux a ".dll" (or no
// name) stands for the system's client, libfbclient.so.2.
QString clientLibraryKey(const QString& iniName);

} // namespace sigap::db
