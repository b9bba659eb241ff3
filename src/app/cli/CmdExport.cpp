/*
 * Runs one export from the command line: it checks the options, connects to the database and
 * builds an export request much as the window would. It then hands the request to gerar with a
 * terminal port and turns the result into an exit code. The port writes messages and questions to
 * stderr, and the closed files as table rows on stdout. It also writes a progress line that it
 * erases before any other output. A log PDF path is checked for writability before the run, and
 * the log is printed on stdout on a --check run.
 */
#include "Cli.h"

#include "StopSignals.h"
#include "app/shell/Startup.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "data/Error.h"
#include "export/report/LogReport.h"
#include "export/run/ExportRun.h"
#include "history/RunKeeper.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace sigap::cli {
namespace {

// The export run on a terminal: messages on stderr as "Title: text", each file
// on stdout when it is closed, a progress line when stderr is a terminal.
class CliExportPort : public ExportPort {
public:
    // Whether stderr is a terminal is read once here, so the progress line stays off for the whole
    // run when output is redirected.
    explicit CliExportPort(bool yes) : yes_(yes), tty_(isatty(fileno(stderr))) {}

    void message(const QString& title, const QString& text, Icon) override {
        clearProgress();
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(ConsolePort::plain(text)));
        std::fflush(stderr);
    }
    // Nothing is read from the terminal: the answer is always the --yes flag, and it is shown
    // after the question as " [Sim]" or " [Não]".
    bool ask(const QString& title, const QString& text) override {
        message(title, text + (yes_ ? QStringLiteral(" [Sim]") : QStringLiteral(" [Não]")),
                Icon::Question);
        return yes_;
    }
    bool stopRequested() const override { return stopSignal() != 0; }
    void fileUpdated(int, const FileRow& row) override {
        // A row still filling is skipped, so each file prints once, when its status moves past
        // Filling.
        if (row.status == FileRow::Status::Filling) return;
        clearProgress();
        std::printf("%-40s %8s  %12s  %s\n", qPrintable(row.name), qPrintable(row.rows),
                    qPrintable(row.size), qPrintable(statusText(row.status)));
        std::fflush(stdout);
    }
    // Only the name is kept here, as the label of the progress line that follows.
    void fileAdded(int, const FileRow& row) override { current_ = row.name; }
    void fileProgress(qint64 done, qint64 total) override {
        // A total of zero or less would divide by zero below, so it draws nothing.
        if (!tty_ || total <= 0) return;
        // Integer division truncates, e.g. 250 of 1000 gives 25 and 999 of 1000 gives 99.
        const int percent = int(done * 100 / total);
        // A percent equal to the last one drawn is not redrawn, which limits writes to about one
        // per percent.
        if (percent == lastPercent_) return;
        lastPercent_ = percent;
        std::fprintf(stderr, "\r%-40s %3d%%  (geral %d/%d)", qPrintable(current_), percent,
                     overallDone_, overallTotal_);
        std::fflush(stderr);
        shown_ = true;
    }
    // Only stored: the counts appear on the next progress redraw, not on their own.
    void overallProgress(int done, int total) override {
        overallDone_ = done;
        overallTotal_ = total;
    }
    void showAnalysis(const QString& title, const QStringList& lines) override {
        clearProgress();
        std::fprintf(stderr, "%s:\n", qPrintable(title));
        for (const QString& l : lines)
            std::fprintf(stderr, "  %s\n", qPrintable(ConsolePort::plain(l)));
        std::fflush(stderr);
    }

private:
    // Blanks the progress line so a message or row starts at column one. The -1 makes the next
    // fileProgress redraw even when the percent is unchanged.
    void clearProgress() {
        if (!shown_) return;
        std::fprintf(stderr, "\r%70s\r", "");
        shown_ = false;
        lastPercent_ = -1;
    }
    bool yes_;
    bool tty_;
    bool shown_ = false;
    int lastPercent_ = -1;
    int overallDone_ = 0, overallTotal_ = 0;
    QString current_;
};

