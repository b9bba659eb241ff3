#pragma once

#include "balance/BalanceView.h"
#include "balance/TrialBalance.h"

#include <QDate>
#include <QStringList>
#include <vector>

// The consistency rules of a stored trial balance and the two checks around a
// recalculation. They read CONPLA_TCE_MES, CONPLA_TCE and CONDIA_TCE and
// change nothing.
namespace sigap::balance {

struct Analysis {
    QStringList lines;          // the errors panel, in the rules' order
    bool error = false;         // rules T, C, O and J
    bool alert = false;         // rule N
    bool entityMissing = false; // isolated type without entity: stopped after rule T

    bool found() const { return error || alert; }
};

// INCONSISTENCIAS on the balance shown: rule T on its totals, then rules C, O,
// J (January only) and N on the stored rows of the period shown. Entity scope:
// isolated, the entity; joint, every entity (not the consolidated rows of
// entity 0); consolidated, entity 0.
Analysis inconsistencias(TDM& dm, const BalanceView& view);
Analysis inconsistencias(TDM& dm, int period, BalanceType type, const QString& entity,
                         const BalanceTotals& totals);

// VERIFICA_CONTAS_NAO_CADASTRADAS: one line per posting of the journal, of any
// date, on an account missing from the chart; the isolated type looks at the
// entity's postings only. Any line forbids the recalculation.
QStringList contasNaoCadastradas(TDM& dm, BalanceType type, const QString& entity);

// A posting made directly on a synthetic (title) account.
struct TitlePosting {
    qint64 sequencia = 0;
    qint64 ug = 0;
    QString balco;
    QString discri;
    QDate datae;
    Amount debit, credi;
};

// VERIFICA_LANCAMENTOS_TITULO: every posting, of every entity and date, on an
// account the chart marks synthetic. None: the balance may be trusted.
std::vector<TitlePosting> lancamentosTitulo(TDM& dm);

// "Recalcular": refused while the journal posts to accounts missing from the
// chart (`unknown`, nothing calculated), otherwise the calculation, committed
// when stored, then the postings on synthetic accounts. Both checks are read
// only where the calculation's own scan of the journal found such accounts.
struct Recalculation {
    QStringList unknown;
    BalanceResult result;
    std::vector<TitlePosting> titles; // after a stored balance only
};
Recalculation recalcula(TDM& dm, UserPort& port, int month, BalanceType type,
                        const QString& entity);

} // namespace sigap::balance
