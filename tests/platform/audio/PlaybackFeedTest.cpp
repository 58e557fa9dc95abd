#include "AudioTestSupport.h"
#include "Fader.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PlaybackFeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace qvl::test {
namespace {

constexpr int Rate = 44100;
constexpr int64_t Fade = int64_t(Rate) * PlaybackFeed::FadeMs / 1000;

int64_t FrameAt(int32_t ms)
{
    return int64_t(ms) * Rate / 1000;
}

PlaySpan SpanOf(int32_t endMs, SpanAction action, int32_t wrapToMs)
{
    PlaySpan span;
    span.EndMs = endMs;
    span.Action = action;
    span.WrapToMs = wrapToMs;
    return span;
}

// The player over a file of frame numbers, into a sink that hears 30 ms after it pulls.
class PlaybackFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sink->SetLatencyMs(30);
        sink->KeepSamples(true);
        player.FileName = "frames";
        player.Open();
    }

    std::vector<HeardFrame> Heard() { return ReadFrameNumbers(sink->TakeSamples()); }

    // Advances in steps of ms until done() or the limit; the position is read at every
    // step, as the window's tick does.
    void RunUntil(int32_t limitMs, const std::function<bool()>& done, int32_t stepMs = 10)
    {
        for (int32_t t = 0; t < limitMs && !done(); t += stepMs) {
            sink->Advance(stepMs);
            positions.push_back(player.Position());
        }
    }

    std::shared_ptr<ManualClockSink> sink = std::make_shared<ManualClockSink>();
    MediaPlayer player{sink, [](const std::string&) { return std::make_unique<FrameNumberReader>(10 * Rate); }};
    std::vector<int32_t> positions;
};

// The gains of a fade, frame by frame, against the raised cosine.
void ExpectRamp(const std::vector<HeardFrame>& heard, std::size_t from, int64_t length, bool in)
{
    ASSERT_LE(from + std::size_t(length), heard.size());
    for (int64_t k = 0; k < length; ++k) {
        const double want = in ? Fader::InGain(k, length) : Fader::OutGain(k, length);
        ASSERT_NEAR(heard[from + std::size_t(k)].Gain, want, 1e-6) << "frame " << k << " of a fade " << (in ? "in" : "out");
    }
}

// A run of frames heard at full gain, one after the other, from first to last.
void ExpectFrames(const std::vector<HeardFrame>& heard, std::size_t from, int64_t first, int64_t last)
{
    ASSERT_LE(from + std::size_t(last - first + 1), heard.size());
    for (int64_t f = first; f <= last; ++f) {
        const HeardFrame& h = heard[from + std::size_t(f - first)];
        ASSERT_NEAR(h.Frame, double(f), 0.01) << "heard " << from + std::size_t(f - first);
    }
}

TEST_F(PlaybackFeedTest, AStopAtTheEndFeedsNothingPastItFadesOutAndReadsTheEnd)
{
    player.SetSpan(SpanOf(1000, SpanAction::Stop, 0));
    player.SetStartPos(500);
    player.Play();
    EXPECT_EQ(player.Position(), 500);
    RunUntil(2000, [&] { return player.Mode() == PlayerMode::Stopped; });
    EXPECT_EQ(player.Mode(), PlayerMode::Stopped);
    EXPECT_EQ(player.Position(), 1000) << "a stop at the end mark is not the end of the file";
    EXPECT_LE(positions.back(), 1000);

    sink->Advance(500);
    const std::vector<HeardFrame> heard = Heard();
    const int64_t first = FrameAt(500);
    const int64_t end = FrameAt(1000);
    ASSERT_EQ(int64_t(heard.size()), end - first) << "exactly the span, then nothing";
    ExpectFrames(heard, 0, first, end - 1);
    ExpectRamp(heard, 0, Fade, true);
    ExpectRamp(heard, heard.size() - std::size_t(Fade), Fade, false);
    EXPECT_EQ(player.Position(), 1000);

    // Play goes on from the end mark: the span bounds only what reaches it from before.
    player.Play();
    sink->Advance(100);
    EXPECT_EQ(player.Position(), 1100);
}

