#include "Cli.h"

#include "data/Error.h"
#include "data/HostConfig.h"
#include "export/files/RunSteps.h"
#include "export/validate/Validation.h"
#include "view/Csv.h"

#include <QFileInfo>
#include <cstdio>

namespace sigap::cli {
namespace {

QString csvLine(const validate::Problem& p) {
    return view::csvLine({p.file, p.row > 0 ? QString::number(p.row) : QString(), p.field,
                          p.description, p.fix, p.line > 0 ? QString::number(p.line) : QString()});
}

QString textLine(const validate::Problem& p) {
    QString where = p.file;
    if (p.row > 0) where += QStringLiteral(", registro %1").arg(p.row);
    if (p.line > 0) where += QStringLiteral(" (linha %1)").arg(p.line);
    if (!p.field.isEmpty()) where += QStringLiteral(", ") + p.field;
    return QStringLiteral("%1: %2 → corrigir em: %3").arg(where, p.description, p.fix);
}

// --year, else the exercise of sirca.ini when there is one; 0 leaves the year
// of the reference month unchecked.
int exerciseYear(const Args& args) {
    const int year = args.intOption(QStringLiteral("year"), 0, 2001, 2099);
    if (year > 0) return year;
    const QString ini = args.iniPath();
    const bool given = !args.option(QStringLiteral("ini")).isEmpty();
    if (!given && !QFileInfo(ini).exists()) return 0;
    // The ini is held to what every other command holds it to.
    checkHostConfig(ini);
    return HostConfig::read(ini).year();
}

} // namespace

int runValidate(const Args& args) {
    if (args.positional().size() != 1)
        throw UsageError{QStringLiteral("informe a pasta dos arquivos a validar")};
    const QString folder = args.positional().first();
    if (!QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("pasta não encontrada: %1").arg(folder)};
    validate::Options options;
    options.year = exerciseYear(args);
    if (args.hasOption(QStringLiteral("grupos"))) {
        try {
            options.groups = groupsOfList(args.option(QStringLiteral("grupos")));
        } catch (const Error& e) {
            throw UsageError{e.message()};
        }
    }

    validate::Report report;
    try {
        report = validate::validateFolder(folder, options);
    } catch (const Error& e) {
        // A folder that cannot be read or holds no SIGAP file is the wrong folder.
        printError(e.message());
        return Usage;
    }
    const bool csv = args.flag(QStringLiteral("csv"));
    if (csv)
        printLine(view::csvLine({QStringLiteral("arquivo"), QStringLiteral("registro"),
                                 QStringLiteral("campo"), QStringLiteral("problema"),
                                 QStringLiteral("onde corrigir"), QStringLiteral("linha")}));
    for (const validate::Problem& p : report.problems)
        printLine(csv ? csvLine(p) : textLine(p));
    // The CSV stays one table; its summary goes to stderr.
    const QString summary = validate::summaryLines(report).join(u'\n') + u'\n';
    if (csv) {
        std::fputs(summary.toUtf8().constData(), stderr);
    } else {
        if (!report.problems.isEmpty()) printLine(QString());
        std::fputs(summary.toUtf8().constData(), stdout);
    }
    return report.clean() ? Ok : Problems;
}

} // namespace sigap::cli