// A bad group list from groupsOfList becomes a UsageError, so it is reported like any other bad
// option.
std::array<bool, 4> parseGroups(const QString& text) {
    try {
        return groupsOfList(text);
    } catch (const Error& e) {
        throw UsageError{e.message()};
    }
}

// The absolute path of --log-pdf, once its folder has taken a file.
QString writablePdfPath(const QString& given) {
    const QFileInfo info(given);
    const QString path = info.absoluteFilePath();
    QString why;
    // An empty path or an existing folder cannot be the report file.
    if (given.isEmpty() || info.isDir()) {
        why = QStringLiteral("informe um arquivo");
    } else if (!info.absoluteDir().exists()) {
        why = QStringLiteral("a pasta %1 não existe").arg(info.absolutePath());
    } else {
        // Opening a temporary file in the target folder proves it can take a file; QTemporaryFile
        // removes the probe when it leaves scope.
        QTemporaryFile probe(info.absoluteDir().filePath(QStringLiteral(".sigap-XXXXXX")));
        if (!probe.open()) why = probe.errorString();
    }
    if (!why.isEmpty())
        throw UsageError{QStringLiteral("--log-pdf: não é possível gravar %1: %2").arg(path, why)};
    return path;
}

// One stdout line per log row, in the form "file linha N: description | where to resolve".
void printLog(const RecordSet& log) {
    for (qsizetype r = 0; r < log.rowCount(); ++r)
        std::printf("%s linha %s: %s | %s\n", qPrintable(log.text(r, "ARQUIVO")),
                    qPrintable(log.text(r, "LINHA")),
                    qPrintable(ConsolePort::plain(log.text(r, "DESCRICAO"))),
                    qPrintable(ConsolePort::plain(log.text(r, "RESOLVER"))));
    std::fflush(stdout);
}

} // namespace