TEST_F(PlaybackFeedTest, AWrapFeedsTheTargetAsTheVeryNextFrameAndThePositionNeverReadsTheEnd)
{
    player.SetSpan(SpanOf(1000, SpanAction::Wrap, 400));
    player.SetStartPos(900);
    player.Play();
    RunUntil(1400, [] { return false; }, 7);
    for (const int32_t p : positions) {
        EXPECT_LT(p, 1000);
        EXPECT_GE(p, 400);
    }
    const std::vector<HeardFrame> heard = Heard();
    const int64_t end = FrameAt(1000);
    const int64_t to = FrameAt(400);
    const std::size_t firstPass = std::size_t(end - FrameAt(900));
    const std::size_t pass = std::size_t(end - to);
    ASSERT_GE(heard.size(), firstPass + 2 * pass);
    ExpectFrames(heard, 0, FrameAt(900), end - 1);
    for (std::size_t at = firstPass; at + pass <= heard.size(); at += pass) {
        SCOPED_TRACE(at);
        ExpectFrames(heard, at, to, end - 1);
        ExpectRamp(heard, at - std::size_t(Fade), Fade, false);
        ExpectRamp(heard, at, Fade, true);
    }
}

TEST_F(PlaybackFeedTest, PositionRightAfterAWrapReadsTheTarget)
{
    sink->SetLatencyMs(0);
    player.SetSpan(SpanOf(1000, SpanAction::Wrap, 400));
    player.SetStartPos(950);
    player.Play();
    sink->Advance(49);
    EXPECT_EQ(player.Position(), 999);
    sink->Advance(1);
    EXPECT_EQ(player.Position(), 400);
    sink->Advance(1);
    EXPECT_EQ(player.Position(), 401);
}

// Every frame of the file between the first start and what is heard last is heard
// exactly once: none lost, none twice. What the output held at the pause (the sink's
// latency) is heard whole, then the fade-out; playback goes on after the fade.
TEST_F(PlaybackFeedTest, PauseAndResumeNeitherLoseNorRepeatAFrame)
{
    constexpr int32_t Latency = 30;
    player.Play();
    sink->Advance(333);
    player.PauseToggle();
    const int32_t held = player.Position();
    EXPECT_EQ(held, 333);
    sink->Advance(200);
    EXPECT_EQ(player.Position(), held);
    EXPECT_TRUE(sink->IsPaused()) << "the output rests once its fade-out was heard";
    player.PauseToggle();
    EXPECT_EQ(player.Position(), held + Latency + PlaybackFeed::FadeMs) << "on after what the output held and the fade";
    sink->Advance(100);
    player.Stop();
    sink->Advance(100);
    player.Play();
    sink->Advance(250);
    const int32_t last = player.Position();
    EXPECT_EQ(last, 333 + 100 + 250 + 2 * (Latency + PlaybackFeed::FadeMs));

    std::map<int64_t, int> times;
    int64_t silent = 0;
    for (const HeardFrame& h : Heard()) {
        if (h.Gain == 0)
            ++silent;
        else
            ++times[std::llround(h.Frame)];
    }
    EXPECT_GT(silent, FrameAt(150)) << "the pause is silent";
    for (int64_t f = 0; f < FrameAt(last) - 1; ++f) {
        ASSERT_EQ(times[f], 1) << "frame " << f;
    }
    EXPECT_EQ(times.count(FrameAt(last) + 1), 0u);
}

