/*
 * Carries the previous year's unpaid commitments into the exercise being built, as restos a pagar.
 * carryRestos walks the previous exercise's commitments, builds one resto for each commitment with
 * a positive unpaid value and appends it to y.ex.commitments. restosFicha gives each resto an
 * extra-budget ficha per entity and liability account; it creates a ficha on first use and reuses
 * it through a map local to one call. Payment, liquidation and cancellation dates, and which open
 * parts are cancelled, come from y.random.
 */
#include "db/demo/Chart.h"
#include "db/demo/Year.h"

#include <QMap>

// Restos a pagar: every commitment of the previous year still unpaid on 31
// December enters this year on an extra-budget ficha of its liability
// account, with the classification it had then (CODLO_ANT, CFPRO_ANT,
// CATEC_ANT) and its source of funds. The part liquidated then (processed)
// keeps its liquidation and is paid early in the year; the rest is liquidated
// and paid, or cancelled.
namespace sigap::demo {
namespace {

int restosFicha(YearBuilder& y, QMap<std::pair<int, QString>, int>& fichas, int entity,
                const QString& liability) {
    const auto key = std::make_pair(entity, liability);
    // Returns an index into y.ex.fichas, not a ficha number; the map holds that index for each
    // (entity, liability) pair.
    if (const auto it = fichas.constFind(key); it != fichas.cend()) return it.value();
    Ficha f;
    f.ficha = int(y.ex.fichas.size()) + 1;
    f.entity = entity;
    f.extra = true;
    // BALCO is 3211, then the entity in two digits, then the number of fichas made so far in this
    // call plus one, counted across all entities. The third ficha made, if it is for entity 1,
    // gives "32110103".
    f.balco = QStringLiteral("3211%1%2")
                  .arg(entity, 2, 10, QChar(u'0'))
                  .arg(fichas.size() + 1, 2, 10, QChar(u'0'));
    f.balcoTce = liability;
    y.ex.fichas.append(f);
    fichas.insert(key, int(y.ex.fichas.size()) - 1);
    return int(y.ex.fichas.size()) - 1;
}

} // namespace

void carryRestos(YearBuilder& y, const Exercise& previous) {
    const int year = y.year();
    QMap<std::pair<int, QString>, int> fichas;
    for (const Commitment& c : previous.commitments) {
        const Ficha& origin = previous.fichas[c.fiche];
        // Only commitments of the previous year's own budget carry; those on extra fichas and
        // older restos do not.
        if (origin.extra || c.resto) continue;
        // With value 1000, 100 annulled, 700 liquidated and 500 paid, unpaid is 400, processed 200
        // and open 200.
        const Cents unpaid = c.value - c.annulled() - c.paid();
        if (unpaid <= 0) continue;
        const ExpenseItem& item = *origin.item;
        const Entity& entity = y.catalog.entity(origin.entity);

        Commitment r;
        r.resto = true;
        r.tpem = QStringLiteral("EX");
        r.tpemResto = c.tpem;
        r.anoResto = previous.year;
        r.nempg = c.nempg;
        r.date = c.date;
        r.value = unpaid;
        r.creditor = c.creditor;
        r.history = c.history;
        r.process = c.process;
        r.licit = c.licit;
        r.numlicmod = c.numlicmod;
        r.convenio = c.convenio;
        r.catecAnt = item.catec;
        r.codloAnt = item.codlo;
        r.cfproAnt = cfpro(item);
        r.sourceAnt = item.source;
        r.processed = c.liquidated() - c.paid();
        const QString liability =
            account::payable({true, r.catecAnt, r.cfproAnt, entity.tipo, QString()});
        r.fiche = restosFicha(y, fichas, origin.entity, liability);

        // The liquidation of the year of origin comes along with the resto.
        if (r.processed > 0) {
            Liquidation carried;
            // The last liquidation with a positive value supplies the carried one's data. It is
            // then renumbered 1 and takes the processed value.
            for (const Liquidation& l : c.liquidations)
                if (l.value > 0) carried = l;
            carried.numsub = 1;
            carried.numsuba = 0;
            carried.value = r.processed;
            r.liquidations.append(carried);
            // Paid 3 to 45 days after 2 January, so between 5 January and 16 February.
            const QDate paid = QDate(year, 1, 2).addDays(y.random.between(3, 45));
            r.payments.append(
                {1, 1, paid, r.processed,
                 QStringLiteral("PAGAMENTO DE RESTOS A PAGAR PROCESSADOS – ") + c.history.left(150),
                 0, 0});
        }
        const Cents open = unpaid - r.processed;
        if (open > 0) {
            // About 15 % of open parts are cancelled between 1 March and 30 June. The rest are
            // liquidated from 10 January onward and paid 5 to 25 days after liquidation.
            if (y.random.percent(15)) {
                r.annulments.append({0, QDate(year, 3, 1).addDays(y.random.between(0, 121)), open,
                                     QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR NÃO "
                                                    "PROCESSADOS – OBJETO NÃO EXECUTADO")});
            } else {
                Liquidation l;
                // Numbered after the carried liquidation, if there is one, so it is 1 or 2.
                l.numsub = int(r.liquidations.size()) + 1;
                l.date = QDate(year, 1, 10).addDays(y.random.between(0, 110));
                l.value = open;
                l.doc = QStringLiteral("NOTA FISCAL ELETRÔNICA Nº %1")
                            .arg(y.random.between(100, 99999));
                l.history = QStringLiteral("LIQUIDAÇÃO DE RESTOS A PAGAR NÃO PROCESSADOS – ") +
                            c.history.left(120);
                l.nota = y.documentNumber();
                l.serie = QStringLiteral("1");
                r.liquidations.append(l);
                r.payments.append(
                    {int(r.payments.size()) + 1, l.numsub, l.date.addDays(y.random.between(5, 25)),
                     open, QStringLiteral("PAGAMENTO DE RESTOS A PAGAR – ") + c.history.left(150),
                     0, 0});
            }
        }
        y.ex.commitments.append(r);
    }
}

} // namespace sigap::demo
