/*
 * Reads back the files a run has just written with the folder validator, and keeps only the
 * problems of those files. It also turns a problem's position into the opening words of a log
 * description. An empty list comes back when the folder holds no file whose name the validator
 * knows.
 */
#include "export/run/WrittenFiles.h"

#include <QDir>

#include <algorithm>

namespace sigap {

QList<validate::Problem> problemsOfWrittenFiles(const QString& folder, int year,
                                                const std::array<bool, 4>& groups,
                                                const QStringList& written) {
    // A run refused before its first file has nothing to read back; the
    // validator would call the folder unusable.
    const QStringList present = QDir(folder).entryList(QDir::Files);
    // If no present file matches a known layout, the folder is not validated at all.
    if (std::none_of(present.cbegin(), present.cend(),
                     [](const QString& name) { return validate::layoutOfFile(name) != nullptr; }))
        return {};
    validate::Options options;
    options.year = year;
    options.groups = groups; // an unticked group's absent files are no problem
    const validate::Report report = validate::validateFolder(folder, options);
    QList<validate::Problem> ours;
    // A problem is kept only when its file has a layout whose listed name is in `written`,
    // compared without case. Problems on files with no known layout are dropped.
    for (const validate::Problem& p : report.problems) {
        const FileLayout* layout = validate::layoutOfFile(p.file);
        if (layout && written.contains(layout->listedName, Qt::CaseInsensitive)) ours << p;
    }
    return ours;
}

QString describedForLog(const validate::Problem& p) {
    QStringList where;
    if (p.row > 0) where << QStringLiteral("Registro %1").arg(p.row);
    if (!p.field.isEmpty()) where << p.field;
    QString text = where.join(QStringLiteral(", "));
    if (p.line > 0)
        text += (text.isEmpty() ? QStringLiteral("Linha %1") : QStringLiteral(" (linha %1)"))
                    .arg(p.line);
    return text.isEmpty() ? p.description : text + QStringLiteral(": ") + p.description;
}

} // namespace sigap
