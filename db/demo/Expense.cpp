/*
 * Gives each expense item of the catalog one ficha in the exercise and fills it with commitments
 * whose pattern follows the item's kind. buildExpense sizes each ficha's yearly spending from the
 * planned inflow of its entity and source. It then hands a Spender bound to that ficha to one of
 * three shapers: estimative for payroll, contributions, utilities and debt; contracts for services
 * and works; purchases for every other kind. The shapers build their movements only through
 * Spender's helpers, which append straight into YearBuilder's exercise. A liquidation, payment or
 * annulment dated after the year's end, or with a value that is not positive, is dropped. Reserve
 * items get a ficha but no commitments.
 */
#include "db/demo/Chart.h"
#include "db/demo/Year.h"

#include <algorithm>

// The expense side of a year: one budget ficha per item of the plan and its
// commitments, shaped by what the ficha buys, each followed by its
// liquidations, annulments and payments as far as the year goes. What is
// still unpaid on 31 December becomes next year's restos a pagar.
namespace sigap::demo {
namespace {

// This is the floor for any commitment. Planned slots, contract shares and whole fichas below it
// are skipped rather than committed.
constexpr Cents kSmallest = 5000; // R$ 50,00

// Procurement modes drawn at random for material and equipment purchases. commit derives a
// NUMLICMOD whenever a mode is given.
const QStringList kPurchaseLicit = {
    "DISPENSA DE LICITAÇÃO – ART. 75, II, DA LEI Nº 14.133/2021",
    "PREGÃO ELETRÔNICO – REGISTRO DE PREÇOS",
    "PREGÃO PRESENCIAL",
    "PREGÃO PRESENCIAL – REGISTRO DE PREÇOS",
    "CONVITE",
};
// Modes for service contracts. contracts appends a number and the year to whichever mode is
// picked.
const QStringList kServiceLicit = {
    "PREGÃO ELETRÔNICO",
    "TOMADA DE PREÇOS",
    "CONCORRENCIA PUBLICA", // typed without accents, as many hosts hold it
    "INEXIGIBILIDADE DE LICITAÇÃO",
};
// Modes used only for works contracts.
const QStringList kWorksLicit = {"TOMADA DE PREÇOS", "CONCORRÊNCIA PÚBLICA"};

// Spends one appropriation: commits, liquidates, annuls and pays on it.
struct Spender {
    // Caches the names used in histories: the unit and the category come from the catalog. The
    // action is found by scanning projativs for the item's code, so it stays empty when nothing
    // matches, and the last match wins when several do. The index must name a ficha with an item.
    Spender(YearBuilder& builder, int index) : y(builder), fiche(index) {
        item = y.ex.fichas[fiche].item;
        unit = y.catalog.unit(item->codlo).name;
        what = y.catalog.catecName(item->catec);
        for (const CodeName& p : y.catalog.projativs)
            if (p.code == item->projativ) action = p.name;
    }

    // Appends a commitment on this ficha and returns the stored element, which the shapers then
    // grow with liquidations and payments. PKEMP and NEMPG are left at 0. With a procurement mode
    // it also draws a modality number of three zero-padded digits and the year, such as
    // 007/<year>. convenio is set for items funded from CONV.
    Commitment& commit(const char* tpem, QDate date, Cents value, int creditor,
                       const QString& history, const QString& licit = {}) {
        Commitment c;
        c.fiche = fiche;
        c.tpem = QString::fromLatin1(tpem);
        c.date = date;
        c.value = value;
        c.creditor = creditor;
        c.history = history;
        c.process = y.process();
        c.licit = licit;
        if (!licit.isEmpty())
            c.numlicmod = QStringLiteral("%1/%2")
                              .arg(y.random.between(1, 60), 3, 10, QChar(u'0'))
                              .arg(y.year());
        if (item->source == u"CONV") c.convenio = 1;
        y.ex.commitments.append(c);
        return y.ex.commitments.last();
    }

