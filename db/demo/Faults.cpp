#include "db/demo/Faults.h"

#include "data/Amount.h"
#include "data/Firebird.h"
#include "db/demo/Journal.h"
#include "db/demo/Loader.h"
#include "db/demo/Seeding.h"
#include "db/demo/Taxpayer.h"

// The faults of `sigap demo --faults`, applied to the coherent exercise once it
// is written. The export's checks are global and run in a fixed order (payments
// without apportionment, month routine, revenue journal, expense journal, then
// the forecast log with group 3 and the restos with group 0), so a fault shows
// on its own only in a month where no earlier check stops the run:
//   01  passes every stop: group 0 shows the resto, group 3 (alone) the forecast;
//   02  expense journal; 03 revenue journal (both long before the routine's lock);
//   10  the routine, locked on 30 September;
//   11  the payment without apportionment, which also stops 12 and so hides
//       the routine's stop from 11 on.
namespace sigap::demo {
namespace {

constexpr int kQuietMonth = 1;
constexpr int kExpenseMonth = 2;
constexpr int kRevenueMonth = 3;
constexpr int kRoutineDoneUpTo = 9;
constexpr int kUnapportionedMonth = 11;
// December's collection forecast typed with a thousand reais too many.
constexpr Cents kForecastSlip = 100000;

QString reais(Cents c) {
    return QStringLiteral("R$ ") + Amount::fromUnits(c * 100).toBrazilian();
}

class Seeder {
public:
    Seeder(db::Transaction& tr, const Exercise& ex) : tr_(tr), ex_(ex) {}

    void entityWithoutCode() {
        const int key = int(catalog().entities.size()) + 1;
        const QString name = QStringLiteral("FUNDAÇÃO CULTURAL DE ") + catalog().municipality;
        // Inserted last: the export lists TABEMPRESA in table order and stops at it.
        change(QStringLiteral("insert into TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, NEMP, TIPO, "
                              "GERA_AUDESP) values (?, ?, null, ?, 'N', 8, 'S')"),
               {key, name, taxpayer::formatCnpj(taxpayer::withCheckDigits("203040500001"))});
        add(Fault::Kind::EntityWithoutCode, 0, {}, QString::number(key),
            QStringLiteral("entidade %1 – %2 sem código do TCE (CODAUDESP), a última de "
                           "TABEMPRESA: a lista de entidades da exportação para nela")
                .arg(key, 2, 10, QChar(u'0'))
                .arg(name));
    }

    void unapportionedPayment() {
        const auto o = firstOf(
            ex_.orders, [](const PaymentOrder& o) { return o.date.month() == kUnapportionedMonth; },
            "ordem de pagamento");
        change(QStringLiteral("delete from RATEIO_PAGAMENTO where ORDPG = ?"), {o->ordpg});
        add(Fault::Kind::UnapportionedPayment, kUnapportionedMonth, {QStringLiteral("all")},
            QString::number(o->ordpg),
            QStringLiteral("ordem de pagamento %1 de %2 sem rateio em RATEIO_PAGAMENTO (para "
                           "também os meses seguintes)")
                .arg(o->ordpg)
                .arg(shown(o->date)));
    }

    void monthRoutine() {
        const QDate first(ex_.year, kRoutineDoneUpTo, 1);
        const QDate lock = first.addDays(first.daysInMonth() - 1);
        change(QStringLiteral("update CADCLI set TRAVA = ?"), {lock});
        add(Fault::Kind::MonthRoutine, kRoutineDoneUpTo + 1, {QStringLiteral("all")},
            lock.toString(Qt::ISODate),
            QStringLiteral("CADCLI.TRAVA em %1: rotina do mês seguinte não efetuada")
                .arg(shown(lock)));
    }

