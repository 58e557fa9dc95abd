/*
 * Places a text's sentences on recorded speech by finding the cheapest way to cut the speech into
 * them. AlignSentences gets the speech runs, and Points turns them into a list of possible
 * boundaries, adding quiet spots inside runs through AddSplitPoints. Solve then picks boundaries
 * by dynamic programming, once for each speaking rate tried, and the cheapest solution wins. Its
 * point indexes are finally turned back into times. An empty result means that there was nothing
 * to place or that the fit was refused.
 */
#include "SentenceAlign.h"

#include "VoiceLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace qvl {

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
constexpr int32_t Step = VoiceLevels::RmsMs;

// A place where one sentence may end and the next begin.
struct Point {
    int32_t Ms = 0;           // the middle of a pause, a point inside speech, or an edge
    int32_t SpeechEndMs = 0;  // where the speech before it ends
    int32_t SpeechStartMs = 0; // and where the speech after it starts
    // Milliseconds of speech up to here, pauses left out; it never falls along the list, which the
    // binary search in Solve needs.
    int64_t SpeechBefore = 0;
    // Taken off the cost, so a negative value makes the boundary dearer.
    double Reward = 0.0;
    bool Inside = false;
};

// Silence is held at -100 dB, so log10 never sees zero.
double Db(float level) {
    return 20.0 * std::log10(std::max(double(level), 1e-5));
}

// The quiet points inside a run that might part two sentences said in one breath: the
// quietest 10 ms (levels smoothed over 50 ms) within SplitSpacingMs around it.
void AddSplitPoints(const std::vector<float>& rms, const MsSpan& run, int64_t speechBefore,
                    const SpeechThreshold& threshold, const SentenceAlignParams& params,
                    std::vector<Point>& points) {
    // With 10 ms frames, a run from 1000 to 2000 ms and an edge of 150 give frames 115 to 185. The
    // smoothing reads two frames on either side, hence the - 3 and the test for first < 2.
    const int64_t first = (run.StartMs + params.SplitEdgeMs) / Step;
    const int64_t last = std::min<int64_t>((run.EndMs - params.SplitEdgeMs) / Step,
                                           static_cast<int64_t>(rms.size()) - 3);
    if (first >= last || first < 2) {
        return;
    }
    // Two extra frames at either end, so that level[k] averages the five centred on frame first +
    // k.
    std::vector<double> db(static_cast<std::size_t>(last - first + 5));
    for (std::size_t k = 0; k < db.size(); ++k) {
        db[k] = Db(rms[static_cast<std::size_t>(first - 2) + k]);
    }
    std::vector<double> level(static_cast<std::size_t>(last - first + 1));
    for (std::size_t k = 0; k < level.size(); ++k) {
        level[k] = (db[k] + db[k + 1] + db[k + 2] + db[k + 3] + db[k + 4]) / 5.0;
    }
    const int64_t half = std::max<int64_t>(1, params.SplitSpacingMs / Step / 2);
    // At least 1 dB, so the division below stays finite when the two levels meet.
    const double range = std::max(1.0, double(threshold.SpeechDb) - double(threshold.FloorDb));
    for (int64_t f = first; f <= last; ++f) {
        const double here = level[static_cast<std::size_t>(f - first)];
        bool lowest = true;
        for (int64_t g = std::max(first, f - half); g <= std::min(last, f + half) && lowest; ++g) {
            const double there = level[static_cast<std::size_t>(g - first)];
            // Strict against earlier frames only, so a flat stretch yields just its first frame,
            // and two picks are always more than half frames apart.
            lowest = g < f ? here < there : here <= there;
        }
        if (!lowest) {
            continue;
        }
        const double depth = std::clamp((here - threshold.FloorDb) / range, 0.0, 1.0);
        Point p;
        p.Ms = static_cast<int32_t>(f * Step + Step / 2);
        p.SpeechEndMs = p.SpeechStartMs = p.Ms;
        p.SpeechBefore = speechBefore + (p.Ms - run.StartMs);
        // By default -3.22 at FloorDb, falling to -4.72 at SpeechDb, while a pause of 250 ms earns
        // 0: a split is used only where the sentence lengths make up for it.
        p.Reward = params.BoundaryWeight * std::log(params.SplitPauseMs / params.RefPauseMs) -
                   params.QuietWeight * depth;
        p.Inside = true;
        points.push_back(p);
    }
}

