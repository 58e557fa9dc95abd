/*
 * Plays an AudioSource against a clock that Advance moves. Advance pulls up to the clock plus the
 * latency into a queue, then takes from its front what the clock has reached, keeping those
 * samples if asked. Open and Restart set the clock, the counts and the queue back to zero
 * together, as each is measured from the same start. One mutex guards all of it.
 */
#include "ManualClockSink.h"

#include <algorithm>
#include <utility>

namespace qvl {

void ManualClockSink::Open(const AudioFormat& format, AudioSource& source)
{
    std::lock_guard lock(mutex_);
    // Only the pointer is held, so the source must stay alive until Close or the next Open.
    source_ = &source;
    format_ = format;
    paused_ = true;
    ended_ = false;
    elapsedMs_ = 0;
    pulled_ = 0;
    heard_ = 0;
    queued_.clear();
}

void ManualClockSink::Close()
{
    std::lock_guard lock(mutex_);
    source_ = nullptr;
    paused_ = true;
    queued_.clear();
}

void ManualClockSink::Restart(const std::function<void()>& reposition)
{
    std::lock_guard lock(mutex_);
    // Runs with mutex_ held, so it must not call back into this sink; no pull can come between the
    // new position and the zeroed counts.
    reposition();
    ++restarts_;
    ended_ = false;
    elapsedMs_ = 0;
    pulled_ = 0;
    heard_ = 0;
    queued_.clear();
}

void ManualClockSink::SetPaused(bool paused)
{
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

int64_t ManualClockSink::HeardFrames() const
{
    std::lock_guard lock(mutex_);
    return heard_;
}

void ManualClockSink::SetLatencyMs(int32_t ms)
{
    std::lock_guard lock(mutex_);
    latencyMs_ = std::max(ms, int32_t(0));
}

void ManualClockSink::PullLocked(int64_t frames)
{
    // The caller holds mutex_. A count of zero or less, as after the latency is lowered, pulls
    // nothing.
    const std::size_t channels = std::size_t(std::max(format_.Channels, 1));
    while (frames > 0 && !ended_) {
        const std::size_t want = std::size_t(std::min<int64_t>(frames, 4096));
        scratch_.resize(want * channels);
        const std::size_t got = source_->Pull(scratch_.data(), want);
        queued_.insert(queued_.end(), scratch_.begin(), scratch_.begin() + std::ptrdiff_t(got * channels));
        pulled_ += int64_t(got);
        frames -= int64_t(got);
        if (got < want)
            ended_ = true; // the end of the stream: the clock runs on, nothing more comes
    }
}

void ManualClockSink::Advance(int32_t ms)
{
    std::lock_guard lock(mutex_);
    if (!source_ || paused_ || ms <= 0)
        return;
    elapsedMs_ += ms;
    // Taken from the total time, so rounding does not add up: at 44100 Hz ten steps of 1 ms give
    // 441 frames, not 440.
    const int64_t clock = elapsedMs_ * format_.Rate / 1000;
    PullLocked(clock + int64_t(latencyMs_) * format_.Rate / 1000 - pulled_);
    // Once the source has ended the clock can pass pulled_; heard stops there.
    const int64_t heard = std::min(clock, pulled_);
    const std::size_t samples = std::size_t(heard - heard_) * std::size_t(std::max(format_.Channels, 1));
    if (keep_)
        kept_.insert(kept_.end(), queued_.begin(), queued_.begin() + std::ptrdiff_t(samples));
    queued_.erase(queued_.begin(), queued_.begin() + std::ptrdiff_t(samples));
    heard_ = heard;
}

void ManualClockSink::KeepSamples(bool keep)
{
    std::lock_guard lock(mutex_);
    keep_ = keep;
}

std::vector<float> ManualClockSink::TakeSamples()
{
    std::lock_guard lock(mutex_);
    return std::exchange(kept_, {});
}

bool ManualClockSink::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return source_ != nullptr;
}

bool ManualClockSink::IsPaused() const
{
    std::lock_guard lock(mutex_);
    return paused_;
}

AudioFormat ManualClockSink::Format() const
{
    std::lock_guard lock(mutex_);
    return format_;
}

int ManualClockSink::Restarts() const
{
    std::lock_guard lock(mutex_);
    return restarts_;
}

} // namespace qvl
