#pragma once

namespace qvl {

// Interleaved 32-bit float samples at the voice file's own rate and channel count.
struct AudioFormat {
    int Rate = 0;
    int Channels = 0;
    bool operator==(const AudioFormat&) const = default;
};

} // namespace qvl
