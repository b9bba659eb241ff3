#pragma once

#include "data/UserPort.h"

#include <QString>

namespace sigap::demo {

// The exercise of a demo made without --year: a fixed year, not today's, so
// that the same command always gives the same databases.
constexpr int kDefaultYear = 2024;

struct Options {
    QString dir;   // the installation folder; must not hold one already
    int year = 0;  // exercise year; 0 = kDefaultYear
    int scale = 1; // multiplies the movement volumes (and the municipality's size)
    quint64 seed = 20110101;
};

// The host schema this program relies on, as shipped in the program.
QString hostSchema();

// Creates sirca.ini and the current- and previous-year databases filled with a
// coherent sample municipality. Returns the path of the sirca.ini written.
// Refuses (sigap::Error) a folder that already holds sirca.ini or either
// database; on failure removes what it created.
QString createInstallation(const Options& options, UserPort& port);

} // namespace sigap::demo
