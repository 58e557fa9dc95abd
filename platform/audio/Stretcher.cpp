#include "Stretcher.h"

#include <SoundTouch.h>

namespace qvl {

Stretcher::Stretcher() : touch_(std::make_unique<soundtouch::SoundTouch>()) {}
Stretcher::~Stretcher() = default;

void Stretcher::Configure(const AudioFormat& format)
{
    touch_->setSampleRate(unsigned(format.Rate));
    touch_->setChannels(unsigned(format.Channels));
    touch_->clear();
}

void Stretcher::SetSpeed(double speed)
{
    speed_ = speed;
    touch_->setTempo(speed);
}

void Stretcher::Clear()
{
    touch_->clear();
}

void Stretcher::Put(const float* in, std::size_t frames)
{
    touch_->putSamples(in, unsigned(frames));
}

void Stretcher::Flush()
{
    touch_->flush();
}

std::size_t Stretcher::Available() const
{
    return touch_->numSamples();
}

std::size_t Stretcher::Receive(float* out, std::size_t frames)
{
    return touch_->receiveSamples(out, unsigned(frames));
}

} // namespace qvl

namespace qvl {

double Stretcher::MeanLead() const
{
    const double sequence = touch_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE);
    return sequence * (1.0 - speed_) / 2.0;
}

} // namespace qvl
