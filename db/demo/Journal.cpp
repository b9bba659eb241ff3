/*
 * Derives an exercise's double-entry journal from its movements and hands every row to the sink.
 * Routines posts the opening balances and reinscribed restos on 1 January and the budget law on 2
 * January. It then posts each month's budget changes, revenue, transfers, commitments, annulments,
 * liquidations and payments, and closes the year on 31 December. Every post emits one debit row
 * and one credit row of equal value and adds both to balance_, a per-entity, per-account balance.
 * closing reads that map, so it must run after every month has been posted.
 */
#include "db/demo/Journal.h"

#include "db/demo/Chart.h"

#include <QMap>

namespace sigap::demo {
namespace {

// One side of a posting: the account code and, for bank accounts, the bank account number; conta
// stays 0 for every other account.
struct Side {
    QString balco;
    int conta = 0;
};

class Routines {
public:
    Routines(const Exercise& ex, const PostingSink& sink) : ex_(ex), sink_(sink) {}

    void opening() {
        const QDate jan1(ex_.year, 1, 1);
        // Each opening bank balance debits that bank's account against net assets; a negative
        // balance reaches post with its sides swapped.
        for (auto it = ex_.openingBalance.cbegin(); it != ex_.openingBalance.cend(); ++it) {
            const Bank& bank = bankOf(it.key());
            post(bank.entity, jan1, Routine::Opening, {account::bank(bank), bank.conta},
                 {account::kNetAssets}, it.value(),
                 QStringLiteral("SALDO DE ABERTURA – ") + bank.name);
        }
        // Restos are reinscribed by crediting the ficha's account against net assets. Only the
        // part not yet processed goes back to be liquidated; for example, value 1000 with 600
        // processed puts 400 in restos to liquidate.
        for (const Commitment& c : ex_.commitments) {
            if (!c.resto) continue;
            const QString history = QStringLiteral("INSCRIÇÃO EM RESTOS A PAGAR – EMPENHO Nº %1/%2")
                                        .arg(c.nempg)
                                        .arg(c.anoResto);
            const int ug = ex_.entityOf(c);
            post(ug, jan1, Routine::Opening, {account::kNetAssets}, {fichaAccount(c)}, c.value,
                 history, c.pkemp);
            if (c.value > c.processed)
                post(ug, jan1, Routine::Opening, {account::kRestosControl},
                     {account::kRestosToLiquidate}, c.value - c.processed, history, c.pkemp);
        }
    }

    void budgetLaw() {
        const QDate jan2(ex_.year, 1, 2);
        // Summed per entity, so the law gives one forecast posting and one appropriation posting
        // per entity. Extra and deduction revenue fichas are left out, and so are fichas without
        // an item.
        QMap<int, Cents> forecast, appropriation;
        for (const RevenueFicha& f : ex_.revenueFichas)
            if (!f.extra && !f.deduction) forecast[f.entity] += f.totor;
        for (const Ficha& f : ex_.fichas)
            if (f.item) appropriation[f.entity] += f.dotac;
        for (auto it = forecast.cbegin(); it != forecast.cend(); ++it)
            post(it.key(), jan2, Routine::BudgetLaw, {account::kForecastInitial},
                 {account::kRevenueToCollect}, it.value(),
                 QStringLiteral("PREVISÃO INICIAL DA RECEITA – LEI ORÇAMENTÁRIA ANUAL"));
        for (auto it = appropriation.cbegin(); it != appropriation.cend(); ++it)
            post(it.key(), jan2, Routine::BudgetLaw, {account::kAppropriationInitial},
                 {account::kCreditAuthorised}, it.value(),
                 QStringLiteral("FIXAÇÃO DA DESPESA – LEI ORÇAMENTÁRIA ANUAL"));
    }

