/*
 * Walks the catalog's revenue items in order and, for each, splits the scaled forecast over its
 * source shares into one fiche per share, adds a FUNDEB deduction fiche when the item has one, and
 * records the agreement's forecast as a later change. It then draws dated collections and
 * apportions each over the same share percents. Fiches are appended to the exercise, and entries
 * and forecast changes refer to them by list index, so fiche indexes must not move afterwards. A
 * final pass adds one extra-budget INSS fiche per entity. Every draw comes from the shared random
 * stream, so calls must keep their order for a seed to give the same year.
 */
#include "db/demo/Chart.h"
#include "db/demo/Year.h"

#include <algorithm>

// The revenue side of a year: the revenue fiches of the budget (one per code
// and source of funds), the collections that land on the sources' bank
// accounts, the FUNDEB deductions and the agreement added during the year.
namespace sigap::demo {
namespace {

// Property tax and fees are paid mostly in the first months.
constexpr qint64 kSeasonal[12] = {26, 20, 14, 6, 5, 5, 4, 4, 4, 4, 4, 4};

// A dated collection of the whole item, before it is apportioned over the item's fiches.
struct Event {
    QDate date;
    Cents value;
};

// An agreement pays fixed shares on set months; any other item collects 88 to 99 percent of its
// forecast, spread over months and then over a random number of entries in each month.
QList<Event> collections(YearBuilder& y, const RevenueItem& item, Cents forecast) {
    QList<Event> events;
    if (item.agreement) {
        // The agreement pays in three instalments after it is signed.
        const int months[] = {5, 8, 11};
        // The three instalments add up to 90 percent of the forecast.
        const int percents[] = {40, 30, 20};
        for (int i = 0; i < 3; ++i)
            events.append({y.date(months[i], 10, 20), forecast * percents[i] / 100});
        return events;
    }
    // For example, a forecast of 1,000,000 centavos with a draw of 95 gives 950,000 centavos for
    // the year.
    const Cents realised = forecast * y.random.between(88, 99) / 100;
    QList<qint64> monthWeights;
    for (int m = 0; m < 12; ++m)
        monthWeights.append(item.seasonal ? kSeasonal[m] : 100 + y.random.between(-12, 12));
    const QList<Cents> byMonth = split(realised, monthWeights);
    for (int m = 1; m <= 12; ++m) {
        // At least one entry per month, so each month's share is placed even when the rate draws
        // none.
        const int n = std::max(1, y.count(item.entriesRate));
        QList<qint64> weights;
        QList<QDate> dates;
        for (int i = 0; i < n; ++i) {
            weights.append(y.random.between(1, 10));
            // A few collections on the last day test the month's inclusive end.
            dates.append(y.random.percent(5) ? y.endOfMonth(m) : y.date(m, 1, 28));
        }
        // Only the dates are sorted, so the weights, still in draw order, pair with the month's
        // entries in date order.
        std::sort(dates.begin(), dates.end());
        const QList<Cents> parts = split(byMonth[m - 1], weights);
        // Parts rounded down to zero are skipped, so no entry carries a zero value.
        for (int i = 0; i < n; ++i)
            if (parts[i] > 0) events.append({dates[i], parts[i]});
    }
    return events;
}

QString history(const RevenueItem& item, QDate date) {
    return QStringLiteral("CRÉDITO REF. %1 – ARRECADAÇÃO DE %2")
        .arg(item.name, date.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

QDate agreementDate(int year) {
    return QDate(year, 4, 1);
}

void buildRevenue(YearBuilder& y) {
    Exercise& ex = y.ex;
    // Numbers the fiche from one but returns its zero-based index, which the entries and forecast
    // changes use.
    auto addFiche = [&](RevenueFicha f) {
        f.ficha = int(ex.revenueFichas.size()) + 1;
        ex.revenueFichas.append(f);
        return int(ex.revenueFichas.size()) - 1;
    };

    for (const RevenueItem& item : y.catalog.revenue) {
        const Cents forecast = y.money(item.forecastReais);
        QList<qint64> percents;
        for (const auto& share : item.shares)
            percents.append(share.second);
        // The last share takes the rounding remainder, so the fiches' forecasts add up to the
        // whole forecast.
        const QList<Cents> totor = split(forecast, percents);

        QList<int> fiches;
        for (qsizetype i = 0; i < item.shares.size(); ++i) {
            RevenueFicha f;
            f.entity = item.entity;
            f.item = &item;
            f.codre = item.codre;
            f.chart = account::revenue(item.codre);
            f.name = item.name;
            f.source = item.shares[i].first;
            // An agreement's fiches start with no forecast; it arrives through the forecast
            // changes on the agreement date.
            f.totor = item.agreement ? 0 : totor[i];
            f.conta = y.catalog.bankFor(item.entity, f.source).conta;
            fiches.append(addFiche(f));
        }
        // A value of -1 marks that the item has no deduction fiche.
        int deduction = -1;
        if (item.fundebDeduction > 0) {
            RevenueFicha f;
            f.entity = item.entity;
            f.item = &item;
            f.codre = QStringLiteral("9.") + item.codre;
            f.chart = account::deduction(item.codre);
            f.name = QStringLiteral("(-) DEDUÇÃO PARA O FUNDEB – ") + item.name;
            f.deduction = true;
            f.source = QStringLiteral("ORD");
            // For example, a forecast of 1,000,000 centavos with a deduction of 20 gives 200,000
            // centavos.
            f.totor = forecast * item.fundebDeduction / 100;
            f.conta = y.catalog.bankFor(item.entity, f.source).conta;
            deduction = addFiche(f);
        }
        if (item.agreement) {
            // This is the same split as the fiches' forecasts, so each fiche gains its own share
            // on the agreement date.
            const QList<Cents> added = split(forecast, percents);
            for (qsizetype i = 0; i < fiches.size(); ++i)
                ex.forecastChanges.append({fiches[i], agreementDate(y.year()), added[i]});
        }

        // An event of 10,000 centavos on shares of 60 and 40 gives entries of 6,000 and 4,000; a
        // deduction of 20 adds a further entry of 2,000, taken from the whole event value rather
        // than from the parts.
        for (const Event& e : collections(y, item, forecast)) {
            const QList<Cents> parts = split(e.value, percents);
            for (qsizetype i = 0; i < fiches.size(); ++i)
                if (parts[i] > 0)
                    ex.revenue.append({0, fiches[i], ex.revenueFichas[fiches[i]].conta, e.date,
                                       parts[i], history(item, e.date)});
            if (deduction >= 0)
                ex.revenue.append(
                    {0, deduction, ex.revenueFichas[deduction].conta, e.date,
                     e.value * item.fundebDeduction / 100,
                     QStringLiteral("DEDUÇÃO PARA FORMAÇÃO DO FUNDEB – ") + history(item, e.date)});
        }
    }

    // The INSS withheld from payments is entered as extra-budget revenue.
    for (const Entity& e : y.catalog.entities) {
        // This fiche has no catalog item and no forecast; the fund's withholdings go to its ASPS
        // bank and every other entity's go to its ORD bank.
        RevenueFicha f;
        f.entity = e.key;
        f.codre = QStringLiteral("0001");
        f.chart = account::kWithheldInss;
        f.name = QStringLiteral("INSS RETIDO DE SERVIDORES E AUTÔNOMOS");
        f.extra = true;
        f.source = e.key == FundoSaude ? QStringLiteral("ASPS") : QStringLiteral("ORD");
        f.conta = y.catalog.bankFor(e.key, f.source).conta;
        addFiche(f);
    }
}

} // namespace sigap::demo
