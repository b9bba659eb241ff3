#pragma once

#include "data/UserPort.h"

#include <QList>
#include <QString>

namespace sigap {
class TDM;
}

// The history part of the demo: the months already sent, then changes made to
// some of them afterwards, for the retroactive-change check to find.
namespace sigap::history {

// A change made to a month after its archive, as `sigap revisar` shows it.
struct SeededChange {
    QString month; // "03"
    QString file;  // listed name
    QString key;   // the row, as the comparison names it
    QString field;
    QString before;
    QString after;
};

// Exports entity 01, every group, January to November into the automatic
// folders, archiving each run; right after the archive of March and of June
// it changes a few rows those months sent (later months are sent with the
// change). Throws sigap::Error when a month does not export cleanly.
QList<SeededChange> seedHistory(TDM& dm, UserPort& port);

} // namespace sigap::history