int runExport(const Args& args) {
    if (!args.positional().isEmpty())
        throw UsageError{QStringLiteral("argumento inesperado: %1").arg(args.positional().first())};
    // Both options default to -1, so a negative value means the option was not given.
    const int entity = args.intOption(QStringLiteral("entity"), -1, 0, 99);
    const int month = args.intOption(QStringLiteral("month"), -1, 1, 12);
    if (entity < 0) throw UsageError{QStringLiteral("informe a entidade (--entity EE)")};
    if (month < 0) throw UsageError{QStringLiteral("informe o mês (--month MM)")};
    const std::array<bool, 4> groups =
        parseGroups(args.option(QStringLiteral("groups"), QStringLiteral("all")));
    // orgao and unidade are checked only when given, so a bad value fails before any connection is
    // made.
    for (const QString& name : {QStringLiteral("orgao"), QStringLiteral("unidade")}) {
        const QString value = args.option(name);
        // Absent: the run asks for it, as the window does.
        if (args.hasOption(name) && !revenueCodeValid(value))
            throw UsageError{
                QStringLiteral("--%1 deve ter um ou dois dígitos (0 a 99), como na janela: \"%2\"")
                    .arg(name, value)};
    }
    // Checked before the run: a report that cannot be written must not turn a
    // finished export into a failure afterwards.
    const QString pdf = args.hasOption(QStringLiteral("log-pdf"))
                            ? writablePdfPath(args.option(QStringLiteral("log-pdf")))
                            : QString();
    const bool closed = args.flag(QStringLiteral("closed"));
    // The closed balance exists only for December, so --closed is refused for any other month.
    if (closed && month != 12)
        throw UsageError{QStringLiteral("--closed vale apenas para dezembro (--month 12)")};

    // The unique_ptr owns the data module until the command returns; dm is only a shorter name for
    // it.
    const std::unique_ptr<TDM> connected = connectedDataModule(args.iniPath());
    TDM& dm = *connected;

    CliExportPort port(args.flag(QStringLiteral("yes")));
    // What the desktop program's start-up does first: an older installation's
    // councillors are carried over (a dry run writes nothing, not even that).
    if (!args.flag(QStringLiteral("check"))) {
        try {
            // A failure here is shown through the port and the export still goes on.
            startup::prepareCouncillors(dm);
        } catch (const Error& e) {
            port.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
        }
    }
    const EntityList entities = loadEntities(dm, port);
    ExportRequest req;
    // Pads the entity to two digits, e.g. 7 gives "07". The item falls back to "07 - " when no
    // loaded entity has that code. When several share it, the loop keeps the last match.
    const QString code = QStringLiteral("%1").arg(entity, 2, 10, QLatin1Char('0'));
    req.entityItem = code + QStringLiteral(" - ");
    for (const EntityItem& e : entities.items)
        if (e.code == code) req.entityItem = e.item;
    req.consolidada = args.flag(QStringLiteral("consolidated"));
    // With --consolidated the entity chosen above is replaced; it stays as is only when the entity
    // list is empty.
    if (req.consolidada) {
        // As the window does: the last entity that is a "PREFEITURA", else the first.
        const EntityItem* chosen = entities.items.isEmpty() ? nullptr : &entities.items.first();
        for (const EntityItem& e : entities.items)
            if (e.item.contains(QLatin1String("PREFEITURA"))) chosen = &e;
        if (chosen) req.entityItem = chosen->item;
    }
    // The month was checked to lie in 1..12, so month - 1 indexes the list at 0..11.
    req.monthItem = monthItems().at(month - 1);
    req.balancoFechado = closed;
    req.groups = groups;
    req.orgao = args.option(QStringLiteral("orgao"));
    req.unidade = args.option(QStringLiteral("unidade"));
    req.check = args.flag(QStringLiteral("check"));
    const QString out = args.option(QStringLiteral("out"));
    if (!out.isEmpty()) {
        // The trailing '/' is appended to the absolute path given in --out.
        req.outputFolder = QFileInfo(out).absoluteFilePath() + u'/';
    } else if (!req.check) {
        // Created by the run, once its checks have passed.
        const QString year = dm.config().ano;
        // The automatic folder is built from the server folder, the two-digit entity and month
        // codes, the exercise year, and the consolidated and closed choices. On a --check run
        // without --out, outputFolder stays empty.
        req.outputFolder = automaticFolderPath(dm.VarLocalServidor, req.entityItem.left(2), year,
                                               req.monthItem.left(2), req.consolidada, closed);
        req.createOutputFolder = true;
    }

    // Only a run that writes files gets a keeper; a --check run records nothing.
    if (!req.check) req.keepRun = history::runKeeper(dm, history::systemUser());
    const ExportResult result = gerar(dm, port, req);
    // On a dry run the log is the result, so it goes to stdout.
    if (req.check) printLog(result.log);
    // The PDF is written for every outcome except Refused, including a stopped or failed run.
    if (!pdf.isEmpty() && result.outcome != ExportResult::Outcome::Refused) {
        saveLogReportPdf(pdf, result.log, loadLogReportHeader(dm));
        std::fprintf(stderr, "Relatório do log: %s\n", qPrintable(pdf));
    }

    using Outcome = ExportResult::Outcome;
    // Success maps to Ok; WithErrors and Analysis map to Problems; Refused maps to Refused;
    // Stopped and Failed map to Stopped.
    switch (result.outcome) {
    case Outcome::Success:
        return Ok;
    case Outcome::WithErrors:
    case Outcome::Analysis:
        return Problems;
    case Outcome::Refused:
        return Refused;
    case Outcome::Stopped:
    case Outcome::Failed:
        return Stopped;
    }
    // Reached only for an outcome value outside the enumerators listed above.
    return Stopped;
}

} // namespace sigap::cli
