/*
 * Seeds the export's log faults into a written database within a single seedDatabase transaction.
 * LogFaultSeeder gives each family the exercise, the transaction and change(), which requires a
 * touched row. Its add() appends to seeded, and that list is what seedLogFaults returns.
 */
#include "db/demo/LogFaults.h"

#include "data/Error.h"
#include "db/demo/Seeding.h"

namespace sigap::demo {

void LogFaultSeeder::change(const QString& sql, const db::Params& params) {
    changeRows(tr_, sql, params);
}

void LogFaultSeeder::add(int month, const QStringList& groups, const QString& file,
                         const QString& description, const QString& key, const QString& text) {
    // Every fault recorded here is of kind LogEntry.
    seeded.append({Fault::Kind::LogEntry, month, groups, key, text, file, description});
}

QList<const RevenueFicha*> prefeituraRevenueFichas(const Exercise& ex, const char* file) {
    QList<const RevenueFicha*> out;
    // Only the prefeitura's budget fichas that have a catalogue item, excluding extra-budget and
    // deduction fichas.
    for (const RevenueFicha& f : ex.revenueFichas)
        if (f.entity == Prefeitura && !f.extra && !f.deduction && f.item) out.append(&f);
    if (out.isEmpty())
        throw Error(QStringLiteral("Demonstração: sem ficha de receita da prefeitura para semear "
                                   "as falhas do %1.")
                        .arg(QLatin1String(file)));
    return out;
}

QString revenueSourceText(const RevenueFicha& f) {
    return QStringLiteral("ficha de receita nº %1 (%2) sem fonte de recursos em "
                          "RECDIS.FONINDUSO/FONGRUPO/FONCODIGO/FONRO")
        .arg(f.ficha)
        .arg(f.codre);
}

QList<Fault> seedLogFaults(const QString& database, const Exercise& exercise,
                           const QString& dataFolder) {
    // Any throw from a family, such as a change touching no row, escapes seedDatabase with the
    // families' changes.
    return seedDatabase(database, [&](db::Transaction& tr) {
        LogFaultSeeder s(tr, exercise, dataFolder);
        // Each family, in the order of the files.
        seedCommitmentLogFaults(s);
        seedRevenueLogFaults(s);
        seedBalanceLogFaults(s);
        seedRegistryLogFaults(s);
        seedExpenseLogFaults(s);
        seedPlanningLogFaults(s);
        return s.seeded;
    });
}

} // namespace sigap::demo
