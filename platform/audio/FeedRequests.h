#pragma once
#include "FrameReader.h"
#include "Span.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace qvl {

// What the player's thread asks of the feed, taken by the feed at its next pull: the feed
// owns its pieces (the stretcher above all) and nothing else touches them. Only the
// latest of each kind counts. The lock is a leaf.
class FeedRequests {
public:
    struct Reposition {
        int64_t Frame = 0;
        // While sounding: what is fed next fades out, then the target fades in, with no
        // restart of the output. Id tells the player when that jump was made.
        bool Smooth = false;
        uint64_t Id = 0;
        // Another file of the same format, taken up at the target: the old one's sound
        // fades out first. The player keeps the old reader until the feed lets it go.
        FrameReader* Reader = nullptr;
    };
    struct Taken {
        std::optional<Reposition> Move;
        bool FadeOut = false; // pause or stop: what is fed next falls to silence
        bool SpanChanged = false;
        std::optional<Span> NewSpan;
        bool SpeedChanged = false;
        double Speed = 1.0;
    };

    void PostReposition(const Reposition& move);
    void PostFadeOut();
    void PostSpan(const std::optional<Span>& span);
    void PostSpeed(double speed);
    Taken Take();

private:
    std::mutex mutex_;
    Taken pending_;
};

} // namespace qvl
