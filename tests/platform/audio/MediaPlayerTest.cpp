/*
 * Drives a MediaPlayer on an output whose clock moves only when a test calls Advance, so positions
 * can be checked to the millisecond without waiting. A typical test opens a fixture, sets a start,
 * plays, pauses or stops, and then checks mode and position; one also compares the samples handed
 * to the sink with a plain decode. Where the clock runs on after a pause or stop, the next start
 * lies PlaybackFeed::FadeMs later, because the fade-out was heard too. The last test counts walks
 * in the index cache that the whole process shares.
 */
#include "AudioTestSupport.h"
#include "Fader.h"
#include "PlaybackFeed.h"
#include "FrameIndexCache.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace qvl::test {
namespace {

class MediaPlayerTest : public ::testing::Test {
protected:
    // Leaves the player open but stopped. A failed ASSERT returns from this helper only, not from
    // the test that called it.
    void OpenFixture(const char* name, int32_t expectedLength)
    {
        player.FileName = Fixture(name);
        player.Open();
        ASSERT_TRUE(player.IsOpen());
        ASSERT_EQ(player.Length(), expectedLength);
    }

    // Declared before the player because members are initialised in this order and the player
    // takes the sink. The test keeps its own share to move the clock.
    std::shared_ptr<ManualClockSink> sink = std::make_shared<ManualClockSink>();
    MediaPlayer player{sink};
};

// An EMCIDeviceError with another text fails the check; an exception of another type passes
// through and fails the test.
void ExpectNoDevice(const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const EMCIDeviceError& e) {
        EXPECT_STREQ(e.what(), "No MCI device open");
    }
}

TEST_F(MediaPlayerTest, WithoutAFileOnlyPositionAndModeAnswer)
{
    ExpectNoDevice([&] { player.Play(); });
    ExpectNoDevice([&] { player.Stop(); });
    ExpectNoDevice([&] { player.PauseToggle(); });
    ExpectNoDevice([&] { player.Length(); });
    EXPECT_EQ(player.Position(), 0);
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_FALSE(player.IsOpen());
}

TEST_F(MediaPlayerTest, FailedOpenLeavesNothingOpen)
{
    OpenFixture("cbr-44k-mono.mp3", 3000);
    player.Play();
    sink->Advance(400);
    player.FileName = Fixture("text.mp3");
    // The file that was playing is given up as well: the position reads 0 afterwards, not the 400
    // ms reached before.
    EXPECT_THROW(player.Open(), EMCIDeviceError);
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(sink->IsOpen());
    EXPECT_EQ(player.Mode(), PlayerMode::NotOpen);
    EXPECT_EQ(player.Position(), 0);
    ExpectNoDevice([&] { player.Play(); });
    ExpectNoDevice([&] { player.Length(); });
}

TEST(MediaPlayer, OutputThatRefusesTheFileFailsTheOpen)
{
    // The voice file itself is good, so the error can only come from the output. A plain Error
    // thrown there must reach the caller as an EMCIDeviceError that names the file and keeps the
    // reason.
    class RefusingSink : public ManualClockSink {
    public:
        void Open(const AudioFormat&, AudioSource&) override { throw Error("the output is busy"); }
    };
    MediaPlayer player(std::make_shared<RefusingSink>());
    player.FileName = Fixture("cbr-44k-mono.mp3");
    try {
        player.Open();
        ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open voice file \"" + player.FileName + "\": the output is busy");
    }
    EXPECT_FALSE(player.IsOpen());
    ExpectNoDevice([&] { player.Play(); });
}

TEST_F(MediaPlayerTest, PositionFollowsTheClockAndStopKeepsIt)
{
    OpenFixture("cbr-44k-mono.mp3", 3000);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 0);
    sink->Advance(100);
    EXPECT_EQ(player.Position(), 0) << "nothing plays before Play";

    player.Play();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    int32_t expected = 0;
    // Uneven steps, summing to 1, 8, 31, 81 and 414, so that rounding which builds up from one
    // step to the next would show.
    for (const int32_t step : {1, 7, 23, 50, 333}) {
        sink->Advance(step);
        expected += step;
        EXPECT_EQ(player.Position(), expected);
    }

    player.Stop();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    // Time passing while stopped does not move the position, yet it lets the fade-out be heard,
    // which the next Play then skips.
    sink->Advance(250);
    EXPECT_EQ(player.Position(), expected);
    player.Play(); // from where it stopped: after the fade-out heard once it was stopped
    expected += PlaybackFeed::FadeMs;
    EXPECT_EQ(player.Position(), expected);
    sink->Advance(100);
    EXPECT_EQ(player.Position(), expected + 100);
}

