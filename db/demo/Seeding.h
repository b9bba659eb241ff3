#pragma once

#include "data/Error.h"
#include "data/Firebird.h"

#include <QDate>
#include <QString>

#include <algorithm>

// Pieces the demo's fault seeders (--faults, --log-faults, --cross-faults,
// --balance-faults, --restos-faults) share.
namespace sigap::demo {

// A date as the seeders' texts show it.
QString shown(QDate d);

// Runs a change that must touch a row: a fault that changes nothing would
// leave the demo clean without a word.
void changeRows(db::Transaction& tr, const QString& sql, const db::Params& params = {});

// Runs `seed(transaction)` on the exercise's database, committed when it
// returns, and gives back what it returns: the faults it seeded.
template <typename Seed> auto seedDatabase(const QString& database, Seed seed) {
    db::ConnectionSettings settings;
    settings.database = database;
    db::Connection connection;
    connection.open(settings);
    db::Transaction tr(connection);
    auto seeded = seed(tr);
    tr.commit();
    return seeded;
}

// The first element of `list` that `pred` accepts; without one the demo
// stops, naming `what` it lacks.
template <typename List, typename Pred>
auto firstOf(const List& list, Pred pred, const char* what) {
    const auto it = std::find_if(list.cbegin(), list.cend(), pred);
    if (it == list.cend())
        throw Error(QStringLiteral("Demonstração: sem %1 para semear a falha.")
                        .arg(QString::fromUtf8(what)));
    return it;
}

} // namespace sigap::demo
