#pragma once

#include "data/UserPort.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace sigap {

class TDM;

namespace db {
class Transaction;
}

namespace balance {

// Balance type: which postings count and under which entity the rows are stored.
enum class BalanceType {
    Isolado = 0,    // one entity's postings, rows under that entity
    Conjunto = 1,   // every entity separately, rows under each entity
    Consolidado = 2 // every entity summed, rows under entity 0
};

// Period indexes of CONPLA_TCE_MES written by the calculation.
inline constexpr int kMesAbertura = 0;
inline constexpr int kMesEncerramento = 13;
inline constexpr int kMesFinalizacao = 14;

struct BalanceResult {
    enum class Outcome {
        Stored,           // the period's rows were replaced
        ChartNotPrepared, // a chart account without N1
        NoClosing,        // period 13 without a finalisation posting
        NoFinalisation,   // period 14 without a finalisation posting
        WriteRefused,     // the database refused a row; nothing of the run kept
        Stopped,          // the port asked to stop; nothing of the run kept
        UnknownAccounts,  // JournalChecks::unknown refused it; nothing shown
        UnknownEntity     // the isolated balance of an entity TABEMPRESA lacks
    };

    Outcome outcome = Outcome::Stored;
    qint64 rows = 0; // rows stored
    QString title;   // the message shown when nothing was stored
    QString message;

    bool stored() const { return outcome == Outcome::Stored; }
};

// The two checks of a recalculation, answered from the calculation's own scan
// of the journal, which then reads every date and entity: the journal is read
// again only where that scan found an account to report.
struct JournalChecks {
    // The lines of the postings on accounts missing from the chart (the
    // scope's); asked when the journal posts to such an account, or before
    // the calculation refuses for another reason. Any line refuses it
    // (UnknownAccounts) and is kept in `unknown`.
    std::function<QStringList()> unknownAccounts;
    QStringList unknown;
    // Whether the journal posts to an account the chart marks synthetic.
    bool syntheticPosted = false;
};

// CALCULA_BALANCETE: computes the opening balance, movement and closing balance
// of every account, at every level of the chart, for period `month` (0..14) and
// replaces the stored rows of that period and scope in one transaction. When it
// stores nothing it has shown why through `port` and the stored balance is as
// it was. A stop request of the port is seen between the steps and every few
// rows written, up to the commit. `entity` is the text the user typed; it is only ever bound as a
// parameter (a text that is not a whole number is the database's conversion
// error, thrown as db::DbError like every database failure outside the writes).
BalanceResult calculaBalancete(TDM& dm, UserPort& port, int month, BalanceType type,
                               const QString& entity, JournalChecks* checks = nullptr);

// The same calculation inside the caller's transaction, left uncommitted: the
// rows are seen by that transaction only, and a refusal or stop leaves it as it
// was. The export's dry run reads its balance this way and rolls it all back.
BalanceResult calculaBalancete(db::Transaction& transaction, UserPort& port, int month,
                               BalanceType type, const QString& entity,
                               JournalChecks* checks = nullptr);

// The exercise year, CADCLI.MEXER; throws sigap::Error when it is no year.
int exerciseYear(db::Transaction& tr);

// Texts of the calculation's messages.
inline const QString kPlanoDesatualizadoTitle =
    QStringLiteral("Calculo cancelado! Plano de contas desatualizado!");
inline const QString kPlanoDesatualizado = QStringLiteral(
    "É necessário atualizar o plano de contas! Entre no módulo de prestação de contas Audesp, no "
    "menu plano de contas, opção atualizar plano, e efetue a atualização! ");
inline const QString kSemEncerramento =
    QStringLiteral("Não foi encontrado nenhum lançamento de encerramento! Portanto não será "
                   "possível calcular o balancete!");
inline const QString kSemFinalizacao =
    QStringLiteral("Não foi encontrado nenhum lançamento de finalização! Portanto não será "
                   "possível calcular o balancete!");
inline const QString kCalculoInterrompido =
    QStringLiteral("Cálculo do balancete interrompido! Nenhuma linha foi gravada.");
// The text shown when the database refuses a row.
QString operacaoCancelada(const QString& databaseMessage);

} // namespace balance
} // namespace sigap
