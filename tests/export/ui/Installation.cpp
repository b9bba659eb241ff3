/*
 * Sets up a throwaway host installation in a temporary folder: a sirca.ini naming the year and
 * that folder as both database and server path, an ARQ folder for the year, and a database filled
 * from the host schema and a data script.
 */
#include "export/ui/Installation.h"

#include "data/Error.h"
#include "data/SqlScript.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>

namespace sigap::test {

WindowInstallation::WindowInstallation(const QString& dataScript, int year) {
    if (!dir_.isValid()) throw Error(QStringLiteral("pasta temporária indisponível"));
    QFile ini(iniPath());
    if (!ini.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("sirca.ini não gravado"));
    ini.write(QStringLiteral("[SIRCA]\r\nAno=%1\r\nServidor=\r\nCaminho_Base_Dados=%2/\r\n"
                             "Diretorio_Servidor=%2/\r\n")
                  .arg(year)
                  .arg(dir_.path())
                  .toUtf8());
    ini.close();
    QDir(dir_.path()).mkpath(QStringLiteral("ARQ%1").arg(year));
    dm_ = std::make_unique<TDM>(iniPath());
    {
        // The scoped connection creates and fills the database, then goes out of scope before the
        // data module connects to it.
        db::Connection c;
        c.create(dm_->settingsFor(dm_->paths().currentDatabase()));
        db::runScript(c, TestDatabase::hostSchema());
        db::runScript(c, dataScript);
    }
    dm_->connectCurrent();
}

} // namespace sigap::test
