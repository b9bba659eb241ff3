#include "db/demo/LogFaults.h"

#include "data/Error.h"

namespace sigap::demo {

void LogFaultSeeder::change(const QString& sql, const db::Params& params) {
    if (db::Query(tr_, sql).execute(params) == 0)
        throw Error(QStringLiteral("Demonstração: falha não semeada: ") + sql);
}

void LogFaultSeeder::add(int month, const QStringList& groups, const QString& file,
                         const QString& description, const QString& key, const QString& text) {
    seeded.append({Fault::Kind::LogEntry, month, groups, key, text, file, description});
}

QList<Fault> seedLogFaults(const QString& database, const Exercise& exercise,
                           const QString& dataFolder) {
    db::ConnectionSettings settings;
    settings.database = database;
    db::Connection connection;
    connection.open(settings);
    db::Transaction tr(connection);
    LogFaultSeeder s(tr, exercise, dataFolder);
    // Each family, in the order of the files.
    seedCommitmentLogFaults(s);
    seedRevenueLogFaults(s);
    seedBalanceLogFaults(s);
    seedRegistryLogFaults(s);
    seedExpenseLogFaults(s);
    seedPlanningLogFaults(s);
    tr.commit();
    return s.seeded;
}

} // namespace sigap::demo
