#pragma once
#include <cstddef>
#include <cstdint>

namespace qvl {

// Raised-cosine ramps at the junctions of playback, so that no start, stop or jump is a
// step in the signal. An in-ramp and an out-ramp of the same length add up to exactly 1
// sample by sample, so a stretch faded out and later faded in again is heard once in all.
class Fader {
public:
    void SetLength(int64_t frames) { length_ = frames > 0 ? frames : 1; }
    int64_t Length() const { return length_; }

    // The next frames rise from silence.
    void StartIn() { inPos_ = 0; outLeft_ = -1; }
    // The next frames fall to silence over frames frames (the full length when longer).
    void StartOut(int64_t frames);
    void Reset() { inPos_ = length_; outLeft_ = -1; }

    bool FadingOut() const { return outLeft_ >= 0; }
    bool Silent() const { return outLeft_ == 0; }
    int64_t OutLeft() const { return outLeft_; }
    bool Unity() const { return inPos_ >= length_ && outLeft_ < 0; }

    void Apply(float* data, std::size_t frames, int channels);

    static double InGain(int64_t k, int64_t length);
    static double OutGain(int64_t k, int64_t length) { return 1.0 - InGain(k, length); }

private:
    int64_t length_ = 1;
    int64_t inPos_ = 1;    // frames into the in-ramp; >= length_: full gain
    int64_t outLen_ = 1;
    int64_t outLeft_ = -1; // frames of the out-ramp still to come; -1: none, 0: silent
};

} // namespace qvl
