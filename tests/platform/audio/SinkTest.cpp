#include "AudioTestSupport.h"
#include "MediaPlayer.h"
#include "NullSink.h"
#include "PlaybackClock.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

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
    // What the output held and the fade-out after it are heard, then the output rests
    // (corked at the first call after that).
    int64_t resting = -1;
    ASSERT_TRUE(AwaitFor(milliseconds(2000), [&] {
        player.Mode();
        const int64_t heard = sink->HeardFrames();
        std::this_thread::sleep_for(milliseconds(20));
        return std::exchange(resting, heard) == heard && sink->HeardFrames() == heard;
    }));
    EXPECT_EQ(player.Position(), held);

    player.SetStartPos(1900);
    player.Play();
    ASSERT_TRUE(AwaitFor(milliseconds(2000), [&] { return player.Mode() == PlayerMode::Stopped; }));
    EXPECT_EQ(player.Position(), 2000);
}

} // namespace
} // namespace qvl::test
