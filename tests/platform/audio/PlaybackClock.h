#pragma once
#include "MediaPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace qvl::test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Polls until done() holds; false when it still does not after the deadline.
inline bool AwaitFor(milliseconds deadline, const std::function<bool()>& done)
{
    const auto end = Clock::now() + deadline;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

inline int64_t MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
}

// Position after a play from `start` against a clock that started with it: ahead by no
// more than the output's clock can be wrong, behind by no more than the output's
// latency and the polling.
inline void ExpectFollowsClock(const MediaPlayer& player, int32_t start, Clock::time_point since,
                               int32_t lagAllowed, int32_t leadAllowed = 2)
{
    const int64_t before = MsSince(since);
    const int32_t position = player.Position();
    const int64_t after = MsSince(since);
    EXPECT_LE(position - start, after + leadAllowed);
    EXPECT_GE(position - start, before - lagAllowed);
}

} // namespace qvl::test
