// Validating a December export against exporting it, in the same run: the
// check of a folder must take less time than producing the folder.
//
//   bench_validate [--scale N] [--ini sirca.ini] [--repeat N]
//
// Without --ini a demo installation of the given scale (default 100) is created
// in a temporary folder. The export runs once (entity 01, December, every
// group) into a temporary folder; the validation of that folder is timed
// --repeat times (default 3) and its median is compared with the export.

#include "BenchDemo.h"
#include "BenchExport.h"
#include "BenchMeasure.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "export/run/ExportRun.h"
#include "export/validate/Validation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sigap;
using sigap::bench::folderBytes;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::DecemberSetup s(app.arguments(), 3);

    QElapsedTimer t;
    t.start();
    const ExportResult exported = gerar(s.dm, s.port, s.request);
    const double exportMs = t.nsecsElapsed() / 1e6;
    if (exported.outcome == ExportResult::Outcome::Refused ||
        exported.outcome == ExportResult::Outcome::Stopped ||
        exported.outcome == ExportResult::Outcome::Failed) {
        std::printf("export did not run: %s\n", qPrintable(ConsolePort::plain(s.port.last)));
        return 1;
    }
    const qint64 bytes = folderBytes(s.out);

    std::vector<double> runs;
    validate::Report report;
    for (int i = 0; i < s.args.repeat; ++i) {
        t.restart();
        report = validate::validateFolder(s.out);
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    const double validateMs = runs[runs.size() / 2];
    qint64 rows = 0;
    for (const validate::FileSummary& f : report.files)
        rows += f.rows;

    std::printf("%lld files, %.1f MB, %lld rows, %lld problems\n", qlonglong(report.files.size()),
                bytes / 1e6, qlonglong(rows), qlonglong(report.problems.size()));
    std::printf("export             %9.1f ms\n", exportMs);
    std::printf("validation         %9.1f ms  (median of %d, %.0f MB/s)\n", validateMs,
                s.args.repeat, bytes / 1e3 / validateMs);
    std::printf("validation/export  %9.3f     (goal: below 1)\n", validateMs / exportMs);
    return 0;
}
