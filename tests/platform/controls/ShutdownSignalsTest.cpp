#include "ShutdownSignals.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace qvl {
namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction now = {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

TEST(ShutdownSignals, EachSignalArrivesFromTheEventLoopOnce) {
    std::vector<int> received;
    {
        ShutdownSignals signals([&](int signal) { received.push_back(signal); });
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(signal);
            EXPECT_NE(HandlerOf(signal), SIG_DFL);
            const std::size_t before = received.size();
            ASSERT_EQ(std::raise(signal), 0);
            // Nothing ran inside the handler: the call waits for the event loop.
            EXPECT_EQ(received.size(), before);
            ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == before + 1; }, 5000));
            EXPECT_EQ(received.back(), signal);
            // A second one would end the program at once, so that a save that hangs
            // can still be stopped.
            EXPECT_EQ(HandlerOf(signal), SIG_DFL);
        }
    }
    // Gone with the object: the handlers before it are back.
    const auto ignore = [](int) {};
    ::signal(SIGHUP, SIG_IGN);
    {
        ShutdownSignals signals(ignore);
        EXPECT_NE(HandlerOf(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

} // namespace
} // namespace qvl
