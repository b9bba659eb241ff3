#pragma once

#include "view/TextGrid.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sigap::view {

// One field as the CSV writes it: quoted when it holds ";", quotes or line
// breaks, its quotes doubled.
QString csvField(const QString& text);
// One record of such fields separated by ";", without the line end.
QString csvLine(const QStringList& fields);

// The grid as lines of fields separated by ";", the header first, texts
// quoted when they hold ";", quotes or line breaks; the amounts with a
// decimal comma when asked, else as in the file.
QString csvText(const TextGrid& grid, bool decimalComma, const QString& lineEnd);

// "Exportar CSV": the grid as the users' spreadsheets open it: CRLF line
// ends, the host's code page, the amounts with a decimal comma.
QByteArray csv(const TextGrid& grid);

// Replaces the file whole; throws sigap::Error (the old file kept) on failure.
void writeCsv(const TextGrid& grid, const QString& path);

} // namespace sigap::view
