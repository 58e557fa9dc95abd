#include "LessonAlign.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace qvl {

int64_t SpokenLetters(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();
// States whose cost lies this far above the best at the same boundary are not followed.
constexpr double Beam = 15.0;
constexpr double EdgeSilenceMs = 100.0;

// The recording's pauses: Gap[k] lies before run k (Gap[0] before the first run,
// Gap[n] after the last), and the speech time before each run.
struct Recording {
    std::vector<int32_t> Gap;
    std::vector<int64_t> SpeechBefore;
    // Speech other lessons hold already, and how many of their runs, before each run.
    std::vector<int64_t> ClaimedSpeechBefore;
    std::vector<int32_t> ClaimedRunsBefore;
    double TypicalGap = 500.0;
};

Recording Measure(const std::vector<MsSpan>& runs, int32_t fileMs,
                  const std::vector<MsSpan>& claimed) {
    Recording rec;
    const std::size_t n = runs.size();
    rec.Gap.resize(n + 1);
    rec.SpeechBefore.resize(n + 1);
    rec.ClaimedSpeechBefore.resize(n + 1);
    rec.ClaimedRunsBefore.resize(n + 1);
    rec.Gap[0] = runs[0].StartMs;
    rec.Gap[n] = std::max(0, fileMs - runs[n - 1].EndMs);
    for (std::size_t k = 1; k < n; ++k) {
        rec.Gap[k] = runs[k].StartMs - runs[k - 1].EndMs;
    }
    for (std::size_t k = 0; k < n; ++k) {
        rec.SpeechBefore[k + 1] = rec.SpeechBefore[k] + runs[k].LengthMs();
        const int32_t middle = runs[k].StartMs + runs[k].LengthMs() / 2;
        const bool isClaimed = std::any_of(claimed.begin(), claimed.end(), [&](const MsSpan& c) {
            return middle >= c.StartMs && middle < c.EndMs;
        });
        rec.ClaimedSpeechBefore[k + 1] =
            rec.ClaimedSpeechBefore[k] + (isClaimed ? runs[k].LengthMs() : 0);
        rec.ClaimedRunsBefore[k + 1] = rec.ClaimedRunsBefore[k] + (isClaimed ? 1 : 0);
    }
    if (n > 2) {
        std::vector<int32_t> inner(rec.Gap.begin() + 1, rec.Gap.end() - 1);
        std::nth_element(inner.begin(), inner.begin() + inner.size() / 2, inner.end());
        rec.TypicalGap = std::max(100.0, double(inner[inner.size() / 2]));
    }
    return rec;
}

// Boundaries considered: the file's two ends and the longest pauses between runs.
std::vector<std::size_t> Candidates(const Recording& rec, std::size_t lessons,
                                    const AlignParams& params) {
    const std::size_t n = rec.Gap.size() - 1;
    std::vector<std::size_t> inner(n > 0 ? n - 1 : 0);
    std::iota(inner.begin(), inner.end(), std::size_t{1});
    const std::size_t keep =
        std::min(inner.size(),
                 std::max<std::size_t>(params.MinCandidates, lessons * params.CandidatesPerLesson));
    std::partial_sort(inner.begin(), inner.begin() + keep, inner.end(),
                      [&](std::size_t a, std::size_t b) {
                          return rec.Gap[a] != rec.Gap[b] ? rec.Gap[a] > rec.Gap[b] : a < b;
                      });
    inner.resize(keep);
    inner.push_back(0);
    inner.push_back(n);
    std::sort(inner.begin(), inner.end());
    return inner;
}

// The reward of a lesson boundary at a pause: positive only for pauses clearly longer
// than the typical one, so a boundary inside a lesson costs.
double BoundaryReward(const Recording& rec, std::size_t k, double capGap,
                      const AlignParams& params) {
    const std::size_t n = rec.Gap.size() - 1;
    const double reference = params.BoundaryRefRatio * rec.TypicalGap;
    double gap = std::clamp(double(rec.Gap[k]), 1.0, capGap);
    // A file's edge after a little silence bounds a lesson as well as a pause between
    // lessons does (once they are known; before, as one twice the reference); speech right
    // from the first millisecond is the middle of something.
    if ((k == 0 || k == n) && rec.Gap[k] >= EdgeSilenceMs) {
        gap = capGap < Infinite ? capGap : 2.0 * reference;
    }
    const double reward = std::log(gap / reference);
    return params.BoundaryWeight *
           std::clamp(reward, -2.0, std::log(params.MaxGapRatio / params.BoundaryRefRatio));
}

struct Step {
    enum Kind : uint8_t { None, Missing, SkipFrom, SkipOn, Place, EndSkip, Lead, Unread } How = None;
    std::size_t From = 0; // candidate index it came from
};

struct Solution {
    double Cost = Infinite;
    std::vector<AlignedLesson> Lessons;
};

// unread[j]: lesson j has no text but lessons with texts follow it; its speech, of a
// length nobody knows, may lie between theirs and is passed at no cost, so the lessons
// after it are not pulled onto it.
Solution Solve(const Recording& rec, const std::vector<std::size_t>& cuts,
               const std::vector<int64_t>& letters, const std::vector<bool>& unread,
               double msPerLetter, double capGap, const AlignParams& params) {
    const std::size_t np = cuts.size();
    const std::size_t m = letters.size();
    const std::size_t width = m + 1;
    std::vector<double> cost(np * width, Infinite), skipping(np * width, Infinite);
    std::vector<Step> how(np * width), skipHow(np * width);
    std::vector<double> reward(np);
    for (std::size_t c = 0; c < np; ++c) {
        reward[c] = BoundaryReward(rec, cuts[c], capGap, params);
    }
    const double maxLog = std::log(params.MaxDurationFactor);
    const auto speech = [&](std::size_t a, std::size_t b) {
        return double(rec.SpeechBefore[cuts[b]] - rec.SpeechBefore[cuts[a]]);
    };
    // Speech no lesson of the table holds yet: what skipping costs.
    const auto unclaimed = [&](std::size_t a, std::size_t b) {
        return speech(a, b) -
               double(rec.ClaimedSpeechBefore[cuts[b]] - rec.ClaimedSpeechBefore[cuts[a]]);
    };
    const auto holdsClaimed = [&](std::size_t a, std::size_t b) {
        return rec.ClaimedRunsBefore[cuts[b]] != rec.ClaimedRunsBefore[cuts[a]];
    };
    const auto relax = [](std::vector<double>& table, std::vector<Step>& steps, std::size_t at,
                          double value, Step step) {
        if (value < table[at]) {
            table[at] = value;
            steps[at] = step;
        }
    };

    // Speech before the first lesson or after the last one needs no stretch of its own:
    // the recording may hold lessons before the one the list starts from (most often
    // marked already, so what is left there is dear) or after the ones it lists (cheap).
    const double leadRate = params.LeadSkipCostPerSecond / 1000.0;
    const double tailRate = params.TailSkipCostPerSecond / 1000.0;
    for (std::size_t p = 0; p < np; ++p) {
        cost[p * width] = leadRate * unclaimed(0, p);
        how[p * width] = {Step::Lead, 0};
    }
    for (std::size_t p = 0; p < np; ++p) {
        // A stretch of unplaced speech ends here and the next lesson may start.
        for (std::size_t j = 0; j <= m; ++j) {
            relax(cost, how, p * width + j, skipping[p * width + j], {Step::EndSkip, p});
        }
        double best = Infinite;
        for (std::size_t j = 0; j <= m; ++j) {
            const std::size_t at = p * width + j;
            if (j < m) {
                const double missing = letters[j] > 0 ? params.MissingLessonCost : 0.0;
                relax(cost, how, at + 1, cost[at] + missing, {Step::Missing, p});
            }
            best = std::min(best, cost[at]);
        }
        if (p + 1 == np) {
            break;
        }
        for (std::size_t j = 0; j <= m; ++j) {
            const std::size_t at = p * width + j;
            if (!(cost[at] <= best + Beam) && !(skipping[at] <= best + Beam)) {
                continue;
            }
            const double skipSeconds = unclaimed(p, p + 1) / 1000.0;
            const double skipStep = params.SkipCostPerSecond * skipSeconds;
            relax(skipping, skipHow, at + width, cost[at] + params.SkipCost + skipStep,
                  {Step::SkipFrom, p});
            relax(skipping, skipHow, at + width, skipping[at] + skipStep, {Step::SkipOn, p});
            if (j < m && unread[j] && cost[at] <= best + Beam) {
                relax(cost, how, at + width, cost[at], {Step::Unread, p});
            }
            if (j == m || letters[j] <= 0 || !(cost[at] <= best + Beam)) {
                continue;
            }
            const double expected = double(letters[j]) * msPerLetter;
            const double logExpected = std::log(expected);
            double innerGap = 0.0; // the longest pause inside the lesson, among the candidates
            for (std::size_t q = p + 1; q < np; ++q) {
                if (q > p + 1) {
                    innerGap = std::max(innerGap, double(rec.Gap[cuts[q - 1]]));
                }
                if (holdsClaimed(q - 1, q)) {
                    break; // another lesson's speech is no part of this one
                }
                const double have = speech(p, q);
                if (have <= 0.0) {
                    continue;
                }
                const double off = std::log(have) - logExpected;
                if (off < -maxLog) {
                    continue;
                }
                if (off > maxLog) {
                    break;
                }
                // A pause inside the lesson as long as those between lessons hints at two
                // lessons read as one; the hint is capped, for lessons that do pause so.
                const double inner =
                    params.InnerPauseWeight *
                    std::clamp(std::log(innerGap * 1.5 / capGap), 0.0, std::log(1.5));
                const double value =
                    cost[at] + params.DurationWeight * off * off + inner - reward[p] - reward[q];
                relax(cost, how, q * width + j + 1, value, {Step::Place, p});
            }
        }
    }

    Solution solution;
    std::size_t endP = np - 1, endJ = 0;
    for (std::size_t p = 0; p < np; ++p) {
        const double after = tailRate * unclaimed(p, np - 1);
        for (std::size_t j = 0; j <= m; ++j) {
            if (cost[p * width + j] + after < solution.Cost) {
                solution.Cost = cost[p * width + j] + after;
                endP = p;
                endJ = j;
            }
        }
    }
    if (solution.Cost == Infinite) {
        return solution;
    }
    // Walk back from the end; a skip leads into the skipping table and out of it.
    std::size_t p = endP, j = endJ;
    bool inSkip = false;
    while (p > 0 || j > 0 || inSkip) {
        const std::size_t at = p * width + j;
        const Step step = inSkip ? skipHow[at] : how[at];
        if (inSkip) {
            inSkip = step.How == Step::SkipOn;
            p = step.From;
            continue;
        }
        if (step.How == Step::Lead) {
            break;
        }
        switch (step.How) {
        case Step::EndSkip:
            inSkip = true;
            break;
        case Step::Missing:
            --j;
            break;
        case Step::Unread:
            p = step.From;
            break;
        case Step::Place: {
            AlignedLesson lesson;
            lesson.Lesson = j - 1;
            lesson.FirstRun = cuts[step.From];
            lesson.LastRun = cuts[p] - 1;
            solution.Lessons.push_back(lesson);
            p = step.From;
            --j;
            break;
        }
        default:
            return Solution{}; // cannot happen for a finite cost
        }
    }
    std::reverse(solution.Lessons.begin(), solution.Lessons.end());
    return solution;
}

double Sureness(const Recording& rec, const AlignedLesson& lesson, double expectedMs) {
    const std::size_t n = rec.Gap.size() - 1;
    const auto boundary = [&](std::size_t k) {
        return (k == 0 || k == n) ? Infinite : double(rec.Gap[k]);
    };
    const double edge = std::min(boundary(lesson.FirstRun), boundary(lesson.LastRun + 1));
    double inner = 1.0;
    for (std::size_t k = lesson.FirstRun + 1; k <= lesson.LastRun; ++k) {
        inner = std::max(inner, double(rec.Gap[k]));
    }
    const double distinct =
        edge == Infinite ? 1.0 : std::clamp(std::log(edge / inner) / std::log(2.0), 0.0, 1.0);
    const double have =
        double(rec.SpeechBefore[lesson.LastRun + 1] - rec.SpeechBefore[lesson.FirstRun]);
    const double off = std::log(std::max(have, 1.0) / expectedMs);
    const double fit = std::exp(-off * off / (2.0 * 0.25 * 0.25));
    return distinct * fit;
}

} // namespace

