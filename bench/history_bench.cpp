// Comparing two versions of a month against exporting it, in the same run:
// the comparison must take less time than the export, and the archive of a
// run must stay small.
//
//   bench_history [--scale N] [--ini sirca.ini] [--repeat N]
//
// Without --ini a demo installation of the given scale (default 100) is created
// in a temporary folder. The December export of entity 01 (every group) runs
// twice into a temporary folder, each run archived as the command line does;
// the comparison of the two archives (reading, checking and matching every
// row) is timed --repeat times (default 3), its median against the median
// export, and the archive's size is printed.

#include "BenchDemo.h"
#include "BenchExport.h"
#include "BenchMeasure.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "history/Compare.h"
#include "history/RunArchive.h"
#include "history/RunKeeper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sigap;
using sigap::bench::folderBytes;
using sigap::bench::median;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::DecemberSetup s(app.arguments(), 3);
    s.request.keepRun = history::runKeeper(s.dm, QStringLiteral("bench"));

    std::vector<double> exports;
    QElapsedTimer t;
    for (int i = 0; i < 2; ++i) {
        t.restart();
        const ExportResult exported = gerar(s.dm, s.port, s.request);
        exports.push_back(t.nsecsElapsed() / 1e6);
        if (exported.outcome != ExportResult::Outcome::Success) {
            std::printf("export did not succeed: %s\n",
                        qPrintable(ConsolePort::plain(s.port.last)));
            return 1;
        }
    }
    const QString data = s.dm.paths().retornaCaminho(QStringLiteral("D"));
    const QList<history::ArchivedRun> runs = history::archivedRuns(data);
    if (runs.size() < 2) {
        std::printf("expected two archived runs, found %lld\n", qlonglong(runs.size()));
        return 1;
    }
    const QString a = runs[runs.size() - 2].path, b = runs.last().path;

    std::vector<double> compares;
    history::Comparison c;
    for (int i = 0; i < s.args.repeat; ++i) {
        t.restart();
        c = history::compareSets(history::loadFileSet(a), history::loadFileSet(b));
        compares.push_back(t.nsecsElapsed() / 1e6);
    }
    qint64 rows = 0;
    for (const history::FileComparison& f : c.files)
        rows += f.rowsB;
    const double exportMs = median(exports), compareMs = median(compares);
    std::printf("%lld files, %.1f MB, %lld rows; archive of a run %.2f MB; %lld files differ\n",
                qlonglong(c.files.size()), folderBytes(s.out) / 1e6, qlonglong(rows),
                QFileInfo(b).size() / 1e6, qlonglong(c.filesDiffering()));
    std::printf("export (archived)  %9.1f ms  (median of 2)\n", exportMs);
    std::printf("compare            %9.1f ms  (median of %d)\n", compareMs, s.args.repeat);
    std::printf("compare/export     %9.3f     (goal: below 1)\n", compareMs / exportMs);
    return 0;
}
