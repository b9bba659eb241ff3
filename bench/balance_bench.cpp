// Trial balance calculation against a single grouped scan of the journal over
// the same postings, on a demo installation; then the recalculation of
// December with its two checks on the journal against the same scan.
//
//   bench_balance [--scale N] [--ini sirca.ini] [--repeat N]
//
// Without --ini a demo installation of the given scale (default 100) is created
// in a temporary folder; it closes its year on 31 December (postings 32, 33
// and 34), so period 13 has something to compute. With --ini the installation
// is used as it is; the calculation rewrites its stored balance.

#include "BenchDemo.h"
#include "BenchMeasure.h"
#include "balance/Analysis.h"
#include "balance/TrialBalance.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sigap;
using sigap::bench::median;

namespace {

// Silent: the benchmark prints its own table.
class QuietPort : public UserPort {
public:
    QString last;
    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool ask(const QString&, const QString&) override { return false; }
};

// Postings the calculation of a period reads: from the start of the exercise
// to the period's last day (for 13, the closing date).
QDate periodEnd(TDM& dm, int month, int year) {
    if (month <= 12) return QDate(year, month, 1).addMonths(1).addDays(-1);
    db::Transaction tr = dm.startTransaction();
    const db::Value d = db::scalar(tr, "SELECT MIN(DATAE) FROM CONDIA_TCE WHERE IE = 34");
    return d.isNull() ? QDate(year, 12, 31) : d.toDate();
}

qint64 baseline(TDM& dm, QDate end, bool oneEntity, int entity) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("SELECT BALCO, UG, SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE "
                                   "WHERE DATAE <= ?%1 GROUP BY BALCO, UG")
                        .arg(oneEntity ? QStringLiteral(" AND UG = ?") : QString()));
    db::Params params{end};
    if (oneEntity) params << entity;
    q.open(params);
    qint64 rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::DemoArgs args = bench::demoArgs(app.arguments(), 5);
    QTemporaryDir dir;
    const QString ini = bench::demoInstallation(args, dir);
    TDM dm(ini);
    dm.connectCurrent();
    int year = 0, entity = 0;
    qint64 postings = 0;
    {
        db::Transaction tr = dm.startTransaction();
        year = int(db::scalar(tr, "SELECT MEXER FROM CADCLI").toInt());
        entity = int(db::scalar(tr, "SELECT MIN(UG) FROM CONDIA_TCE WHERE UG <> 0").toInt());
    }
    {
        db::Transaction tr = dm.startTransaction();
        postings = db::scalar(tr, "SELECT COUNT(*) FROM CONDIA_TCE").toInt();
    }
    std::printf("%lld postings, exercise %d, isolated balance of entity %d, median of %d runs\n\n",
                postings, year, entity, args.repeat);
    std::printf("%-7s %-6s %8s %12s %12s %7s\n", "period", "type", "rows", "calc ms", "baseline ms",
                "ratio");

    QuietPort port;
    double worst = 0;
    for (int month : {1, 12, 13}) {
        const QDate end = periodEnd(dm, month, year);
        for (int type : {0, 1, 2}) {
            std::vector<double> calc, base;
            balance::BalanceResult r;
            for (int i = 0; i <= args.repeat; ++i) { // the first round only warms the cache
                QElapsedTimer t;
                t.start();
                r = balance::calculaBalancete(dm, port, month, balance::BalanceType(type),
                                              QString::number(entity));
                const double c = t.nsecsElapsed() / 1e6;
                t.restart();
                baseline(dm, end, type == 0, entity);
                const double b = t.nsecsElapsed() / 1e6;
                if (i > 0) {
                    calc.push_back(c);
                    base.push_back(b);
                }
            }
            if (!r.stored()) {
                std::printf("%-7d %-6d  not computed: %s\n", month, type,
                            qPrintable(ConsolePort::plain(port.last)));
                continue;
            }
            const double ratio = median(calc) / median(base);
            worst = std::max(worst, ratio);
            std::printf("%-7d %-6d %8lld %12.1f %12.1f %7.2f\n", month, type, r.rows, median(calc),
                        median(base), ratio);
        }
    }
    std::printf("\nworst ratio %.2f (goal: at most 2)\n", worst);

    // The command line's and window's "Recalcular" of the joint December
    // balance, its two checks on the journal included, against one grouped
    // scan of the journal up to December.
    {
        const QDate end = periodEnd(dm, 12, year);
        std::vector<double> calc, base;
        balance::Recalculation r;
        for (int i = 0; i <= args.repeat; ++i) {
            QElapsedTimer t;
            t.start();
            r = balance::recalcula(dm, port, 12, balance::BalanceType::Conjunto,
                                   QStringLiteral("0"));
            const double c = t.nsecsElapsed() / 1e6;
            t.restart();
            baseline(dm, end, false, entity);
            const double b = t.nsecsElapsed() / 1e6;
            if (i > 0) {
                calc.push_back(c);
                base.push_back(b);
            }
        }
        if (!r.result.stored()) {
            std::printf("\nrecalculation with checks not computed: %s\n",
                        r.unknown.isEmpty() ? qPrintable(ConsolePort::plain(port.last))
                                            : qPrintable(r.unknown.first()));
            return 1;
        }
        std::printf("\nrecalculation of December, joint, with its checks (%zu postings on "
                    "synthetic accounts): %.1f ms, grouped scan %.1f ms, ratio %.2f (goal: at "
                    "most 1.3)\n",
                    r.titles.size(), median(calc), median(base), median(calc) / median(base));
    }
    return 0;
}
