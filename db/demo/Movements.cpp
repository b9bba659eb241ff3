/*
 * Writes one exercise's movements into the host's tables through the Loader. Each function
 * prepares a table with its column list and then inserts one row per element of the Exercise, so
 * each parameter list must follow its column list exactly, position by position. writeMovements
 * runs the writers in a fixed sequence: appropriations, revenue, commitments, payment orders,
 * transfers and the treasury records. writeExercise wraps this between the registries and
 * planning, then the journal. It commits, then moves the host's generators to the largest keys
 * written here.
 */
#include "db/demo/Journal.h"
#include "db/demo/Writer.h"
#include "db/demo/Year.h"

// The movements of an exercise in the host's tables: appropriations and their
// changes, revenue fiches and collections, commitments with their annulments,
// liquidations, documents, payments and payment orders, transfers.
namespace sigap::demo {
namespace {

using db::Value;

// Monthly weights for revenue codes marked seasonal. They sum to 100, so January carries 26 of
// every 100 and each month from July on carries 4.
constexpr qint64 kSeasonal[12] = {26, 20, 14, 6, 5, 5, 4, 4, 4, 4, 4, 4};
// One revenue entry, transfer or cheque in this many has no financial document type.
constexpr int kUntypedEvery = 15;

// Gives the four source-of-funds columns in the order FONINDUSO, FONGRUPO, FONCODIGO, FONRO. An
// empty key yields four nulls without a catalog lookup, so a row built with it keeps its width
// either way.
db::Params sourceParts(const QString& key) {
    if (key.isEmpty()) return {Value(), Value(), Value(), Value()};
    const Source& s = catalog().source(key);
    return {s.induso, s.grupo, s.codigo, s.fonro};
}

// Writes one DESDIS row per ficha and a CRODES_RO schedule for each ficha with an item and a
// nonzero appropriation. It then writes the decrees and the budget changes.
void appropriations(Loader& l, const Exercise& ex) {
    const int desdis = l.prepare(
        "DESDIS", "FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, "
                  "SUBFUNCAO, PROGRAMA, PROJATIV, CFPRO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                  "DESDOBRO, CATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, "
                  "DOTAC, CREDITO, ESPECIAL");
    const int crodes = l.prepare(
        "CRODES_RO", "EMPRESA, ANO, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                     "PROJATIV, CATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VJANEIRO, "
                     "VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, "
                     "VOUTUBRO, VNOVEMBRO, VDEZEMBRO");
    for (const Ficha& f : ex.fichas) {
        // Both branches must reach DESDIS's 29 columns. The item branch adds 24 values. The other
        // branch adds 15 nulls for PODER through CATEC, the four source parts, and 5 nulls for
        // VINGRUPO through ESPECIAL.
        db::Params row{f.ficha, f.entity, f.extra ? "S" : "N", f.balco, f.balcoTce};
        if (const ExpenseItem* i = f.item) {
            // CATEGORIA through DESDOBRO come from the first five dot-separated parts of catec. A
            // catec with fewer than five parts has no value for these indexes.
            const QStringList c = i->catec.split(u'.');
            const Source& s = catalog().source(i->source);
            // PODER, ORGAO and UNIDADE are the first three two-character pieces of codlo; for
            // example, "010203" gives "01", "02" and "03". A special item gets "ES" in CREDITO and
            // in ESPECIAL; any other item gets null in CREDITO and "OR" in ESPECIAL.
            row << i->codlo.mid(0, 2) << i->codlo.mid(2, 2) << i->codlo.mid(4, 2) << i->codlo
                << i->funcao << i->subfuncao << i->programa << i->projativ << cfpro(*i) << c[0]
                << c[1] << c[2] << c[3] << c[4] << i->catec << sourceParts(i->source) << s.vinGrupo
                << s.vinCodigo << money(f.dotac) << (i->special ? Value("ES") : Value())
                << (i->special ? "ES" : "OR");
        } else {
            for (int k = 0; k < 15; ++k)
                row << Value();
            row << sourceParts(f.source) << Value() << Value() << Value() << Value() << Value();
        }
        l.insert(desdis, row);

        // The disbursement schedule of the budget law, a twelfth a month.
        if (!f.item || f.dotac == 0) continue;
        const ExpenseItem& i = *f.item;
        // In the schedule, every project/activity code starting with '1' is stored as "PROJ"; any
        // other code is written as it stands.
        db::Params schedule{f.entity,
                            ex.year,
                            i.codlo.mid(0, 2),
                            i.codlo.mid(2, 2),
                            i.codlo.mid(4, 2),
                            i.codlo,
                            i.funcao,
                            i.subfuncao,
                            i.programa,
                            i.projativ.startsWith(u'1') ? QStringLiteral("PROJ") : i.projativ,
                            i.catec};
        schedule << sourceParts(i.source);
        for (Cents v : split(f.dotac, QList<qint64>(12, 1)))
            schedule << money(v);
        l.insert(crodes, schedule);
    }

    const int decree = l.prepare("CADDECRETO", "DECRETO, DTLAN, LEI, DTLEI, HISTORICO");
    for (const Decree& d : ex.decrees)
        l.insert(decree, {d.number, d.date, d.law, d.lawDate, d.history});
    const int change = l.prepare("DESALD", "FICHA, DECRETO, DTLAN, IE, VALOR");
    // b.fiche is an index into ex.fichas, so the host's ficha number is looked up from it. The
    // same holds for forecast changes, revenue entries and commitments.
    for (const BudgetChange& b : ex.budgetChanges)
        l.insert(change, {ex.fichas[b.fiche].ficha, b.decree, b.date, b.ie, money(b.value)});
}

void revenue(Loader& l, const Exercise& ex) {
    const QDate budgetDay(ex.year, 1, 1);
    const int recdis = l.prepare("RECDIS", "FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA, TOTOR, DTREC, "
                                           "FONINDUSO, FONGRUPO, FONCODIGO, FONRO");
    const int recorc = l.prepare("RECORC", "EMPRESA, CODRE, TOTOR, DTREC, FONINDUSO, FONGRUPO, "
                                           "FONCODIGO, FONRO");
    // A QMap, so the PREREC rows come out sorted by revenue code. Fiches sharing a code add their
    // forecasts. The item kept is the last one seen, and its seasonal flag picks the weights.
    QMap<QString, std::pair<Cents, const RevenueItem*>> byCode; // the forecast per code
    for (const RevenueFicha& f : ex.revenueFichas) {
        l.insert(recdis, db::Params{f.ficha, f.entity, f.codre, f.chart, f.extra ? "S" : "N",
                                    money(f.totor), budgetDay}
                             << sourceParts(f.source));
        // Extra-budgetary fiches get only their RECDIS row. No forecast is written for them.
        if (f.extra) continue;
        l.insert(recorc,
                 db::Params{f.entity, f.codre, money(f.totor), budgetDay} << sourceParts(f.source));
        // Deductions and agreement items stay out of the monthly forecast. Every other non-extra
        // fiche must have an item, because it is dereferenced here.
        if (!f.deduction && !f.item->agreement) {
            byCode[f.codre].first += f.totor;
            byCode[f.codre].second = f.item;
        }
    }
    // The monthly forecast of each code adds up to its budgeted amount.
    const int prerec = l.prepare("PREREC", "CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, "
                                           "VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, "
                                           "VNOVEMBRO, VDEZEMBRO, TOTAL");
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        QList<qint64> weights(12, 1);
        // A seasonal code of 1000 is split with weights that sum to 100. Other codes split into
        // twelve equal weights.
        if (it.value().second->seasonal) weights = QList<qint64>(kSeasonal, kSeasonal + 12);
        db::Params row{it.key()};
        for (Cents v : split(it.value().first, weights))
            row << money(v);
        row << money(it.value().first);
        l.insert(prerec, row);
    }
    const int recalp = l.prepare("RECALP", "FICHA, DTLAN, VALOR");
    for (const ForecastChange& c : ex.forecastChanges)
        l.insert(recalp, {ex.revenueFichas[c.fiche].ficha, c.date, money(c.value)});

