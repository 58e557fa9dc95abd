#pragma once
#include "AudioFormat.h"

#include <cstddef>
#include <memory>
#include <vector>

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
    // Ends the input: feeds a pad until everything taken in has come out, and keeps it.
    void PushOut();
    // Of what is available, the frames before the first made of the pad alone. After
    // them a slowed stretcher would sound the last of the input again.
    std::size_t FramesBeforePad() const;
    std::size_t Available() const;
    std::size_t Receive(float* out, std::size_t frames);
    // How far, in file frames, what sounds runs ahead of the nominal place on average:
    // each stretched sequence plays at the file's own rate, starting on the nominal place.
    double MeanLead() const;

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    double speed_ = 1.0;
    std::size_t rate_ = 44100;
    std::size_t channels_ = 1;
    // What PushOut took out of SoundTouch, given out before anything else.
    std::vector<float> held_;
    std::size_t heldAt_ = 0;
};

} // namespace qvl
