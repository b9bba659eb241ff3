#pragma once

#include "data/UserPort.h"

#include <QString>
#include <functional>

namespace sigap {

class TDM;

// The host's maintenance block of the database, as CADCLI holds it.
struct MaintenanceBlock {
    QString bloqBanco; // "S" while blocked
    QString bloqNome;  // who blocked it
    QString bloqMsg;   // what that user wrote
};

// Reads the block; throws sigap::Error when it cannot.
using BlockReader = std::function<MaintenanceBlock()>;

// Reads the block on a short-lived connection of its own to the current year's
// database: the connection that raised the error may be the blocked one.
MaintenanceBlock readMaintenanceBlock(const TDM& dm);

struct DbErrorOutcome {
    // A deadlock: the program must end now. The engine cannot end it; the
    // front end does.
    bool endProgram = false;
};

// TrataErroBanco: turns the engine's error text into the host's Portuguese
// messages, shown through port. Several rules can answer one text.
[[nodiscard]] DbErrorOutcome trataErroBanco(const QString& message, UserPort& port,
                                            const BlockReader& readBlock);
[[nodiscard]] DbErrorOutcome trataErroBanco(const QString& message, UserPort& port, const TDM& dm);

// The engine's refusal to open `database`, in words that name the database
// and the way out (a file that is not there, a database held by another
// program, a server that does not answer, a login refused); the engine's own
// text follows for support.
QString connectionProblem(const QString& engineText, const QString& database);

// Upper case of the letters A-Z only, as the host compares: accented letters
// keep their case.
QString upperAscii(const QString& text);

} // namespace sigap
