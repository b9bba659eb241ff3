#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sigap {

// A shared object mapped into this process, as the dynamic loader reports it
// (on Windows: a DLL, its export name and its imports).
struct LoadedModule {
    QString path;        // the program itself for the main executable
    QString soname;      // DT_SONAME (the export name), empty for the program
    QStringList needed;  // DT_NEEDED (the imported DLLs): the libraries it requires
    QString pluginIid;   // Qt plugins: the interface implemented
    QString pluginClass; // Qt plugins: the class the plugin exports
};

// Every module the loader reports, in load order, the program first.
QList<LoadedModule> loadedModules();

} // namespace sigap
