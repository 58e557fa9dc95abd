/*
 * Works out a gain for each frame from the ramp counters and multiplies it into every channel. The
 * counters persist between calls, so a ramp may span several buffers.
 */
#include "Fader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvl {

double Fader::InGain(int64_t k, int64_t length)
{
    if (k >= length)
        return 1.0;
    // Sampled at the middle of each frame, so in + out is 1 at every frame.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * (double(k) + 0.5) / double(length));
}

void Fader::StartOut(int64_t frames)
{
    outLen_ = std::clamp<int64_t>(frames, 1, length_);
    outLeft_ = outLen_;
}

void Fader::Apply(float* data, std::size_t frames, int channels)
{
    if (Unity())
        return;
    for (std::size_t f = 0; f < frames; ++f) {
        double gain = InGain(inPos_, length_);
        if (inPos_ < length_)
            ++inPos_;
        if (outLeft_ >= 0) {
            // A finished out-ramp stays at 0, which mutes all later frames until StartIn, StartOut
            // or Reset changes it.
            gain *= outLeft_ > 0 ? OutGain(outLen_ - outLeft_, outLen_) : 0.0;
            if (outLeft_ > 0)
                --outLeft_;
        }
        if (gain == 1.0)
            continue;
        for (int c = 0; c < channels; ++c)
            data[f * std::size_t(channels) + std::size_t(c)] *= float(gain);
    }
}

} // namespace qvl
