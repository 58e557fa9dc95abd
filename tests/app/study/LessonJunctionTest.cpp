/*
 * Compares, sample by sample, what is heard when another lesson of the playing voice file is
 * selected. The fixture numbers the frames, so the recording can be read back as source frame and
 * gain. It is then checked in four consecutive stretches: the sound the output already held, the
 * fade-out, the fade-in and the new lesson at full gain.
 */
#include "PracticeFixture.h"

#include "Fader.h"
#include "PlaybackFeed.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

class LessonJunctionTest : public PracticeFixture {};

// Another lesson of the voice file that is playing: the old sound goes on through what
// the output holds, fades out, and the new lesson's start mark is the very next frame,
// faded in. Closing the output would cut the old sound where it stood.
TEST_F(LessonJunctionTest, ALessonOfTheSameFileFadesTheOldSoundOutIntoItsStartMark) {
    constexpr int32_t LatencyMs = 30;
    constexpr int64_t Fade = int64_t(Rate) * PlaybackFeed::FadeMs / 1000;
    const auto frameAt = [](int32_t ms) { return int64_t(ms) * Rate / 1000; };
    FrameNumbers = true;
    CreatePracticeWindows();
    Sink->SetLatencyMs(LatencyMs);
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    Sink->KeepSamples(true);
    Advance(300);
    // Drops the first 300 ms, so index 0 of the next recording is the frame at FirstStart + 300.
    Sink->TakeSamples();
    const int restarts = Sink->Restarts();

    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(1));
    EXPECT_EQ(Player->Position(), SecondStart);
    Advance(LatencyMs + PlaybackFeed::FadeMs + 100);
    EXPECT_EQ(Sink->Restarts(), restarts) << "no flush";
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(Player->Position(), SecondStart + 100);

    const std::vector<test::HeardFrame> heard = test::ReadFrameNumbers(Sink->TakeSamples());
    // Both ends are turned into frames before subtracting, so integer rounding falls as it does in
    // the absolute frame numbers checked below.
    const int64_t held = frameAt(FirstStart + 300 + LatencyMs) - frameAt(FirstStart + 300);
    const int64_t afterFade = held + 2 * Fade;
    // The fade-in lies inside the last 100 ms and adds no length of its own. A wrong size must end
    // the test here, because the loops index by these lengths.
    ASSERT_EQ(heard.size(), std::size_t(frameAt(FirstStart + 300 + LatencyMs + PlaybackFeed::FadeMs + 100) -
                                        frameAt(FirstStart + 300)));
    for (int64_t k = 0; k < held; ++k) {
        ASSERT_NEAR(heard[std::size_t(k)].Frame, double(frameAt(FirstStart + 300) + k), 0.01) << "held " << k;
        ASSERT_NEAR(heard[std::size_t(k)].Gain, 1.0, 1e-6) << "held " << k;
    }
    for (int64_t k = 0; k < Fade; ++k) {
        const test::HeardFrame& out = heard[std::size_t(held + k)];
        ASSERT_NEAR(out.Frame, double(frameAt(FirstStart + 300 + LatencyMs) + k), 0.1) << "fade-out " << k;
        ASSERT_NEAR(out.Gain, Fader::OutGain(k, Fade), 1e-6) << "fade-out " << k;
        const test::HeardFrame& in = heard[std::size_t(held + Fade + k)];
        ASSERT_NEAR(in.Frame, double(frameAt(SecondStart) + k), 0.1) << "fade-in " << k;
        ASSERT_NEAR(in.Gain, Fader::InGain(k, Fade), 1e-6) << "fade-in " << k;
    }
    // The start mark's frame is heard at held + Fade, so the first index here, held + 2 * Fade,
    // carries the frame Fade past the mark.
    for (int64_t k = afterFade; k < int64_t(heard.size()); ++k) {
        ASSERT_NEAR(heard[std::size_t(k)].Frame, double(frameAt(SecondStart) + k - held - Fade), 0.01) << "after " << k;
        ASSERT_NEAR(heard[std::size_t(k)].Gain, 1.0, 1e-6) << "after " << k;
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

} // namespace
} // namespace qvl
