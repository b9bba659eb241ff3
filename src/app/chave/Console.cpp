/*
 * Reads one line of standard input as UTF-8 text and hides what is typed when input is a terminal.
 * readSecretLine checks inputIsTerminal: from a pipe it just calls readLine, while on a terminal
 * it writes the prompt to stderr and calls readLine while a NoEcho object has echo switched off,
 * restoring the saved mode when that object leaves its scope.
 */
#include "Console.h"

#include <algorithm>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace sigap::chave {
namespace {

// Turns the terminal's echo off for its lifetime.
class NoEcho {
public:
    NoEcho() {
#ifdef _WIN32
        handle_ = GetStdHandle(STD_INPUT_HANDLE);
        if (GetConsoleMode(handle_, &mode_))
            active_ = SetConsoleMode(handle_, mode_ & ~DWORD(ENABLE_ECHO_INPUT));
#else
        // Echo is changed only when the current mode could be read and the new one set; otherwise
        // active_ stays false and the destructor restores nothing.
        if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~NoEcho() {
        if (!active_) return;
#ifdef _WIN32
        SetConsoleMode(handle_, mode_);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    bool active_ = false;
#ifdef _WIN32
    HANDLE handle_ = nullptr;
    DWORD mode_ = 0;
#else
    termios saved_{};
#endif
};

std::optional<QString> readLine() {
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n')
        line += char(c);
    // A last line with no newline is still returned; nullopt comes only when input ends before any
    // character.
    if (c == EOF && line.empty()) return std::nullopt;
    // Drops the carriage return of CRLF input, so "abc\r\n" gives "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    QString out = QString::fromUtf8(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return out;
}

} // namespace

bool inputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<QString> readSecretLine(const char* prompt) {
    if (!inputIsTerminal()) return readLine();
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    std::optional<QString> line;
    {
        // The inner scope restores echo before the newline goes to stderr.
        NoEcho quiet;
        line = readLine();
    }
    std::fputs("\n", stderr); // the Enter that was not echoed
    return line;
}

} // namespace sigap::chave