    // The host's closing routine on 31 December, per entity: expense and
    // transfer accounts closed into net assets (32); the budget system zeroed
    // within itself and revenue closed into net assets (33); the year's unpaid
    // commitments inscribed as restos a pagar (34).
    void closing() {
        const QDate dec31(ex_.year, 12, 31);
        // Only nonzero balances are grouped, so closing never emits zero rows for accounts that
        // already net out.
        QMap<int, QList<std::pair<QString, Cents>>> byEntity;
        for (auto it = balance_.cbegin(); it != balance_.cend(); ++it)
            if (it.value() != 0) byEntity[it.key().first].append({it.key().second, it.value()});
        QMap<int, Cents> unpaid;
        for (const Commitment& c : ex_.commitments) {
            // Only this year's own budget commitments count here; restos were handled at opening.
            // What is still open is inscribed: value 1000 with 100 annulled and 500 paid leaves
            // 400.
            if (c.resto || !budget(ex_.fichas[c.fiche]) || c.date.year() != ex_.year) continue;
            Cents open = c.value;
            for (const Annulment& a : c.annulments)
                open -= a.value;
            for (const Payment& p : c.payments)
                open -= p.value;
            unpaid[ex_.entityOf(c)] += open;
        }
        // The budget system is the 19 and 29 codes, without the 199 and 299 ones.
        const auto budgetSystem = [](const QString& b) {
            return (b.startsWith(u"19") || b.startsWith(u"29")) && !b.startsWith(u"199") &&
                   !b.startsWith(u"299");
        };
        const auto results = [](const QString& b) {
            // The two account sets are disjoint (classes 3, 5 and 6 against 4, 9 and the budget
            // system), so no account is reversed twice.
            return b[0] == u'3' || b[0] == u'5' || b[0] == u'6';
        };
        const auto revenueOrBudget = [&](const QString& b) {
            return b[0] == u'4' || b[0] == u'9' || budgetSystem(b);
        };
        const QString history = QStringLiteral("ENCERRAMENTO DO EXERCÍCIO DE %1").arg(ex_.year);
        for (auto it = byEntity.cbegin(); it != byEntity.cend(); ++it) {
            const int ug = it.key();
            // Writes straight to the sink and not through post, so balance_ is left unchanged and
            // both passes read the same snapshot.
            const auto close = [&](Routine routine, const auto& closes) {
                // Each account's balance reversed; what is not of the budget
                // system, which closes within itself, goes to net assets.
                Cents toNetAssets = 0;
                for (const auto& [balco, saldo] : it.value()) {
                    if (!closes(balco)) continue;
                    // A debit balance is reversed by a credit of the same size, and a credit
                    // balance by a debit. An account at +250 gets a credit of 250, which net
                    // assets then take as a debit of 250.
                    sink_({ug, balco, dec31, saldo < 0 ? -saldo : 0, saldo > 0 ? saldo : 0, routine,
                           history});
                    // Budget-system accounts offset one another, so they are kept out of the
                    // amount sent to net assets.
                    if (!budgetSystem(balco)) toNetAssets += saldo;
                }
                if (toNetAssets != 0)
                    sink_({ug, account::kNetAssets, dec31, toNetAssets > 0 ? toNetAssets : 0,
                           toNetAssets < 0 ? -toNetAssets : 0, routine, history});
            };
            close(Routine::ClosingResults, results);
            close(Routine::ClosingBudget, revenueOrBudget);
        }
        // Entities whose year left nothing open, or a negative open amount, get no inscription
        // rows.
        for (auto it = unpaid.cbegin(); it != unpaid.cend(); ++it)
            if (it.value() > 0) {
                sink_({it.key(), account::kRestosControl, dec31, it.value(), 0,
                       Routine::Finalisation,
                       QStringLiteral("INSCRIÇÃO EM RESTOS A PAGAR DO EXERCÍCIO DE %1")
                           .arg(ex_.year)});
                sink_({it.key(), account::kRestosToLiquidate, dec31, 0, it.value(),
                       Routine::Finalisation,
                       QStringLiteral("INSCRIÇÃO EM RESTOS A PAGAR DO EXERCÍCIO DE %1")
                           .arg(ex_.year)});
            }
    }

    // Each routine filters its own movements by month, so a month's rows come grouped by kind in
    // this order, not sorted by date.
    void month(int m) {
        budgetChanges(m);
        revenue(m);
        transfers(m);
        commitments(m);
        annulments(m);
        liquidations(m);
        payments(m);
    }

private:
    // Unknown account numbers fall back to the first bank, so the catalogue must hold at least one
    // bank.
    const Bank& bankOf(int conta) const {
        for (const Bank& b : catalog().banks)
            if (b.conta == conta) return b;
        return catalog().banks.first();
    }

    QString fichaAccount(const Commitment& c) const { return ex_.fichas[c.fiche].balcoTce; }

    // Dereferences the ficha's item, so it may only be called for budget fichas; the liquidation
    // and payment branches that call it first skip non-budget fichas.
    QString payableOf(const Commitment& c) const {
        const Ficha& f = ex_.fichas[c.fiche];
        return account::payable(
            {false, f.item->catec, QString(), catalog().entity(f.entity).tipo, QString()});
    }

