#pragma once
#include "AudioFormat.h"

#include <cstddef>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace qvl {

// Speed without a change of pitch (SoundTouch). Not thread-safe: the feed alone uses it.
// The feed leaves it out of the path at exactly 1.0, where it would only add delay.
class Stretcher {
public:
    Stretcher();
    ~Stretcher();
    Stretcher(const Stretcher&) = delete;
    Stretcher& operator=(const Stretcher&) = delete;

    void Configure(const AudioFormat& format);
    void SetSpeed(double speed);
    // Forgets every frame taken in and not yet given out.
    void Clear();
    void Put(const float* in, std::size_t frames);
    // Pushes out what is held back, padded with silence by the stretcher itself.
    void Flush();
    std::size_t Available() const;
    std::size_t Receive(float* out, std::size_t frames);
    // How far, in file frames, what sounds runs ahead of the nominal place on average:
    // each stretched sequence plays at the file's own rate, starting on the nominal place.
    double MeanLead() const;

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    double speed_ = 1.0;
};

} // namespace qvl
