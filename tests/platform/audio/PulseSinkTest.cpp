#include "AudioTestSupport.h"
#include "MediaPlayer.h"
#include "PlaybackClock.h"
#include "PulseSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace qvl::test {
namespace {

// How far the position may read ahead of the time since a seek. PulseAudio's stream
// clock starts the new data exactly; PipeWire's PulseAudio service (0.3.65) reports, after
// a flush, a write index about 500 frames short of what it was sent, so the new data
// seems to start up to 11 ms early until its clock catches up.
int32_t ClockLeadAllowed()
{
    const char* kind = std::getenv("QVL_SOUND_SERVER");
    return kind && std::string(kind) == "pipewire" ? 15 : 2;
}

// The private server of the test environment; a missing one is a broken environment,
// not a reason to skip.
std::shared_ptr<PulseSink> ConnectTestServer()
{
    if (!std::getenv("PULSE_SERVER")) {
        ADD_FAILURE() << "PULSE_SERVER is not set: run the tests from a shell that did 'source scripts/test-env'";
        return nullptr;
    }
    auto sink = PulseSink::Connect();
    EXPECT_TRUE(sink) << "no PulseAudio server answers at " << std::getenv("PULSE_SERVER");
    return sink;
}

TEST(PulseSink, PositionFollowsTheServerThroughASeekAndPauseHolds)
{
    const auto sink = ConnectTestServer();
    ASSERT_TRUE(sink);
    MediaPlayer player(sink);
    EXPECT_FALSE(player.SilentOutput());
    player.FileName = Fixture("cbr-44k-mono.mp3");
    player.Open();
    player.Play();
    // A null sink that was idle plays out what it mixed ahead before a new stream joins.
    ASSERT_TRUE(AwaitFor(milliseconds(5000), [&] { return player.Position() > 0; }));

    player.SetStartPos(1000);
    auto start = Clock::now();
    player.Play();
    EXPECT_EQ(player.Position(), 1000) << "what was queued before the seek is not counted";
    int32_t last = 1000;
    const bool advanced = AwaitFor(milliseconds(2000), [&] {
        const int32_t position = player.Position();
        EXPECT_LE(sink->HeardFrames(), sink->WrittenFrames());
        EXPECT_GE(position, last) << "the position went back";
        last = position;
        return position >= 1300;
    });
    ASSERT_TRUE(advanced);
    // The seek does not flush: what the output held (its 50 ms) and a 5 ms fade-out are
    // heard before the target, and the position holds the target meanwhile.
    ExpectFollowsClock(player, 1000, start, 40 + 50 + 5, ClockLeadAllowed());

    player.PauseToggle();
    ASSERT_EQ(player.Mode(), PlayerMode::Paused);
    const int32_t held = player.Position();
    std::this_thread::sleep_for(milliseconds(100)); // time passes; the position must not
    EXPECT_EQ(player.Position(), held);
    player.PauseToggle();
    EXPECT_TRUE(AwaitFor(milliseconds(1000), [&] { return player.Position() >= held + 50; }));

    player.SetStartPos(2850);
    player.Play();
    ASSERT_TRUE(AwaitFor(milliseconds(2000), [&] { return player.Mode() == PlayerMode::Stopped; }));
    EXPECT_EQ(player.Position(), 3000);
    EXPECT_EQ(sink->HeardFrames(), sink->WrittenFrames());
}

TEST(PulseSink, DefaultOutputFallsBackToSilenceAndTriesTheServerAtEveryOpen)
{
    const char* server = std::getenv("PULSE_SERVER");
    ASSERT_TRUE(server) << "PULSE_SERVER is not set: run the tests from a shell that did 'source scripts/test-env'";
    const std::string real = server;
    setenv("PULSE_SERVER", (real + "-gone").c_str(), 1);
    auto player = MediaPlayer::CreateDefault();
    EXPECT_TRUE(player->SilentOutput());
    player->FileName = Fixture("cbr-22k-mono.mp3");
    player->Open();
    EXPECT_TRUE(player->SilentOutput());

    setenv("PULSE_SERVER", real.c_str(), 1);
    player->Open();
    EXPECT_FALSE(player->SilentOutput());
    player->Play();
    EXPECT_EQ(player->Mode(), PlayerMode::Playing);
}

} // namespace
} // namespace qvl::test
