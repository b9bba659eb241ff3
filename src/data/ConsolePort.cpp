/*
 * Writes the UserPort's messages, questions and progress to a stdio stream. Questions are answered
 * with the fixed answer, which is printed beside each one.
 */
#include "data/ConsolePort.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sigap {

QString ConsolePort::plain(const QString& text) {
    QString t = text;
    // "\r\n" is replaced first, so it becomes one "\n" rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void ConsolePort::message(const QString& title, const QString& text, Icon) {
    // A box without a title (the host's ShowMessage) prints its text alone.
    if (title.isEmpty())
        std::fprintf(out_, "%s\n", plain(text).toUtf8().constData());
    else
        std::fprintf(out_, "%s: %s\n", title.toUtf8().constData(),
                     plain(text).toUtf8().constData());
    std::fflush(out_);
}

bool ConsolePort::ask(const QString& title, const QString& text) {
    // The answer printed is the fixed one, and no input is read.
    std::fprintf(out_, "%s: %s [%s]\n", title.toUtf8().constData(),
                 plain(text).toUtf8().constData(), answer_ ? "Sim" : "Não");
    std::fflush(out_);
    return answer_;
}

void ConsolePort::progress(qint64 current, qint64 total) {
    // A percentage line only helps a person watching a terminal.
    if (total <= 0 || !isatty(fileno(out_))) return;
    // The line is redrawn only when the percentage changes; at completion a newline ends it and
    // the reset lets the next run start fresh.
    const int percent = int(current * 100 / total);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    std::fprintf(out_, "\r%3d%%", percent);
    if (current >= total) {
        std::fputc('\n', out_);
        lastPercent_ = -1;
    }
    std::fflush(out_);
}

} // namespace sigap
