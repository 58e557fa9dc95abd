#include "FeedRequests.h"

#include <utility>

namespace qvl {

void FeedRequests::PostReposition(const Reposition& move)
{
    std::lock_guard lock(mutex_);
    if (move.Smooth && pending_.Move && !pending_.Move->Smooth) {
        // The output restarted and has not pulled since: nothing sounds, so the jump is
        // that restart's start, at the new target. The restart must not be lost.
        pending_.Move = Reposition{move.Frame, false, move.Id, move.Reader};
    } else {
        pending_.Move = move;
    }
    pending_.FadeOut = false;
}

void FeedRequests::PostFadeOut()
{
    std::lock_guard lock(mutex_);
    pending_.FadeOut = true;
}

void FeedRequests::PostSpan(const std::optional<Span>& span)
{
    std::lock_guard lock(mutex_);
    pending_.SpanChanged = true;
    pending_.NewSpan = span;
}

void FeedRequests::PostSpeed(double speed)
{
    std::lock_guard lock(mutex_);
    pending_.SpeedChanged = true;
    pending_.Speed = speed;
}

FeedRequests::Taken FeedRequests::Take()
{
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, Taken{});
}

} // namespace qvl
