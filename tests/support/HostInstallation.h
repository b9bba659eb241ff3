#pragma once

#include "data/Firebird.h"

#include <QTemporaryDir>

namespace sigap::test {

// A host installation of two years in a temporary folder: sirca.ini for local databases,
// folders written the Unix way, and the host databases of the exercise and,
// when asked, of the year before, each with its CADCLI row.
class HostInstallation {
public:
    struct Options {
        int year = 2024;
        bool previousYear = true;
        QString est = QStringLiteral("RO");
        QString clientName = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    };

    HostInstallation();
    explicit HostInstallation(const Options& options);

    QString iniPath() const;
    QString folder() const;     // ends with "/"
    QString dataFolder() const; // path code "D": the exercise's folder
    QString databasePath(int year) const;
    int year() const { return year_; }

    // Runs one statement on the exercise's database, committed, on a
    // connection of its own.
    void execute(const QString& sql, const db::Params& params = {}, int year = 0);
    db::Value scalar(const QString& sql, const db::Params& params = {}, int year = 0);

    static void writeFile(const QString& path, const QByteArray& bytes);

private:
    db::ConnectionSettings settings(int year) const;
    void createDatabase(int year, const Options& options);

    QTemporaryDir dir_;
    int year_;
};

} // namespace sigap::test
