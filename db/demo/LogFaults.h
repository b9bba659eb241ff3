#pragma once

#include "data/Firebird.h"
#include "db/demo/Demo.h"
#include "db/demo/Exercise.h"

// The demo of --log-faults: on top of the coherent exercise, each problem the
// export's files log is caused once, in a month and groups whose run reaches
// it (no pre-run stop is seeded in this demo). Each file family seeds its own
// in a file of its own and is called from seedLogFaults.
namespace sigap::demo {

class LogFaultSeeder {
public:
    LogFaultSeeder(db::Transaction& tr, const Exercise& exercise, const QString& dataFolder)
        : tr_(tr), ex_(exercise), dataFolder_(dataFolder) {}

    const Exercise& exercise() const { return ex_; }
    db::Transaction& transaction() { return tr_; }
    // The installation's data folder ("D"), ending in its separator: where the
    // files the export reads besides the database live.
    const QString& dataFolder() const { return dataFolder_; }

    // Runs a change that must touch a row: a fault that changes nothing
    // would leave the demo clean without a word.
    void change(const QString& sql, const db::Params& params = {});

    // Records a fault: the export of entity 01 for `month` with `groups`
    // logs, under `file`, an entry whose description is `description`.
    // `key` names the row broken, `text` says what was done.
    void add(int month, const QStringList& groups, const QString& file, const QString& description,
             const QString& key, const QString& text);

    QList<Fault> seeded;

private:
    db::Transaction& tr_;
    const Exercise& ex_;
    QString dataFolder_;
};

// The prefeitura's budget revenue fiches of a catalogue item, in the
// exercise's order; without one the demo stops, naming `file`. The revenue
// files break the first one's source of funds, the planning files the last's.
QList<const RevenueFicha*> prefeituraRevenueFichas(const Exercise& ex, const char* file);
// What such a fault says it did to the fiche.
QString revenueSourceText(const RevenueFicha& f);

// The families, each in its own file (LogFaults<Family>.cpp).
void seedCommitmentLogFaults(LogFaultSeeder& s); // EMPENHO.XML
void seedBalanceLogFaults(LogFaultSeeder& s);    // BALANCETEVERIFICACAO.XML
void seedRegistryLogFaults(LogFaultSeeder& s);   // the registry files
void seedExpenseLogFaults(LogFaultSeeder& s);    // liquidation and payment files
void seedRevenueLogFaults(LogFaultSeeder& s);    // the revenue files
void seedPlanningLogFaults(LogFaultSeeder& s);   // the planning files

// Seeds every family in the exercise's database already written.
QList<Fault> seedLogFaults(const QString& database, const Exercise& exercise,
                           const QString& dataFolder);

} // namespace sigap::demo
