#pragma once

#include <csignal>

namespace sigap::cli {

// SIGTERM, SIGINT and SIGHUP ask the work in progress to stop, as the window's
// "Cancelar" does: the handler only records the signal, and the run sees it at
// its next stop check.
void catchStopSignals();

// The stop signal received, or 0.
int stopSignal();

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
    sigset_t previous_;
};

} // namespace sigap::cli