    // DTREC and DTLAN both take the entry's date. TIPODOCFINAN is null when nlanc is a multiple of
    // 15 (entries 15, 30, …) and 2 otherwise.
    const int receit = l.prepare("RECEIT", "NLANC, FICHA, DTREC, DTLAN, VAREC, CONTA, HISTO, "
                                           "MODULO, TIPODOCFINAN");
    // Some entries came in before the financial document type was asked for:
    // the document-type window lists them (no file reads the type of a revenue).
    for (const RevenueEntry& e : ex.revenue)
        l.insert(receit,
                 {e.nlanc, ex.revenueFichas[e.fiche].ficha, e.date, e.date, money(e.value), e.conta,
                  e.history, "RECEITA", e.nlanc % kUntypedEvery == 0 ? Value() : Value(2)});
}

// Each commitment gives one DESPES row plus one row per annulment. Restos also get a FRESPA row.
// Each liquidation gives a DESLIQ row and a NOTA row, and each payment gives a DESSUB row and a
// SUBORD row.
void commitments(Loader& l, const Exercise& ex) {
    const int despes = l.prepare(
        "DESPES", "PKEMP, PKEMPA, PKEMPR, FICHA, NEMPG, NEMPGA, TPEM, TPEM_RESTO, REFORCO, DATAE, "
                  "VADEM, VAPAG, ANULA, CODIF, CATEC, CATEC_ANT, CODLO_ANT, CFPRO_ANT, ANO_RESTO, "
                  "PRODU, PROC, LICIT, NUMLICMOD, CONVENIO, FRI, FRG, FRC, FONRO, VINGRUPO, "
                  "VINCODIGO, MODALIDADE, BALCO_TCE");
    const int frespa = l.prepare("FRESPA", "PKEMP, CODLO_ANT");
    const int desliq = l.prepare("DESLIQ", "PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, PRODU, DOC");
    const int nota = l.prepare("NOTA", "PKEMP, NUMSUB, NOTA, SERIE, DTLAN, CONTROLE, VALOR, "
                                       "AUTORIZANF");
    const int dessub = l.prepare("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VAPAG, PRODU");
    const int subord = l.prepare("SUBORD", "PKEMP, NUMSUB, ORDPG");

    for (const Commitment& c : ex.commitments) {
        const Ficha& f = ex.fichas[c.fiche];
        // A resto takes its former source. A budget commitment takes its fiche item's source. A
        // ficha without an item gives an empty key, so s is null and VINGRUPO/VINCODIGO are null.
        const QString sourceKey = c.resto ? c.sourceAnt : f.item ? f.item->source : QString();
        const Source* s = sourceKey.isEmpty() ? nullptr : &catalog().source(sourceKey);
        const QString catec = f.item ? f.item->catec : QString();
        // The modality is the third dot-separated part; for example, "3.3.90.30.00" gives "90".
        const QString modality = (c.resto ? c.catecAnt : catec).section(u'.', 2, 2);
        auto row = [&](int pkemp, int pkempa, const QString& tpem, QDate date, Cents value,
                       const QString& history) {
            // An annulment row points back through PKEMPA and NEMPGA and shows zero paid and
            // annulled. Those totals sit only on the commitment's own row. PKEMPR is filled only
            // for restos, with the commitment's own key.
            db::Params r{pkemp,
                         pkempa ? Value(pkempa) : Value(),
                         c.resto ? Value(c.pkemp) : Value(),
                         f.ficha,
                         c.nempg,
                         pkempa ? Value(c.nempg) : Value(),
                         tpem,
                         text(c.tpemResto),
                         "N",
                         midnight(date),
                         money(value),
                         pkempa ? money(0) : money(c.paid()),
                         pkempa ? money(0) : money(c.annulled()),
                         c.creditor,
                         text(catec),
                         text(c.catecAnt),
                         text(c.codloAnt),
                         text(c.cfproAnt),
                         c.resto ? Value(c.anoResto) : Value(),
                         history,
                         c.process,
                         text(c.licit),
                         text(c.numlicmod),
                         c.convenio ? Value(c.convenio) : Value()};
            // Only restos carry the four source-of-funds columns. A budget commitment leaves them
            // null and still gets VINGRUPO/VINCODIGO from its source.
            if (c.resto)
                r << sourceParts(c.sourceAnt);
            else
                r << Value() << Value() << Value() << Value();
            r << (s ? Value(s->vinGrupo) : Value()) << (s ? Value(s->vinCodigo) : Value())
              << text(modality) << f.balcoTce;
            return r;
        };
        l.insert(despes, row(c.pkemp, 0, c.tpem, c.date, c.value, c.history));
        if (c.resto) l.insert(frespa, {c.pkemp, c.codloAnt});
        // An annulment is stored as a DESPES row of type "AN" with its value negated.
        for (const Annulment& a : c.annulments)
            l.insert(despes, row(a.pkemp, c.pkemp, "AN", a.date, -a.value, a.history));

        for (const Liquidation& q : c.liquidations) {
            l.insert(desliq, {c.pkemp, q.numsub, q.numsuba ? Value(q.numsuba) : Value(), q.date,
                              money(q.value), q.history, q.doc});
            // The invoices of the last days of December wait for their
            // authorization, typed in the invoices window.
            const bool invoice = q.doc.contains(QStringLiteral("NOTA FISCAL"));
            // A liquidation dated December 19 is typed; one dated December 20 or later is not.
            // Only typed invoices get an authorization: the last nine characters of the invoice
            // number followed by "-AUT".
            const bool typed = q.date < QDate(q.date.year(), 12, 20);
            // CONTROLE joins the liquidation number and the commitment key; for example,
            // liquidation 2 of key 1534 gives "2/1534".
            l.insert(nota, {c.pkemp, q.numsub, q.nota, q.serie, midnight(q.date),
                            QStringLiteral("%1/%2").arg(q.numsub).arg(c.pkemp), money(q.value),
                            invoice && typed ? Value(q.nota.right(9) + QStringLiteral("-AUT"))
                                             : Value()});
        }
        for (const Payment& p : c.payments) {
            l.insert(dessub,
                     {c.pkemp, p.numsub, p.numliq, midnight(p.date), money(p.value), p.history});
            l.insert(subord, {c.pkemp, p.numsub, p.ordpg});
        }
    }
}

// Writes one ORDPAG row per order and one RATEIO_PAGAMENTO row per item. It then writes a cheque
// row whose key is the order number and whose value is the sum of the order's payments.
void paymentOrders(Loader& l, const Exercise& ex) {
    const int ordpag = l.prepare("ORDPAG", "ORDPG, COMP, DTPAG");
    const int cheqord = l.prepare("CHEQORD", "CHEQORD, ORDPG, CONTA, CHEQN, DTLAN, VALOR, COMP, "
                                             "TIPODOCFINAN");
    const int rateio = l.prepare("RATEIO_PAGAMENTO",
                                 "ID, ITEM, EMPRESA, ORDPG, ORDPGSEQ, PKEMP, NEMPG, NUMSUB, CHEQN, "
                                 "DTLAN, CONTA, VALOR, DESCO, ANULA, TIPODOCFINAN");
    // The id keeps counting across all orders, while item restarts at 1 in each order. After the
    // loop, id equals the total number of items, which is the value writeExercise later sets
    // GEN_RATEIO_PAGAMENTO_ID to.
    int id = 0;
    for (const PaymentOrder& o : ex.orders) {
        l.insert(ordpag, {o.ordpg, "S", o.date});
        Cents total = 0;
        int item = 0;
        for (const PaymentOrder::Item& i : o.items) {
            const Commitment& c = ex.commitments[i.commitment];
            const Payment& p = c.payments[i.payment];
            total += p.value;
            ++item;
            l.insert(rateio,
                     {++id, item, o.entity, o.ordpg, item, c.pkemp, c.nempg, p.numsub, o.document,
                      o.date, o.conta, money(p.value), money(0), money(0), o.documentType});
        }
        // The apportionment's type is what the payments file reads; the
        // cheque's own is only asked for by the document-type window.
        l.insert(cheqord, {o.ordpg, o.ordpg, o.conta, o.document, o.date, money(total), "S",
                           o.ordpg % kUntypedEvery == 7 ? Value() : Value(o.documentType)});
    }
}

void transfers(Loader& l, const Exercise& ex) {
    const int t =
        l.prepare("TRANSFENTIDADE", "TRANSFENTIDADE, CONTAORIGEM, ENTIDADEORIGEM, CONTADESTINO, "
                                    "ENTIDADEDESTINO, HISTO, DTLAN, CHEQUE, VALOR, TIPODOCFINAN");
    // Transfers 1, 16, 31, … are written without a document type; the others get 2.
    for (const Transfer& x : ex.transfers)
        l.insert(t, {x.id, x.fromConta, x.fromEntity, x.toConta, x.toEntity, x.history, x.date,
                     x.document, money(x.value), x.id % kUntypedEvery == 1 ? Value() : Value(2)});
}

// Treasury records that no file reads, typed by nobody yet: transfers between
// the prefeitura's bank accounts, credit orders and the reconciliation of the
// first cheques. The document-type window is where they get their type.
void untypedTreasury(Loader& l, const Exercise& ex) {
    // The prefeitura's non-cash bank accounts. With fewer than two of them, none of the three
    // tables below gets any row.
    QList<int> banks;
    for (const Bank& b : catalog().banks)
        if (b.entity == Prefeitura && !b.cash) banks << b.conta;
    if (banks.size() < 2) return;
    const int transferencia =
        l.prepare("TRANSFERENCIA", "NTRANSF, CONTAORIGEM, CONTADESTINO, DTLAN, CHEQN, TIPO, NOME, "
                                   "VALOR, MODULO, LOGIN");
    // Three transfers from the first account to the second, dated the 10th of February, May and
    // August. Their values are 1500000, 1750000 and 2000000 as passed to money.
    for (int i = 0; i < 3; ++i)
        l.insert(transferencia,
                 {i + 1, banks[0], banks[1], QDate(ex.year, 2 + 3 * i, 10),
                  QStringLiteral("TRF%1").arg(700100 + i), "TR",
                  QStringLiteral("TRANSFERÊNCIA ENTRE CONTAS – APORTE À CONTA DO FUNDO"),
                  money(1500000 + 250000 * i), "TESOURARIA", "TESOUREIRO"});
    const int ordcre = l.prepare("ORDCRE", "ORDCRE, CONTA, DTLAN, NOME, VALOR, CHEQUE, IMPORTOU");
    // Two credit orders on the first account, dated April 18 and August 18. They are numbered 31
    // and 32 in the name, with values 18750 and 28050.
    for (int i = 0; i < 2; ++i)
        l.insert(ordcre, {i + 1, banks[0], QDate(ex.year, 4 + 4 * i, 18),
                          QStringLiteral("DEVOLUÇÃO DE ADIANTAMENTO DE DIÁRIAS Nº %1").arg(i + 31),
                          money(18750 + 9300 * i), QStringLiteral("DEP%1").arg(4410 + i), "N"});
    const int ordcai = l.prepare("ORDCAI", "CONTA, DTLAN, CHEQN, CONCILIADO, DTCONCILIA, NOME, "
                                           "DEBIT, CREDI, CHEQORD");
    int reconciled = 0;
    for (const PaymentOrder& o : ex.orders) {
        // Only the first three orders with document type 1 are reconciled. Later orders are
        // skipped, but the loop still visits them.
        if (o.documentType != 1 || reconciled == 3) continue;
        Cents total = 0;
        for (const PaymentOrder::Item& i : o.items)
            total += ex.commitments[i.commitment].payments[i.payment].value;
        // The cheque is marked reconciled two days after its date, with the order's payment total
        // as a credit.
        l.insert(ordcai, {o.conta, o.date, o.document, "S", o.date.addDays(2),
                          QStringLiteral("CHEQUE COMPENSADO Nº ") + o.document, money(0),
                          money(total), o.ordpg});
        ++reconciled;
    }
}

} // namespace

