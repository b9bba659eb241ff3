#pragma once

#include "data/ConsolePort.h"
#include "db/demo/Demo.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

// What the benchmarks on a demo installation share: their options and the
// installation itself.
namespace sigap::bench {

struct DemoArgs {
    int scale = 100;
    QString ini; // an installation to use as it is
    int repeat;
};

// --scale N, --ini FILE, --repeat N.
inline DemoArgs demoArgs(const QStringList& args, int repeat) {
    DemoArgs a{100, {}, repeat};
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--scale")
            a.scale = args[i + 1].toInt();
        else if (args[i] == "--ini")
            a.ini = args[i + 1];
        else if (args[i] == "--repeat")
            a.repeat = std::max(1, args[i + 1].toInt());
    }
    return a;
}

// The sirca.ini of --ini, or of a demo installation of the scale created in
// `dir` (its creation time printed).
inline QString demoInstallation(const DemoArgs& a, const QTemporaryDir& dir) {
    if (!a.ini.isEmpty()) return a.ini;
    demo::Options o;
    o.dir = dir.filePath("demo");
    o.scale = a.scale;
    ConsolePort progress;
    QElapsedTimer t;
    t.start();
    const QString ini = demo::createInstallation(o, progress);
    std::printf("demo installation, scale %d: %.1f s\n", a.scale, t.elapsed() / 1000.0);
    return ini;
}

} // namespace sigap::bench
