#include "data/Amount.h"
#include "db/demo/Year.h"

#include <QMap>

// The appropriations of the budget law and their changes by decree, set so
// that no ficha is ever committed beyond its updated appropriation: most
// fichas get enough at once; some get less and a supplementary credit in the
// month they would run out, paid for by the contingency reserve (prefeitura)
// or by excess revenue (health fund); the agreement's works get a special
// credit.
namespace sigap::demo {
namespace {

constexpr Cents kRound = 10000; // appropriations in hundreds of reais

Cents roundUp(Cents c) {
    return (c + kRound - 1) / kRound * kRound;
}

QString reais(Cents c) {
    return QStringLiteral("R$ ") + Amount::fromUnits(c * 100).toBrazilian();
}

struct Supplement {
    int fiche;
    QDate date;
    Cents value;
};

} // namespace

QString budgetLaw(int year) {
    return QStringLiteral("%1/%2").arg(1845 + (year - 2024) * 57).arg(year - 1);
}

QDate budgetLawDate(int year) {
    return QDate(year - 1, 12, 15);
}

void buildBudget(YearBuilder& y) {
    Exercise& ex = y.ex;
    const int year = y.year();
    QList<Cents> total(ex.fichas.size(), 0);
    QList<QList<Cents>> byMonth(ex.fichas.size(), QList<Cents>(13, 0));
    for (const Commitment& c : ex.commitments) {
        total[c.fiche] += c.value;
        byMonth[c.fiche][c.date.month()] += c.value;
    }

    QList<Supplement> supplements;
    int reserve = -1;
    int candidate = 0;
    for (qsizetype i = 0; i < ex.fichas.size(); ++i) {
        Ficha& f = ex.fichas[i];
        const ExpenseItem& item = *f.item;
        const Cents t = total[i];
        if (item.kind == Kind::Reserve) {
            reserve = int(i);
            continue;
        }
        if (item.special) {
            f.dotac = 0;
            if (t > 0) supplements.append({int(i), agreementDate(year), roundUp(t * 105 / 100)});
            continue;
        }
        if (f.entity != Camara && t > 0 && ++candidate % 4 == 0) {
            // Enough until the month half of it is committed; the decree of
            // that month's first day adds the rest.
            int month = 1;
            Cents upTo = 0;
            while (month < 12 && upTo + byMonth[i][month] < t / 2)
                upTo += byMonth[i][month++];
            if (month < 2) month = 2;
            Cents before = 0;
            for (int m = 1; m < month; ++m)
                before += byMonth[i][m];
            f.dotac = roundUp(std::max(before * 105 / 100, t / 2));
            const Cents needed = roundUp(t * 108 / 100) - f.dotac;
            if (needed > 0) supplements.append({int(i), QDate(year, month, 1), needed});
            continue;
        }
        f.dotac = roundUp(std::max(t * y.random.between(103, 120) / 100, y.money(2000)));
    }

    // Decrees: one per day, entity and kind of credit, numbered in date order.
    QMap<std::tuple<QDate, int, bool>, QList<Supplement>> decrees;
    for (const Supplement& s : supplements) {
        const Ficha& f = ex.fichas[s.fiche];
        decrees[{s.date, f.entity, f.item->special}].append(s);
    }
    Cents fromReserve = 0;
    int number = (year % 100) * 100;
    for (auto it = decrees.cbegin(); it != decrees.cend(); ++it) {
        const QList<Supplement>& list = it.value();
        const auto [date, entity, special] = it.key();
        Cents sum = 0;
        for (const Supplement& s : list)
            sum += s.value;
        Decree d;
        d.number = ++number;
        d.date = date;
        const bool byReserve = entity == Prefeitura && !special;
        if (special) {
            d.law = QStringLiteral("%1/%2").arg(1845 + (year - 2024) * 57 + 23).arg(year);
            d.lawDate = d.date.addDays(-5);
            d.history = QStringLiteral("ABRE CRÉDITO ADICIONAL ESPECIAL NO VALOR DE %1 PARA "
                                       "EXECUÇÃO DO CONVÊNIO Nº 123456/2023 – PAVIMENTAÇÃO DE VIAS "
                                       "URBANAS, POR EXCESSO DE ARRECADAÇÃO, E DÁ OUTRAS "
                                       "PROVIDÊNCIAS.")
                            .arg(reais(sum));
        } else {
            d.law = budgetLaw(year);
            d.lawDate = budgetLawDate(year);
            d.history = QStringLiteral("ABRE CRÉDITO ADICIONAL SUPLEMENTAR NO VALOR DE %1 NO "
                                       "ORÇAMENTO VIGENTE – %2 –, %3, E DÁ OUTRAS PROVIDÊNCIAS.")
                            .arg(reais(sum), y.catalog.entity(entity).name,
                                 byReserve ? QStringLiteral("À CONTA DA ANULAÇÃO DA RESERVA DE "
                                                            "CONTINGÊNCIA")
                                           : QStringLiteral("POR EXCESSO DE ARRECADAÇÃO"));
        }
        ex.decrees.append(d);
        // Origins: 3 annulment of appropriations, 2 excess revenue.
        const int ie = byReserve ? 3 : 2;
        for (const Supplement& s : list)
            ex.budgetChanges.append({d.number, s.fiche, d.date, ie, s.value});
        if (byReserve) {
            ex.budgetChanges.append({d.number, reserve, d.date, ie, -sum});
            fromReserve += sum;
        }
    }
    if (reserve >= 0) ex.fichas[reserve].dotac = roundUp(fromReserve * 125 / 100 + y.money(20000));
}

} // namespace sigap::demo
