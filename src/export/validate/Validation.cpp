/*
 * Validates a folder of SIGAP export files: it picks the entries whose names match a catalogue
 * layout and checks each one with checkFile in catalogue order. The first file of each layout goes
 * into the set for the cross-file checks. Problems are then sorted by file and row, and each
 * file's count includes problems that were only counted. Files that the chosen groups require but
 * the folder lacks are added as absent. summaryLines turns the resulting Report into text lines
 * for the user.
 */
#include "export/validate/Validation.h"

#include "data/Error.h"
#include "data/RegularFile.h"
#include "export/files/RunSteps.h"
#include "export/validate/CrossFiles.h"
#include "export/validate/FileCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <deque>

namespace sigap::validate {
namespace {

// plural(1, "registro", "registros") gives "1 registro"; 0 or 2 take the plural word.
QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

} // namespace

// The writer names files by the root, the run lists them by the listed name.
const FileLayout* layoutOfFile(const QString& name) {
    // Compared case-insensitively with both names, and the first layout in the catalogue that
    // matches wins.
    for (const FileLayout& l : catalogue())
        if (name.compare(l.listedName, Qt::CaseInsensitive) == 0 ||
            name.compare(l.fileName(), Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// Throws Error when the folder is missing, cannot be read, or holds no SIGAP file; every other
// problem goes into the Report.
Report validateFolder(const QString& folder, const Options& options) {
    const QDir dir(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!dir.exists()) throw Error(QStringLiteral("Pasta não encontrada: %1").arg(shown));
    if (const QString why = unreadableFolder(folder); !why.isEmpty())
        throw Error(QStringLiteral("Não foi possível ler a pasta %1: %2").arg(shown, why));
    // Hidden and system entries are listed too, so a file with a SIGAP name is never skipped
    // because of its attributes.
    QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (!options.files.isEmpty())
        names.removeIf([&](const QString& name) { return !options.files.contains(name); });
    // Names that differ only in case come in a fixed order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    Report report;
    report.folder = folder;
    QHash<const FileLayout*, QStringList> named;
    for (const QString& name : names) {
        // Whatever holds a SIGAP name is read, or reported as unusable.
        if (const FileLayout* l = layoutOfFile(name))
            named[l] << name;
        else if (!QFileInfo(dir.filePath(name)).isDir())
            report.unknownFiles << name;
    }
    if (named.isEmpty())
        throw Error(QStringLiteral("A pasta %1 não tem nenhum arquivo do SIGAP").arg(shown));

    // A deque keeps references to its elements valid across push_back, and the set holds pointers
    // into it.
    std::deque<FileResult> results; // stable addresses for the set
    FileSet set;
    for (const FileLayout& l : catalogue()) {
        const QStringList files = named.value(&l);
        for (const QString& name : files) {
            if (options.reading) options.reading(name);
            results.push_back(checkFile(dir.filePath(name), name, l, keptTags(l.listedName)));
            FileResult& r = results.back();
            // A second file of the same layout is still checked, but it gets a problem saying so
            // and stays out of the cross-file set.
            if (name != files.first())
                r.problems.prepend(
                    {name,
                     0,
                     {},
                     QStringLiteral("%1 e %2 estão na pasta, dois arquivos %3; as verificações "
                                    "entre arquivos usam só %2")
                         .arg(name, files.first(), l.listedName),
                     QStringLiteral("Deixe na pasta um só arquivo de cada tipo"),
                     0});
            else
                set.insert(l.listedName, &r);
            report.problems.append(r.problems);
            report.files.append(r.summary);
        }
    }
    // Records how many problems each file has listed before crossCheck runs.
    Listing listing{report.problems, {}, {}};
    for (const FileResult& r : results)
        listing.listed[r.summary.file] = r.problems.size();
    report.checks = crossCheck(set, options, listing);

    // By file, in catalogue order, then by row; a file's problems keep the
    // order they were found in.
    QHash<QString, int> position;
    // Maps each file name to its index in report.files, which is catalogue order; stable_sort
    // keeps the discovery order of problems within a row.
    for (int i = 0; i < report.files.size(); ++i)
        position.insert(report.files[i].file, i);
    std::stable_sort(report.problems.begin(), report.problems.end(),
                     [&](const Problem& a, const Problem& b) {
                         const int fa = position.value(a.file), fb = position.value(b.file);
                         return fa != fb ? fa < fb : a.row < b.row;
                     });
    // Counts are taken from the sorted list, so they include the problems crossCheck added for
    // each file.
    for (const Problem& p : report.problems)
        ++report.files[position.value(p.file)].problems;
    for (qsizetype i = 0; i < report.files.size(); ++i) {
        FileSummary& f = report.files[i];
        // results and report.files were appended together in one loop, so the same index refers to
        // the same file in both.
        f.unlisted = results[size_t(i)].unlisted + listing.unlisted.value(f.file);
        f.problems += f.unlisted;
    }

    // The files the groups of the remittance must have.
    for (const FileLayout* l : filesOfGroups(options.groups, options.year)) {
        if (named.contains(l)) continue;
        report.absent << l->listedName;
        report.problems.append(
            {l->fileName(),
             0,
             {},
             QStringLiteral("arquivo ausente: falta na pasta o %1 da remessa").arg(l->listedName),
             QStringLiteral("Gere os %1 do mês no Gerador de Arquivos XML para o SIGAP")
                 .arg(groupNames().value(groupOf(*l))),
             0});
    }
    return report;
}

// Each file's problems already include its unlisted ones; each absent file adds one more.
qint64 Report::problemCount() const {
    qint64 n = 0;
    for (const FileSummary& f : files)
        n += f.problems;
    return n + absent.size();
}

// One line per checked file, then absent and unknown files, then one line per cross-file check and
// a total.
QStringList summaryLines(const Report& report) {
    QStringList lines;
    lines << QStringLiteral("Resumo por arquivo:");
    for (const FileSummary& f : report.files) {
        QString line = QStringLiteral("  %1 (%2): %3, %4")
                           .arg(f.file, f.layout, plural(f.rows, "registro", "registros"),
                                f.problems == 0 ? QStringLiteral("OK")
                                                : plural(f.problems, "problema", "problemas"));
        // Shows how many were listed: with 30 problems of which 5 were only counted, the note says
        // the first 25 were listed.
        if (f.unlisted > 0)
            line += QStringLiteral(" (listados os primeiros %1)").arg(f.problems - f.unlisted);
        if (!f.opened)
            line += QStringLiteral(" (não lido)");
        else if (!f.readable)
            line += QStringLiteral(" (lido só até o erro)");
        lines << line;
    }
    for (const QString& listedName : report.absent)
        lines
            << QStringLiteral("  %1 (%2): ausente").arg(layout(listedName).fileName(), listedName);
    for (const QString& name : report.unknownFiles)
        lines << QStringLiteral("  %1: arquivo desconhecido, não é do SIGAP").arg(name);

    lines << QStringLiteral("Verificações entre arquivos:");
    for (const CheckSummary& c : report.checks) {
        QString state;
        // A check missing one of its files is reported as such before an unreadable one, and only
        // a check with all files read to the end shows its count.
        if (!c.absent.isEmpty())
            state =
                QStringLiteral("não verificada, falta %1").arg(c.absent.join(QStringLiteral(", ")));
        else if (!c.unreadable.isEmpty())
            state = QStringLiteral("não verificada, %1 não pôde ser lido até o fim")
                        .arg(c.unreadable.join(QStringLiteral(", ")));
        else
            state = c.problems == 0 ? QStringLiteral("OK")
                                    : plural(c.problems, "problema", "problemas");
        lines << QStringLiteral("  %1: %2").arg(c.name, state);
    }
    QString total = QStringLiteral("Total: %1 em %2")
                        .arg(plural(report.problemCount(), "problema", "problemas"),
                             plural(report.files.size(), "arquivo SIGAP", "arquivos SIGAP"));
    if (!report.absent.isEmpty())
        total += QStringLiteral("; %1").arg(
            plural(report.absent.size(), "arquivo ausente", "arquivos ausentes"));
    lines << total;
    return lines;
}

} // namespace sigap::validate
