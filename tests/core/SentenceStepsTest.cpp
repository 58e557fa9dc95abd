#include "SentenceSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvl {
namespace {

// Three sentences with pauses between them; the last two meet in a short pause.
const std::vector<MsSpan> Three{{1000, 2500}, {3000, 4000}, {4000, 5200}};

struct StepCase {
    int32_t Ms;
    int At;
    int Previous;
    int Repeat;
    int Next;
};

TEST(SentenceStepsTest, StepsFromEveryPlace) {
    const std::vector<StepCase> cases{
        {0, -1, -1, 0, 0},                        // in the lead-in: the first sentence comes next
        {999, -1, -1, 0, 0}, {1000, 0, -1, 0, 1}, // exactly at the first sentence's start
        {2000, 0, -1, 0, 1}, {2700, 0, -1, 0, 1}, // the pause after a sentence belongs to it
        {3000, 1, 0, 1, 2},  {3999, 1, 0, 1, 2},
        {4000, 2, 1, 2, -1}, // where two sentences meet, the later one is heard
        {5200, 2, 1, 2, -1}, {9000, 2, 1, 2, -1}, // past the last one
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.Ms);
        EXPECT_EQ(SentenceAt(Three, c.Ms), c.At);
        EXPECT_EQ(SentenceStepTarget(Three, c.Ms, SentenceStep::Previous), c.Previous);
        EXPECT_EQ(SentenceStepTarget(Three, c.Ms, SentenceStep::Repeat), c.Repeat);
        EXPECT_EQ(SentenceStepTarget(Three, c.Ms, SentenceStep::Next), c.Next);
    }
}

TEST(SentenceStepsTest, OneSentenceOrNone) {
    const std::vector<MsSpan> one{{0, 3000}};
    for (const int32_t ms : {0, 1500, 3000}) {
        EXPECT_EQ(SentenceStepTarget(one, ms, SentenceStep::Previous), -1);
        EXPECT_EQ(SentenceStepTarget(one, ms, SentenceStep::Repeat), 0);
        EXPECT_EQ(SentenceStepTarget(one, ms, SentenceStep::Next), -1);
    }
    for (const SentenceStep step :
         {SentenceStep::Previous, SentenceStep::Repeat, SentenceStep::Next}) {
        EXPECT_EQ(SentenceStepTarget({}, 500, step), -1);
    }
    EXPECT_EQ(SentenceAt({}, 500), -1);
}

} // namespace
} // namespace qvl
