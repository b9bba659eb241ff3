/*
 * Implements the commitment totals, the bank a commitment pays from, the proportional split and
 * the helpers of the year builder that the build steps share. The builder holds one random stream
 * and counters for process and document numbers, so each call advances shared state. buildExercise
 * seeds that stream from the seed and the year, then runs the steps in their fixed order and hands
 * back the exercise.
 */
#include "db/demo/Year.h"

#include "data/Error.h"

#include <algorithm>

namespace sigap::demo {

Cents Commitment::liquidated() const {
    Cents s = 0;
    for (const Liquidation& l : liquidations)
        s += l.value;
    return s;
}

Cents Commitment::paid() const {
    Cents s = 0;
    for (const Payment& p : payments)
        s += p.value;
    return s;
}

Cents Commitment::annulled() const {
    Cents s = 0;
    for (const Annulment& a : annulments)
        s += a.value;
    return s;
}

// An explicit account wins; otherwise the fiche's entity and source choose the bank, and a resto
// uses its prior-year source instead.
int Exercise::bankOf(const Commitment& c) const {
    if (c.conta) return c.conta;
    const Ficha& f = fichas[c.fiche];
    const QString& source = c.resto ? c.sourceAnt : f.source;
    return catalog().bankFor(f.entity, source).conta;
}

// Integer division rounds each part down and the last part takes what is left, so the parts always
// add up to total: 100 over weights 1, 1 and 1 gives 33, 33 and 34. Empty weights give an empty
// list.
QList<Cents> split(Cents total, const QList<qint64>& weights) {
    qint64 sum = 0;
    for (qint64 w : weights)
        sum += w;
    QList<Cents> parts;
    Cents given = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const Cents part = i + 1 == weights.size() ? total - given : total * weights[i] / sum;
        parts.append(part);
        given += part;
    }
    return parts;
}

YearBuilder::YearBuilder(const Catalog& c, const QList<Creditor>& cr, Random& r,
                         const YearOptions& o)
    : catalog(c), creditors(cr), random(r), options(o) {
    ex.year = o.year;
    for (const Creditor& k : creditors)
        byRole_[int(k.role)].append(k.codif);
}

Cents YearBuilder::money(qint64 reais) const {
    // For example, 1,500 reais at scale 2 and 50 percent money gives 150,000 centavos.
    return reais * 100 * options.scale * options.moneyPercent / 100;
}

int YearBuilder::count(qint64 rateHundredths) {
    return random.count(rateHundredths * options.scale * options.volumePercent / 100);
}

QDate YearBuilder::date(int month, int firstDay, int lastDay) {
    const QDate first(options.year, month, 1);
    // The last day is clamped to the month's length, so asking for day 31 in February yields a day
    // no later than the month's end.
    const int last = std::min(lastDay, first.daysInMonth());
    return first.addDays(random.between(firstDay, last) - 1);
}

QDate YearBuilder::endOfMonth(int month) const {
    const QDate first(options.year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
}

int YearBuilder::creditor(Role role) {
    // Picks at random among the creditors of the role, grouped by the constructor.
    const QList<int> codifs = byRole_.value(int(role));
    if (codifs.isEmpty()) throw Error(QStringLiteral("Demonstração: credor sem papel"));
    return random.pick(codifs);
}

int YearBuilder::entityCreditor(int entity) const {
    for (const Creditor& k : creditors)
        if (k.role == Role::Entity && k.entity == entity) return k.codif;
    throw Error(QStringLiteral("Demonstração: entidade sem credor"));
}

QString YearBuilder::process() {
    // Numbers run per builder, zero-padded to four digits and followed by the year; the first call
    // gives 0001.
    return QStringLiteral("%1/%2").arg(++processes_, 4, 10, QChar(u'0')).arg(options.year);
}

QString YearBuilder::documentNumber() {
    // A random series in millions plus a running count, padded to 12 digits: series 3 on the third
    // call gives 000003000003.
    const qint64 series = random.between(1, 9) * 1000000;
    return QStringLiteral("%1").arg(series + ++documents_, 12, 10, QChar(u'0'));
}

Cents YearBuilder::duodecimo() const {
    // The chamber receives a share of the taxes and transfers of the year.
    Cents base = 0;
    for (const RevenueItem& r : catalog.revenue)
        for (const auto& share : r.shares)
            if (r.entity == Prefeitura && share.first == u"ORD") base += money(r.forecastReais);
    // Each ORD share of a prefeitura item adds that item's whole forecast, not just the share's
    // percent.
    return base * 5 / 100;
}

Cents YearBuilder::plannedInflow(int entity, const QString& source) const {
    auto forecast = [&](int fromEntity, const QString& src) {
        Cents s = 0;
        for (const RevenueItem& r : catalog.revenue) {
            if (r.entity != fromEntity) continue;
            for (const auto& [key, percent] : r.shares)
                if (key == src) s += money(r.forecastReais) * percent / 100;
        }
        return s;
    };
    auto deductions = [&] {
        Cents s = 0;
        for (const RevenueItem& r : catalog.revenue)
            s += money(r.forecastReais) * r.fundebDeduction / 100;
        return s;
    };
    // The chamber's only income is the duodecimo, and only on ORD.
    if (entity == Camara) return source == u"ORD" ? duodecimo() : 0;
    if (entity == FundoSaude && source == u"ASPS") return forecast(Prefeitura, source);
    if (entity == Prefeitura && source == u"ASPS") return 0; // handed to the health fund
    // The deductions counted here come from every revenue item, whatever its entity.
    if (entity == Prefeitura && source == u"ORD")
        return forecast(entity, source) - deductions() - duodecimo();
    return forecast(entity, source);
}

Exercise buildExercise(const Catalog& catalog, const QList<Creditor>& creditors, quint64 seed,
                       const YearOptions& options, const Exercise* previous) {
    // Mixing the year into the seed gives each year its own stream, yet the same seed and year
    // always give the same stream.
    Random random(seed * 1000003ull + quint64(options.year));
    YearBuilder y(catalog, creditors, random, options);
    buildRevenue(y);
    buildExpense(y);
    buildBudget(y);
    // Restos are carried before the treasury step, so its numbering, payment orders and balances
    // include them.
    if (previous) carryRestos(y, *previous);
    buildTreasury(y);
    return std::move(y.ex);
}

} // namespace sigap::demo
