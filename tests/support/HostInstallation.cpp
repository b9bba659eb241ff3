/*
 * Builds a throwaway host installation inside a QTemporaryDir. It writes a sirca.ini in
 * Windows-1252 with CRLF lines that point both path keys at the temporary folder. It creates one
 * Firebird database per year at ARQ<year>/SIRCA<year>.FDB, each from the host schema and each
 * given one CADCLI row. execute and scalar open a new connection for every call, and execute
 * commits before returning.
 */
#include "support/HostInstallation.h"

#include "data/SqlScript.h"
#include "data/Win1252.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>

namespace sigap::test {

HostInstallation::HostInstallation() : HostInstallation(Options{}) {}

HostInstallation::HostInstallation(const Options& options) : year_(options.year) {
    // An unusable temporary folder stops construction before anything is written.
    if (!dir_.isValid()) throw Error(QStringLiteral("pasta temporária indisponível"));
    writeFile(iniPath(), win1252::encode(QStringLiteral("[SIRCA]\r\nAno=%1\r\nServidor=\r\n"
                                                        "Caminho_Base_Dados=%2\r\n"
                                                        "Diretorio_Servidor=%2\r\n")
                                             .arg(year_)
                                             .arg(folder())));
    createDatabase(year_, options);
    // The previous year's database is created only when Options asks for it, which it does by
    // default.
    if (options.previousYear) createDatabase(year_ - 1, options);
}

QString HostInstallation::iniPath() const {
    return dir_.filePath(QStringLiteral("sirca.ini"));
}

QString HostInstallation::folder() const {
    return dir_.path() + u'/';
}

QString HostInstallation::dataFolder() const {
    return folder() + QStringLiteral("ARQ%1/").arg(year_);
}

QString HostInstallation::databasePath(int year) const {
    return folder() + QStringLiteral("ARQ%1/SIRCA%1.FDB").arg(year);
}

db::ConnectionSettings HostInstallation::settings(int year) const {
    db::ConnectionSettings s;
    // A year of 0 means the exercise, so with year 2024 settings(0) points at
    // ARQ2024/SIRCA2024.FDB.
    s.database = databasePath(year ? year : year_);
    return s;
}

void HostInstallation::createDatabase(int year, const Options& options) {
    // The ARQ folder is made before the database is created inside it.
    QDir().mkpath(folder() + QStringLiteral("ARQ%1").arg(year));
    db::Connection conn;
    conn.create(settings(year));
    db::runScript(conn, TestDatabase::hostSchema());
    db::Transaction tr(conn);
    // The client's CNPJ is fixed, and MEXER gets the year as text.
    db::Query(tr, QStringLiteral("insert into CADCLI (CGC, CLNT1, EST, MEXER, BLOQBANCO) "
                                 "values (?, ?, ?, ?, 'N')"))
        .execute({QStringLiteral("04.092.706/0001-81"), options.clientName, options.est,
                  QString::number(year)});
    tr.commit();
    conn.close();
}

void HostInstallation::execute(const QString& sql, const db::Params& params, int year) {
    db::Connection conn;
    conn.open(settings(year));
    {
        // The inner scope ends the transaction before the connection is closed.
        db::Transaction tr(conn);
        db::Query(tr, sql).execute(params);
        tr.commit();
    }
    conn.close();
}

db::Value HostInstallation::scalar(const QString& sql, const db::Params& params, int year) {
    db::Connection conn;
    conn.open(settings(year));
    db::Value v;
    {
        db::Transaction tr(conn, db::Transaction::Mode::ReadOnly);
        v = db::scalar(tr, sql, params);
    }
    conn.close();
    return v;
}

void HostInstallation::writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure, just like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw Error(QStringLiteral("não foi possível gravar ") + path);
}

} // namespace sigap::test
