#pragma once
#include "SpeechRuns.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// What the alignment weighs; costs are natural logs of ratios.
struct AlignParams {
    // Cost of a lesson's speech time off its expected time by a factor f: Weight * ln(f)^2.
    double DurationWeight = 4.0;
    // A lesson's speech time must lie within this factor of its expected time.
    double MaxDurationFactor = 2.0;
    // A boundary at a pause p earns Weight * ln(p / (RefRatio * the typical pause)), at
    // most ln of MaxGapRatio / RefRatio; one at a pause no longer than usual costs.
    double BoundaryWeight = 2.0;
    double BoundaryRefRatio = 1.25;
    double MaxGapRatio = 16.0;
    // Once the pauses between lessons are known: a lesson holding a pause above two
    // thirds of theirs costs up to this times ln 1.5.
    double InnerPauseWeight = 3.0;
    // A lesson of the list that the recording lacks, between lessons it holds.
    double MissingLessonCost = 2.0;
    // Speech that belongs to no lesson of the list: per skipped stretch and per second.
    double SkipCost = 1.5;
    double SkipCostPerSecond = 0.3;
    // Before the first lesson placed and after the last one, only this per second.
    double LeadSkipCostPerSecond = 0.3;
    double TailSkipCostPerSecond = 0.05;
    // Only the longest pauses are taken as boundaries: this many per lesson, at least
    // MinCandidates.
    int CandidatesPerLesson = 8;
    int MinCandidates = 64;
    // Expected milliseconds of speech per letter of text, searched between these: from
    // fast speech to slow reading for learners. A wider range lets two lessons read as
    // one at half the speed.
    double MinMsPerLetter = 30.0;
    double MaxMsPerLetter = 160.0;
};

// One lesson the alignment placed: runs [FirstRun, LastRun] of the recording.
struct AlignedLesson {
    std::size_t Lesson = 0; // index into the list of lessons
    std::size_t FirstRun = 0;
    std::size_t LastRun = 0;
    int32_t SpeechStartMs = 0;
    int32_t SpeechEndMs = 0;
    // 0..1: how clearly the boundaries stand out from the pauses inside the lesson and
    // how well its length fits its text.
    double Sure = 0.0;
};

// Places lessons (given by the letters of their texts, in recording order, 0 for a lesson
// with no text, which is never placed) on the speech runs of a recording fileMs long, by
// dynamic programming over the longest pauses: each lesson gets a contiguous stretch of
// runs, in order, preferring boundaries at long pauses and stretches whose speech time
// fits the text's length at one speaking rate for the whole recording (searched). Lessons
// may be missing, speech may belong to no lesson (a recording starting mid-lesson), and
// lessons after the recording's end are simply not placed. Runs inside claimed spans
// belong to lessons outside the list: no lesson takes them, passing them is free. Results
// in lesson order.
std::vector<AlignedLesson> AlignLessons(const std::vector<MsSpan>& runs, int32_t fileMs,
                                        const std::vector<int64_t>& letters,
                                        const std::vector<MsSpan>& claimed = {},
                                        const AlignParams& params = {});

// Letters and digits of an English text: the measure of how long it takes to read.
int64_t SpokenLetters(const std::string& text);

} // namespace qvl