TEST_F(MediaPlayerTest, PauseToggleSwitchesOnlyBetweenPlayingAndPaused)
{
    OpenFixture("cbr-48k-stereo.mp3", 2000);
    player.PauseToggle(); // stopped: nothing
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);

    player.Play();
    sink->Advance(300);
    player.PauseToggle();
    EXPECT_EQ(player.Mode(), PlayerMode::Paused);
    sink->Advance(500);
    EXPECT_EQ(player.Position(), 300);
    player.PauseToggle();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    sink->Advance(200);
    // The fade-out after the pause was heard: playback went on after it.
    EXPECT_EQ(player.Position(), 500 + PlaybackFeed::FadeMs);

    // Paused, then stopped: the toggle no longer resumes.
    player.PauseToggle();
    player.Stop();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    player.PauseToggle();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 500 + PlaybackFeed::FadeMs);
}

TEST_F(MediaPlayerTest, EndOfFileStopsAtTheLengthAndPlayStartsOver)
{
    OpenFixture("cbr-22k-mono.mp3", 4000);
    // 3900 + 99 leaves one millisecond to play; the next 50 would lead to 4049, but the position
    // must hold at 4000.
    player.SetStartPos(3900);
    player.Play();
    sink->Advance(99);
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    EXPECT_EQ(player.Position(), 3999);
    sink->Advance(50);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 4000);
    player.PauseToggle();
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);

    // Going on from where it stopped would mean the end of the file, so Play begins at 0 instead.
    player.Play();
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    EXPECT_EQ(player.Position(), 0);
    sink->Advance(10);
    EXPECT_EQ(player.Position(), 10);
}

// A play right after a resume, before the output has pulled again, reaches the output as
// that resume's start: the resume's restart must not be lost under it.
TEST_F(MediaPlayerTest, APlayRightAfterAResumeStartsThereAndRunsToTheEnd)
{
    OpenFixture("cbr-22k-mono.mp3", 4000);
    player.SetStartPos(1000);
    player.Play();
    player.PauseToggle();
    sink->Advance(200);
    // No Advance stands between this resume and the play below, so the output sees both at once.
    // From 3950, 20 ms lead to 3970, and the next 500 run past the 30 that are left.
    player.PauseToggle();
    player.SetStartPos(3950);
    player.Play();
    EXPECT_EQ(player.Position(), 3950);
    sink->Advance(20);
    EXPECT_EQ(player.Position(), 3970);
    sink->Advance(500);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 4000);
}

TEST_F(MediaPlayerTest, PendingStartIsKeptUntilThePlayThatConsumesIt)
{
    player.SetStartPos(2000); // before any file: kept through open
    OpenFixture("cbr-44k-mono.mp3", 3000);
    EXPECT_EQ(player.Position(), 0) << "setting it does not seek";
    player.SetStartPos(1200); // replaces the earlier one
    player.Play();
    EXPECT_EQ(player.Position(), 1200);
    sink->Advance(100);
    player.Stop();
    player.Play(); // consumed: goes on from where it stopped
    // 1200 + 100, with no fade added: the clock did not move between Stop and Play, so none of the
    // fade-out was heard.
    EXPECT_EQ(player.Position(), 1300);

    // A start that no Play has used yet also outlives Close and the open of another file.
    player.SetStartPos(700);
    player.Close();
    OpenFixture("vbr-44k-stereo.mp3", 3000);
    player.Play();
    EXPECT_EQ(player.Position(), 700);

    // Right after an open, Play starts at the beginning, wherever the last file stood.
    OpenFixture("vbr-44k-stereo.mp3", 3000);
    player.Play();
    EXPECT_EQ(player.Position(), 0);
}

