/*
 * Compares the levels LevelAccumulator writes with values worked out frame by frame: the lowest
 * and highest sample per 256 frames, and the RMS per 10 ms. Sized prepares the arrays, Signal
 * makes stereo sound, and Feed pushes it through one accumulator for a given range. Ranges fed
 * separately into the same VoiceLevels must add up to what one pass gives. FillCoarse, the entry
 * counts and LevelsOf, which handles sound already in memory, are tested after that.
 */
#include "LevelAccumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qvl {
namespace {

VoiceLevels Sized(int64_t frames, int32_t rate) {
    VoiceLevels levels;
    levels.SampleRate = rate;
    levels.Frames = frames;
    // The arrays must have their final size before an accumulator is fed. Samples stay within -1
    // to 1, so a 9 left over marks an entry nobody wrote.
    levels.PeakMin.assign(static_cast<std::size_t>(PeakCount(frames)), 9.0F);
    levels.PeakMax.assign(levels.PeakMin.size(), 9.0F);
    levels.Rms10ms.assign(static_cast<std::size_t>(RmsCount(frames, rate)), 9.0F);
    return levels;
}

// Stereo frames whose channels differ, so the mix shows.
std::vector<float> Signal(int64_t frames) {
    std::vector<float> samples;
    for (int64_t f = 0; f < frames; ++f) {
        // The remainder keeps the sine's argument at 100 or below while making the wave irregular,
        // so a sample put in the wrong entry is likely to show.
        const float left = static_cast<float>(std::sin(0.001 * static_cast<double>(f * f % 100003)));
        samples.push_back(left);
        samples.push_back(0.5F * left + 0.25F);
    }
    return samples;
}

// Feeds [first, end) in reads of an awkward size, as a decoder delivers.
void Feed(VoiceLevels& levels, const std::vector<float>& samples, int64_t first, int64_t end) {
    LevelAccumulator part(levels, first, end);
    // The part says itself where to start reading and when it has enough; its range's edge may
    // fall inside a 10 ms entry, so neither is assumed to match first and end.
    int64_t at = part.FirstFrame();
    while (!part.Complete()) {
        // 1000 is no multiple of 256 or of a 10 ms entry at these rates, so reads end in the
        // middle of entries and sums must carry over to the next Add.
        const auto frames = static_cast<std::size_t>(std::min<int64_t>(1000, levels.Frames - at));
        // Also ends the loop: at the end of the file at stops moving, and a part that never
        // completes would be fed 0 frames forever.
        ASSERT_GT(frames, 0U) << "the part wants frames past the end of the file";
        // Samples are interleaved, two per frame, hence the doubled offset.
        part.Add(samples.data() + 2 * at, frames, 2);
        at += static_cast<int64_t>(frames);
    }
}

TEST(LevelAccumulatorTest, OneStraightPassGivesPeaksAndLevelsOfTheMix) {
    const int32_t rate = 22050;
    const int64_t frames = 5000; // 19 full peak entries and a short one; 22.7 entries of 10 ms
    const std::vector<float> samples = Signal(frames);
    VoiceLevels levels = Sized(frames, rate);
    Feed(levels, samples, 0, frames);

    ASSERT_EQ(levels.PeakMin.size(), 20U);
    ASSERT_EQ(levels.Rms10ms.size(), 23U);
    const auto mix = [&](int64_t f) { return (samples[2 * f] + samples[2 * f + 1]) / 2.0F; };
    for (std::size_t e = 0; e < levels.PeakMin.size(); ++e) {
        float low = 1.0F;
        float high = -1.0F;
        for (int64_t f = int64_t(e) * 256; f < std::min<int64_t>(frames, int64_t(e + 1) * 256); ++f) {
            low = std::min(low, mix(f));
            high = std::max(high, mix(f));
        }
        // Peaks are picked and not summed, so they must match exactly; the RMS below goes through
        // rounding and gets a tolerance.
        EXPECT_EQ(levels.PeakMin[e], low) << e;
        EXPECT_EQ(levels.PeakMax[e], high) << e;
    }
    // 10 ms at 22050 Hz is 220.5 frames: the entries start at 0, 220, 441, 661 ...
    for (std::size_t e = 0; e < levels.Rms10ms.size(); ++e) {
        // Integer division makes entries of 220 or 221 frames, so the mean divides by the actual
        // length. The last entry, 4851 to 5000, has only 149.
        const int64_t from = int64_t(e) * rate / 100;
        const int64_t to = std::min<int64_t>(frames, int64_t(e + 1) * rate / 100);
        double sum = 0.0;
        for (int64_t f = from; f < to; ++f) {
            sum += double(mix(f)) * mix(f);
        }
        EXPECT_NEAR(levels.Rms10ms[e], std::sqrt(sum / double(to - from)), 1e-6) << e;
    }
}

TEST(LevelAccumulatorTest, PartsSideBySideGiveWhatOnePassGives) {
    for (const int32_t rate : {22050, 44100, 48000, 11025}) {
        SCOPED_TRACE(rate);
        // Three full coarse blocks and a short fourth, so one of the parts ends with the file.
        const int64_t frames = 3 * VoiceLevels::CoarseFrames + 12345;
        const std::vector<float> samples = Signal(frames);
        VoiceLevels whole = Sized(frames, rate);
        Feed(whole, samples, 0, frames);

        VoiceLevels parts = Sized(frames, rate);
        // Fed out of order: no part depends on another.
        for (const int64_t part : {2, 0, 3, 1}) {
            Feed(parts, samples, part * VoiceLevels::CoarseFrames,
                 std::min(frames, (part + 1) * VoiceLevels::CoarseFrames));
        }
        EXPECT_EQ(parts.PeakMin, whole.PeakMin);
        EXPECT_EQ(parts.PeakMax, whole.PeakMax);
        // Equal to the last bit, which also means an entry lying across two parts is neither
        // halved nor counted twice.
        EXPECT_EQ(parts.Rms10ms, whole.Rms10ms);
        // Two results with the same gap would still compare equal, so check that no 9 is left.
        EXPECT_EQ(std::count(whole.Rms10ms.begin(), whole.Rms10ms.end(), 9.0F), 0);
    }
}

TEST(LevelAccumulatorTest, CoarseLevelsSpanTheirPeaks) {
    VoiceLevels levels;
    levels.PeakMin.assign(600, -0.1F);
    levels.PeakMax.assign(600, 0.1F);
    // A coarse entry spans 256 peak entries, so 600 make three, the last one short. Indexes 3, 300
    // and 599 put one outlier in each.
    levels.PeakMin[3] = -0.9F;
    levels.PeakMax[300] = 0.7F;
    levels.PeakMax[599] = 0.5F;
    FillCoarse(levels);
    EXPECT_EQ(levels.CoarseMin, (std::vector<float>{-0.9F, -0.1F, -0.1F}));
    EXPECT_EQ(levels.CoarseMax, (std::vector<float>{0.1F, 0.7F, 0.5F}));
}

TEST(LevelAccumulatorTest, EntryCounts) {
    // Counts round up: a single frame past a boundary opens a new entry. A sample rate of 0 gives
    // no entries.
    EXPECT_EQ(PeakCount(0), 0);
    EXPECT_EQ(PeakCount(256), 1);
    EXPECT_EQ(PeakCount(257), 2);
    EXPECT_EQ(CoarseCount(65537), 2);
    EXPECT_EQ(RmsCount(441, 44100), 1);
    EXPECT_EQ(RmsCount(442, 44100), 2);
    EXPECT_EQ(RmsCount(221, 22050), 2); // the second entry starts at frame 220
    EXPECT_EQ(RmsCount(220, 22050), 1);
    EXPECT_EQ(RmsCount(1000, 0), 0);
}

TEST(LevelAccumulatorTest, LevelsOfSoundInMemoryReachItsLastFrame) {
    // Half a second of silence, then a square wave of amplitude 0.5 up to a frame that
    // ends inside a peak entry and inside a 10 ms entry.
    const int32_t rate = 44100;
    // 45334 frames: at 441 per 10 ms that is 102.8, so 103 entries, and at 256 per peak 177.1, so
    // 178. The last peak entry holds just 22 frames.
    const std::size_t frames = 22050 + 22050 + 1234;
    std::vector<float> samples(frames, 0.0F);
    for (std::size_t f = 22050; f < frames; ++f) {
        samples[f] = f % 2 == 0 ? 0.5F : -0.5F;
    }
    const VoiceLevels levels = LevelsOf(samples.data(), frames, rate);
    ASSERT_EQ(levels.Frames, static_cast<int64_t>(frames));
    ASSERT_EQ(levels.Rms10ms.size(), 103U);
    ASSERT_EQ(levels.PeakMax.size(), 178U);
    EXPECT_EQ(levels.CoarseMax.size(), 1U);
    EXPECT_FLOAT_EQ(levels.Rms10ms[49], 0.0F);
    // Entry 50 starts at frame 50 * 441 = 22050, exactly where the wave begins, so no entry mixes
    // silence and sound. The RMS of a square wave equals its amplitude.
    EXPECT_FLOAT_EQ(levels.Rms10ms[50], 0.5F);
    EXPECT_FLOAT_EQ(levels.Rms10ms.back(), 0.5F) << "the short last entry is summed";
    EXPECT_FLOAT_EQ(levels.PeakMax.back(), 0.5F);
    EXPECT_FLOAT_EQ(levels.PeakMin.back(), -0.5F);
    EXPECT_FLOAT_EQ(levels.CoarseMin[0], -0.5F);
    EXPECT_TRUE(LevelsOf(samples.data(), 0, rate).Rms10ms.empty());
}

} // namespace
} // namespace qvl