    void post(int ug, QDate date, Routine routine, const Side& debit, const Side& credit,
              Cents value, const QString& history, int pkemp = 0, int nlanc = 0) {
        // Zero values are dropped. A negative value swaps debit and credit and posts the absolute
        // amount, so a liquidation of −300 debits the payable and credits the expense by 300.
        if (value == 0) return;
        if (value < 0) return post(ug, date, routine, credit, debit, -value, history, pkemp, nlanc);
        balance_[{ug, debit.balco}] += value;
        balance_[{ug, credit.balco}] -= value;
        sink_({ug, debit.balco, date, value, 0, routine, history, pkemp, nlanc, debit.conta});
        sink_({ug, credit.balco, date, 0, value, routine, history, pkemp, nlanc, credit.conta});
    }

    void budgetChanges(int m) {
        for (const BudgetChange& b : ex_.budgetChanges) {
            if (b.date.month() != m) continue;
            const Ficha& f = ex_.fichas[b.fiche];
            const QString history =
                QStringLiteral("DECRETO Nº %1 – ALTERAÇÃO ORÇAMENTÁRIA DA FICHA %2")
                    .arg(b.decree)
                    .arg(f.ficha);
            // A positive decree credits the authorised credit from a special or supplementary
            // credit account, depending on the item. A negative one cancels the absolute value of
            // appropriation.
            if (b.value > 0)
                post(f.entity, b.date, Routine::BudgetChange,
                     {f.item->special ? account::kCreditSpecial : account::kCreditSupplementary},
                     {account::kCreditAuthorised}, b.value, history);
            else
                post(f.entity, b.date, Routine::BudgetChange, {account::kCreditAuthorised},
                     {account::kAppropriationCancelled}, -b.value, history);
        }
        // Forecast changes may be negative; post then reverses the reestimate.
        for (const ForecastChange& c : ex_.forecastChanges) {
            if (c.date.month() != m) continue;
            const RevenueFicha& f = ex_.revenueFichas[c.fiche];
            post(f.entity, c.date, Routine::BudgetChange, {account::kForecastAdded},
                 {account::kRevenueToCollect}, c.value,
                 QStringLiteral("REESTIMATIVA DA RECEITA – ") + f.name);
        }
    }

    void revenue(int m) {
        for (const RevenueEntry& e : ex_.revenue) {
            if (e.date.month() != m) continue;
            const RevenueFicha& f = ex_.revenueFichas[e.fiche];
            const Side bank{account::bank(bankOf(e.conta)), e.conta};
            // Extra revenue debits the bank against the ficha's chart account. A deduction
            // reverses that, crediting the bank. Ordinary revenue also moves the amount from
            // revenue to collect to revenue collected.
            if (f.extra) {
                post(f.entity, e.date, Routine::ExtraRevenue, bank, {f.chart}, e.value, e.history,
                     0, e.nlanc);
            } else if (f.deduction) {
                post(f.entity, e.date, Routine::Revenue, {f.chart}, bank, e.value, e.history, 0,
                     e.nlanc);
            } else {
                post(f.entity, e.date, Routine::Revenue, bank, {f.chart}, e.value, e.history, 0,
                     e.nlanc);
                post(f.entity, e.date, Routine::Revenue, {account::kRevenueToCollect},
                     {account::kRevenueCollected}, e.value, e.history, 0, e.nlanc);
            }
        }
    }

    void transfers(int m) {
        for (const Transfer& t : ex_.transfers) {
            if (t.date.month() != m) continue;
            // A transfer gives two postings, one per entity: the granting entity credits its bank
            // and the receiving entity debits its own.
            post(t.fromEntity, t.date, Routine::Transfer, {account::kTransfersGranted},
                 {account::bank(bankOf(t.fromConta)), t.fromConta}, t.value, t.history);
            post(t.toEntity, t.date, Routine::Transfer,
                 {account::bank(bankOf(t.toConta)), t.toConta}, {account::kTransfersReceived},
                 t.value, t.history);
        }
    }

    static bool budget(const Ficha& f) { return f.item != nullptr; }

    QString label(const Commitment& c) const {
        return QStringLiteral("EMPENHO Nº %1/%2 – %3")
            .arg(c.nempg)
            .arg(c.resto ? c.anoResto : ex_.year)
            .arg(c.history.left(200));
    }