TEST_F(MediaPlayerTest, StartsOutsideTheFileAreClamped)
{
    OpenFixture("cbr-44k-mono.mp3", 3000);
    player.SetStartPos(-500);
    player.Play();
    EXPECT_EQ(player.Position(), 0);
    player.SetStartPos(99999);
    player.Play();
    // The start is clamped to 3000, the very end, and the output needs one step of the clock to
    // find that nothing is left.
    sink->Advance(1);
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 3000);
}

// What the sink receives after a seek is the file from exactly that sample on.
TEST_F(MediaPlayerTest, PlayFromAStartHandsTheSinkThatVerySample)
{
    const struct {
        const char* File;
        int32_t StartMs;
        int Channel;
        // The frame of the loudest sample in that channel, counted from the start of the file.
        // Each StartMs lies less than 100 ms before it, so the click falls inside the stretch that
        // is heard.
        int64_t Click;
    } cases[] = {
        {"cbr-44k-mono.mp3", 1490, 0, 66150},
        {"vbr-44k-stereo.mp3", 2020, 1, 90000},
        {"cbr-22k-mono.mp3", 2480, 0, 55000},
        {"cbr-48k-stereo.mp3", 1480, 0, 72000},
        {"vbr-22k-mono-untagged.mp3", 2500, 0, 55000 + 1105},
    };
    sink->KeepSamples(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        player.FileName = Fixture(c.File);
        player.Open();
        const Decoded straight = StraightDecode(player.FileName);
        player.SetStartPos(c.StartMs);
        player.Play();
        // Drops whatever the sink holds already, the previous case's samples included, so that
        // heard is exactly the 100 ms that follow.
        sink->TakeSamples();
        sink->Advance(100);
        const std::vector<float> heard = sink->TakeSamples();
        // At 44100 Hz, a start of 1490 ms is frame 65709, and a click at 66150 must then be heard
        // 441 frames in.
        const int64_t first = int64_t(c.StartMs) * straight.Format.Rate / 1000;
        ASSERT_EQ(int64_t(heard.size()), int64_t(straight.Format.Rate) / 10 * straight.Format.Channels);
        // The first few ms rise from silence; the file itself from there on.
        const int64_t fade = int64_t(straight.Format.Rate) * PlaybackFeed::FadeMs / 1000;
        const int channels = straight.Format.Channels;
        for (int64_t f = 0; f < fade; ++f)
            for (int ch = 0; ch < channels; ++ch)
                ASSERT_NEAR(heard[std::size_t(f * channels + ch)], straight.At(first + f, ch) * Fader::InGain(f, fade), SameSample);
        // Past the fade the gain is 1, so the samples must match the plain decode; a seek that
        // lands one frame off fails here.
        EXPECT_LT(LargestDifference({heard.begin() + std::ptrdiff_t(fade * channels), heard.end()}, straight, first + fade), SameSample);
        EXPECT_EQ(LoudestFrame(heard, straight.Format.Channels, c.Channel, 0, straight.Format.Rate / 10), c.Click - first);
    }
}

TEST(FrameIndexCache, ReopeningTheSameFileDoesNotWalkItAgain)
{
    // The process number keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("qvl-index-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path copy = dir / "voice.mp3";
    std::filesystem::copy_file(Fixture("vbr-44k-stereo.mp3"), copy, std::filesystem::copy_options::overwrite_existing);

    MediaPlayer player(std::make_shared<ManualClockSink>());
    auto& cache = FrameIndexCache::Instance();
    // Earlier tests in the same process have already added to this count, so only differences from
    // it mean anything.
    const int64_t before = cache.Walks();
    player.FileName = copy.string();
    player.Open();
    EXPECT_EQ(cache.Walks(), before + 1);
    player.Open();
    player.Close();
    player.FileName = (dir / "." / "voice.mp3").string(); // another spelling of the same file
    player.Open();
    EXPECT_EQ(cache.Walks(), before + 1);

    // A file that changed is walked again.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
    // Only the modification time changes; the access time is omitted and the bytes stay the same.
    // That is enough for a new walk, and the length is still 3000.
    ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    player.Open();
    EXPECT_EQ(cache.Walks(), before + 2);
    EXPECT_EQ(player.Length(), 3000);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace qvl::test
