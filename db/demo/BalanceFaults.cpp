/*
 * Writes a few faulty postings into a demo database, each aimed at one trial-balance check, and
 * returns a Fault record for each that describes what that check should report. seedBalanceFaults
 * hands the transaction to a Seeder. Each of its fault methods writes one debit/credit pair
 * through pair and then records the expected finding in the public seeded list through add. The
 * lambda returns that list after every method has run, so its order is the order of the calls.
 */
#include "db/demo/BalanceFaults.h"

#include "data/Amount.h"
#include "data/Firebird.h"
#include "db/demo/Chart.h"
#include "db/demo/Journal.h"
#include "db/demo/Seeding.h"

namespace sigap::demo {
namespace {

// add stores this as balanceType, so every fault seeded here carries the same value alongside its
// own month and entity.
constexpr int kIsolated = 0;

// An account missing from the chart: a typing slip in a code of the bank group.
const QString kUnknownAccount = QStringLiteral("119990100000000");
// Within this file, only syntheticPosting posts on these two codes.
const QString kAvailable = QStringLiteral("111000000000000"); // DISPONÍVEL, synthetic
const QString kDeposits = QStringLiteral("211000000000000");  // DEPÓSITOS, synthetic

// Multiplies by 100 before Amount::fromUnits, the same scaling pair applies to the inserted rows,
// so the value shown in a fault's text matches what was posted: 85000 cents goes in as
// fromUnits(8500000).
QString reais(Cents c) {
    return QStringLiteral("R$ ") + Amount::fromUnits(c * 100).toBrazilian();
}

// Keeps references to the caller's transaction and exercise, so it must not outlive the
// seedDatabase callback that creates it.
class Seeder {
public:
    Seeder(db::Transaction& tr, const Exercise& ex) : tr_(tr), ex_(ex) {}

    // The câmara moves money between two of the prefeitura's bank accounts,
    // which it has never used: the one credited ends May below zero. The
    // reversal in June leaves the later months to the other faults.
    void invertedBalance() {
        // Collects the prefeitura's non-cash banks in catalog order. With the catalog as built,
        // that is rows 1 to 5 (row 6 is the cash desk), so banks[0] and banks[1] are the first two
        // bank rows, and the indexing below needs at least two.
        QList<QString> banks;
        for (const Bank& b : catalog().banks)
            if (b.entity == Prefeitura && !b.cash) banks << account::bank(b);
        const QDate date(ex_.year, 5, 15);
        constexpr Cents value = 85000;
        const QDate reversal(ex_.year, 6, 10);
        pair(Camara, banks[0], banks[1], date, value, Routine::Transfer,
             QStringLiteral("TRANSFERÊNCIA ENTRE CONTAS BANCÁRIAS LANÇADA NA ENTIDADE ERRADA"));
        // Same value with the accounts swapped, so the May transfer nets out from 10 June on and
        // only the May balance shows banks[1] credited.
        pair(Camara, banks[1], banks[0], reversal, value, Routine::Transfer,
             QStringLiteral("ESTORNO DA TRANSFERÊNCIA LANÇADA NA ENTIDADE ERRADA"));
        add(Fault::Kind::InvertedBalance, 5, Camara,
            QStringLiteral("conta %1 (natureza devedora) creditada em %2 pela câmara, que não a "
                           "movimenta: saldo final credor de %3 em maio (estornado em %4)")
                .arg(banks[1], shown(date), reais(value), shown(reversal)));
    }

    // The budget forecast posted among the openings of 1 January.
    void januaryOpening() {
        const QDate date(ex_.year, 1, 1);
        constexpr Cents value = 1250000;
        pair(Prefeitura, account::kForecastInitial, account::kRevenueToCollect, date, value,
             Routine::Opening, QStringLiteral("PREVISÃO INICIAL DA RECEITA LANÇADA NA ABERTURA"));
        add(Fault::Kind::JanuaryOpening, 1, Prefeitura,
            QStringLiteral("previsão da receita de %1 lançada em %2 entre os saldos de abertura: "
                           "as contas orçamentárias %3 e %4 iniciam janeiro com saldo")
                .arg(reais(value), shown(date), account::kForecastInitial,
                     account::kRevenueToCollect));
    }