// Lists the points in time order, from the span's start to its end; runs must not be empty. Runs
// of 0 to 1000 and 1500 to 2500 ms give a gap point at 1250 with 1000 ms of speech before it and,
// by default, a reward of ln 2, about 0.69.
std::vector<Point> Points(const std::vector<float>& rms, const std::vector<MsSpan>& runs,
                          int32_t spanStartMs, int32_t spanEndMs,
                          const SpeechThreshold& threshold, const SentenceAlignParams& params) {
    std::vector<Point> points;
    Point start;
    start.Ms = spanStartMs;
    start.SpeechStartMs = runs.front().StartMs;
    points.push_back(start);
    int64_t speech = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (k > 0) {
            Point gap;
            gap.SpeechEndMs = runs[k - 1].EndMs;
            gap.SpeechStartMs = runs[k].StartMs;
            gap.Ms = gap.SpeechEndMs + (gap.SpeechStartMs - gap.SpeechEndMs) / 2;
            gap.SpeechBefore = speech;
            gap.Reward = params.BoundaryWeight *
                         std::log(double(gap.SpeechStartMs - gap.SpeechEndMs) / params.RefPauseMs);
            points.push_back(gap);
        }
        AddSplitPoints(rms, runs[k], speech, threshold, params, points);
        speech += runs[k].LengthMs();
    }
    Point end;
    end.Ms = spanEndMs;
    end.SpeechEndMs = runs.back().EndMs;
    end.SpeechBefore = speech;
    points.push_back(end);
    return points;
}

struct Placed {
    std::size_t From = 0;
    std::size_t To = 0;
    int Text = 0;
};

struct Solution {
    double Cost = Infinite;
    std::vector<Placed> Sentences; // in order
};

// logOf[ms]: the natural log of ms of speech, looked up, for the inner loop's sake.
Solution Solve(const std::vector<Point>& points, const std::vector<double>& expected,
               const std::vector<double>& logOf, const SentenceAlignParams& params) {
    const std::size_t np = points.size();
    const std::size_t m = expected.size();
    const std::size_t width = m + 1;
    struct Back {
        std::size_t From = 0;
        bool Missing = false;
    };
    // cost[i * width + j] is the least cost of settling the first j sentences with the last
    // boundary at point i. A step leads to a later point or, for a left-out sentence, to the next
    // j at the same point, so each state is final when the loops reach it.
    std::vector<double> cost(np * width, Infinite);
    std::vector<Back> back(np * width);
    cost[0] = 0.0;
    const double maxLog = std::log(params.MaxDurationFactor);
    for (std::size_t i = 0; i + 1 < np; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t at = i * width + j;
            if (cost[at] == Infinite) {
                continue;
            }
            if (cost[at] + params.MissingCost < cost[at + 1]) {
                cost[at + 1] = cost[at] + params.MissingCost;
                back[at + 1] = {i, true};
            }
            const double logExpected = std::log(expected[j]);
            // The first point far enough on for this sentence's shortest length.
            const int64_t shortest =
                points[i].SpeechBefore + static_cast<int64_t>(expected[j] / params.MaxDurationFactor);
            const auto first = std::lower_bound(
                points.begin() + static_cast<std::ptrdiff_t>(i + 1), points.end(), shortest,
                [](const Point& p, int64_t ms) { return p.SpeechBefore < ms; });
            for (std::size_t q = static_cast<std::size_t>(first - points.begin()); q < np; ++q) {
                const int64_t have = points[q].SpeechBefore - points[i].SpeechBefore;
                // No speech between the points, and logOf[0] holds no real logarithm.
                if (have <= 0) {
                    continue;
                }
                const double off = logOf[static_cast<std::size_t>(have)] - logExpected;
                if (off < -maxLog) {
                    continue;
                }
                // Speech never shrinks as q grows, so the later points are too long as well.
                if (off > maxLog) {
                    break;
                }
                const double reward = q + 1 == np ? 0.0 : points[q].Reward;
                // Twice the expected length and half of it cost the same, by default 8 * ln(2)^2
                // or about 3.84, which is more than leaving a sentence out.
                const double value = cost[at] + params.DurationWeight * off * off - reward;
                const std::size_t to = q * width + j + 1;
                if (value < cost[to]) {
                    cost[to] = value;
                    back[to] = {i, false};
                }
            }
        }
    }
    // Sentences left out at the end.
    const std::size_t last = np - 1;
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t at = last * width + j;
        if (cost[at] + params.MissingCost < cost[at + 1]) {
            cost[at + 1] = cost[at] + params.MissingCost;
            back[at + 1] = {last, true};
        }
    }
    Solution solution;
    // Read at the last point only, so the placed sentences together cover all the speech.
    solution.Cost = cost[last * width + m];
    if (solution.Cost == Infinite) {
        return solution;
    }
    // Walks back one sentence per step; a left-out one keeps p and adds nothing.
    std::size_t p = last;
    for (std::size_t j = m; j > 0; --j) {
        const Back b = back[p * width + j];
        if (!b.Missing) {
            solution.Sentences.push_back({b.From, p, static_cast<int>(j - 1)});
        }
        p = b.From;
    }
    std::reverse(solution.Sentences.begin(), solution.Sentences.end());
    return solution;
}