std::vector<AlignedLesson> AlignLessons(const std::vector<MsSpan>& runs, int32_t fileMs,
                                        const std::vector<int64_t>& letters,
                                        const std::vector<MsSpan>& claimed,
                                        const AlignParams& params) {
    const int64_t totalLetters = std::accumulate(letters.begin(), letters.end(), int64_t{0});
    if (runs.empty() || totalLetters <= 0) {
        return {};
    }
    const Recording rec = Measure(runs, fileMs, claimed);
    const std::vector<std::size_t> cuts = Candidates(rec, letters.size(), params);
    std::vector<bool> unread(letters.size(), false);
    bool textFollows = false;
    for (std::size_t j = letters.size(); j-- > 0;) {
        unread[j] = textFollows && letters[j] <= 0;
        textFollows = textFollows || letters[j] > 0;
    }

    // One speaking rate for the whole recording, searched: coarsely over the whole
    // range, then finely around the best. A recording holding every lesson of the list
    // reads at about its speech time over the letters; one holding fewer, slower.
    const double allIn =
        double(rec.SpeechBefore.back() - rec.ClaimedSpeechBefore.back()) / double(totalLetters);
    const double lowest = std::max(params.MinMsPerLetter, 0.6 * allIn);
    double bestRate = 0.0;
    Solution best;
    const auto search = [&](double capGap, bool coarsely) {
        best = Solution{};
        const auto tryRate = [&](double rate) {
            Solution s = Solve(rec, cuts, letters, unread, rate, capGap, params);
            if (s.Cost < best.Cost) {
                best = std::move(s);
                bestRate = rate;
            }
        };
        if (coarsely) {
            for (double rate = lowest; rate <= params.MaxMsPerLetter; rate *= 1.1) {
                tryRate(rate);
            }
        } else {
            tryRate(bestRate);
        }
        const double coarse = bestRate;
        for (int i = -5; i <= 5 && best.Cost < Infinite; ++i) {
            if (i != 0) {
                tryRate(coarse * std::pow(1.02, i));
            }
        }
    };
    search(Infinite, true);
    if (best.Cost == Infinite) {
        return {};
    }
    // A pause inside a lesson may outlast those between lessons; once the pauses between
    // lessons are known, a longer one earns no more than they do and the texts decide.
    std::vector<int32_t> between;
    for (std::size_t i = 0; i < best.Lessons.size(); ++i) {
        for (const std::size_t k : {best.Lessons[i].FirstRun, best.Lessons[i].LastRun + 1}) {
            if (k > 0 && k < runs.size()) {
                between.push_back(rec.Gap[k]);
            }
        }
    }
    if (!between.empty()) {
        std::nth_element(between.begin(), between.begin() + between.size() / 2, between.end());
        search(double(between[between.size() / 2]), true);
    }

    for (AlignedLesson& lesson : best.Lessons) {
        lesson.SpeechStartMs = runs[lesson.FirstRun].StartMs;
        lesson.SpeechEndMs = runs[lesson.LastRun].EndMs;
        lesson.Sure = Sureness(rec, lesson, double(letters[lesson.Lesson]) * bestRate);
    }
    return best.Lessons;
}

} // namespace qvl
