#pragma once

#include "BenchDemo.h"
#include "data/DataModule.h"
#include "export/run/ExportRun.h"

#include <QDir>
#include <QTemporaryDir>

// The December export the benchmarks measure against: entity 01, every group.
namespace sigap::bench {

// Answers Yes to the December question and keeps quiet.
class QuietPort : public ExportPort {
public:
    QString last;
    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
};

inline ExportRequest decemberRequest(TDM& dm, QuietPort& port, const QString& out) {
    ExportRequest request;
    for (const EntityItem& e : loadEntities(dm, port).items)
        if (e.code == u"01") request.entityItem = e.item;
    request.monthItem = monthItems().at(11);
    request.groups.fill(true);
    request.orgao = request.unidade = QStringLiteral("1");
    request.outputFolder = out;
    return request;
}

// The installation of the command line's --scale/--ini (a demo one in a
// temporary folder), connected, and the December export into an empty folder.
struct DecemberSetup {
    DecemberSetup(const QStringList& arguments, int defaultRepeat)
        : args(demoArgs(arguments, defaultRepeat)), ini(demoInstallation(args, dir)),
          out(dir.filePath(QStringLiteral("out")) + u'/'), dm(ini) {
        QDir().mkpath(out);
        dm.connectCurrent();
        request = decemberRequest(dm, port, out);
    }

    QTemporaryDir dir;
    DemoArgs args;
    QString ini;
    QString out;
    TDM dm;
    QuietPort port;
    ExportRequest request;
};

} // namespace sigap::bench
