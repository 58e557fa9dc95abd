/*
 * Takes a dictation run through a short lesson: check a typed sentence, ask for hints, advance,
 * and read grade and score. Tries and hints belong to the current sentence and start again on
 * Advance, while the lesson score adds up over the checked sentences.
 */
#include "DictationRun.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

const std::vector<DictationSentence> Lesson{
    {{0, 1500}, "Lesson one."},
    {{1500, 4000}, "Where is the station?"},
    {{4000, 7000}, "It is near the old bridge."},
};

TEST(DictationRunTest, ASentenceTriedAgainKeepsItsFirstTryForTheGrade) {
    DictationRun run(Lesson, 1);
    EXPECT_EQ(run.Sentence().Span, (MsSpan{1500, 4000}));
    // Of the four words only "the" is missing, hence 3 of 4.
    const DictationCheck first = run.Check("where is station");
    EXPECT_EQ(first.Score, (DictationScore{3, 4}));
    EXPECT_FALSE(first.Passed());
    EXPECT_EQ(run.Hint("where is station"), "where is the station");
    EXPECT_EQ(run.Hint("where is the station"), "where is the station"); // nothing to give
    // Two hints were asked for, but the second had no word to add and is not counted.
    EXPECT_EQ(run.Hints(), 1);
    EXPECT_TRUE(run.Check("Where is the station").Passed());
    EXPECT_EQ(run.Tries(), 2);
    EXPECT_EQ(run.Grade(), RecallGrade::Hard); // 75 % at first
    // The grade stays with the first try, but the score takes the later, complete one.
    EXPECT_EQ(run.LessonScore(), (DictationScore{4, 4}));

    ASSERT_TRUE(run.Advance());
    EXPECT_EQ(run.Tries(), 0);
    EXPECT_EQ(run.Hints(), 0);
    run.Check("it is near the old bridge");
    EXPECT_EQ(run.Grade(), RecallGrade::Easy);
    EXPECT_FALSE(run.Advance());
    EXPECT_TRUE(run.Finished());
    // Four words from the second sentence and six from the third; the first was skipped by
    // starting at index 1.
    EXPECT_EQ(run.LessonScore(), (DictationScore{10, 10}));
}

TEST(DictationRunTest, ASentenceLeftUncheckedDoesNotCount) {
    DictationRun run(Lesson, 0);
    run.Check("lesson");
    ASSERT_TRUE(run.Advance());
    ASSERT_TRUE(run.Advance()); // passed over without a try
    run.Check("it is near");
    // 1 of 2 words plus 3 of 6 gives 4 of 8. The four words of the skipped sentence would have
    // made it 4 of 12.
    EXPECT_EQ(run.LessonScore(), (DictationScore{4, 8}));
    EXPECT_EQ(run.Grade(), RecallGrade::Again);
}

} // namespace
} // namespace qvl
