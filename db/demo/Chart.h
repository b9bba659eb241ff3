#pragma once

#include "db/demo/Catalog.h"

#include <QChar>
#include <QList>
#include <QString>

// The audit court's chart of accounts (CONPLA_TCE) of the sample municipality:
// 15-digit codes in ten levels (digit groups 1,1,1,1,1,2,2,2,2,2), every
// account the journal posts to being analytic and every ancestor present.
namespace sigap::demo {

struct Account {
    QString balco;
    QString title;
    QChar nature; // 'D' / 'C'
    QChar group;  // F financial, P patrimonial, O budget, C compensation; blank on top
    bool analytic;
};

// Analytic accounts the host's monthly routine posts to.
namespace account {
inline const QString kNetAssets = QStringLiteral("241110100000000");
inline const QString kWithheldInss = QStringLiteral("211110100000000");
inline const QString kForecastInitial = QStringLiteral("191110100000000");
inline const QString kForecastAdded = QStringLiteral("191120100000000");
inline const QString kRevenueToCollect = QStringLiteral("291110100000000");
inline const QString kRevenueCollected = QStringLiteral("291120100000000");
inline const QString kAppropriationInitial = QStringLiteral("192110100000000");
inline const QString kCreditSupplementary = QStringLiteral("192120100000000");
inline const QString kCreditSpecial = QStringLiteral("192120200000000");
inline const QString kAppropriationCancelled = QStringLiteral("192190100000000");
inline const QString kCreditAuthorised = QStringLiteral("292110100000000");
// Debited by every commitment and by nothing else: the export compares it
// with the commitments of the month.
inline const QString kCommitmentsIssued = QStringLiteral("192410101000000");
inline const QString kCommitmentsAnnulled = QStringLiteral("192410102000000");
inline const QString kToLiquidate = QStringLiteral("292410101000000");
inline const QString kLiquidatedToPay = QStringLiteral("292410201000000");
inline const QString kPaid = QStringLiteral("292410301000000");
inline const QString kRestosControl = QStringLiteral("199510100000000");
inline const QString kRestosToLiquidate = QStringLiteral("299510100000000");
inline const QString kRestosLiquidated = QStringLiteral("299510200000000");
inline const QString kTransfersGranted = QStringLiteral("511110100000000");
inline const QString kTransfersReceived = QStringLiteral("611110100000000");

// "3" + the digits of the economic category: the expense account of a rubric.
QString expense(const QString& catec);
// "4" + the twelve digits of the revenue code + "00".
QString revenue(const QString& codre);
// The same code under "9": the deduction of that revenue.
QString deduction(const QString& codre);
// One analytic account per bank account, one per cash account.
QString bank(const Bank& bank);

// The liability a payment debits, by the rules the payments file states for
// its debit account: current-year fichas by economic category, restos by
// their prior-year category and function and by the kind of entity.
struct Payable {
    bool resto;
    QString catec; // CATEC of the ficha, or CATEC_ANT of a resto
    QString cfproAnt;
    int entityTipo;
    QString fichaTipo;
};
QString payable(const Payable& p);
} // namespace account

// Nk as the host rebuilds it: the first 1,2,3,4,5,7,9,11,13,15 digits, zero-filled.
QString ancestor(const QString& balco, int level);
// Number of the last level whose digit group is not zero (0 for all zeros).
int levelOf(const QString& balco);

QList<Account> chartOfAccounts(const Catalog& catalog);

// SQL LIKE with "%" and "_", for the host's classification patterns.
bool like(const QString& text, const QString& pattern);

} // namespace sigap::demo
