/*
 * Replays review histories through ReviewSchedule and compares memory state, interval and counters
 * after each review with reference numbers, then tests the recall curve, the interval limits and
 * the grading of dictation. The card returned by one Review goes into the next, so an early error
 * carries on into later steps.
 */
#include "ReviewSchedule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qvl {
namespace {

// Reference values: the FSRS-6 formulas of the FSRS project's Python scheduler (py-fsrs 6,
// its DEFAULT_PARAMETERS, desired retention 0.9, no learning or relearning steps, no fuzz),
// evaluated in double precision by a transcription of them made once for this table.
struct Step {
    RecallGrade Grade;
    std::optional<int> Elapsed; // days since the review before; none: on the day it was due
    double Stability;
    double Difficulty;
    // Days from this review to the next due day: the stability rounded to a whole day, but at
    // least 1, so 10.964332 gives 11 and 0.212000 gives 1.
    int Interval;
};

struct History {
    std::string Name;
    std::vector<Step> Steps;
};

constexpr auto Again = RecallGrade::Again;
constexpr auto Hard = RecallGrade::Hard;
constexpr auto Good = RecallGrade::Good;
constexpr auto Easy = RecallGrade::Easy;

const std::vector<History> References{
    {"good on every due day",
     {{Good, 0, 2.306500, 2.118104, 2},
      {Good, {}, 10.964332, 2.111214, 11},
      {Good, {}, 46.280217, 2.104331, 46},
      {Good, {}, 162.862202, 2.097455, 163},
      {Good, {}, 497.447194, 2.090586, 497}}},
    {"forgotten, then good",
     {{Good, 0, 2.306500, 2.118104, 2},
      {Again, {}, 0.607580, 7.394503, 1},
      {Good, {}, 2.400404, 7.382337, 2},
      {Good, {}, 5.939814, 7.370183, 6}}},
    {"again at first",
     {{Again, 0, 0.212000, 6.413300, 1},
      {Good, {}, 1.886788, 6.402115, 2},
      {Good, {}, 6.269161, 6.390941, 6}}},
    {"easy and hard",
     {{Easy, 0, 8.295600, 1.000000, 8},
      {Hard, {}, 26.704183, 4.010609, 27},
      {Easy, {}, 136.523585, 1.994462, 137}}},
    {"the same day, late, and forgotten the same day",
     {{Good, 0, 2.306500, 2.118104, 2},
      {Good, 0, 2.306500, 2.111214, 2},
      {Good, 20, 32.809021, 2.104331, 33},
      {Again, 0, 9.258029, 7.389976, 9},
      {Hard, 3, 12.298702, 8.252573, 12}}},
};

TEST(ReviewScheduleTest, FollowsTheReferenceHistories) {
    const ReviewSchedule schedule;
    for (const History& history : References) {
        SCOPED_TRACE(history.Name);
        ReviewCard card;
        int64_t day = 1000;
        int lapses = 0;
        for (std::size_t k = 0; k < history.Steps.size(); ++k) {
            SCOPED_TRACE(k);
            const Step& step = history.Steps[k];
            // Without a given gap the previous interval is added: a card first reviewed on day
            // 1000 and due on 1002 is reviewed on 1002. This reads the old card, so it must come
            // before Review replaces it.
            day += step.Elapsed ? *step.Elapsed : card.DueDay - card.LastDay;
            // Again on the first review is not a lapse, so "again at first" ends with none.
            if (k > 0 && step.Grade == Again) {
                ++lapses;
            }
            card = schedule.Review(card, step.Grade, day);
            // The table is rounded to six decimals, an error of up to 5e-7; the tolerance is ten
            // times that.
            EXPECT_NEAR(card.Memory.Stability, step.Stability, 5e-6);
            EXPECT_NEAR(card.Memory.Difficulty, step.Difficulty, 5e-6);
            EXPECT_EQ(card.DueDay - day, step.Interval);
            EXPECT_EQ(card.LastDay, day);
            EXPECT_EQ(card.Reviews, static_cast<int>(k + 1));
            EXPECT_EQ(card.Lapses, lapses);
        }
    }
}

TEST(ReviewScheduleTest, RecallIsNinetyPercentAfterTheStability) {
    const ReviewSchedule schedule;
    // Stability comes first and the days gone by second, so equal values give 0.9 and zero days
    // give 1.
    EXPECT_NEAR(schedule.Retrievability(10.0, 10.0), 0.9, 1e-12);
    EXPECT_NEAR(schedule.Retrievability(3.2, 7.0), 0.838064363820585, 1e-12);
    EXPECT_DOUBLE_EQ(schedule.Retrievability(3.2, 0.0), 1.0);
    EXPECT_EQ(schedule.IntervalDays(0.001), 1);
    EXPECT_EQ(schedule.IntervalDays(1e9), 36500);
}

TEST(ReviewScheduleTest, DictationScoresGrade) {
    struct Case {
        int Percent;
        int Hints;
        RecallGrade Grade;
    };
    // The bounds are tested from both sides: 90 is Good and 89 Hard, 60 is Hard and 59 Again. A
    // hint takes a perfect score from Easy to Good.
    const std::vector<Case> cases{{100, 0, Easy}, {100, 1, Good}, {90, 0, Good}, {89, 0, Hard},
                                  {60, 2, Hard},  {59, 0, Again}, {0, 0, Again}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Percent);
        EXPECT_EQ(GradeForDictation(c.Percent, c.Hints), c.Grade);
    }
}

} // namespace
} // namespace qvl
