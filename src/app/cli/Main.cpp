#include "Cli.h"

#include "data/Error.h"

#include <QCoreApplication>
#include <cstdio>

using namespace sigap::cli;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList words = app.arguments().mid(1);
    if (words.isEmpty() || words[0] == QLatin1String("--help") ||
        words[0] == QLatin1String("help")) {
        std::fputs(usageText().toUtf8().constData(), words.isEmpty() ? stderr : stdout);
        return words.isEmpty() ? Usage : Ok;
    }
    const QString command = words.takeFirst();
    try {
        if (command == QLatin1String("demo"))
            return runDemo(Args(words, {"ini", "year", "scale"}, {}));
        if (command == QLatin1String("paths")) return runPaths(Args(words, {"ini"}, {}));
        if (command == QLatin1String("info")) return runInfo(Args(words, {"ini"}, {}));
        throw UsageError{QStringLiteral("comando desconhecido: %1").arg(command)};
    } catch (const UsageError& e) {
        printError(e.message);
        std::fputs(usageText().toUtf8().constData(), stderr);
        return Usage;
    } catch (const sigap::Error& e) {
        printError(e.message());
        return ConfigOrDatabase;
    }
}
