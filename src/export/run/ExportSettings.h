#pragma once

#include <QString>

namespace sigap {

// The export window's own settings, kept in section "VORDANE" of sirca.ini.
struct ExportSettings {
    QString orgao;
    QString unidade;
    bool pastaAutomatica = true;

    static ExportSettings load(const QString& iniPath);
    // Writes the three keys; every other line of the host's file stays as it was.
    void save(const QString& iniPath) const;
};

} // namespace sigap
