#pragma once
#include <cstddef>

namespace qvl {

// What a sink pulls from. Called on the sink's own thread (or, for the manual clock, on
// the thread that advances it), never while the sink is being reconfigured.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills out with up to frames interleaved frames; fewer only at the end of the stream.
    virtual std::size_t Pull(float* out, std::size_t frames) = 0;
};

} // namespace qvl