void writeMovements(Loader& l, const Exercise& ex) {
    appropriations(l, ex);
    revenue(l, ex);
    commitments(l, ex);
    paymentOrders(l, ex);
    transfers(l, ex);
    untypedTreasury(l, ex);
}

// Numbers the postings from 1 in the order deriveJournal emits them. A zero commitment key, entry
// number or account is written as null. It returns the last number, which is the count of
// postings.
int writeJournal(Loader& l, const Exercise& ex) {
    const int condia = l.prepare("CONDIA_TCE", "SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, "
                                               "DISCRI, PKEMP, RECEIT, CONTA");
    int sequencia = 0;
    deriveJournal(ex, [&](const Posting& p) {
        l.insert(condia, {++sequencia, p.ug, p.balco, p.date, money(p.debit), money(p.credit),
                          int(p.routine), p.history, p.pkemp ? Value(p.pkemp) : Value(),
                          p.nlanc ? Value(p.nlanc) : Value(), p.conta ? Value(p.conta) : Value()});
    });
    return sequencia;
}

// Nothing is committed until the registries, movements, planning and journal have all been
// written. The generators are set only after that commit.
void writeExercise(Loader& l, const Catalog& catalog, const QList<Creditor>& creditors,
                   const Exercise& ex) {
    writeRegistries(l, catalog, creditors, ex.year);
    writeMovements(l, ex);
    writePlanning(l, catalog, ex);
    const int sequencia = writeJournal(l, ex);
    l.commit();

    // Keys were given here; the host's triggers number from past them.
    qint64 pkemp = 0, rateio = 0;
    // Annulments have their own DESPES keys, so the highest key may belong to one of them rather
    // than to a commitment.
    for (const Commitment& c : ex.commitments) {
        pkemp = std::max<qint64>(pkemp, c.pkemp);
        for (const Annulment& a : c.annulments)
            pkemp = std::max<qint64>(pkemp, a.pkemp);
    }
    for (const PaymentOrder& o : ex.orders)
        rateio += o.items.size();
    l.execute(QStringLiteral("SET GENERATOR GEN_DESPES_PKEMP TO %1").arg(pkemp));
    l.execute(QStringLiteral("SET GENERATOR GEN_RATEIO_PAGAMENTO_ID TO %1").arg(rateio));
    l.execute(QStringLiteral("SET GENERATOR GEN_CONDIA_TCE_SEQUENCIA TO %1").arg(sequencia));
}

} // namespace sigap::demo
