#include "Stretcher.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvl {
namespace {
// Silence to a listener, and a value no sound comes near: output made of the pad alone
// is this, give or take the rounding of the stretcher's cross-fades.
constexpr float Pad = 1e-30f;

bool IsPad(float sample)
{
    return std::fabs(sample - Pad) < Pad * 1e-3f;
}
} // namespace

Stretcher::Stretcher() : touch_(std::make_unique<soundtouch::SoundTouch>()) {}
Stretcher::~Stretcher() = default;

void Stretcher::Configure(const AudioFormat& format)
{
    touch_->setSampleRate(unsigned(format.Rate));
    touch_->setChannels(unsigned(format.Channels));
    rate_ = std::size_t(format.Rate);
    channels_ = std::size_t(format.Channels);
    touch_->clear();
    held_.clear();
    heldAt_ = 0;
}

void Stretcher::SetSpeed(double speed)
{
    speed_ = speed;
    touch_->setTempo(speed);
}

void Stretcher::Clear()
{
    touch_->clear();
    held_.clear();
    heldAt_ = 0;
}

void Stretcher::Put(const float* in, std::size_t frames)
{
    touch_->putSamples(in, unsigned(frames));
}

void Stretcher::Flush()
{
    touch_->flush();
}

void Stretcher::PushOut()
{
    // Past the input still waiting, as much pad as a sequence, its search window and its
    // overlap take, twice: all of the input has then been made into output.
    const auto frames = [this](int setting) { return std::size_t(touch_->getSetting(setting)) * rate_ / 1000; };
    const std::size_t window = frames(SETTING_SEQUENCE_MS) + frames(SETTING_SEEKWINDOW_MS) + frames(SETTING_OVERLAP_MS);
    const std::size_t silence = touch_->numUnprocessedSamples() + 2 * window;
    const std::vector<float> pad(1024 * channels_, Pad);
    for (std::size_t put = 0; put < silence; put += 1024)
        touch_->putSamples(pad.data(), 1024);
    const std::size_t had = held_.size();
    held_.resize(had + std::size_t(touch_->numSamples()) * channels_);
    const std::size_t got = touch_->receiveSamples(held_.data() + had, touch_->numSamples());
    held_.resize(had + got * channels_);
}

std::size_t Stretcher::FramesBeforePad() const
{
    std::size_t at = heldAt_;
    while (at < held_.size() && !IsPad(held_[at]))
        at += channels_;
    return (at - heldAt_) / channels_;
}

std::size_t Stretcher::Available() const
{
    return (held_.size() - heldAt_) / channels_ + touch_->numSamples();
}

std::size_t Stretcher::Receive(float* out, std::size_t frames)
{
    const std::size_t fromHeld = std::min(frames, (held_.size() - heldAt_) / channels_);
    std::copy_n(held_.begin() + std::ptrdiff_t(heldAt_), fromHeld * channels_, out);
    heldAt_ += fromHeld * channels_;
    if (heldAt_ == held_.size()) {
        held_.clear();
        heldAt_ = 0;
    }
    if (fromHeld == frames)
        return frames;
    return fromHeld + touch_->receiveSamples(out + fromHeld * channels_, unsigned(frames - fromHeld));
}

} // namespace qvl

namespace qvl {

double Stretcher::MeanLead() const
{
    const double sequence = touch_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE);
    return sequence * (1.0 - speed_) / 2.0;
}

} // namespace qvl