// Stretched, the output between two junctions is the span's length at that speed, no
// frame of the output comes from past the end, and the position follows what is heard.
TEST_F(PlaybackFeedTest, BoundariesStayExactWhenStretched)
{
    for (const double speed : {0.75, 1.25}) {
        SCOPED_TRACE(speed);
        player.SetSpeed(speed);
        player.SetSpan(SpanOf(1500, SpanAction::Wrap, 500));
        player.SetStartPos(500);
        player.Play();
        sink->TakeSamples();
        int32_t worst = 0;
        for (int i = 0; i < 400; ++i) {
            sink->Advance(10);
            const int32_t position = player.Position();
            const std::vector<HeardFrame> now = ReadFrameNumbers(sink->TakeSamples());
            // The last frame heard, away from the junctions' fades and from the frames
            // before the end mirrored back that fill the stretcher's last sequence.
            const auto loud = [](const HeardFrame& h) { return h.Gain > 0.5; };
            if (!now.empty() && std::all_of(now.begin(), now.end(), loud) && now.back().Frame < double(FrameAt(1500) - 4096))
                worst = std::max(worst, std::abs(position - int32_t(std::llround(now.back().Frame * 1000 / Rate))));
            ASSERT_TRUE(std::all_of(now.begin(), now.end(), [](const HeardFrame& h) { return h.Gain < 1e-3 || h.Frame < double(FrameAt(1500)); }));
        }
        EXPECT_LE(worst, 10) << "heard position against the frames heard, ms";
        player.Stop();
    }

    // The passes, each beginning with its fade-in from the target, are all alike: the
    // stretched span, give or take the stretcher's last sequence (a pass ends where the
    // end mark is heard, not after a fixed count).
    for (const double speed : {0.75, 1.25}) {
        SCOPED_TRACE(speed);
        player.SetSpeed(speed);
        player.SetSpan(SpanOf(1500, SpanAction::Wrap, 500));
        player.SetStartPos(500);
        player.Play();
        sink->TakeSamples();
        sink->Advance(5000);
        const std::vector<HeardFrame> heard = ReadFrameNumbers(sink->TakeSamples());
        std::vector<std::size_t> junctions;
        for (std::size_t i = 0; i < heard.size(); ++i)
            if (heard[i].Gain > 0 && std::llround(heard[i].Frame) == FrameAt(500) && heard[i].Gain < 1e-4)
                junctions.push_back(i);
        ASSERT_GE(junctions.size(), 3u);
        const int64_t pass = std::llround(double(FrameAt(1500) - FrameAt(500)) / speed);
        const auto first = int64_t(junctions[1] - junctions[0]);
        EXPECT_NEAR(double(first), double(pass), double(FrameAt(25)));
        for (std::size_t j = 2; j < junctions.size(); ++j)
            EXPECT_EQ(int64_t(junctions[j] - junctions[j - 1]), first);
        player.Stop();
    }
}

// Stretched, every pass ends on the end mark: the last frame heard is the one before it,
// faded over the last few ms, and nothing follows it (no stretcher tail, no replay of
// the frames before the end) until the next pass fades in at the target.
TEST_F(PlaybackFeedTest, AStretchedPassEndsOnTheEndMarkFadedWithNothingAfter)
{
    sink->SetLatencyMs(0);
    const int64_t end = FrameAt(1500), to = FrameAt(500);
    for (const double speed : {0.75, 1.25}) {
        SCOPED_TRACE(speed);
        player.SetSpeed(speed);
        player.SetSpan(SpanOf(1500, SpanAction::Wrap, 500));
        player.SetStartPos(500);
        player.Play();
        sink->TakeSamples();
        sink->Advance(5000);
        const std::vector<HeardFrame> heard = ReadFrameNumbers(sink->TakeSamples());
        player.Stop();
        // Each pass begins where the target is heard at the start of its fade-in.
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < heard.size(); ++i)
            if (heard[i].Gain > 0 && heard[i].Gain < 1e-4 && std::llround(heard[i].Frame) == to)
                starts.push_back(i);
        ASSERT_GE(starts.size(), 3u);
        for (std::size_t j = 1; j < starts.size(); ++j) {
            SCOPED_TRACE(j);
            std::size_t last = starts[j] - 1;
            while (last > starts[j - 1] && heard[last].Gain < 1e-3)
                --last;
            // The frame heard last, against the one before the end mark.
            EXPECT_NEAR(heard[last].Frame, double(end - 1), double(FrameAt(1))) << "frames";
            for (std::size_t i = starts[j - 1]; i < starts[j]; ++i)
                ASSERT_TRUE(heard[i].Gain < 1e-3 || heard[i].Frame < double(end)) << "from past the end, " << i;
            // A fade, not a cut, and no longer than a stretched fade.
            EXPECT_GT(heard[last - std::size_t(2 * Fade)].Gain, 0.95);
            for (std::size_t i = last - std::size_t(2 * Fade); i < last; ++i)
                ASSERT_LT(std::fabs(heard[i + 1].Gain - heard[i].Gain), 0.05) << i;
        }
    }
}

