#pragma once

#include "data/UserPort.h"

#include <QStringList>
#include <cstdio>

namespace sigap {

// UserPort for the command line: messages go to a stream (stderr by default),
// questions take a fixed answer, since the command line runs unattended.
class ConsolePort : public UserPort {
public:
    explicit ConsolePort(FILE* out = stderr, bool answer = false) : out_(out), answer_(answer) {}

    void message(const QString& title, const QString& text, Icon icon) override;
    bool ask(const QString& title, const QString& text) override;
    void progress(qint64 current, qint64 total) override;

    // "\r" breaks lines in the host's messages; a terminal wants "\n".
    static QString plain(const QString& text);

private:
    FILE* out_;
    bool answer_;
    int lastPercent_ = -1;
};

} // namespace sigap