    void revenueJournal() {
        const auto e = firstOf(
            ex_.revenue,
            [&](const RevenueEntry& e) {
                const RevenueFicha& f = ex_.revenueFichas[e.fiche];
                return e.date.month() == kRevenueMonth && !f.extra && !f.deduction;
            },
            "receita orçamentária");
        change(QStringLiteral("delete from CONDIA_TCE where RECEIT = ?"), {e->nlanc});
        add(Fault::Kind::RevenueJournal, kRevenueMonth, {QStringLiteral("all")},
            QString::number(e->nlanc),
            QStringLiteral("receita nº %1 de %2 (%3) sem lançamento no diário CONDIA_TCE")
                .arg(e->nlanc)
                .arg(shown(e->date), reais(e->value)));
    }

    void expenseJournal() {
        const auto c = firstOf(
            ex_.commitments,
            [&](const Commitment& c) {
                return c.date.month() == kExpenseMonth && !c.resto &&
                       ex_.fichas[c.fiche].item != nullptr;
            },
            "empenho orçamentário");
        change(QStringLiteral("delete from CONDIA_TCE where PKEMP = ? and IE = ?"),
               {c->pkemp, int(Routine::Commitment)});
        add(Fault::Kind::ExpenseJournal, kExpenseMonth, {QStringLiteral("all")},
            QString::number(c->pkemp),
            QStringLiteral("empenho nº %1/%2 de %3 (%4) sem lançamento no diário CONDIA_TCE")
                .arg(c->nempg)
                .arg(ex_.year)
                .arg(shown(c->date), reais(c->value)));
    }

    void restosUnit() {
        // One without annulments: its annulment rows would carry the unit too.
        const auto c = firstOf(
            ex_.commitments, [](const Commitment& c) { return c.resto && c.annulments.isEmpty(); },
            "resto a pagar");
        change(QStringLiteral("update DESPES set CODLO_ANT = null where PKEMP = ?"), {c->pkemp});
        change(QStringLiteral("update FRESPA set CODLO_ANT = null where PKEMP = ?"), {c->pkemp});
        add(Fault::Kind::RestosUnit, kQuietMonth, {QStringLiteral("negocios")},
            QString::number(c->pkemp),
            QStringLiteral("resto a pagar do empenho nº %1/%2 sem a unidade orçamentária do "
                           "exercício anterior (CODLO_ANT)")
                .arg(c->nempg)
                .arg(c->anoResto));
    }

    void revenueForecast() {
        // PREREC holds the codes of the budget law; agreements come by later changes.
        const auto f = firstOf(
            ex_.revenueFichas,
            [](const RevenueFicha& f) {
                return !f.extra && !f.deduction && f.item && !f.item->agreement;
            },
            "código de receita");
        change(QStringLiteral("update PREREC set VDEZEMBRO = VDEZEMBRO + ?, TOTAL = TOTAL + ? "
                              "where CODRE = ?"),
               {money(kForecastSlip), money(kForecastSlip), f->codre});
        // Alone: with group 0 the restos would stop the run after logging it.
        add(Fault::Kind::RevenueForecast, kQuietMonth, {QStringLiteral("orcamento")}, f->codre,
            QStringLiteral("previsão de arrecadação (PREREC) do código %1 com %2 a mais em "
                           "dezembro: registrada no log, a exportação continua")
                .arg(f->codre, reais(kForecastSlip)));
    }

    QList<Fault> seeded;

private:
    void change(const QString& sql, const db::Params& params) { changeRows(tr_, sql, params); }
    void add(Fault::Kind kind, int month, const QStringList& groups, const QString& key,
             const QString& text) {
        seeded.append({kind, month, groups, key, text, {}, {}});
    }

    db::Transaction& tr_;
    const Exercise& ex_;
};

} // namespace

QList<Fault> seedFaults(const QString& database, const Exercise& exercise) {
    return seedDatabase(database, [&](db::Transaction& tr) {
        Seeder s(tr, exercise);
        // Listed in the order of the months that show them.
        s.entityWithoutCode();
        s.restosUnit();
        s.revenueForecast();
        s.expenseJournal();
        s.revenueJournal();
        s.monthRoutine();
        s.unapportionedPayment();
        return s.seeded;
    });
}

} // namespace sigap::demo
