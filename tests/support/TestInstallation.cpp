/*
 * Sets up a host installation on disk. The constructor writes sirca.ini with both database paths
 * pointing at the temporary folder, makes the year's ARQ folder, then creates the current database
 * and loads the host schema and the optional data into it. dm() connects a separate data module on
 * first use, and exec() runs statements through it.
 */
#include "support/TestInstallation.h"

#include "data/SqlScript.h"
#include "db/demo/Demo.h"

#include <QDir>
#include <QFile>

namespace sigap::test {

TestInstallation::TestInstallation(const QString& dataScript, int year) {
    if (!dir_.isValid()) throw Error(QStringLiteral("pasta temporária indisponível"));
    ini_ = dir_.filePath(QStringLiteral("sirca.ini"));
    QFile f(ini_);
    if (!f.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("sirca.ini não gravado"));
    f.write(QStringLiteral("[SIRCA]\r\nAno=%1\r\nServidor=\r\nCaminho_Base_Dados=%2/\r\n"
                           "Diretorio_Servidor=%2/\r\n")
                .arg(year)
                .arg(dir_.path())
                .toUtf8());
    f.close();
    QDir(dir_.path()).mkpath(QStringLiteral("ARQ%1").arg(year));
    // This module only resolves the database path and its settings from the ini; the database is
    // created on its own connection.
    TDM creator(ini_);
    db::Connection c;
    c.create(creator.settingsFor(creator.paths().currentDatabase()));
    db::runScript(c, demo::hostSchema());
    if (!dataScript.isEmpty()) db::runScript(c, dataScript);
}

QString TestInstallation::dataFolder() const {
    return PathResolver(ini_).retornaCaminho(QStringLiteral("D"));
}

TDM& TestInstallation::dm() {
    if (!dm_) {
        dm_ = std::make_unique<TDM>(ini_);
        dm_->connectCurrent();
    }
    return *dm_;
}

void TestInstallation::exec(const QStringList& statements) {
    db::Transaction tr(dm().Conexao);
    for (const QString& s : statements)
        db::Query(tr, s).execute();
    tr.commit();
}

} // namespace sigap::test