    // Restos a pagar inscribed against net assets instead of their own pair.
    void compensationUnbalanced() {
        const QDate date(ex_.year, 3, 10);
        constexpr Cents value = 432110;
        // Debits a compensation-system account against a patrimonial one, so each system is
        // unbalanced on its own while the pair as a whole still balances.
        pair(Prefeitura, account::kRestosControl, account::kNetAssets, date, value, Routine::Restos,
             QStringLiteral("INSCRIÇÃO DE RESTOS A PAGAR SEM A CONTRAPARTIDA DE COMPENSAÇÃO"));
        add(Fault::Kind::UnbalancedCompensated, 3, Prefeitura,
            QStringLiteral("%1 a débito de %2 (sistema compensado) contra %3 (patrimonial) em %4: "
                           "o sistema compensado não fecha")
                .arg(reais(value), account::kRestosControl, account::kNetAssets, shown(date)));
    }

    void unknownAccount() {
        const QDate date(ex_.year, 4, 20);
        constexpr Cents value = 19990;
        pair(FundoSaude, kUnknownAccount, account::kNetAssets, date, value, Routine::Transfer,
             QStringLiteral("AJUSTE DE SALDO BANCÁRIO"));
        add(Fault::Kind::UnknownAccount, 4, FundoSaude,
            QStringLiteral("lançamento do fundo de saúde em %1 na conta %2, que não existe no "
                           "plano: o recálculo do fundo (e dos balancetes conjunto e "
                           "consolidado) é recusado")
                .arg(shown(date), kUnknownAccount));
    }

    void syntheticPosting() {
        const QDate date(ex_.year, 8, 12);
        constexpr Cents value = 5000;
        pair(Camara, kAvailable, kDeposits, date, value, Routine::ExtraRevenue,
             QStringLiteral("CAUÇÃO RECEBIDA LANÇADA NAS CONTAS TÍTULO"));
        add(Fault::Kind::SyntheticPosting, 8, Camara,
            QStringLiteral("caução de %1 da câmara em %2 lançada nas contas sintéticas %3 e %4: "
                           "listada depois de todo recálculo")
                .arg(reais(value), shown(date), kAvailable, kDeposits));
    }

    QList<Fault> seeded;

private:
    // Writes one row per side into CONDIA_TCE: the debit account with the amount in DEBIT and an
    // empty Amount in CREDI, then the credit account the other way round. Both rows share date,
    // routine code and history, so every call adds a balanced pair.
    void pair(EntityKey ug, const QString& debit, const QString& credit, QDate date, Cents value,
              Routine routine, const QString& history) {
        const Amount a = Amount::fromUnits(value * 100);
        for (const auto& [balco, d, c] :
             {std::tuple{debit, a, Amount()}, std::tuple{credit, Amount(), a}})
            changeRows(tr_,
                       QStringLiteral("insert into CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE, "
                                      "DISCRI) values (?, ?, ?, ?, ?, ?, ?)"),
                       {int(ug), balco, date, d, c, int(routine), history});
    }
    // The aggregate fills kind, month and text by position and value-initialises the other fields;
    // balanceType and entity are then set by name.
    void add(Fault::Kind kind, int month, EntityKey entity, const QString& text) {
        Fault f{kind, month, {}, {}, text, {}, {}};
        f.balanceType = kIsolated;
        f.entity = int(entity);
        seeded.append(f);
    }

    db::Transaction& tr_;
    const Exercise& ex_;
};

} // namespace

QList<Fault> seedBalanceFaults(const QString& database, const Exercise& exercise) {
    return seedDatabase(database, [&](db::Transaction& tr) {
        Seeder s(tr, exercise);
        // In the order of the periods that show them.
        s.januaryOpening();
        s.compensationUnbalanced();
        s.unknownAccount();
        // Comes after unknownAccount because its fault is reported in month 5 while
        // unknownAccount's is month 4, even though its reversal posts in June.
        s.invertedBalance();
        s.syntheticPosting();
        return s.seeded;
    });
}

} // namespace sigap::demo
