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

// `input` is all the program reads from its standard input.
inline CliRun run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline CliRun sigap(const QStringList& args) {
    return run(QStringLiteral(SIGAP_CLI_PATH), args);
}

} // namespace sigap::test