TEST_F(PlaybackFeedTest, ASpeedChangeTakesEffectWithoutARestart)
{
    player.Play();
    sink->Advance(500);
    const int restarts = sink->Restarts();
    player.SetSpeed(0.75);
    EXPECT_EQ(player.Speed(), 0.75);
    sink->Advance(100);
    const int32_t from = player.Position();
    sink->Advance(1000);
    EXPECT_NEAR(player.Position() - from, 750, 15);
    player.SetSpeed(1.0);
    sink->Advance(100);
    const int32_t back = player.Position();
    sink->Advance(1000);
    EXPECT_NEAR(player.Position() - back, 1000, 2);
    EXPECT_EQ(sink->Restarts(), restarts);
    player.SetSpeed(3);
    EXPECT_EQ(player.Speed(), 1.5);
}

TEST_F(PlaybackFeedTest, ADrillMakesItsPassesAtTheirSpeedsWithExactGapsThenGoesOn)
{
    sink->SetLatencyMs(0);
    PlaySpan drill = SpanOf(1000, SpanAction::Wrap, 500);
    drill.GapMs = 200;
    drill.Passes = 3;
    drill.PassSpeeds = {1.0, 0.75};
    player.SetSpan(drill);
    player.SetStartPos(500);
    player.Play();
    sink->Advance(100);
    EXPECT_EQ(player.CurrentPass(), 1);
    EXPECT_FALSE(player.InGap());
    sink->Advance(450);
    EXPECT_TRUE(player.InGap());
    EXPECT_EQ(player.Position(), 1000);
    sink->Advance(200);
    EXPECT_EQ(player.CurrentPass(), 2);
    EXPECT_FALSE(player.InGap());
    sink->Advance(3000);
    EXPECT_EQ(player.CurrentPass(), 0) << "the drill is over";
    EXPECT_GT(player.Position(), 1000);

    const std::vector<HeardFrame> heard = Heard();
    // Runs of sound and of exact silence, in frames.
    std::vector<std::pair<bool, int64_t>> runs;
    for (const HeardFrame& h : heard) {
        const bool sound = h.Gain != 0;
        if (runs.empty() || runs.back().first != sound)
            runs.push_back({sound, 0});
        ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 7u);
    const int64_t span = FrameAt(1000) - FrameAt(500);
    const int64_t gap = FrameAt(200);
    EXPECT_EQ(runs[0].second, span);
    EXPECT_EQ(runs[1].second, gap);
    EXPECT_NEAR(double(runs[2].second), double(span) / 0.75, double(FrameAt(25))) << "ends where its end is heard";
    EXPECT_EQ(runs[3].second, gap);
    EXPECT_EQ(runs[4].second, span) << "the third pass at the current speed";
    EXPECT_EQ(runs[5].second, gap);
    EXPECT_FALSE(runs[5].first);
    // Then the file goes on from the end.
    const std::size_t after = std::size_t(runs[0].second + runs[1].second + runs[2].second + runs[3].second + runs[4].second + runs[5].second);
    ExpectFrames(heard, after + std::size_t(Fade), FrameAt(1000) + Fade, FrameAt(1000) + Fade + 1000);
}

// Everything a handler asks for reaches the output as one start, at the last target.
TEST_F(PlaybackFeedTest, PlaysPostedTogetherMakeOneStart)
{
    std::vector<std::function<void()>> posted;
    player.SetPoster([&](std::function<void()> call) { posted.push_back(std::move(call)); });
    const int before = sink->Restarts();
    player.Play();
    player.SetStartPos(2000);
    player.Play();
    player.SetStartPos(1000);
    player.Play();
    EXPECT_EQ(player.Position(), 1000);
    EXPECT_EQ(player.Mode(), PlayerMode::Playing);
    ASSERT_EQ(posted.size(), 1u);
    posted.front()();
    EXPECT_EQ(sink->Restarts(), before + 1);
    sink->Advance(100);
    const std::vector<HeardFrame> heard = Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard[std::size_t(Fade)].Frame, double(FrameAt(1000) + Fade), 0.01) << "the first frame heard is the target";
    EXPECT_EQ(player.Position(), 1100);
}

