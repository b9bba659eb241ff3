#pragma once

#include "data/UserPort.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sigap::demo {

// The exercise of a demo made without --year: a fixed year, not today's, so
// that the same command always gives the same databases.
constexpr int kDefaultYear = 2024;

struct Options {
    QString dir;   // the installation folder; must not hold one already
    int year = 0;  // exercise year; 0 = kDefaultYear
    int scale = 1; // multiplies the movement volumes (and the municipality's size)
    quint64 seed = 20110101;
    bool faults = false;      // seed one fault per stop of the export run (see Fault)
    bool logFaults = false;   // seed one fault per entry the files log; no stop
    bool crossFaults = false; // seed what the check before every export refuses
    // Seed what the trial balance's checks find.
    bool balanceFaults = false;
    bool restosFaults = false; // seed restos without or with invalid prior-year classification
};

// A fault seeded on top of the coherent demo: one link of the exercise's data
// broken on purpose, shown by the export of entity 01 for `month` with `groups`
// ticked. The export's checks are global and run in a fixed order, so each
// fault lives in a month (or group) where no earlier check stops the run.
struct Fault {
    enum class Kind {
        EntityWithoutCode,     // shown by the export's entity list, not by a run
        UnapportionedPayment,  // stops its month and every later one
        MonthRoutine,          // the routine's lock is behind: stops the months after it
        RevenueJournal,        // a revenue entry missing from the journal: stops its month
        ExpenseJournal,        // a commitment missing from the journal: stops its month
        RestosUnit,            // a resto without its prior-year unit: stops group 0
        RevenueForecast,       // forecast unlike the budget: logged with group 3, no stop
        LogEntry,              // --log-faults: an entry a file logs (file, description)
        DuplicatedLiquidation, // --cross-faults: a resto's liquidations share a number
        Reinforcement,         // --cross-faults: a reinforcement commitment
        // --balance-faults, each shown by its trial balance:
        InvertedBalance,       // rule N, a balance against the account's nature
        JanuaryOpening,        // rule J, a budget account opening January
        UnbalancedCompensated, // rule C, the compensation system
        UnknownAccount,        // an account missing from the chart: no recalculation
        SyntheticPosting,      // listed after every recalculation
        RestosClassification,  // --restos-faults: a resto the restos window marks
    };
    Kind kind;
    int month = 0;       // reference month that shows it; 0 for the entity list
    QStringList groups;  // the groups to tick, named as `sigap export --groups` takes them
    QString key;         // the row broken: EMPRESA, ORDPG, TRAVA, NLANC, PKEMP or CODRE
    QString text;        // what was seeded, one line for whoever made the demo
    QString file;        // LogEntry: the file the entry is logged under (ARQUIVO)
    QString description; // LogEntry: its description, as logged (DESCRICAO);
                         // --cross-faults: the line of the analysis;
                         // --restos-faults: the heading of its problem-list entry
                         // (month 0: only the restos window and its list show it)
    // --balance-faults: the trial balance that shows it, as `sigap balancete`
    // takes it (`month` is its period); -1 for the other fault sets.
    int balanceType = -1;
    int entity = 0; // isolated type
};

// The private key of the demo's representative, under the installation folder
// and outside sirca.ini (which holds only its public key), so that release
// keys can be made for the demo with sigap-chave --chave-privada.
inline constexpr const char* kPrivateKeyFile = "representante/chave-privada.pem";

// The host schema this program relies on, as shipped in the program.
QString hostSchema();

// Creates sirca.ini and the current- and previous-year databases filled with a
// coherent sample municipality. Returns the path of the sirca.ini written.
// Refuses (sigap::Error) a folder that already holds sirca.ini or either
// database; on failure removes what it created. With one of options.faults,
// options.logFaults, options.crossFaults, options.balanceFaults and
// options.restosFaults (one: each
// hides what the others show), the faults seeded go to `faults` when given.
QString createInstallation(const Options& options, UserPort& port, QList<Fault>* faults = nullptr);

} // namespace sigap::demo
