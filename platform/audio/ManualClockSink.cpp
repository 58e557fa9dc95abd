#include "ManualClockSink.h"

#include <algorithm>
#include <utility>

namespace qvl {

void ManualClockSink::Open(const AudioFormat& format, AudioSource& source)
{
    std::lock_guard lock(mutex_);
    source_ = &source;
    format_ = format;
    paused_ = true;
    elapsedMs_ = 0;
    pulled_ = 0;
}

void ManualClockSink::Close()
{
    std::lock_guard lock(mutex_);
    source_ = nullptr;
    paused_ = true;
}

void ManualClockSink::Restart(const std::function<void()>& reposition)
{
    std::lock_guard lock(mutex_);
    reposition();
    elapsedMs_ = 0;
    pulled_ = 0;
}

void ManualClockSink::SetPaused(bool paused)
{
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

int64_t ManualClockSink::HeardFrames() const
{
    std::lock_guard lock(mutex_);
    return pulled_;
}

void ManualClockSink::Advance(int32_t ms)
{
    std::lock_guard lock(mutex_);
    if (!source_ || paused_ || ms <= 0)
        return;
    elapsedMs_ += ms;
    const std::size_t channels = std::size_t(std::max(format_.Channels, 1));
    int64_t due = elapsedMs_ * format_.Rate / 1000 - pulled_;
    while (due > 0) {
        const std::size_t want = std::size_t(std::min<int64_t>(due, 4096));
        scratch_.resize(want * channels);
        const std::size_t got = source_->Pull(scratch_.data(), want);
        if (keep_)
            kept_.insert(kept_.end(), scratch_.begin(), scratch_.begin() + std::ptrdiff_t(got * channels));
        pulled_ += int64_t(got);
        due -= int64_t(got);
        if (got < want)
            break; // the end of the stream: the clock runs on, nothing more is heard
    }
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

} // namespace qvl
