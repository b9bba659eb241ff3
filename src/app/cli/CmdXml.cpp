/*
 * Shows an XML table file on the terminal. readXmlTable loads the table, and an optional --pivot
 * groups it by one or two named columns. The result is written to the --csv file, printed as CSV
 * text when pivoted, or summed up as kind, counts and columns. The summary takes the column totals
 * from the total row of a one-column pivot.
 */
#include "Cli.h"

#include "data/ConsolePort.h"
#include "data/Error.h"
#include "view/Csv.h"
#include "view/FileKind.h"
#include "view/Pivot.h"
#include "view/XmlTableReader.h"

#include <cstdio>

namespace sigap::cli {
namespace {

// What the viewer's first tab shows, in a few lines: the kind, the size and
// the columns, with the total of each column of amounts.
void printSummary(const QString& path, const view::XmlTable& table) {
    const QString kind = view::fileKind(path);
    printLine(QStringLiteral("Arquivo: %1").arg(path));
    printLine(QStringLiteral("Tipo: %1").arg(kind.isEmpty() ? QStringLiteral("(outro)") : kind));
    printLine(QStringLiteral("Registros: %1").arg(table.rowCount()));
    printLine(QStringLiteral("Colunas: %1").arg(table.columnCount()));
    // With no columns there is nothing to pivot or list, so only the counts print.
    if (table.columnCount() == 0) return;
    const view::PivotTable all = view::pivot(table, {0});
    // The pivot's total row is read as its last row, so its index is rowCount() - 1.
    const qsizetype total = all.rowCount() - 1;
    const QList<int> summed = view::summedColumns(table);
    for (int c = 0; c < table.columnCount(); ++c) {
        // s is the position of column c among the summed ones, or -1. Its total sits past the
        // group columns and one more column: with one group column and s = 0 that is column 2.
        const qsizetype s = summed.indexOf(c);
        printLine(s < 0 ? QStringLiteral("  %1").arg(table.header(c))
                        : QStringLiteral("  %1  soma %2")
                              .arg(table.header(c), all.text(total, all.groupColumns() + 1 + s)));
    }
}

} // namespace

int runXml(const Args& args) {
    if (args.positional().size() != 1) throw UsageError{QStringLiteral("informe um arquivo XML")};
    const QString path = args.positional().first();
    ConsolePort port;
    const std::optional<view::XmlTable> read = view::readXmlTable(path, port);
    // When the file cannot be read the port has already spoken, and the command ends Stopped.
    if (!read) return Stopped;
    const view::XmlTable& table = *read;

    std::optional<view::PivotTable> pivot;
    const QString groups = args.option(QStringLiteral("pivot"));
    if (!groups.isEmpty()) {
        QList<int> columns;
        try {
            columns = view::columnsNamed(table, groups);
        } catch (const Error& e) {
            throw UsageError{e.message()};
        }
        // columnsNamed errors become usage errors; a group of zero or more than two columns is
        // refused.
        if (columns.isEmpty() || columns.size() > 2)
            throw UsageError{QStringLiteral("--pivot agrupa por uma ou duas colunas")};
        pivot = view::pivot(table, columns);
    }
    // shown is the pivot when there is one, else the plain table.
    const view::TextGrid& shown = pivot ? static_cast<const view::TextGrid&>(*pivot) : table;

    const QString csv = args.option(QStringLiteral("csv"));
    // A --csv file wins over the other outputs, and stdout gets only its path.
    if (!csv.isEmpty()) {
        view::writeCsv(shown, csv);
        printLine(csv);
    } else if (pivot) {
        std::fputs(view::csvText(shown, false, QStringLiteral("\n")).toUtf8().constData(), stdout);
    } else {
        printSummary(path, table);
    }
    return Ok;
}

} // namespace sigap::cli
