#pragma once

#include <QString>
#include <QStringList>

namespace sigap::db {

class Connection;

// Splits an isql-style script into statements: ";" ends a statement unless
// "SET TERM" chose another terminator; comments and quoted text are respected.
QStringList splitScript(const QString& script);

// Runs every statement of the script, each committed on its own.
void runScript(Connection& connection, const QString& script);

} // namespace sigap::db
