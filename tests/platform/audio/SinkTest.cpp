#include "AudioTestSupport.h"
#include "MediaPlayer.h"
#include "NullSink.h"
#include "PlaybackClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace qvl::test {
namespace {

TEST(NullSink, PlaysSilentlyInStepWithTheSteadyClock)
{
    auto sink = std::make_shared<NullSink>();
    MediaPlayer player(sink);
    EXPECT_TRUE(player.SilentOutput());
    player.FileName = Fixture("cbr-48k-stereo.mp3");
    player.Open();
    player.SetStartPos(600);
    const auto start = Clock::now();
    player.Play();
    EXPECT_EQ(player.Position(), 600);
    ASSERT_TRUE(AwaitFor(milliseconds(2000), [&] { return player.Position() >= 750; }));
    ExpectFollowsClock(player, 600, start, 15);

    player.PauseToggle();
    const int32_t held = player.Position();
    std::this_thread::sleep_for(milliseconds(60)); // time passes; the position must not
    EXPECT_EQ(player.Position(), held);
    EXPECT_LE(sink->HeardFrames(), int64_t(held - 600) * 48 + 48);

    player.SetStartPos(1900);
    player.Play();
    ASSERT_TRUE(AwaitFor(milliseconds(2000), [&] { return player.Mode() == PlayerMode::Stopped; }));
    EXPECT_EQ(player.Position(), 2000);
}

} // namespace
} // namespace qvl::test