    // A liquidation with its supporting document; false when the date falls
    // after the year.
    bool liquidate(Commitment& c, QDate date, Cents value, const QString& doc) {
        // Nothing is appended on refusal, and liquidateAndPay relies on the false result to skip
        // the payment.
        if (date > y.endOfYear() || value <= 0) return false;
        Liquidation l;
        // NUMSUB counts every entry so far, annulments included, so numbers run 1, 2, 3 in append
        // order.
        l.numsub = int(c.liquidations.size()) + 1;
        l.date = date;
        l.value = value;
        l.doc = doc;
        // The history keeps at most 120 characters of the commitment's history.
        l.history = QStringLiteral("LIQUIDAÇÃO REF. %1 – %2").arg(doc, c.history.left(120));
        l.nota = y.documentNumber();
        // About 70% of liquidations get series 1, the rest series A.
        l.serie = y.random.percent(70) ? QStringLiteral("1") : QStringLiteral("A");
        c.liquidations.append(l);
        return true;
    }

    // Annuls part of the last liquidation a few days later (a wrong invoice
    // value); returns what remains to pay of it.
    Cents annulLiquidation(Commitment& c, QDate& when) {
        // Taken by value, so it stays valid across the append below, which may reallocate the
        // list.
        const Liquidation last = c.liquidations.last();
        // Annuls 10 to 30% of the last liquidation. For 100000 cents at 20%, part is 20000, the
        // annulment row carries -20000, and 80000 is returned.
        const Cents part = last.value * y.random.between(10, 30) / 100;
        const QDate date = last.date.addDays(y.random.between(1, 3));
        // Past the year's end, or when the part truncates to 0, nothing is annulled. In that case
        // when is left unchanged and the whole value remains to pay.
        if (date > y.endOfYear() || part <= 0) return last.value;
        Liquidation a;
        a.numsub = int(c.liquidations.size()) + 1;
        // NUMSUBA links the annulment to the liquidation it reduces.
        a.numsuba = last.numsub;
        a.date = date;
        a.value = -part;
        a.doc = last.doc;
        a.history = QStringLiteral("ANULAÇÃO PARCIAL DA LIQUIDAÇÃO Nº %1 – VALOR FATURADO A MAIOR")
                        .arg(last.numsub);
        a.nota = y.documentNumber();
        a.serie = last.serie;
        c.liquidations.append(a);
        // Moves the caller's date to the annulment, so the payment delay counts from it.
        when = date;
        return last.value - part;
    }

    // Records a payment of one liquidation, refused past the year's end or for a value that is not
    // positive. The withheld amount is value times percent over 100, truncated: 100000 at 11%
    // keeps back 11000. The history keeps 150 characters of the commitment's history.
    bool pay(Commitment& c, int numliq, QDate date, Cents value, int withheldPercent = 0) {
        if (date > y.endOfYear() || value <= 0) return false;
        Payment p;
        p.numsub = int(c.payments.size()) + 1;
        p.numliq = numliq;
        p.date = date;
        p.value = value;
        p.withheld = value * withheldPercent / 100;
        p.history = QStringLiteral("PAGAMENTO DA LIQUIDAÇÃO Nº %1 – %2")
                        .arg(numliq)
                        .arg(c.history.left(150));
        c.payments.append(p);
        return true;
    }

    // Annulments of a commitment's balance carry PKEMP 0. They are skipped when dated after the
    // year or when the value is not positive, such as an empty remainder.
    void annul(Commitment& c, QDate date, Cents value, const QString& why) {
        if (date > y.endOfYear() || value <= 0) return;
        c.annulments.append({0, date, value, why});
    }

