#pragma once

#include "db/demo/Catalog.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

// One exercise year of the sample municipality as the host keeps it: the
// budget, its changes and every movement, before anything is written.
namespace sigap::demo {

// An appropriation (DESDIS). Budget fichas carry the classification;
// extra-budget fichas only their accounts.
struct Ficha {
    int ficha = 0;
    int entity = 0;
    bool extra = false;
    QString balco;                     // host account; "3211..." for restos a pagar
    QString balcoTce;                  // audit-court account
    const ExpenseItem* item = nullptr; // null for extra-budget fichas
    Cents dotac = 0;
    QString source; // source of funds key
};

// A revenue fiche (RECDIS).
struct RevenueFicha {
    int ficha = 0;
    int entity = 0;
    const RevenueItem* item = nullptr; // null for the withheld-INSS fiche
    QString codre;
    QString chart; // BALCO_TCE
    QString name;
    bool extra = false;
    bool deduction = false;
    Cents totor = 0;
    QString source;
    int conta = 0; // bank account the collections land on
};

struct RevenueEntry {
    int nlanc = 0;
    int fiche = 0; // index into Exercise::revenueFichas
    int conta = 0; // bank account credited
    QDate date;
    Cents value = 0;
    QString history;
};

struct Liquidation {
    int numsub = 0;
    int numsuba = 0; // annulments: the liquidation annulled
    QDate date;
    Cents value = 0; // negative for annulments
    QString doc;     // kind of supporting document
    QString history;
    QString nota; // document number, 12 digits
    QString serie;
};

struct Payment {
    int numsub = 0;
    int numliq = 0;
    QDate date;
    Cents value = 0;
    QString history;
    int ordpg = 0;
    Cents withheld = 0; // INSS kept back and entered as extra-budget revenue
};

struct Annulment {
    int pkemp = 0;
    QDate date;
    Cents value = 0; // positive amount annulled
    QString history;
};

// A commitment (DESPES) with what happened to it. Restos a pagar carry the
// classification of the year they come from.
struct Commitment {
    int pkemp = 0;
    int nempg = 0;
    int fiche = 0; // index into Exercise::fichas
    QString tpem;  // OR, GL, ES, AD; EX for a resto
    QDate date;
    Cents value = 0;
    int creditor = 0; // CODIF
    QString history, process, licit, numlicmod;
    int convenio = 0;
    int conta = 0; // bank paying it when not the one of the ficha's source
    QList<Liquidation> liquidations;
    QList<Payment> payments;
    QList<Annulment> annulments;

    // Restos a pagar: the prior-year side.
    bool resto = false;
    int anoResto = 0;
    QString tpemResto, catecAnt, codloAnt, cfproAnt, sourceAnt;
    Cents processed = 0; // liquidated in the year of origin and not paid

    Cents liquidated() const;
    Cents paid() const;
    Cents annulled() const;
};

struct Decree {
    int number = 0;
    QDate date;
    QString law;
    QDate lawDate;
    QString history;
};

struct BudgetChange {
    int decree = 0;
    int fiche = 0; // index into Exercise::fichas
    QDate date;
    int ie = 0; // origin of the resources
    Cents value = 0;
};

struct ForecastChange {
    int fiche = 0; // index into Exercise::revenueFichas
    QDate date;
    Cents value = 0;
};

struct Transfer {
    int id = 0;
    int fromEntity = 0, fromConta = 0, toEntity = 0, toConta = 0;
    QDate date;
    Cents value = 0;
    QString history;
    QString document;
};

// A payment order (ORDPAG) and the cheque or transfer that settled it.
struct PaymentOrder {
    int ordpg = 0;
    int entity = 0;
    QDate date;
    int conta = 0;
    QString document; // CHEQN
    int documentType = 0;
    struct Item {
        int commitment; // index into Exercise::commitments
        int payment;    // index into its payments
    };
    QList<Item> items;
};

struct Exercise {
    int year = 0;
    QList<Ficha> fichas;
    QList<RevenueFicha> revenueFichas;
    QList<RevenueEntry> revenue;
    QList<Commitment> commitments;
    QList<Decree> decrees;
    QList<BudgetChange> budgetChanges;
    QList<ForecastChange> forecastChanges;
    QList<Transfer> transfers;
    QList<PaymentOrder> orders;
    QMap<int, Cents> openingBalance; // by bank account

    int bankOf(const Commitment& c) const;
    int entityOf(const Commitment& c) const { return fichas[c.fiche].entity; }
};

} // namespace sigap::demo
