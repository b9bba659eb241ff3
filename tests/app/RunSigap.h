#pragma once

#include <QProcess>
#include <QStringList>

namespace sigap::test {

// The command line run as automation runs it: a separate process.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun sigap(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(SIGAP_CLI_PATH), args);
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace sigap::test
