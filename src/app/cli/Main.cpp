/*
 * Runs the command-line tool. main picks a plain or a windowless GUI Qt application from the raw
 * arguments, prints usage when there is no command or help is asked, and passes the first word
 * with the rest to dispatch. dispatch matches the word against each known command and calls its
 * run function with an Args built from the remaining words and the option names that command
 * accepts. Stop signals are caught before the application exists, and only for export, balancete
 * and revisar. Database clients are shut down after dispatch returns its status.
 */
#include "Cli.h"

#include "data/Error.h"
#include "data/Firebird.h"
#include "data/Utf8Console.h"

#include "StopSignals.h"
#include "report/OffscreenApplication.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

using namespace sigap::cli;

namespace {

// Each command gets its own lists of option names. A UsageError, thrown here or raised while
// building Args or running, prints the message and the usage text and returns Usage. A
// sigap::Error returns ConfigOrDatabase. Any other exception leaves dispatch.
int dispatch(const QString& command, const QStringList& words) {
    try {
        if (command == QLatin1String("demo"))
            return runDemo(Args(words, {"ini", "year", "scale"},
                                {"faults", "log-faults", "cross-faults", "balance-faults",
                                 "restos-faults", "history"}));
        if (command == QLatin1String("paths")) return runPaths(Args(words, {"ini"}, {}));
        if (command == QLatin1String("info")) return runInfo(Args(words, {"ini"}, {}));
        if (command == QLatin1String("export"))
            return runExport(Args(
                words, {"ini", "entity", "month", "groups", "orgao", "unidade", "out", "log-pdf"},
                {"consolidated", "closed", "yes", "check"}));
        if (command == QLatin1String("balancete"))
            return runBalancete(
                Args(words, {"ini", "month", "type", "entity", "pdf"}, {"show", "csv", "analyse"}));
        if (command == QLatin1String("razao"))
            return runRazao(
                Args(words, {"ini", "account", "entity", "from", "to", "pdf"}, {"csv"}));
        if (command == QLatin1String("xml")) return runXml(Args(words, {"csv", "pivot"}, {}));
        if (command == QLatin1String("validate"))
            return runValidate(Args(words, {"ini", "year", "grupos"}, {"csv"}));
        if (command == QLatin1String("liquidacoes"))
            return runLiquidacoes(Args(words, {"ini"}, {"corrigir", "yes"}));
        if (command == QLatin1String("restos"))
            return runRestos(Args(words, {"ini", "pdf"}, {"relatorio"}));
        if (command == QLatin1String("trava"))
            return runTrava(Args(words, {"ini", "mes", "usuario", "chave"}, {"yes"}));
        if (command == QLatin1String("compare")) return runCompare(Args(words, {"csv"}, {}));
        if (command == QLatin1String("revisar"))
            return runRevisar(Args(words, {"ini", "entity", "ate"}, {}));
        // An unknown word goes through the same UsageError path as a bad option, so it also prints
        // the usage text.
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

} // namespace

int main(int argc, char** argv) {
    // A run stops as "Cancelar" from its very start, never half-way by the
    // default action of a signal.
    if (argc > 1 && (qstrcmp(argv[1], "export") == 0 || qstrcmp(argv[1], "balancete") == 0 ||
                     qstrcmp(argv[1], "revisar") == 0))
        catchStopSignals();
    // Only printouts need fonts, hence a (windowless) GUI application.
    bool pdf = false;
    // Every argument is checked, values included. So "balancete --pdf x.pdf" or an export with
    // --log-pdf anywhere both turn pdf on.
    for (int i = 1; i < argc; ++i)
        pdf = pdf || qstrcmp(argv[i], "--log-pdf") == 0 || qstrcmp(argv[i], "--pdf") == 0;
    std::unique_ptr<QCoreApplication> app = pdf ? sigap::createOffscreenGuiApplication(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    sigap::useUtf8Console();
    QStringList words = app->arguments().mid(1);
    if (words.isEmpty() || words[0] == QLatin1String("--help") ||
        words[0] == QLatin1String("help")) {
        // No arguments at all is an error shown on stderr with status Usage. An explicit help
        // request goes to stdout with status Ok.
        std::fputs(usageText().toUtf8().constData(), words.isEmpty() ? stderr : stdout);
        return words.isEmpty() ? Usage : Ok;
    }
    // The command word is taken off so that dispatch sees only its options.
    const QString command = words.takeFirst();
    const int status = dispatch(command, words);
    // The connections are closed by now; the engine stops before the exit
    // handlers run, not while they do.
    sigap::db::Client::shutdownAll();
    return status;
}
