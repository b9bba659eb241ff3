#pragma once

#include "export/files/RunSteps.h"
#include "export/run/CrossChecks.h"
#include "export/run/RunContext.h"
#include "export/run/WrittenFiles.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <array>
#include <functional>

namespace sigap {

using Generator = std::function<void(RunContext&)>;

// Steps the progress bar counts per group.
int groupSteps(int group);
// The generators that exist so far, by name; steps without one are skipped.
const QHash<QString, Generator>& builtInGenerators();

// "01 - JANEIRO" .. "12 - DEZEMBRO".
const QStringList& monthItems();

// An entity of the export window's list.
struct EntityItem {
    QString code; // "01"
    QString item; // "01 - PREFEITURA MUNICIPAL ..." (upper case)
    qint64 codaudesp = 0;
};

struct EntityList {
    QList<EntityItem> items;
    qint64 prefeituraCodaudesp = 0;
};

// Lists TABEMPRESA as the export window does; an entity without its
// audit-court code is reported and ends the list.
EntityList loadEntities(TDM& dm, UserPort& port);

// The automatic output folder: base + prefix (3 digits) + year (4) + period (2).
// Prefix is the entity code, or "999" when consolidated; period "13" for a
// closed December balance.
QString automaticFolderPath(const QString& base, const QString& entityCode, const QString& year,
                            const QString& month, bool consolidada, bool balancoFechado);
// The same folder, created when missing (with base and prefix), as the window
// does whenever its choice changes.
QString automaticFolder(const QString& base, const QString& entityCode, const QString& year,
                        const QString& month, bool consolidada, bool balancoFechado);

// The revenue body and unit as the window's edits take them: one or two digits.
bool revenueCodeValid(const QString& text);

struct ExportRequest {
    QString entityItem; // as listed: the code is its first two characters
    QString monthItem;  // as listed: the month is its first two characters
    bool consolidada = false;
    bool balancoFechado = false;
    std::array<bool, 4> groups{};
    QString orgao; // revenue body and unit, as typed
    QString unidade;
    QString outputFolder; // ends with a separator
    // The output folder is created by the run, once its checks have passed,
    // instead of having to exist before it.
    bool createOutputFolder = false;
    // Dry run: generated files go to a temporary folder, nothing of the run is
    // saved and the lock is not set.
    bool check = false;
    // Dry run: the folder its files go to, kept for the caller (a temporary
    // folder when empty).
    QString checkFolder;

    // Hooks of the cross-file checks; each returns the lines of the analysis
    // window when it found a problem, nothing otherwise. An empty hook passes.
    std::function<QStringList(RunContext&)> preRunCheck = preRunCrossCheck;
    std::function<QStringList(RunContext&)> postRunAnalysis = postRunCrossCheck;
    // Keeps what a complete run sent, before the lock is set: a throw stops the
    // run without the lock. Empty: nothing is kept.
    std::function<void(const RunContext&, const ExportRequest&)> keepRun;
    // Reads the files of the run back as `sigap validate` does, before the
    // lock; empty takes them as written.
    std::function<QList<validate::Problem>(const QString& folder, int year,
                                           const std::array<bool, 4>& groups,
                                           const QStringList& written)>
        writtenFilesCheck = problemsOfWrittenFiles;
    // Generators by name; the built-in ones when empty.
    QHash<QString, Generator> generators;
};

struct ExportResult {
    enum class Outcome {
        Success,    // every file generated, lock set
        WithErrors, // files generated, problems logged, no lock
        Refused,    // a check before the run stopped it (or the output folder
                    // is held by another run); nothing written
        Analysis,   // the cross-file analysis found problems
        Stopped,    // stopped by the user
        Failed,     // stopped by an error
    };
    Outcome outcome = Outcome::Refused;
    QString lockDate; // "dd/mm/yyyy" after a successful run
    RecordSet log;
    QList<FileRow> files;
    QStringList analysis;
    QString message; // the last message shown
};

// The run of the "&Gerar" button, from the input checks to the daily lock.
ExportResult gerar(TDM& dm, ExportPort& port, const ExportRequest& request);

// Sets the daily lock after a clean run for reference month `mes` and returns
// the lock date "dd/mm/yyyy". `today` is the calendar date to use.
QString AtualizaTravaDiaria(TDM& dm, int mes, QDate today = QDate::currentDate());

} // namespace sigap
