#include "MarkSnap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace qvl {

int32_t StartMarkBefore(const std::vector<MsSpan>& runs, std::size_t run) {
    const int32_t pauseStart = run == 0 ? 0 : runs[run - 1].EndMs;
    const int32_t pause = runs[run].StartMs - pauseStart;
    return runs[run].StartMs - std::min(MarkMarginMs, pause / 2);
}

int32_t EndMarkAfter(const std::vector<MsSpan>& runs, std::size_t run, int32_t fileMs) {
    const int32_t pauseEnd = run + 1 < runs.size() ? runs[run + 1].StartMs : fileMs;
    const int32_t pause = std::max(0, pauseEnd - runs[run].EndMs);
    return runs[run].EndMs + std::min(MarkMarginMs, pause / 2);
}

namespace {

std::optional<int32_t> NearestInReach(int32_t mark, int32_t reachMs,
                                      std::initializer_list<std::pair<int32_t, int32_t>> edges) {
    std::optional<int32_t> best;
    int64_t bestDistance = int64_t{reachMs} + 1;
    for (const auto& [edge, snapped] : edges) {
        const int64_t distance = std::llabs(int64_t{edge} - mark);
        if (distance < bestDistance) {
            best = snapped;
            bestDistance = distance;
        }
    }
    return best;
}

constexpr std::pair<int32_t, int32_t> OutOfReach{INT32_MIN, 0};

} // namespace

std::optional<int32_t> SnapStart(const std::vector<MsSpan>& runs, int32_t mark, int32_t reachMs) {
    // The speech the mark starts: the run it stands in, else the next one. Its start or,
    // from inside it, the next run's start; never back over speech before a pause.
    const auto starts =
        std::find_if(runs.begin(), runs.end(), [&](const MsSpan& r) { return r.EndMs > mark; });
    if (starts == runs.end()) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(starts - runs.begin());
    const auto candidate = [&](std::size_t k) {
        // Speech from the very start of the file has no pause before it.
        if (k >= runs.size() || runs[k].StartMs <= 0) {
            return OutOfReach;
        }
        return std::pair{runs[k].StartMs, StartMarkBefore(runs, k)};
    };
    const bool inside = runs[i].StartMs <= mark;
    return NearestInReach(mark, reachMs, {candidate(i), inside ? candidate(i + 1) : OutOfReach});
}

std::optional<int32_t> SnapEnd(const std::vector<MsSpan>& runs, int32_t mark, int32_t fileMs,
                               int32_t reachMs) {
    // The speech the mark ends: the run it stands in, else the one before.
    const auto after =
        std::find_if(runs.begin(), runs.end(), [&](const MsSpan& r) { return r.StartMs >= mark; });
    if (after == runs.begin()) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(after - runs.begin()) - 1;
    const auto candidate = [&](std::size_t k) {
        if (k >= runs.size() || runs[k].EndMs >= fileMs) {
            return OutOfReach;
        }
        return std::pair{runs[k].EndMs, EndMarkAfter(runs, k, fileMs)};
    };
    const bool inside = runs[i].EndMs >= mark;
    return NearestInReach(mark, reachMs,
                          {candidate(i), inside && i > 0 ? candidate(i - 1) : OutOfReach});
}

} // namespace qvl
