#pragma once

#include "balance/TrialBalance.h"
#include "data/Amount.h"

#include <QString>
#include <vector>

namespace sigap {
class TDM;
}

// The stored trial balance as the window "Balancete SIGAP" shows it: the rows
// of a period, type and entity, ordered by account and entity, and the totals
// of the analytic accounts.
namespace sigap::balance {

// The period read for "Saldo Abertura" when another module loaded an opening
// (the closing of the year before, from its XML file).
inline constexpr int kMesAberturaCarregada = -1;

struct BalanceRow {
    int mes = 0;
    qint64 ug = 0;
    QString balco;
    Amount saldoInicial, debit, credi, saldoFinal;
    QString grupo, tipo, dc, titco; // CONPLA_TCE: system, A/S, nature, title

    // Analytic: the account has a nature and is not marked synthetic. The
    // host leaves the nature of synthetic accounts empty; charts that give one
    // to them (the top levels, whose nature the trial-balance export reads)
    // still mark them "S".
    bool isAnalytic() const { return !dc.isEmpty() && tipo != u"S"; }
    // The final balance stands against the account's nature.
    bool isInverted() const {
        return isAnalytic() &&
               ((dc == u"C" && saldoFinal > Amount()) || (dc == u"D" && saldoFinal < Amount()));
    }
};

struct BalanceTotals {
    Amount saldoInicial, debit, credi, saldoFinal;
};

struct BalanceView {
    int period = 0;     // the period chosen (0 .. 14)
    int periodRead = 0; // the stored period shown: the chosen one, or -1
    BalanceType type = BalanceType::Isolado;
    QString entity; // isolated type only
    std::vector<BalanceRow> rows;
    BalanceTotals totals;

    bool isEmpty() const { return rows.empty(); }
};

// What the user gave: period and type -1 when none was chosen.
struct BalanceInputs {
    int period = -1;
    int type = -1;
    QString entity;
};

// The first input missing, in the window's order, with its message.
struct MissingInput {
    enum class Which { None, Period, Type, Entity } which = Which::None;
    QString message;
    explicit operator bool() const { return which != Which::None; }
};
MissingInput missingInput(const BalanceInputs& inputs);

// An entity code as TABEMPRESA keys it: digits only. Anything else never
// reaches the database.
bool isEntityCode(const QString& text);

// Which opening an isolated "Saldo Abertura" shows: the calculated one (0),
// the loaded one (-1) when it is the only one, or the user's choice when both
// exist and the exercise is 2009 or earlier.
enum class Opening { Calculated, Loaded, Ask };
Opening openingToShow(TDM& dm, const QString& entity);

// Visualizar: the rows of `periodRead` for the type. Isolated: the entity's
// rows. Joint and consolidated: every entity's rows and, under entity 0, their
// sum per account (rows stored under entity 0 themselves are never shown).
// Totals: the analytic accounts of the entities shown.
BalanceView loadBalance(TDM& dm, int period, int periodRead, BalanceType type,
                        const QString& entity);

// The first row whose account begins with `typed` (case-insensitive), or -1.
int findAccount(const std::vector<BalanceRow>& rows, const QString& typed);

} // namespace sigap::balance
