#include "MarkSnap.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qvl {
namespace {

// Speech at 2.0-4.0 s and 4.6-7.0 s, a 3 s pause, then 10.0-12.0 s; the file is 13 s.
const std::vector<MsSpan> Runs{{2000, 4000}, {4600, 7000}, {10000, 12000}};
constexpr int32_t FileMs = 13000;

struct SnapCase {
    const char* What;
    int32_t Mark;
    std::optional<int32_t> Start;
    std::optional<int32_t> End;
};

TEST(MarkSnap, MovesAMarkIntoThePauseBesideTheSpeechItBounds) {
    const std::vector<SnapCase> cases{
        // In a pause: the start goes on to the speech it starts, the end back to the
        // speech it ends, each a margin into the pause.
        {"middle of the long pause", 8500, 9950, 7050},
        {"in the short pause", 4300, 4550, 4050},
        // Clipping speech: back to the run's own onset, or on to its own end.
        {"just inside a run's start", 10100, 9950, std::nullopt},
        {"just inside a run's end", 11900, std::nullopt, 12050},
        // Inside a run the nearest pause wins, also one that leaves speech out.
        {"early in a run", 5400, 4550, 4050},
        // Nothing in reach: 1.5 s from the mark holds no such edge.
        {"before any speech", 700, 1950, std::nullopt},
        {"long before any speech", 300, std::nullopt, std::nullopt},
        {"after all speech", 12500, std::nullopt, 12050},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(SnapStart(Runs, c.Mark), c.Start);
        EXPECT_EQ(SnapEnd(Runs, c.Mark, FileMs), c.End);
    }
}

TEST(MarkSnap, NoPauseInReach) {
    const std::vector<MsSpan> longRun{{1000, 9000}};
    EXPECT_EQ(SnapStart(longRun, 5000), std::nullopt);
    EXPECT_EQ(SnapEnd(longRun, 5000, 10000), std::nullopt);
    EXPECT_EQ(SnapStart({}, 5000), std::nullopt);
    EXPECT_EQ(SnapEnd({}, 5000, 10000), std::nullopt);
    // Speech from the file's first to its last millisecond has no pause at either end.
    const std::vector<MsSpan> edgeToEdge{{0, 2000}};
    EXPECT_EQ(SnapStart(edgeToEdge, 100), std::nullopt);
    EXPECT_EQ(SnapEnd(edgeToEdge, 1900, 2000), std::nullopt);
}

TEST(MarkSnap, SnappingTwiceMovesNoFurther) {
    for (const int32_t mark : {4300, 5400, 8500, 10100, 11900}) {
        SCOPED_TRACE(mark);
        if (const std::optional<int32_t> start = SnapStart(Runs, mark)) {
            EXPECT_EQ(SnapStart(Runs, *start), start);
        }
        if (const std::optional<int32_t> end = SnapEnd(Runs, mark, FileMs)) {
            EXPECT_EQ(SnapEnd(Runs, *end, FileMs), end);
        }
    }
}

TEST(MarkSnap, MarginStaysInsideAShortPause) {
    // A 60 ms pause: the mark takes its middle, never the speech beyond it.
    const std::vector<MsSpan> close{{1000, 2000}, {2060, 3000}};
    EXPECT_EQ(StartMarkBefore(close, 1), 2030);
    EXPECT_EQ(EndMarkAfter(close, 0, 4000), 2030);
    EXPECT_EQ(StartMarkBefore(close, 0), 950);
    EXPECT_EQ(EndMarkAfter(close, 1, 3020), 3010);
}

} // namespace
} // namespace qvl
