/*
 * Builds tables of 10 ms levels with known speech and pauses and checks what is found in them: a
 * threshold, runs of speech, sentences and the extent of a whole take. FindSpeechRuns gives the
 * bare runs, FindSentences joins runs over short pauses and adds a margin of up to 150 ms on each
 * side, and SpeechExtent spans everything from the first speech to the last. The expected spans
 * follow from the lengths of the pieces, so changing a piece moves the numbers that go with it.
 */
#include "SpeechLevels.h"
#include "SpeechRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace qvl {

// GoogleTest finds this by argument-dependent lookup, which does not see into an unnamed
// namespace, so it has to stand directly in the namespace of MsSpan.
void PrintTo(const MsSpan& span, std::ostream* out) {
    *out << "[" << span.StartMs << ", " << span.EndMs << ")";
}

namespace {

// 8000 ms in all, with speech at 1000 to 2500, 3200 to 4400 and 5000 to 7000.
const std::vector<Piece> ThreeSentences{Quiet(1000), Talk(1500), Quiet(700), Talk(1200),
                                        Quiet(600),  Talk(2000), Quiet(1000)};

struct Recording {
    const char* Name;
    // Moves the syllables only, while the noise keeps its own level: a gain of -20 puts the
    // syllables at -32 and -42 dB, over noise at -55.
    double GainDb;
    double NoiseDb;
};

// The same speech, louder and softer, clean and under noise: a threshold that is not
// taken from the recording's own levels cannot find all of these.
const Recording Recordings[] = {
    {"clean", 0.0, DigitalSilence},
    {"clean and soft", -25.0, DigitalSilence},
    {"noisy", 0.0, -40.0},
    {"soft under noise", -20.0, -55.0},
    {"loud noise", 0.0, -34.0},
};

TEST(SpeechRunsTest, FindsTheSpeechOfEveryRecordingExactly) {
    for (const Recording& recording : Recordings) {
        SCOPED_TRACE(recording.Name);
        const std::vector<float> levels =
            Levels(ThreeSentences, recording.GainDb, recording.NoiseDb);
        EXPECT_EQ(FindSpeechRuns(levels, 0, LengthOf(ThreeSentences)), SpeechOf(ThreeSentences));
    }
}

TEST(SpeechRunsTest, SentencesReachIntoThePausesAroundThem) {
    for (const Recording& recording : Recordings) {
        SCOPED_TRACE(recording.Name);
        const std::vector<float> levels =
            Levels(ThreeSentences, recording.GainDb, recording.NoiseDb);
        // Each run grows by 150 ms at both ends, so 3200 to 4400 becomes 3050 to 4550. The pauses
        // of 700 and 600 ms have room for two margins.
        const std::vector<MsSpan> expected{{850, 2650}, {3050, 4550}, {4850, 7150}};
        EXPECT_EQ(FindSentences(levels, 0, LengthOf(ThreeSentences)), expected);
    }
}

struct SpanCase {
    const char* Name;
    std::vector<Piece> Pieces;
    // The span to search, in ms from the start of the table. Runs and Sentences count from that
    // start too, not from FromMs, and are cut at the edges of the span.
    int32_t FromMs;
    int32_t ToMs;
    // The cases close in on the pause lengths that matter: 200 ms splits nothing, 300 ms splits
    // the runs but not the sentence, and 400 ms splits both.
    std::vector<MsSpan> Runs;
    std::vector<MsSpan> Sentences;
};

// The speech itself stands every 500 ms in a 60 ms closure; pieces of speech below
// begin and end on syllables.
const SpanCase SpanCases[] = {
    {"no pause at all: one sentence, the whole span",
     {Quiet(3000), Talk(6000), Quiet(3000)}, 4000, 8000, {{4000, 8000}}, {{4000, 8000}}},
    {"one long pause",
     {Quiet(500), Talk(2000), Quiet(5000), Talk(2000), Quiet(500)}, 0, 10000,
     {{500, 2500}, {7500, 9500}}, {{350, 2650}, {7350, 9650}}},
    {"speech to the very edges of the span",
     {Quiet(1000), Talk(2000), Quiet(800), Talk(2000), Quiet(1000)}, 1500, 5000,
     {{1500, 3000}, {3800, 5000}}, {{1500, 3150}, {3650, 5000}}},
    {"a span inside a long pause holds nothing",
     {Quiet(1000), Talk(1500), Quiet(6000), Talk(1500)}, 3000, 8000, {}, {}},
    {"a pause of a comma splits the speech, not the sentence",
     {Quiet(1000), Talk(1500), Quiet(300), Talk(1000), Quiet(1000)}, 0, 4800,
     {{1000, 2500}, {2800, 3800}}, {{850, 3950}}},
    {"a sentence's pause",
     {Quiet(1000), Talk(1500), Quiet(400), Talk(1000), Quiet(1000)}, 0, 4900,
     {{1000, 2500}, {2900, 3900}}, {{850, 2650}, {2750, 4050}}},
    {"a dip inside a word does not split it",
     {Quiet(1000), Talk(1000), Quiet(200), Talk(1000), Quiet(1000)}, 0, 4200,
     {{1000, 3200}}, {{850, 3350}}},
    {"a short run beside speech joins it",
     {Quiet(1000), Talk(1500), Quiet(300), Talk(150), Quiet(1500)}, 0, 4450,
     {{1000, 2950}}, {{850, 3100}}},
    {"a click far from speech is dropped",
     {Quiet(1000), Talk(1500), Quiet(1500), Talk(100), Quiet(1500)}, 0, 5600,
     {{1000, 2500}}, {{850, 2650}}},
    {"a burst of noise beside a pause does not shorten it",
     {Quiet(1000), Talk(1500), Quiet(200), Talk(20), Quiet(250), Talk(1000), Quiet(1000)}, 0, 4970,
     {{1000, 2500}, {2970, 3970}}, {{850, 2650}, {2820, 4120}}},
    {"silence only", {Quiet(5000)}, 0, 5000, {}, {}},
};

TEST(SpeechRunsTest, SpansOfATable) {
    for (const SpanCase& c : SpanCases) {
        SCOPED_TRACE(c.Name);
        // Noise must not move a boundary, so the same spans are expected with and without it.
        for (const double noiseDb : {DigitalSilence, -42.0}) {
            SCOPED_TRACE(noiseDb);
            const std::vector<float> levels = Levels(c.Pieces, 0.0, noiseDb);
            EXPECT_EQ(FindSpeechRuns(levels, c.FromMs, c.ToMs), c.Runs);
            EXPECT_EQ(FindSentences(levels, c.FromMs, c.ToMs), c.Sentences);
        }
    }
}

TEST(SpeechRunsTest, APauseShorterThanTheMarginsIsSplitInItsMiddle) {
    const std::vector<Piece> pieces{Quiet(1000), Talk(1500), Quiet(260), Talk(1000), Quiet(1000)};
    SpeechParams params;
    // With the default, a pause this short would not part two sentences, as the 300 ms comma pause
    // in SpanCases shows, and there would be no boundary to place.
    params.SentencePauseMs = params.MinPauseMs;
    // Full margins would reach forward to 2650 and back to 2610 and so overlap; both sentences end
    // instead at 2630, the middle of the pause from 2500 to 2760.
    const std::vector<MsSpan> expected{{850, 2630}, {2630, 3910}};
    EXPECT_EQ(FindSentences(Levels(pieces), 0, 4760, params), expected);
}

TEST(SpeechRunsTest, WaveringAroundTheThresholdIsOneRun) {
    // Speech that falls to a level between where runs begin and where they end.
    std::vector<float> levels = Levels({Quiet(1000), Talk(1000), Quiet(1000)}, 0.0, -45.0);
    // Taken before the dip is written and handed to FindSpeechRuns below, so the changed levels
    // have no part in setting it.
    const SpeechThreshold threshold = FindSpeechThreshold(levels, 0, 3000);
    ASSERT_EQ(threshold.Verdict, SpeechThreshold::Kind::Contrast);
    ASSERT_LT(threshold.LeaveLevel, threshold.EnterLevel);
    // The geometric mean lies strictly between two different positive levels, and the check above
    // makes sure that they differ. For amplitudes it is the middle in decibels.
    const float between = std::sqrt(threshold.LeaveLevel * threshold.EnterLevel);
    // Inside the speech, 300 ms that would be a pause without the hysteresis.
    for (std::size_t i = 130; i < 160; ++i) {
        // Levels 130 to 159 stand for 1300 to 1600 ms, well inside the speech from 1000 to 2000.
        levels[i] = between;
    }
    const std::vector<MsSpan> expected{{1000, 2000}};
    EXPECT_EQ(FindSpeechRuns(levels, 0, 3000, threshold), expected);
}

TEST(SpeechRunsTest, TheThresholdComesFromTheLevelsAroundTheSpan) {
    const std::vector<float> clean = Levels(ThreeSentences);
    const std::vector<float> noisy = Levels(ThreeSentences, 0.0, -40.0);
    const SpeechThreshold quiet = FindSpeechThreshold(clean, 0, 8000);
    const SpeechThreshold loud = FindSpeechThreshold(noisy, 0, 8000);
    EXPECT_EQ(quiet.Verdict, SpeechThreshold::Kind::Contrast);
    EXPECT_EQ(loud.Verdict, SpeechThreshold::Kind::Contrast);
    // Noise at -40 with 3 dB of jitter lies between -43 and -37, and the floor is expected near
    // its lower end.
    EXPECT_NEAR(loud.FloorDb, -43.0, 2.0);
    EXPECT_NEAR(loud.SpeechDb, -12.0, 1.0);
    // Above the noise, below the syllables.
    EXPECT_GT(loud.LeaveLevel, Amplitude(-37.0));
    // The softer syllables stand at -22 dB, so a higher level here would keep them from starting a
    // run.
    EXPECT_LT(loud.EnterLevel, Amplitude(-22.0));
    EXPECT_LT(quiet.EnterLevel, loud.LeaveLevel);
    // A span of speech alone takes its floor from the pauses on either side of it.
    EXPECT_EQ(FindSpeechThreshold(noisy, 1200, 2400).FloorDb, loud.FloorDb);

    // Steady levels, loud or soft, are no speech.
    EXPECT_EQ(FindSpeechThreshold(Levels({Quiet(4000)}, 0.0, -70.0), 0, 4000).Verdict,
              SpeechThreshold::Kind::NoSpeech);
    // 4000 ms at one level, louder than the softer syllables elsewhere: without contrast, loudness
    // alone does not count as speech.
    const std::vector<float> hum(400, static_cast<float>(Amplitude(-15.0)));
    EXPECT_EQ(FindSpeechThreshold(hum, 0, 4000).Verdict, SpeechThreshold::Kind::NoSpeech);
    EXPECT_TRUE(FindSpeechRuns(hum, 0, 4000).empty());
}

TEST(SpeechRunsTest, SpansOutsideTheLevelsHoldNothing) {
    const std::vector<float> levels = Levels(ThreeSentences);
    EXPECT_TRUE(FindSpeechRuns({}, 0, 1000).empty());
    EXPECT_TRUE(FindSentences({}, 0, 1000).empty());
    // The table ends at 8000 ms, so this span begins beyond it; the two after it are empty and
    // reversed.
    EXPECT_TRUE(FindSentences(levels, 9000, 20000).empty());
    EXPECT_TRUE(FindSentences(levels, 3000, 3000).empty());
    EXPECT_TRUE(FindSentences(levels, 3000, 1000).empty());
    // A span running past the end of the levels ends with them.
    const std::vector<MsSpan> tail{{4850, 7150}};
    // The second sentence's speech ends at 4400, so a span from 4500 holds only the third.
    EXPECT_EQ(FindSentences(levels, 4500, 20000), tail);
}

// The extent runs from 150 ms before the first run to 150 ms after the last, cut to the take.
// Speech from 800 to 3300 gives 650 to 3450, while a lead of 100 ms lets the start go back only to
// 0. Pauses in between stay inside, even one of 900 ms that would part two sentences.
TEST(SpeechRunsTest, ATakeIsTrimmedToItsSpeechWithTheSentencesMargins) {
    struct Case {
        const char* Name;
        std::vector<Piece> Pieces;
        MsSpan Extent;
    };
    const Case cases[] = {
        {"speech between silences",
         {Quiet(800), Talk(1500), Quiet(300), Talk(700), Quiet(1200)}, {650, 3450}},
        {"two sentences: both kept",
         {Quiet(500), Talk(1000), Quiet(900), Talk(800), Quiet(600)}, {350, 3350}},
        {"speech from the first sample to the last", {Talk(2000)}, {0, 2000}},
        {"a margin shorter than the lead", {Quiet(100), Talk(1500), Quiet(60)}, {0, 1660}},
        {"silence only", {Quiet(3000)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const Recording& recording : Recordings) {
            SCOPED_TRACE(recording.Name);
            const std::vector<float> levels =
                Levels(c.Pieces, recording.GainDb, recording.NoiseDb);
            EXPECT_EQ(SpeechExtent(levels, LengthOf(c.Pieces)), c.Extent);
        }
    }
}

} // namespace
} // namespace qvl