// A lesson in another voice file, chosen while one plays: the old sound fades out, then
// the new file's start fades in, through the same output, as within one file.
TEST_F(PlaybackFeedTest, AnotherFileWhilePlayingFadesTheOldSoundOutFirst)
{
    std::vector<std::function<void()>> posted;
    player.SetPoster([&](std::function<void()> call) { posted.push_back(std::move(call)); });
    player.SetStartPos(300);
    player.Play();
    for (auto& call : std::exchange(posted, {}))
        call();
    sink->Advance(200);
    Heard();
    // As the study window chooses a lesson: open, then play from its start, one handler.
    player.FileName = "another";
    player.Open();
    player.SetStartPos(2000);
    player.Play();
    for (auto& call : std::exchange(posted, {}))
        call();
    EXPECT_EQ(player.Position(), 2000);
    sink->Advance(200);
    EXPECT_EQ(player.Position(), 2200 - 30 - PlaybackFeed::FadeMs) << "from the target once it is heard";

    const std::vector<HeardFrame> heard = Heard();
    const int64_t held = FrameAt(500 + 30) - FrameAt(500);
    ExpectFrames(heard, 0, FrameAt(500), FrameAt(530) - 1);
    ExpectRamp(heard, std::size_t(held), Fade, false);
    ExpectRamp(heard, std::size_t(held + Fade), Fade, true);
    ExpectFrames(heard, std::size_t(held + 2 * Fade), FrameAt(2000) + Fade, FrameAt(2000) + Fade + 1000);
    double step = 0;
    for (std::size_t i = 1; i < heard.size(); ++i)
        step = std::max(step, std::fabs(heard[i].Gain - heard[i - 1].Gain));
    EXPECT_LT(step, 0.01) << "largest step of the gain from one frame to the next";
}

// A play while playing restarts nothing: what the output holds is heard, the old sound
// goes on into a 5 ms fade-out, and the target is the very next frame, faded in. The
// position reads the target from the call on and advances from it once it is heard.
// Plays posted together are heard only at the last target.
TEST_F(PlaybackFeedTest, APlayWhilePlayingFadesTheOldSoundOutIntoTheTarget)
{
    const struct {
        int32_t LatencyMs;
        bool Posted;
    } cases[] = {{0, false}, {30, false}, {30, true}, {7, true}};
    std::vector<std::function<void()>> posted;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "latency " << c.LatencyMs << " posted " << c.Posted);
        player.SetPoster(nullptr);
        sink->SetLatencyMs(c.LatencyMs);
        player.Stop();
        player.SetStartPos(100);
        player.Play();
        sink->Advance(200);
        Heard();
        const int restarts = sink->Restarts();
        const int32_t target = 4321;
        if (c.Posted) {
            player.SetPoster([&](std::function<void()> call) { posted.push_back(std::move(call)); });
            player.SetStartPos(7000);
            player.Play();
        }
        player.SetStartPos(target);
        player.Play();
        EXPECT_EQ(player.Position(), target);
        for (auto& call : std::exchange(posted, {}))
            call();
        EXPECT_EQ(player.Position(), target);
        EXPECT_EQ(sink->Restarts(), restarts) << "no flush";
        sink->Advance(c.LatencyMs + PlaybackFeed::FadeMs);
        EXPECT_EQ(player.Position(), target) << "held until the target is heard";
        sink->Advance(100);
        EXPECT_EQ(player.Position(), target + 100);

        const std::vector<HeardFrame> heard = Heard();
        const int64_t held = FrameAt(300 + c.LatencyMs) - FrameAt(300);
        ExpectFrames(heard, 0, FrameAt(300), FrameAt(300 + c.LatencyMs) - 1);
        ExpectRamp(heard, std::size_t(held), Fade, false);
        for (int64_t k = 0; k < Fade; ++k)
            ASSERT_NEAR(heard[std::size_t(held + k)].Frame, double(FrameAt(300 + c.LatencyMs) + k), 0.1) << "fade-out frame " << k;
        ExpectRamp(heard, std::size_t(held + Fade), Fade, true);
        for (int64_t k = 0; k < Fade; ++k)
            ASSERT_NEAR(heard[std::size_t(held + Fade + k)].Frame, double(FrameAt(target) + k), 0.1) << "fade-in frame " << k;
        ASSERT_EQ(heard.size(), std::size_t(FrameAt(300 + c.LatencyMs + PlaybackFeed::FadeMs + 100) - FrameAt(300)));
        ExpectFrames(heard, std::size_t(held + 2 * Fade), FrameAt(target) + Fade, FrameAt(target) + int64_t(heard.size()) - held - Fade - 1);
    }
}

} // namespace
} // namespace qvl::test
