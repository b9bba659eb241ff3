/*
 * Holds two history commands. compare loads two file sets, prints their differences with at most
 * kRowsShown rows per file, and can write every difference to a CSV file. revisar regenerates an
 * entity's months up to --ate and prints what changed. It reports progress on stderr and stops
 * when a stop signal arrives. Both turn their results into exit codes.
 */
#include "Cli.h"

#include "StopSignals.h"
#include "data/DataModule.h"
#include "data/Error.h"
#include "data/SafeFile.h"
#include "data/Win1252.h"
#include "history/Compare.h"
#include "history/Revisar.h"

#include <cstdio>

namespace sigap::cli {
namespace {

// Differing rows printed per file; --csv lists them all.
constexpr int kRowsShown = 20;

void printLines(const QStringList& lines) {
    for (const QString& l : lines)
        printLine(l);
}

// The spreadsheet form of the other CSV files: CRLF, the host's code page.
void writeDifferences(const QString& path, const QStringList& lines) {
    // Lines are joined with CRLF and one more CRLF ends the text, e.g. "a" and "b" give
    // "a\r\nb\r\n", then encoded as Windows-1252.
    saveWhole(path, win1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// A port for the unattended review: messages are dropped, each question is answered yes, and a
// stop signal ends the run.
class StopOnSignal : public UserPort {
public:
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return true; }
    bool stopRequested() const override { return stopSignal() != 0; }
};

} // namespace

int runCompare(const Args& args) {
    // Exactly two positional arguments are needed; each may be a folder or a file.
    if (args.positional().size() != 2)
        throw UsageError{QStringLiteral("informe as duas versões a comparar (pasta ou arquivo)")};
    history::FileSet a, b;
    try {
        a = history::loadFileSet(args.positional()[0]);
        b = history::loadFileSet(args.positional()[1]);
    } catch (const Error& e) {
        // A set that fails to load is reported and ends the command with the Usage code, with no
        // comparison.
        printError(e.message());
        return Usage;
    }
    const history::Comparison c = history::compareSets(a, b);
    printLines(history::comparisonLines(c, kRowsShown));
    // --csv adds a file with every differing row, beside the shortened listing already printed.
    if (args.hasOption(QStringLiteral("csv")))
        writeDifferences(args.option(QStringLiteral("csv")), history::differenceCsvLines(c));
    // Any difference gives Problems, so a script can tell equal sets from differing ones by the
    // exit code.
    return c.differs() ? Problems : Ok;
}

int runRevisar(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    const int entity = args.intOption(QStringLiteral("entity"), -1, 0, 99);
    if (entity < 0) throw UsageError{QStringLiteral("informe a entidade (--entity EE)")};
    history::ReviewRequest request;
    request.entity = QStringLiteral("%1").arg(entity, 2, 10, QLatin1Char('0'));
    // Without --ate the review goes to December (12).
    request.untilMonth = args.intOption(QStringLiteral("ate"), 12, 1, 12);
    request.progress = [](int done, int total, const QString& month) {
        // done counts finished months, so +1 numbers the month now starting, e.g. the first of 12
        // shows as 1 of 12.
        std::fprintf(stderr, "Regerando o mês %s (%d de %d)\n", qPrintable(month), done + 1, total);
        std::fflush(stderr);
    };
    const std::unique_ptr<TDM> connected = connectedDataModule(args.iniPath());
    StopOnSignal port;
    const history::Review review = history::revisar(*connected, port, request);
    printLines(history::reviewLines(review, kRowsShown));
    // Order matters: a stop wins over changes, and changes win over unchecked months, which map to
    // Refused.
    if (review.stopped) return Stopped;
    if (review.changedMonths() > 0) return Problems;
    return review.uncheckedMonths() > 0 ? Refused : Ok;
}

} // namespace sigap::cli