// A count of zero or less is taken as one syllable; three syllables weigh 5 by default.
double Weight(int syllables, const SentenceAlignParams& params) {
    return std::max(1, syllables) + params.ExtraSyllables;
}

std::vector<double> Expected(const std::vector<int>& syllables, double msPerSyllable,
                             const SentenceAlignParams& params) {
    std::vector<double> expected;
    expected.reserve(syllables.size());
    for (const int s : syllables) {
        expected.push_back(Weight(s, params) * msPerSyllable);
    }
    return expected;
}

} // namespace

std::vector<AlignedSentence> AlignSentences(const std::vector<float>& rms10ms,
                                            int32_t spanStartMs, int32_t spanEndMs,
                                            const std::vector<int>& syllables,
                                            const SpeechParams& speech,
                                            const SentenceAlignParams& params) {
    if (syllables.empty()) {
        return {};
    }
    const SpeechThreshold threshold =
        FindSpeechThreshold(rms10ms, spanStartMs, spanEndMs, speech);
    const std::vector<MsSpan> runs =
        FindSpeechRuns(rms10ms, spanStartMs, spanEndMs, threshold, speech);
    if (runs.empty()) {
        return {};
    }
    const std::vector<Point> points =
        Points(rms10ms, runs, spanStartMs, spanEndMs, threshold, params);
    const int64_t total = points.back().SpeechBefore;
    double totalSyllables = 0.0, spoken = 0.0;
    for (const int s : syllables) {
        totalSyllables += Weight(s, params);
        spoken += std::max(1, s);
    }
    // For 10000 ms and sentences of 8 and 10 syllables, the default weights are 10 and 12 and the
    // rate is about 455. The limits below are checked against the bare 18 syllables, about 556.
    const double rate = double(total) / totalSyllables;
    if (double(total) / spoken < params.MinMsPerSyllable ||
        double(total) / spoken > params.MaxMsPerSyllable) {
        return {};
    }
    // The whole text at the lesson's rate, or, for a reader who left sentences out,
    // what is read at a slower one: the rate is searched around the fitted one.
    std::vector<double> logOf(static_cast<std::size_t>(total) + 1);
    for (std::size_t ms = 1; ms < logOf.size(); ++ms) {
        logOf[ms] = std::log(double(ms));
    }
    Solution best;
    // By default seven factors, from 0.74 to 1.31; the 1.0001 keeps rounding from dropping the
    // upper end. RateStep must be above 1, or the loop would not end.
    for (double factor = 1.0 / params.RateSearch; factor <= params.RateSearch * 1.0001;
         factor *= params.RateStep) {
        Solution s = Solve(points, Expected(syllables, rate * factor, params), logOf, params);
        if (s.Cost < best.Cost) {
            best = std::move(s);
        }
    }
    if (best.Cost == Infinite) {
        return {};
    }
    const std::size_t missing = syllables.size() - best.Sentences.size();
    // One may always be missing, otherwise a quarter rounded down: 1 of 3, 2 of 10.
    if (missing > std::max<std::size_t>(1, syllables.size() / 4)) {
        return {};
    }

    std::vector<AlignedSentence> sentences;
    sentences.reserve(best.Sentences.size());
    for (const Placed& s : best.Sentences) {
        const Point& from = points[s.From];
        const Point& to = points[s.To];
        AlignedSentence sentence;
        // The lead stops at the middle of the pause, as the tail does below, so neighbours never
        // overlap. At a split point there is no pause to use, and both sentences meet exactly
        // there.
        sentence.Span.StartMs = from.Inside ? from.Ms : std::max(from.Ms, from.SpeechStartMs - speech.LeadMs);
        sentence.Span.EndMs = to.Inside ? to.Ms : std::min(to.Ms, to.SpeechEndMs + speech.TailMs);
        sentence.Text = s.Text;
        sentence.Sure = !from.Inside && !to.Inside;
        sentences.push_back(sentence);
    }
    return sentences;
}

} // namespace qvl
