/*
 * Checks times held as 32-bit milliseconds: their text, their fields, their slider positions and
 * what happens at the ends of the range. One table of edge values feeds two tests, the first for
 * the conversions and the second for splitting a time and composing it again. The other tests show
 * the two ways of handling overflow: composing and scaling clamp, while adding and subtracting
 * wrap.
 */
#include "TimeValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace qvl {
namespace {

struct TimeCase {
    int32_t T;
    const char* Text;
    int32_t SliderPos;
    TimeFields Fields;
    int32_t Rounded;
};

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

// A slider step is 50 ms and the division drops the remainder towards zero: 61230 gives position
// 1224 and rounds to 61200, while -75 gives -1 and -50.
const TimeCase TimeCases[] = {
    {0, "0:00.000", 0, {0, 0, 0}, 0},
    {999, "0:00.999", 19, {0, 0, 999}, 950},
    {59999, "0:59.999", 1199, {0, 59, 999}, 59950},
    {60000, "1:00.000", 1200, {1, 0, 0}, 60000},
    {61230, "1:01.230", 1224, {1, 1, 230}, 61200},
    {3600000, "60:00.000", 72000, {60, 0, 0}, 3600000},
    {Int32Max, "35791:23.647", 42949672, {35791, 23, 647}, 2147483600},
    {-1, "0:00.99", 0, {0, 0, -1}, 0},
    {-1500, "0:9.00", -30, {0, -1, -500}, -1500},
    {-95250, "-1:5.50", -1905, {-1, -35, -250}, -95250},
    {-49, "0:00.51", 0, {0, 0, -49}, 0},
    {-51, "0:00.49", -1, {0, 0, -51}, -50},
    {-75, "0:00.25", -1, {0, 0, -75}, -50},
    {Int32Min, "-35791:7.52", -42949672, {-35791, -23, -648}, -2147483600},
};

class TimeValueTable : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeValueTable, FormatsSplitsAndRounds)
{
    const TimeCase& c = GetParam();
    EXPECT_EQ(FormatTime(c.T), c.Text);
    EXPECT_EQ(TimeToSliderPos(c.T), c.SliderPos);
    EXPECT_EQ(SplitTime(c.T), c.Fields);
    EXPECT_EQ(RoundToSliderStep(c.T), c.Rounded);
}

TEST_P(TimeValueTable, SplitComposesBack)
{
    // Fields of a negative time carry its sign, so a plain sum restores it: -60000 - 35000 - 250
    // is -95250.
    const TimeCase& c = GetParam();
    const TimeFields f = SplitTime(c.T);
    EXPECT_EQ(ComposeTime(f.Minutes, f.Seconds, f.Millis), c.T);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, TimeValueTable, testing::ValuesIn(TimeCases));

TEST(ComposeTime, TakesFieldsAsTheyAreAndClampsOutOfRange)
{
    // The clamp applies to the total, not to single fields, so a huge positive minute count
    // outweighs the lowest second count in the last case. The sum needs more than 32 bits on the
    // way.
    struct Case {
        int32_t M, S, Ms, Expected;
    } const cases[] = {
        {1, 1, 230, 61230},
        {0, 75, 0, 75000},
        {2, -1, 0, 119000},
        {0, 0, -1, -1},
        {35791, 23, 647, Int32Max},
        {35791, 23, 648, Int32Max},
        {35792, 0, 0, Int32Max},
        {Int32Max, Int32Max, Int32Max, Int32Max},
        {-35791, -23, -648, Int32Min},
        {-35792, 0, 0, Int32Min},
        {Int32Min, Int32Min, Int32Min, Int32Min},
        {Int32Max, Int32Min, 0, Int32Max},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeTime(c.M, c.S, c.Ms), c.Expected) << c.M << ", " << c.S << ", " << c.Ms;
}

TEST(TimeArithmetic, WrapsAtThirtyTwoBitsInsteadOfOverflowing) {
    EXPECT_EQ(AddTimes(250, 900), 1150);
    EXPECT_EQ(SubtractTimes(250, 900), -650);
    EXPECT_EQ(AddTimes(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(SubtractTimes(INT32_MIN, 1), INT32_MAX);
    // The true result, 2147483648, is one too large and wraps to the lowest value.
    EXPECT_EQ(SubtractTimes(0, INT32_MIN), INT32_MIN);
}

TEST(SliderPosToTime, MultipliesByTheStepAndClamps)
{
    // 42949672 steps make 2147483600, which still fits; one more makes 2147483650, past the
    // maximum.
    struct Case {
        int32_t Pos, Expected;
    } const cases[] = {
        {0, 0},
        {1224, 61200},
        {-1905, -95250},
        {42949672, 2147483600},
        {42949673, Int32Max},
        {-42949673, Int32Min},
        {Int32Max, Int32Max},
        {Int32Min, Int32Min},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderPosToTime(c.Pos), c.Expected) << c.Pos;
}

} // namespace
} // namespace qvl
