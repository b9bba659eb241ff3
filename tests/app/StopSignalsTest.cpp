#include "app/cli/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#ifdef _WIN32
#include <windows.h>
#endif

using namespace sigap::cli;

// A stop request is only recorded: the process goes on to stop its run at
// the next check instead of being ended by the system's default action.
TEST(StopSignalsTest, AStopRequestIsRecordedNotActedOn) {
    catchStopSignals();
    EXPECT_EQ(stopSignal(), 0);
#ifdef _WIN32
    { const StopSignalsHeld held; }
    // The console's events reach the handler catchStopSignals installed
    // (Wine here sends none itself: the handler is called as the system would).
    EXPECT_TRUE(onConsoleEvent(CTRL_C_EVENT));
    EXPECT_EQ(stopSignal(), SIGINT);
    EXPECT_TRUE(onConsoleEvent(CTRL_BREAK_EVENT));
    EXPECT_EQ(stopSignal(), SIGBREAK);
#else
    {
        const StopSignalsHeld held;
        std::raise(SIGINT);
        EXPECT_EQ(stopSignal(), 0); // waits while the client attaches
    }
    EXPECT_EQ(stopSignal(), SIGINT);
    for (const int s : {SIGHUP, SIGTERM}) {
        std::raise(s);
        EXPECT_EQ(stopSignal(), s);
    }
#endif
}
