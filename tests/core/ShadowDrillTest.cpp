#include "ShadowDrill.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvl {
namespace {

struct SpanCase {
    const char* Name;
    DrillOptions Options;
    int32_t GapMs;
    int Passes;
    std::vector<double> Speeds;
};

TEST(ShadowDrillTest, PassesPausesAndLadders) {
    const MsSpan sentence{2000, 3300}; // 1.3 s
    const std::vector<SpanCase> cases{
        {"three at the learner's speed, pause of its length", {3, 2, 0}, 1300, 3, {}},
        {"no pause", {2, 0, 0}, 0, 2, {}},
        {"half its length", {1, 1, 0}, 650, 1, {}},
        {"twice its length", {4, 4, 0}, 2600, 4, {}},
        {"ladder longer than the passes stops early", {1, 2, 2}, 1300, 1, {0.5}},
        {"ladder climbs and stays on its last step", {4, 2, 1}, 1300, 4, {0.75, 1.0, 1.0, 1.0}},
        {"three steps for three passes", {3, 3, 2}, 1950, 3, {0.5, 0.75, 1.0}},
        {"until told: the ladder as it is", {0, 2, 1}, 1300, 0, {0.75, 1.0}},
        {"out-of-range options are brought into range",
         {12, 9, 7},
         2600,
         9,
         std::vector<double>{0.5, 0.75, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const DrillSpan span = DrillSpanFor(sentence, c.Options);
        EXPECT_EQ(span.StartMs, sentence.StartMs);
        EXPECT_EQ(span.EndMs, sentence.EndMs);
        EXPECT_EQ(span.GapMs, c.GapMs);
        EXPECT_EQ(span.Passes, c.Passes);
        EXPECT_EQ(span.PassSpeeds, c.Speeds);
    }
}

// Sentences with a pause between the first two; the last two meet.
const std::vector<MsSpan> Three{{1000, 2000}, {2500, 3500}, {3500, 4500}};

struct FollowStep {
    int32_t Ms;
    bool Moved;
    int Current;
};

void Walk(ShadowDrill& drill, const std::vector<FollowStep>& steps) {
    for (const FollowStep& s : steps) {
        SCOPED_TRACE(s.Ms);
        EXPECT_EQ(drill.Follow(s.Ms), s.Moved);
        EXPECT_EQ(drill.Current(), s.Current);
    }
}

TEST(ShadowDrillTest, FollowsALessonSentenceBySentence) {
    ShadowDrill drill(Three);
    Walk(drill, {
                    {0, false, -1},   // lead-in
                    {1000, true, 0},  // the first sentence is taken up
                    {2000, false, 0}, // its end: the pauses read there
                    {1000, false, 0}, // a wrap back to its start
                    {2100, false, 0}, // passes done, in the pause after it
                    {2500, true, 1},
                    {3500, false, 1}, // the end of one is the start of the next
                    {3510, true, 2},
                    {4500, false, 2},
                    {6000, false, 2}, // through the last; playback runs to the lesson's end
                });
}

TEST(ShadowDrillTest, TakesUpWhereTheLearnerGoes) {
    ShadowDrill drill(Three);
    drill.Restart(1);
    Walk(drill, {
                    {2500, false, 1},
                    {1500, true, 0},  // sought back into an earlier sentence
                    {2200, false, 0}, // sought into a pause: wait for the next sentence
                    {2600, true, 1},
                });
}

TEST(ShadowDrillTest, ADrilledSentenceIsDrilledAgainWhenPlaybackComesBack) {
    // A one-sentence lesson repeated from its start: the same sentence, a new span.
    ShadowDrill drill({{0, 3000}});
    Walk(drill, {
                    {0, true, 0},
                    {3000, false, 0},
                    {3050, false, 0},
                    {0, true, 0},
                    {100, false, 0},
                });
}

// After its passes a sentence hands over to the next one's start, never to the pause
// before it; the last one goes on from its end.
TEST(ShadowDrillTest, TheNextSentenceStartsAtItsOwnStart) {
    ShadowDrill drill(Three);
    const DrillOptions options{2, 2, 0};
    const struct {
        int Sentence;
        int32_t ThenMs;
    } cases[] = {{0, 2500}, {1, 3500}, {2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sentence);
        drill.Restart(c.Sentence);
        DrillSpan want = DrillSpanFor(Three[static_cast<std::size_t>(c.Sentence)], options);
        want.ThenMs = c.ThenMs;
        EXPECT_EQ(drill.CurrentSpan(options), want);
    }
}

TEST(ShadowDrillTest, RestartOutsideTheSentencesDrillsNothing) {
    ShadowDrill drill(Three);
    drill.Restart(5);
    EXPECT_EQ(drill.Current(), -1);
    ShadowDrill empty;
    EXPECT_FALSE(empty.Follow(1000));
    EXPECT_EQ(empty.Current(), -1);
}

} // namespace
} // namespace qvl
