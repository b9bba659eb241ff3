/*
 * On POSIX systems, records which of SIGTERM, SIGINT or SIGHUP arrived last in an atomic that
 * stopSignal reads. StopSignalsHeld blocks those signals in the calling thread while it lives. Its
 * destructor installs the handlers again and only then restores the previous mask, so a signal
 * held meanwhile reaches onStopSignal.
 */
#include "StopSignals.h"

#ifndef _WIN32

#include <atomic>
#include <pthread.h>

namespace sigap::cli {
namespace {

std::atomic<int> received{0};
// The handler writes this from signal context, which needs a lock-free atomic.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int signal) {
    received.store(signal, std::memory_order_relaxed);
}

sigset_t stopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

} // namespace

StopSignalsHeld::StopSignalsHeld() {
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

StopSignalsHeld::~StopSignalsHeld() {
    catchStopSignals();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
}

int stopSignal() {
    return received.load(std::memory_order_relaxed);
}

} // namespace sigap::cli

#endif
