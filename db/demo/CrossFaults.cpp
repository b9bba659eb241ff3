/*
 * Breaks two links in a database that was already written from an Exercise, so that the check run
 * before every export has something to report. It returns one Fault per broken link. It opens its
 * own connection to the named database and runs both updates in one transaction, committed at the
 * end. The rows to change are found in the Exercise: a resto with at least two positive
 * liquidations, and a câmara commitment that shares its ficha with another commitment of the same
 * or an earlier date. Both faults are shown with month 1 and every group ticked.
 */
#include "db/demo/CrossFaults.h"

#include "data/Firebird.h"
#include "db/demo/Seeding.h"

#include <algorithm>

namespace sigap::demo {
namespace {

// Counts only liquidations with a positive value. Annulments carry negative values and are left
// out, so a resto with one liquidation and its partial annulment counts 1.
int positiveLiquidations(const Commitment& c) {
    return int(std::count_if(c.liquidations.cbegin(), c.liquidations.cend(),
                             [](const Liquidation& l) { return l.value > 0; }));
}

} // namespace

QList<Fault> seedCrossFaults(const QString& database, const Exercise& ex) {
    db::ConnectionSettings settings;
    settings.database = database;
    db::Connection connection;
    connection.open(settings);
    db::Transaction tr(connection);
    QList<Fault> seeded;
    const QStringList all{QStringLiteral("all")};

    // A resto liquidated twice in the year, its second liquidation typed with
    // the number of the first.
    const Commitment& resto = *firstOf(
        ex.commitments, [](const Commitment& c) { return c.resto && positiveLiquidations(c) >= 2; },
        "resto a pagar liquidado duas vezes");
    // Collects the NUMSUBs of the positive liquidations in list order. Only the first two are
    // used; the predicate above guarantees that there are two.
    QList<int> numbers;
    for (const Liquidation& l : resto.liquidations)
        if (l.value > 0) numbers << l.numsub;
    // The row is picked by PKEMP and its old NUMSUB. For liquidations numbered 1 and 3, both end
    // up numbered 1.
    changeRows(tr, QStringLiteral("update DESLIQ set NUMSUB = ? where PKEMP = ? and NUMSUB = ?"),
               {numbers[0], resto.pkemp, numbers[1]});
    // The line names the year of the resto's own date, as the check reads it.
    seeded.append({Fault::Kind::DuplicatedLiquidation,
                   1,
                   all,
                   QString::number(resto.pkemp),
                   QStringLiteral("resto a pagar do empenho nº %1/%2 com as liquidações %3 e %4 "
                                  "numeradas %3")
                       .arg(resto.nempg)
                       .arg(resto.anoResto)
                       .arg(numbers[0])
                       .arg(numbers[1]),
                   {},
                   QStringLiteral("Empenho: %1/%2 - Entidade: %3 com a numeração da liquidação "
                                  "duplicada.")
                       .arg(resto.nempg)
                       .arg(resto.date.year())
                       .arg(ex.entityOf(resto))});

    // A commitment of the câmara turned into a reinforcement of the one
    // before it on the same ficha.
    const Commitment* reinforced = nullptr;
    const Commitment& reinforcement = *firstOf(
        ex.commitments,
        [&](const Commitment& c) {
            // Restos and commitments of other entities are rejected. For a candidate, the search
            // looks for another non-resto commitment on the same ficha dated no later. It compares
            // addresses so the candidate never matches itself, and it records the partner in
            // reinforced just before accepting.
            if (c.resto || ex.entityOf(c) != Camara) return false;
            for (const Commitment& o : ex.commitments)
                if (&o != &c && !o.resto && o.fiche == c.fiche && o.date <= c.date) {
                    reinforced = &o;
                    return true;
                }
            return false;
        },
        "empenho da câmara com outro na mesma ficha");
    // Points PKEMPA at the partner's PKEMP.
    changeRows(tr, QStringLiteral("update DESPES set REFORCO = 'S', PKEMPA = ? where PKEMP = ?"),
               {reinforced->pkemp, reinforcement.pkemp});
    // The analysis line quotes the partner's NEMPG and TPEM but the entity of the reinforcement.
    seeded.append({Fault::Kind::Reinforcement,
                   1,
                   all,
                   QString::number(reinforcement.pkemp),
                   QStringLiteral("empenho nº %1 da câmara marcado como reforço do empenho nº %2")
                       .arg(reinforcement.nempg)
                       .arg(reinforced->nempg),
                   {},
                   QStringLiteral("Empenho: %1/%2 - Entidade: %3 não pode conter reforço devido "
                                  "orientações do TCE.")
                       .arg(reinforced->nempg)
                       .arg(reinforced->tpem)
                       .arg(ex.entityOf(reinforcement))});
    // Both updates are committed together here.
    tr.commit();
    return seeded;
}

} // namespace sigap::demo
