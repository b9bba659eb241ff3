#pragma once

#include <QString>
#include <optional>

namespace sigap::chave {

// One line from standard input. On a terminal the prompt goes to stderr and
// what is typed is not echoed; from a pipe the line is read as it comes.
// Nothing at the end of the input.
std::optional<QString> readSecretLine(const char* prompt);

// Whether standard input is a terminal (a confirmation is then asked).
bool inputIsTerminal();

} // namespace sigap::chave
