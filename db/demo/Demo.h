#pragma once

#include "data/UserPort.h"

#include <QString>

namespace sigap::demo {

struct Options {
    QString dir;   // the installation folder; must not hold one already
    int year = 0;  // exercise year; 0 = the current year
    int scale = 1; // multiplies the movement volumes
    quint64 seed = 20110101;
};

// The host schema this program relies on, as shipped in the program.
QString hostSchema();

// Creates sirca.ini and the current- and previous-year databases filled with a
// coherent sample municipality. Returns the path of the sirca.ini written.
QString createInstallation(const Options& options, UserPort& port);

} // namespace sigap::demo
