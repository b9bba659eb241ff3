#include "db/demo/Chart.h"
#include "db/demo/Year.h"

#include <QMap>
#include <algorithm>
#include <numeric>

// The money side of a year, once the movements are known: transfers between
// the entities, the INSS withheld and paid over, the numbering the host gives
// in date order, the payment orders that settle the payments, and opening
// bank balances that keep every account in funds at every month's end.
namespace sigap::demo {
namespace {

QString competence(int month, int year) {
    return QStringLiteral("%1/%2").arg(month, 2, 10, QChar(u'0')).arg(year);
}

void transfers(YearBuilder& y) {
    Exercise& ex = y.ex;
    const int year = y.year();
    const int from = y.catalog.bankFor(Prefeitura, "ORD").conta;
    const int toChamber = y.catalog.bankFor(Camara, "ORD").conta;
    const QList<Cents> duodecimo = split(y.duodecimo(), QList<qint64>(12, 1));
    int ted = 0;
    for (int m = 1; m <= 12; ++m)
        ex.transfers.append(
            {0, Prefeitura, from, Camara, toChamber, QDate(year, m, 20), duodecimo[m - 1],
             QStringLiteral("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL – ") + competence(m, year),
             QStringLiteral("TED%1").arg(++ted, 6, 10, QChar(u'0'))});

    // The health share of the taxes collected in a month goes to the fund on its last day.
    const int health = y.catalog.bankFor(Prefeitura, "ASPS").conta;
    const int fund = y.catalog.bankFor(FundoSaude, "ASPS").conta;
    QList<Cents> byMonth(13, 0);
    for (const RevenueEntry& e : ex.revenue)
        if (e.conta == health) byMonth[e.date.month()] += e.value;
    for (int m = 1; m <= 12; ++m)
        if (byMonth[m] > 0)
            ex.transfers.append({0, Prefeitura, health, FundoSaude, fund, y.endOfMonth(m),
                                 byMonth[m],
                                 QStringLiteral("REPASSE DOS RECURSOS PRÓPRIOS DA SAÚDE (15%) AO "
                                                "FUNDO MUNICIPAL DE SAÚDE – ") +
                                     competence(m, year),
                                 QStringLiteral("TED%1").arg(++ted, 6, 10, QChar(u'0'))});
    for (qsizetype i = 0; i < ex.transfers.size(); ++i)
        ex.transfers[i].id = int(i) + 1;
}

// INSS kept back from payments is extra-budget revenue of the paying bank,
// paid over to the INSS on the 20th of the next month.
void withheldInss(YearBuilder& y) {
    Exercise& ex = y.ex;
    const int year = y.year();
    QMap<int, int> revenueFiche; // entity → withheld fiche
    for (qsizetype i = 0; i < ex.revenueFichas.size(); ++i)
        if (ex.revenueFichas[i].extra) revenueFiche[ex.revenueFichas[i].entity] = int(i);

    QMap<std::tuple<int, int, int>, Cents> due; // (entity, bank, month)
    for (const Commitment& c : ex.commitments)
        for (const Payment& p : c.payments)
            if (p.withheld > 0) {
                const int entity = ex.entityOf(c);
                const int conta = ex.bankOf(c);
                ex.revenue.append(
                    {0, revenueFiche.value(entity), conta, p.date, p.withheld,
                     QStringLiteral("INSS RETIDO NO PAGAMENTO – ") + c.history.left(200)});
                due[{entity, conta, p.date.month()}] += p.withheld;
            }

    QMap<int, int> payFiche; // entity → extra-budget ficha of the payments over
    const int inss = y.creditor(Role::Inss);
    for (auto it = due.cbegin(); it != due.cend(); ++it) {
        const auto [entity, conta, month] = it.key();
        if (month == 12) continue; // December's is paid over next year
        if (!payFiche.contains(entity)) {
            Ficha f;
            f.ficha = int(ex.fichas.size()) + 1;
            f.entity = entity;
            f.extra = true;
            f.balco = QStringLiteral("21111%1").arg(entity, 2, 10, QChar(u'0'));
            f.balcoTce = account::kWithheldInss;
            f.source = entity == FundoSaude ? QStringLiteral("ASPS") : QStringLiteral("ORD");
            ex.fichas.append(f);
            payFiche[entity] = int(ex.fichas.size()) - 1;
        }
        Commitment c;
        c.fiche = payFiche[entity];
        c.tpem = QStringLiteral("OR");
        c.date = QDate(year, month + 1, 20);
        c.value = it.value();
        c.creditor = inss;
        c.conta = conta;
        c.history = QStringLiteral("RECOLHIMENTO DO INSS RETIDO DE SERVIDORES E AUTÔNOMOS – "
                                   "COMPETÊNCIA ") +
                    competence(month, year);
        c.process = y.process();
        c.payments.append({1, 0, c.date, c.value, c.history, 0, 0});
        ex.commitments.append(c);
    }
}

// Keys and numbers follow the dates, as the host hands them out day by day.
void numbering(Exercise& ex) {
    QList<int> order(ex.commitments.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ex.commitments[a].date < ex.commitments[b].date; });
    int pkemp = 0;
    int nempg = 0;
    for (int i : order) {
        Commitment& c = ex.commitments[i];
        c.pkemp = ++pkemp;
        if (!c.resto) c.nempg = ++nempg;
    }
    struct Ref {
        int commitment, annulment;
        QDate date;
    };
    QList<Ref> annulments;
    for (qsizetype i = 0; i < ex.commitments.size(); ++i)
        for (qsizetype k = 0; k < ex.commitments[i].annulments.size(); ++k)
            annulments.append({int(i), int(k), ex.commitments[i].annulments[k].date});
    std::stable_sort(annulments.begin(), annulments.end(),
                     [](const Ref& a, const Ref& b) { return a.date < b.date; });
    for (const Ref& r : annulments)
        ex.commitments[r.commitment].annulments[r.annulment].pkemp = ++pkemp;

