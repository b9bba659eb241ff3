// Validating a December export against exporting it, in the same run: the
// check of a folder must take less time than producing the folder.
//
//   bench_validate [--scale N] [--ini sirca.ini] [--repeat N]
//
// Without --ini a demo installation of the given scale (default 100) is created
// in a temporary folder. The export runs once (entity 01, December, every
// group) into a temporary folder; the validation of that folder is timed
// --repeat times (default 3) and its median is compared with the export.

#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "db/demo/Demo.h"
#include "export/run/ExportRun.h"
#include "export/validate/Validation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sigap;

namespace {

// Answers Yes to the December question and keeps quiet.
class QuietPort : public ExportPort {
public:
    QString last;
    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
};

qint64 folderBytes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
        total += f.size();
    return total;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int scale = 100, repeat = 3;
    QString ini;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--scale")
            scale = args[i + 1].toInt();
        else if (args[i] == "--ini")
            ini = args[i + 1];
        else if (args[i] == "--repeat")
            repeat = std::max(1, args[i + 1].toInt());
    }

    QTemporaryDir dir;
    if (ini.isEmpty()) {
        demo::Options o;
        o.dir = dir.filePath("demo");
        o.scale = scale;
        ConsolePort progress;
        QElapsedTimer t;
        t.start();
        ini = demo::createInstallation(o, progress);
        std::printf("demo installation, scale %d: %.1f s\n", scale, t.elapsed() / 1000.0);
    }

    const QString out = dir.filePath("out") + u'/';
    QDir().mkpath(out);
    TDM dm(ini);
    dm.connectCurrent();
    QuietPort port;
    ExportRequest request;
    for (const EntityItem& e : loadEntities(dm, port).items)
        if (e.code == u"01") request.entityItem = e.item;
    request.monthItem = monthItems().at(11);
    request.groups.fill(true);
    request.orgao = request.unidade = QStringLiteral("1");
    request.outputFolder = out;

    QElapsedTimer t;
    t.start();
    const ExportResult exported = gerar(dm, port, request);
    const double exportMs = t.nsecsElapsed() / 1e6;
    if (exported.outcome == ExportResult::Outcome::Refused ||
        exported.outcome == ExportResult::Outcome::Stopped ||
        exported.outcome == ExportResult::Outcome::Failed) {
        std::printf("export did not run: %s\n", qPrintable(ConsolePort::plain(port.last)));
        return 1;
    }
    const qint64 bytes = folderBytes(out);

    std::vector<double> runs;
    validate::Report report;
    for (int i = 0; i < repeat; ++i) {
        t.restart();
        report = validate::validateFolder(out);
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
    std::printf("validation         %9.1f ms  (median of %d, %.0f MB/s)\n", validateMs, repeat,
                bytes / 1e3 / validateMs);
    std::printf("validation/export  %9.3f     (goal: below 1)\n", validateMs / exportMs);
    return 0;
}
