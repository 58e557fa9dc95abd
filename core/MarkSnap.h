#pragma once
#include "SpeechRuns.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qvl {

// How far a mark sits outside the speech it bounds, so an onset or a fading end is
// never clipped. Within a pause shorter than twice this, the mark takes its middle.
constexpr int32_t MarkMarginMs = 50;
// How far "Snap" looks for a pause from where a mark stands.
constexpr int32_t SnapReachMs = 1500;

// The start mark for speech run `run` of runs (in order, from the whole file): the
// margin before it, inside the pause that ends there.
int32_t StartMarkBefore(const std::vector<MsSpan>& runs, std::size_t run);
// The end mark for run `run`: the margin after it, inside the pause that starts there;
// fileMs bounds the pause after the last run.
int32_t EndMarkAfter(const std::vector<MsSpan>& runs, std::size_t run, int32_t fileMs);

// The start mark moved to the end of the nearest pause (a run's start with a pause
// before it) within reach of mark, less the margin; nothing when no pause is in reach.
std::optional<int32_t> SnapStart(const std::vector<MsSpan>& runs, int32_t mark,
                                 int32_t reachMs = SnapReachMs);
// The end mark moved to the start of the nearest pause (a run's end with a pause
// after it, before fileMs) within reach, plus the margin.
std::optional<int32_t> SnapEnd(const std::vector<MsSpan>& runs, int32_t mark, int32_t fileMs,
                               int32_t reachMs = SnapReachMs);

} // namespace qvl