    std::stable_sort(ex.revenue.begin(), ex.revenue.end(),
                     [](const RevenueEntry& a, const RevenueEntry& b) { return a.date < b.date; });
    for (qsizetype i = 0; i < ex.revenue.size(); ++i)
        ex.revenue[i].nlanc = int(i) + 1;
}

// One order per payment, except the contributions and bills of a creditor
// paid on the same day from the same account, which share one order and one
// document and are apportioned over their commitments.
void paymentOrders(YearBuilder& y) {
    Exercise& ex = y.ex;
    struct Ref {
        int commitment, payment;
    };
    QList<Ref> payments;
    for (qsizetype i = 0; i < ex.commitments.size(); ++i)
        for (qsizetype k = 0; k < ex.commitments[i].payments.size(); ++k)
            payments.append({int(i), int(k)});
    auto dateOf = [&](const Ref& r) {
        return ex.commitments[r.commitment].payments[r.payment].date;
    };
    std::stable_sort(payments.begin(), payments.end(), [&](const Ref& a, const Ref& b) {
        if (dateOf(a) != dateOf(b)) return dateOf(a) < dateOf(b);
        return ex.commitments[a.commitment].pkemp < ex.commitments[b.commitment].pkemp;
    });

    QMap<std::tuple<QDate, int, int, int>, int> shared; // (date, entity, creditor, bank) → order
    QMap<int, int> cheques;                             // bank → last cheque number
    int transfers = 0;
    for (const Ref& r : payments) {
        Commitment& c = ex.commitments[r.commitment];
        Payment& p = c.payments[r.payment];
        const Ficha& f = ex.fichas[c.fiche];
        const int conta = ex.bankOf(c);
        const bool sharable = !c.resto && f.item &&
                              (f.item->kind == Kind::Patronal || f.item->kind == Kind::Utilities);
        const auto key = std::make_tuple(p.date, f.entity, c.creditor, conta);
        if (sharable && shared.contains(key)) {
            PaymentOrder& o = ex.orders[shared[key]];
            o.items.append({r.commitment, r.payment});
            p.ordpg = o.ordpg;
            continue;
        }
        PaymentOrder o;
        o.ordpg = int(ex.orders.size()) + 1;
        o.entity = f.entity;
        o.date = p.date;
        o.conta = conta;
        if (f.item && (f.item->kind == Kind::Debt || f.item->kind == Kind::Utilities)) {
            o.documentType = 4;
            o.document = QStringLiteral("DEB%1").arg(o.ordpg, 6, 10, QChar(u'0'));
        } else if (y.random.percent(40)) {
            o.documentType = 1;
            const int next = cheques.value(conta, 850000) + 1;
            cheques[conta] = next;
            o.document = QString::number(next);
        } else {
            o.documentType = 2;
            o.document = QStringLiteral("TED%1").arg(++transfers + 500000);
        }
        o.items.append({r.commitment, r.payment});
        p.ordpg = o.ordpg;
        if (sharable) shared.insert(key, int(ex.orders.size()));
        ex.orders.append(o);
    }
}

void openingBalances(YearBuilder& y) {
    Exercise& ex = y.ex;
    QMap<int, QList<Cents>> net; // bank → net flow by month
    QMap<int, Cents> outflow;
    auto flow = [&](int conta, QDate date, Cents value) {
        QList<Cents>& months = net[conta];
        if (months.isEmpty()) months = QList<Cents>(13, 0);
        months[date.month()] += value;
        if (value < 0) outflow[conta] -= value;
    };
    for (const RevenueEntry& e : ex.revenue)
        flow(e.conta, e.date, ex.revenueFichas[e.fiche].deduction ? -e.value : e.value);
    for (const Transfer& t : ex.transfers) {
        flow(t.fromConta, t.date, -t.value);
        flow(t.toConta, t.date, t.value);
    }
    for (const Commitment& c : ex.commitments)
        for (const Payment& p : c.payments)
            flow(ex.bankOf(c), p.date, -p.value);

    for (const Bank& b : y.catalog.banks) {
        if (b.cash) {
            ex.openingBalance[b.conta] = y.money(1500);
            continue;
        }
        Cents running = 0;
        Cents lowest = 0;
        const QList<Cents> months = net.value(b.conta, QList<Cents>(13, 0));
        for (int m = 1; m <= 12; ++m) {
            running += months[m];
            lowest = std::min(lowest, running);
        }
        // A cushion of a tenth of the year's payments, in thousands of reais.
        const Cents opening = -lowest + outflow.value(b.conta) / 10;
        ex.openingBalance[b.conta] = (opening + 99999) / 100000 * 100000;
    }

    // The opening net assets of each entity must cover the restos it carries.
    for (const Entity& e : y.catalog.entities) {
        Cents restos = 0;
        for (const Commitment& c : ex.commitments)
            if (c.resto && ex.entityOf(c) == e.key) restos += c.value;
        Cents cash = 0;
        for (const Bank& b : y.catalog.banks)
            if (b.entity == e.key) cash += ex.openingBalance.value(b.conta);
        if (cash < restos * 11 / 10) {
            const int main = y.catalog.bankFor(e.key, e.key == FundoSaude ? "ASPS" : "ORD").conta;
            ex.openingBalance[main] += (restos * 11 / 10 - cash + 99999) / 100000 * 100000;
        }
    }
}

} // namespace

void buildTreasury(YearBuilder& y) {
    transfers(y);
    withheldInss(y);
    numbering(y.ex);
    paymentOrders(y);
    openingBalances(y);
}

} // namespace sigap::demo
