#pragma once

#include "export/files/Catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// Validation of a folder of SIGAP files against the layouts of the catalogue
// and across the files, whoever wrote them.
namespace sigap::validate {

struct Problem {
    QString file;   // as named in the folder
    qint64 row = 0; // the record (row element), from 1; 0 for the file as a whole
    QString field;  // the tag, when the problem is one field's
    QString description;
    QString fix;     // where to fix it
    qint64 line = 0; // text line in the file, from 1, when known
};

// A file lists at most this many problems; the others are only counted.
constexpr qsizetype kListedPerFile = 10000;

struct FileSummary {
    QString file;   // as named in the folder
    QString layout; // listed name of its layout
    qint64 rows = 0;
    qint64 problems = 0;  // found, listed or not
    qint64 unlisted = 0;  // found beyond kListedPerFile
    bool readable = true; // read to its end as well-formed XML
    bool opened = true;   // false for a name that is no regular file, or cannot be opened
};

// A check across files. It is skipped when a file it needs is absent or
// could not be read to its end.
struct CheckSummary {
    QString name;
    QStringList absent;     // listed names
    QStringList unreadable; // names in the folder
    qint64 problems = 0;

    bool skipped() const { return !absent.isEmpty() || !unreadable.isEmpty(); }
};

struct Report {
    QString folder;
    QList<Problem> problems;  // by file (catalogue order), then row
    QList<FileSummary> files; // catalogue order
    QStringList unknownFiles; // files of the folder no layout names
    QStringList absent;       // listed names of the expected files that are not there
    QList<CheckSummary> checks;

    bool clean() const { return problems.isEmpty(); }
    qint64 problemCount() const; // found, listed or not
};

struct Options {
    int year = 0; // the exercise: the reference month must fall in it; 0 when unknown
    // The groups whose files must all be there (negócios, complementares,
    // relacionamento, orçamento): each one absent is a problem.
    std::array<bool, 4> groups{true, true, true, true};
    // When not empty, the only files of the folder read (names as in the
    // folder): an export run checks what it has just written.
    QStringList files;
    // Told of each file before it is read, so that a window can repaint.
    std::function<void(const QString& file)> reading;
};

// The layout a file name stands for: its listed name or its root + ".xml",
// without regard to case; null for any other file.
const FileLayout* layoutOfFile(const QString& fileName);

// Checks every SIGAP file of the folder (names matched without regard to
// case), or those of options.files. Throws sigap::Error naming the folder when
// it cannot be read or holds no SIGAP file.
Report validateFolder(const QString& folder, const Options& options = {});

// The summary printed after the problems: one line per file, then one per
// check across files.
QStringList summaryLines(const Report& report);

} // namespace sigap::validate