    // Liquidates and pays one part, the payment some days later.
    void liquidateAndPay(Commitment& c, QDate date, Cents value, const QString& doc, int payAfterLo,
                         int payAfterHi, int withheld = 0, int wrongInvoicePercent = 0) {
        if (!liquidate(c, date, value, doc)) return;
        const int numliq = c.liquidations.last().numsub;
        QDate from = date;
        Cents toPay = value;
        // With the given chance, the liquidation is partly annulled first. The payment then covers
        // only what remains.
        if (y.random.percent(wrongInvoicePercent)) toPay = annulLiquidation(c, from);
        // A payment date past 31 December makes pay refuse it, which leaves the liquidation
        // unpaid.
        pay(c, numliq, from.addDays(y.random.between(payAfterLo, payAfterHi)), toPay, withheld);
    }

    QString invoice() {
        return QStringLiteral("NOTA FISCAL ELETRÔNICA Nº %1").arg(y.random.between(100, 99999));
    }

    YearBuilder& y;
    int fiche;
    const ExpenseItem* item;
    QString unit;   // the budget unit's name
    QString what;   // the economic category's name
    QString action; // the project's or activity's name
};

// Makes one ES commitment dated 2 January for the whole annual amount. It spends only part of it
// through twelve monthly liquidations and annuls the rest on 28 December.
void estimative(Spender& s, Kind kind, Cents annual) {
    YearBuilder& y = s.y;
    const int year = y.year();
    const QDate jan2(year, 1, 2);
    const QString competence = QStringLiteral("COMPETÊNCIA %1/") + QString::number(year);
    int creditor = 0;
    QString history;
    QString licit;
    // Payroll goes to the entity's own creditor. Contributions go to the RPPS for categories
    // starting 3.1.91 and to the INSS otherwise. Utilities go to energy for categories ending in
    // 43 and to water otherwise. Any other kind goes to the lender.
    switch (kind) {
    case Kind::Payroll:
        creditor = y.entityCreditor(y.ex.fichas[s.fiche].entity);
        history = QStringLiteral("EMPENHO ESTIMATIVO PARA FAZER FACE ÀS DESPESAS COM A FOLHA DE "
                                 "PAGAMENTO DOS SERVIDORES LOTADOS EM %1 DURANTE O EXERCÍCIO DE "
                                 "%2, INCLUSIVE 13º SALÁRIO E FÉRIAS.")
                      .arg(s.unit)
                      .arg(year);
        break;
    case Kind::Patronal:
        creditor = y.creditor(s.item->catec.startsWith(u"3.1.91") ? Role::Rpps : Role::Inss);
        history = QStringLiteral("EMPENHO ESTIMATIVO DAS %1 INCIDENTES SOBRE A FOLHA DE "
                                 "PAGAMENTO DE %2 – EXERCÍCIO DE %3.")
                      .arg(s.what, s.unit)
                      .arg(year);
        break;
    case Kind::Utilities:
        creditor = y.creditor(s.item->catec.endsWith(u"43") ? Role::Energy : Role::Water);
        history = QStringLiteral("EMPENHO ESTIMATIVO PARA PAGAMENTO DAS FATURAS DE %1 DAS "
                                 "UNIDADES DE %2 NO EXERCÍCIO DE %3.")
                      .arg(s.what, s.unit)
                      .arg(year);
        licit = QStringLiteral("INEXIGIBILIDADE DE LICITAÇÃO – SERVIÇO PÚBLICO ESSENCIAL");
        break;
    default:
        creditor = y.creditor(Role::Lender);
        history = QStringLiteral("EMPENHO ESTIMATIVO PARA AMORTIZAÇÃO DO CONTRATO DE "
                                 "FINANCIAMENTO Nº 0345.678-90/2019 – CAIXA ECONÔMICA FEDERAL – "
                                 "PROGRAMA PRÓ-TRANSPORTE & MOBILIDADE URBANA.");
        break;
    }
    Commitment& c = s.commit("ES", jan2, annual, creditor, history, licit);

    // Payroll and contributions pay a 13th salary in December.
    const bool thirteenth = kind == Kind::Payroll || kind == Kind::Patronal;
    // This is the share of the annual amount actually used, by kind.
    const int percent = kind == Kind::Payroll     ? 92
                        : kind == Kind::Patronal  ? 93
                        : kind == Kind::Utilities ? 90
                                                  : 98;
    // For payroll of 130000000 cents, 92% is 119600000, and divided by 13 gives a base of 9200000.
    // December takes twice that, so the twelve months spend 119600000 and 10400000 is annulled at
    // the end.
    const Cents base = annual * percent / 100 / (thirteenth ? 13 : 12);
    Cents spent = 0;
    for (int m = 1; m <= 12; ++m) {
        Cents v = thirteenth && m == 12 ? 2 * base : base;
        // Utilities vary each month by up to 8% either way around the base. The spending stays at
        // or below 90% × 108%, which is 97.2%, so the final annulment is always positive.
        if (kind == Kind::Utilities) v = base * (100 + y.random.between(-8, 8)) / 100;
        spent += v;
        // Fills the month into the competence label as two digits, for example 03.
        const QString month = competence.arg(m, 2, 10, QChar(u'0'));
        switch (kind) {
        case Kind::Payroll:
            // Payroll is liquidated on the 28th (the 20th in December) and paid the same day with
            // 8% withheld.
            s.liquidateAndPay(c, m == 12 ? QDate(year, 12, 20) : QDate(year, m, 28), v,
                              QStringLiteral("FOLHA DE PAGAMENTO – ") + month, 0, 0, 8);
            break;
        // Contributions are liquidated on the last day of their month.
        case Kind::Patronal:
            // Paid on the 20th of the next month; December's stay for next year.
            if (s.liquidate(c, y.endOfMonth(m), v,
                            QStringLiteral("GUIA DE RECOLHIMENTO PREVIDENCIÁRIO – ") + month) &&
                m < 12)
                s.pay(c, c.liquidations.last().numsub, QDate(year, m + 1, 20), v);
            break;
        case Kind::Utilities:
            // Utility bills are paid 1 to 6 days after their liquidation.
            s.liquidateAndPay(c, y.date(m, 8, 14), v,
                              QStringLiteral("FATURA DE %1 – ").arg(s.what) + month, 1, 6);
            break;
        default:
            // Debt instalments are liquidated on the 10th and paid the same day.
            s.liquidateAndPay(c, QDate(year, m, 10), v,
                              QStringLiteral("AVISO DE DÉBITO – PARCELA %1/12").arg(m), 0, 0);
            break;
        }
    }
    s.annul(c, QDate(year, 12, 28), annual - spent,
            QStringLiteral("ANULAÇÃO DO SALDO NÃO UTILIZADO DO EMPENHO ESTIMATIVO"));
}

// Splits the annual amount among n contracts with random weights from 1 to 10. The count comes
// from y.count with 50 for works and 150 for services, but is never below 1. Each contract runs
// for a span of months with one liquidation per month, each paid some days later.
void contracts(Spender& s, Kind kind, Cents annual) {
    YearBuilder& y = s.y;
    const bool works = kind == Kind::Works;
    const bool special = s.item->special;
    const int n = std::max(1, y.count(works ? 50 : 150));
    QList<qint64> weights;
    for (int i = 0; i < n; ++i)
        weights.append(y.random.between(1, 10));
    const QList<Cents> values = split(annual, weights);
    for (int i = 0; i < n; ++i) {
        const Cents value = values[i];
        if (value < kSmallest) continue;
        // Special credits exist only from the agreement on.
        const int start = special ? int(y.random.between(5, 7))
                          : works ? int(y.random.between(2, 8))
                                  : int(y.random.between(1, 9));
        // The upper bound 13 - start keeps start + months - 1, the month of the last liquidation,
        // at 12 or below.
        const int months = int(y.random.between(3, 13 - start));
        const int creditor = y.creditor(works ? Role::Construction : Role::Services);
        const QString contract =
            QStringLiteral("%1/%2").arg(y.random.between(1, 80), 3, 10, QChar(u'0')).arg(y.year());
        const QString history =
            works
                ? QStringLiteral("EXECUÇÃO DA OBRA: %1 – CONTRATO Nº %2, CONFORME PROJETO BÁSICO, "
                                 "MEMORIAL DESCRITIVO E PLANILHA ORÇAMENTÁRIA APROVADOS PELA "
                                 "SECRETARIA DE OBRAS & SERVIÇOS PÚBLICOS.")
                      .arg(s.action, contract)
                : QStringLiteral("CONTRATAÇÃO DE EMPRESA ESPECIALIZADA PARA PRESTAÇÃO DE "
                                 "SERVIÇOS DE %1 PARA ATENDER ÀS NECESSIDADES DE %2, CONFORME "
                                 "CONTRATO Nº %3, TERMO DE REFERÊNCIA E DEMAIS ANEXOS DO EDITAL, "
                                 "PELO PERÍODO DE %4 MESES.")
                      .arg(s.what, s.unit, contract)
                      .arg(months);
        const QString licit = y.random.pick(works ? kWorksLicit : kServiceLicit) +
                              QStringLiteral(" Nº %1/%2")
                                  .arg(y.random.between(1, 30), 3, 10, QChar(u'0'))
                                  .arg(y.year());
        // Contracts are GL commitments dated in their start month.
        Commitment& c = s.commit("GL", y.date(start, 3, 10), value, creditor, history, licit);
        // Only 94 to 100% of the contract is liquidated, split by equal weights into one part per
        // month. For example, 94000 over 4 months gives parts of 23500.
        const Cents toLiquidate = value * y.random.between(94, 100) / 100;
        const QList<Cents> parts = split(toLiquidate, QList<qint64>(months, 1));
        QDate last;
        for (int k = 0; k < months; ++k) {
            const QDate d = y.date(start + k, 20, 28);
            const QString doc = works ? QStringLiteral("BOLETIM DE MEDIÇÃO Nº %1 E NOTA FISCAL DE "
                                                       "SERVIÇO ELETRÔNICA Nº %2")
                                            .arg(k + 1)
                                            .arg(y.random.between(100, 9999))
                                      : QStringLiteral("NOTA FISCAL DE SERVIÇO ELETRÔNICA Nº %1")
                                            .arg(y.random.between(100, 99999));
            // Works are paid 10 to 25 days after each measurement. Services are paid 5 to 20 days
            // after, with a 10% chance of a wrong invoice being annulled first.
            s.liquidateAndPay(c, d, parts[k], doc, works ? 10 : 5, works ? 25 : 20, 0,
                              works ? 0 : 10);
            last = d;
        }
        // When not everything was liquidated, about half of such contracts annul the remaining
        // balance a few days after the last liquidation date.
        if (toLiquidate < value && y.random.percent(50))
            s.annul(c, last.addDays(y.random.between(3, 10)), value - c.liquidated(),
                    QStringLiteral("ANULAÇÃO DO SALDO REMANESCENTE DO CONTRATO Nº ") + contract);
    }
}

// First plans dated slots, then turns each slot into one commitment that is liquidated and paid
// according to the kind.
void purchases(Spender& s, Kind kind, Cents annual) {
    YearBuilder& y = s.y;
    struct Slot {
        QDate date;
        Cents value;
    };
    QList<Slot> plan;
    // Equipment is bought a few times a year, each purchase in a random month from February to
    // November.
    if (kind == Kind::Equipment) {
        const int n = std::max(1, y.count(15));
        QList<qint64> weights;
        for (int i = 0; i < n; ++i)
            weights.append(y.random.between(1, 10));
        const QList<Cents> values = split(annual, weights);
        for (int i = 0; i < n; ++i)
            plan.append({y.date(int(y.random.between(2, 11)), 2, 26), values[i]});
    } else {
        // Other kinds split the year into twelve equal monthly amounts and draw a count per month
        // from these rates. A month may get no purchases.
        const int rate = kind == Kind::Material     ? 60
                         : kind == Kind::ServicesPf ? 40
                         : kind == Kind::Diarias    ? 50
                                                    : 60;
        const QList<Cents> months = split(annual, QList<qint64>(12, 1));
        for (int m = 1; m <= 12; ++m) {
            const int n = y.count(rate);
            QList<qint64> weights;
            for (int i = 0; i < n; ++i)
                weights.append(y.random.between(1, 10));
            // A month with no purchases skips split, and that month's share stays unspent.
            const QList<Cents> values = n ? split(months[m - 1], weights) : QList<Cents>();
            for (int i = 0; i < n; ++i) {
                // About 5% of purchases fall on the last day of their month.
                const QDate d = y.random.percent(5) ? y.endOfMonth(m) : y.date(m, 2, 26);
                plan.append({d, values[i]});
            }
        }
    }

    for (const Slot& slot : plan) {
        if (slot.value < kSmallest) continue;
        const Cents v = slot.value;
        const QDate d = slot.date;
        switch (kind) {
        // Travel allowances are AD commitments to a person, liquidated and paid on the commitment
        // date. days picks the number word, so 1 gives UMA.
        case Kind::Diarias: {
            const int days = int(y.random.between(1, 4));
            Commitment& c = s.commit(
                "AD", d, v, y.creditor(Role::Person),
                QStringLiteral("PAGAMENTO DE %1 (%2) DIÁRIA(S) AO SERVIDOR PARA VIAGEM A PORTO "
                               "VELHO/RO – PARTICIPAÇÃO EM CAPACITAÇÃO PROMOVIDA PELO TCE-RO & "
                               "ESCOLA DE CONTAS.")
                    .arg(days)
                    .arg(QStringList{"UMA", "DUAS", "TRÊS", "QUATRO"}[days - 1]));
            s.liquidateAndPay(c, d, v,
                              QStringLiteral("DIÁRIA DE VIAGEM – PORTARIA Nº %1/%2")
                                  .arg(y.random.between(10, 400))
                                  .arg(y.year()),
                              0, 0);
            break;
        }
        // Aid is paid 0 to 3 days after its same-day liquidation.
        case Kind::Aid: {
            Commitment& c =
                s.commit("OR", d, v, y.creditor(Role::Person),
                         QStringLiteral("CONCESSÃO DE AUXÍLIO A FAMÍLIA EM SITUAÇÃO DE "
                                        "VULNERABILIDADE SOCIAL (CESTA BÁSICA & AUXÍLIO FUNERAL), "
                                        "CONFORME PARECER SOCIAL Nº %1/%2.")
                             .arg(y.random.between(1, 500))
                             .arg(y.year()));
            s.liquidateAndPay(c, d, v, QStringLiteral("RECIBO DO BENEFICIÁRIO"), 0, 3);
            break;
        }
        // Autonomous services are liquidated 0 to 5 days after the commitment and paid 1 to 10
        // days later, with 11% withheld.
        case Kind::ServicesPf: {
            Commitment& c =
                s.commit("OR", d, v, y.creditor(Role::Person),
                         QStringLiteral("PRESTAÇÃO DE %1 À %2 – PLANTÕES E ATENDIMENTOS DO MÊS.")
                             .arg(s.what, s.unit),
                         QStringLiteral("DISPENSA DE LICITAÇÃO"));
            s.liquidateAndPay(c, d.addDays(y.random.between(0, 5)), v,
                              QStringLiteral("RECIBO DE PAGAMENTO A AUTÔNOMO – RPA"), 1, 10, 11);
            break;
        }
        default: { // Material and Equipment
            // In about 8% of purchases, 5 to 20% of the value is never supplied. Only the net is
            // liquidated, and the shortfall is annulled after the last delivery.
            const Cents annulled = y.random.percent(8) ? v * y.random.between(5, 20) / 100 : 0;
            Commitment& c =
                s.commit("OR", d, v, y.creditor(Role::Commerce),
                         QStringLiteral("AQUISIÇÃO DE %1 PARA MANUTENÇÃO DAS ATIVIDADES DE %2 – "
                                        "REQUISIÇÃO Nº %3/%4.")
                             .arg(s.what, s.unit)
                             .arg(y.random.between(1, 900), 3, 10, QChar(u'0'))
                             .arg(y.year()),
                         y.random.pick(kPurchaseLicit));
            const Cents net = v - annulled;
            QDate last = d;
            // In a split delivery, the first part is 60% of the net and the second is the rest: a
            // net of 10000 gives 6000 and 4000. The second part comes 10 to 20 days after the
            // first.
            if (y.random.percent(10)) { // delivered in two parts
                const Cents first = net * 60 / 100;
                const QDate d1 = d.addDays(y.random.between(5, 10));
                last = d1.addDays(y.random.between(10, 20));
                s.liquidateAndPay(c, d1, first, s.invoice(), 3, 25, 0, 3);
                s.liquidateAndPay(c, last, net - first, s.invoice(), 3, 25, 0, 3);
            } else {
                last = d.addDays(y.random.between(2, 20));
                s.liquidateAndPay(c, last, net, s.invoice(), 3, 25, 0, 3);
            }
            if (annulled > 0)
                s.annul(c, last.addDays(y.random.between(1, 10)), annulled,
                        QStringLiteral("ANULAÇÃO PARCIAL – ITENS NÃO FORNECIDOS PELO FORNECEDOR"));
            break;
        }
        }
    }
}

} // namespace

void buildExpense(YearBuilder& y) {
    Exercise& ex = y.ex;
    // Totals the item weights per entity and source, keyed by the entity number followed by the
    // source code. Each item then takes its share of that source's inflow.
    QHash<QString, qint64> weightOf; // by entity and source
    for (const ExpenseItem& item : y.catalog.expense)
        weightOf[QString::number(item.entity) + item.source] += item.weight;

    for (const ExpenseItem& item : y.catalog.expense) {
        // Fichas are numbered from 1 in catalog order. item points into y.catalog.expense, so that
        // list must stay unchanged while the fichas are used.
        Ficha f;
        f.ficha = int(ex.fichas.size()) + 1;
        f.entity = item.entity;
        f.item = &item;
        f.source = item.source;
        f.balco = account::expense(item.catec);
        f.balcoTce = f.balco;
        ex.fichas.append(f);
    }

    for (qsizetype i = 0; i < ex.fichas.size(); ++i) {
        const ExpenseItem& item = *ex.fichas[i].item;
        // Reserve items keep their ficha but commit nothing.
        if (item.kind == Kind::Reserve) continue;
        // Each source spends what it expects to receive, less a margin.
        const Cents annual = y.plannedInflow(item.entity, item.source) * 85 / 100 * item.weight /
                             weightOf[QString::number(item.entity) + item.source];
        // annual is the inflow, times 85%, times the item's weight over the total weight. An
        // inflow of 100000000 with weight 2 out of 10 gives 17000000. A ficha below the floor gets
        // no commitments.
        if (annual < kSmallest) continue;
        // The Spender carries the ficha's index, which every commitment stores as fiche.
        Spender s(y, int(i));
        switch (item.kind) {
        case Kind::Payroll:
        case Kind::Patronal:
        case Kind::Utilities:
        case Kind::Debt:
            estimative(s, item.kind, annual);
            break;
        case Kind::Services:
        case Kind::Works:
            contracts(s, item.kind, annual);
            break;
        default:
            purchases(s, item.kind, annual);
            break;
        }
    }
}

} // namespace sigap::demo
