#pragma once
#include <cstdint>
#include <vector>

namespace qvl {

enum class SpanAction { Stop, Wrap };

// Where the feed ends a stretch of the file and what comes next, in file frames. Only
// reading that reaches EndFrame from before it is bounded: playback started at or past
// the end runs on.
struct Span {
    int64_t EndFrame = 0;
    SpanAction Action = SpanAction::Stop;
    int64_t WrapToFrame = 0;
    int64_t GapFrames = 0; // output frames of silence after each pass of a wrap
    int Passes = 0;        // 0: endless
    std::vector<double> PassSpeeds;
    int64_t ThenFrame = -1; // where a drill goes on after its passes; -1: from EndFrame

    bool IsDrill() const { return Action == SpanAction::Wrap && (GapFrames > 0 || Passes > 0 || !PassSpeeds.empty()); }
    // A wrap that lands at or past its own end would never feed a frame: it stops instead.
    bool Stops() const { return Action == SpanAction::Stop || WrapToFrame >= EndFrame; }
};

} // namespace qvl
