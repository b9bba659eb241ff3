#pragma once

#ifndef _WIN32
#include <csignal>
#endif

namespace sigap::cli {

// SIGTERM, SIGINT and SIGHUP (on Windows the console's Ctrl+C, Ctrl+Break and
// close events) ask the work in progress to stop, as the window's "Cancelar"
// does: the handler only records the request, and the run sees it at its next
// stop check.
void catchStopSignals();

// The stop signal received (on Windows: SIGINT for Ctrl+C, SIGBREAK for
// Ctrl+Break, SIGTERM for the console closing or the session ending), or 0.
int stopSignal();

#ifdef _WIN32
// What the console handler catchStopSignals installs does with an event (the
// system calls it on a thread of its own): records the stop, true when it is one.
bool onConsoleEvent(unsigned long event);
#endif

// The database client installs handlers of its own when it first attaches,
// which shut its connections down under the run. While one of these lives the
// stop signals wait (in this thread and in the threads the client starts,
// which keep them blocked); at its end our handlers are installed again over
// the client's and a signal that came meanwhile is delivered to them.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

} // namespace sigap::cli