    // Restos and non-budget fichas are skipped, because restos were reinscribed at opening and
    // extra commitments only touch the journal when paid.
    void commitments(int m) {
        for (const Commitment& c : ex_.commitments)
            if (c.date.month() == m && c.date.year() == ex_.year && !c.resto &&
                budget(ex_.fichas[c.fiche]))
                post(ex_.entityOf(c), c.date, Routine::Commitment, {account::kCommitmentsIssued},
                     {account::kToLiquidate}, c.value, label(c), c.pkemp);
    }

    void annulments(int m) {
        for (const Commitment& c : ex_.commitments)
            for (const Annulment& a : c.annulments) {
                if (a.date.month() != m) continue;
                const int ug = ex_.entityOf(c);
                const QString history = QStringLiteral("ANULAÇÃO – ") + label(c);
                // A resto annulment undoes both opening postings, using the annulment's own pkemp
                // rather than the commitment's.
                if (c.resto) {
                    post(ug, a.date, Routine::Restos, {fichaAccount(c)}, {account::kNetAssets},
                         a.value, history, a.pkemp);
                    post(ug, a.date, Routine::Restos, {account::kRestosToLiquidate},
                         {account::kRestosControl}, a.value, history, a.pkemp);
                } else {
                    post(ug, a.date, Routine::CommitmentAnnulment, {account::kToLiquidate},
                         {account::kCommitmentsAnnulled}, a.value, history, a.pkemp);
                }
            }
    }

    void liquidations(int m) {
        for (const Commitment& c : ex_.commitments)
            for (const Liquidation& l : c.liquidations) {
                // Liquidations dated outside the exercise's year are ignored. A resto liquidation
                // only moves the amount from to-liquidate to liquidated.
                if (l.date.month() != m || l.date.year() != ex_.year) continue;
                const int ug = ex_.entityOf(c);
                const QString history =
                    QStringLiteral("LIQUIDAÇÃO Nº %1 – ").arg(l.numsub) + label(c);
                if (c.resto) {
                    post(ug, l.date, Routine::Restos, {account::kRestosToLiquidate},
                         {account::kRestosLiquidated}, l.value, history, c.pkemp);
                    continue;
                }
                // The routine follows the sign: a negative liquidation is its annulment, and post
                // swaps both pairs of sides for it.
                const Routine r =
                    l.value > 0 ? Routine::Liquidation : Routine::LiquidationAnnulment;
                const Ficha& f = ex_.fichas[c.fiche];
                post(ug, l.date, r, {account::expense(f.item->catec)}, {payableOf(c)}, l.value,
                     history, c.pkemp);
                post(ug, l.date, r, {account::kToLiquidate}, {account::kLiquidatedToPay}, l.value,
                     history, c.pkemp);
            }
    }

    void payments(int m) {
        for (const Commitment& c : ex_.commitments)
            for (const Payment& p : c.payments) {
                if (p.date.month() != m) continue;
                const int ug = ex_.entityOf(c);
                const int conta = ex_.bankOf(c);
                const Side bank{account::bank(bankOf(conta)), conta};
                const QString history =
                    QStringLiteral("PAGAMENTO Nº %1 – ").arg(p.numsub) + label(c);
                const Ficha& f = ex_.fichas[c.fiche];
                // A ficha without an item gets a single posting of its own account against the
                // bank: Payment for a resto, ExtraPayment otherwise.
                if (!budget(f)) {
                    post(ug, p.date, c.resto ? Routine::Payment : Routine::ExtraPayment,
                         {f.balcoTce}, bank, p.value, history, c.pkemp);
                    continue;
                }
                // A budget payment settles the payable from the bank and moves the amount from
                // liquidated-to-pay to paid.
                post(ug, p.date, Routine::Payment, {payableOf(c)}, bank, p.value, history, c.pkemp);
                post(ug, p.date, Routine::Payment, {account::kLiquidatedToPay}, {account::kPaid},
                     p.value, history, c.pkemp);
            }
    }

    const Exercise& ex_;
    const PostingSink& sink_;
    QMap<std::pair<int, QString>, Cents> balance_; // debit positive
};

} // namespace

// The call order matters: closing needs the balances built up by every earlier posting.
void deriveJournal(const Exercise& exercise, const PostingSink& sink) {
    Routines r(exercise, sink);
    r.opening();
    r.budgetLaw();
    for (int m = 1; m <= 12; ++m)
        r.month(m);
    r.closing();
}

} // namespace sigap::demo
