#include "StopSignals.h"

#ifdef _WIN32

#include <atomic>
#include <csignal>
#include <windows.h>

namespace sigap::cli {
namespace {

std::atomic<int> received{0};
std::atomic<bool> caught{false};

BOOL WINAPI consoleHandler(DWORD event) {
    return onConsoleEvent(event) ? TRUE : FALSE;
}

} // namespace

bool onConsoleEvent(unsigned long event) {
    switch (event) {
    case CTRL_C_EVENT:
        received.store(SIGINT);
        return true;
    case CTRL_BREAK_EVENT:
        received.store(SIGBREAK);
        return true;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        received.store(SIGTERM);
        // The system ends the process when the handler returns: the run gets
        // these seconds to stop and leave the previous files in place.
        Sleep(4000);
        return true;
    default:
        return false;
    }
}

// The client on Windows may add console handlers of its own; the last one
// added is called first, so ours is put back in front at the end.
StopSignalsHeld::StopSignalsHeld() = default;

StopSignalsHeld::~StopSignalsHeld() {
    if (!caught.load()) return;
    SetConsoleCtrlHandler(consoleHandler, FALSE);
    SetConsoleCtrlHandler(consoleHandler, TRUE);
}

void catchStopSignals() {
    if (SetConsoleCtrlHandler(consoleHandler, TRUE)) caught.store(true);
}

int stopSignal() {
    return received.load();
}

} // namespace sigap::cli

#endif
