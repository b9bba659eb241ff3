/*
 * Reads and writes the export window's three settings in the "VORDANE" section of an INI file
 * through IniFile, with pastaAutomatica stored as "S" or "N".
 */
#include "export/run/ExportSettings.h"

#include "data/IniFile.h"

namespace sigap {

namespace {
const QString kSection = QStringLiteral("VORDANE");
}

ExportSettings ExportSettings::load(const QString& iniPath) {
    const IniFile ini = IniFile::load(iniPath);
    ExportSettings s;
    s.orgao = ini.value(kSection, QStringLiteral("ORGAO"));
    s.unidade = ini.value(kSection, QStringLiteral("UNIDADE"));
    // A missing key reads as "S", so automatic folders are on by default; any stored value other
    // than exactly "S" turns them off.
    s.pastaAutomatica = ini.value(kSection, QStringLiteral("PASTAAUTOMATICA"),
                                  QStringLiteral("S")) == QLatin1String("S");
    return s;
}

void ExportSettings::save(const QString& iniPath) const {
    // Loading the whole file first and saving it back keeps every other section and key.
    IniFile ini = IniFile::load(iniPath);
    ini.setValue(kSection, QStringLiteral("ORGAO"), orgao);
    ini.setValue(kSection, QStringLiteral("UNIDADE"), unidade);
    ini.setValue(kSection, QStringLiteral("PASTAAUTOMATICA"),
                 pastaAutomatica ? QStringLiteral("S") : QStringLiteral("N"));
    ini.save(iniPath);
}

} // namespace sigap
