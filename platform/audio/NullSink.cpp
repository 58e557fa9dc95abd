/*
 * A worker thread pulls samples from the source and drops them, keeping a short lead over a play
 * time measured by the clock. Open leaves the sink paused, so pulling starts only after
 * SetPaused(false). One mutex guards the shared state and stays held during Pull, so the source is
 * never pulled while it is being replaced, closed or repositioned.
 */
#include "NullSink.h"

#include <algorithm>

namespace qvl {
namespace {
// Pulled ahead of the clock, as a real device's buffer would be.
constexpr int64_t LeadMs = 40;
constexpr auto Tick = std::chrono::milliseconds(10);
} // namespace

// The thread is the last member declared, so all that Run uses is constructed before it starts.
NullSink::NullSink() : thread_([this] { Run(); }) {}

NullSink::~NullSink()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void NullSink::Open(const AudioFormat& format, AudioSource& source)
{
    std::lock_guard lock(mutex_);
    source_ = &source;
    format_ = format;
    paused_ = true;
    playedBefore_ = {};
    pulled_ = 0;
}

void NullSink::Close()
{
    // Waits out a Pull in progress; after the return the old source is not called again.
    std::lock_guard lock(mutex_);
    source_ = nullptr;
    paused_ = true;
}

void NullSink::Restart(const std::function<void()>& reposition)
{
    {
        std::lock_guard lock(mutex_);
        reposition();
        playedBefore_ = {};
        // If playing, time counts from here; if paused, SetPaused sets this again on resuming.
        resumedAt_ = Clock::now();
        pulled_ = 0;
    }
    wake_.notify_all();
}

void NullSink::SetPaused(bool paused)
{
    {
        std::lock_guard lock(mutex_);
        if (paused == paused_)
            return;
        const auto now = Clock::now();
        if (paused)
            playedBefore_ += now - resumedAt_;
        else
            resumedAt_ = now;
        paused_ = paused;
    }
    wake_.notify_all();
}

int64_t NullSink::ElapsedFramesLocked(Clock::time_point now) const
{
    // While paused, resumedAt_ is stale and only the banked time counts. 250 ms at 44100 Hz gives
    // 11025 frames.
    const auto played = playedBefore_ + (paused_ ? Clock::duration{} : now - resumedAt_);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(played).count();
    return us * format_.Rate / 1000000;
}

int64_t NullSink::HeardFrames() const
{
    std::lock_guard lock(mutex_);
    if (!source_)
        return 0;
    // When the source runs short, the clock goes on but the position stops at the last frame
    // pulled.
    return std::min(ElapsedFramesLocked(Clock::now()), pulled_);
}

void NullSink::Run()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (source_ && !paused_) {
            const std::size_t channels = std::size_t(std::max(format_.Channels, 1));
            const int64_t target = ElapsedFramesLocked(Clock::now()) + LeadMs * format_.Rate / 1000;
            while (pulled_ < target) {
                const std::size_t want = std::size_t(std::min<int64_t>(target - pulled_, 4096));
                scratch_.resize(want * channels);
                const std::size_t got = source_->Pull(scratch_.data(), want);
                pulled_ += int64_t(got);
                // A short pull ends this round only; the next tick asks again.
                if (got < want)
                    break;
            }
            // Waiting releases the mutex, which lets the other calls in.
            wake_.wait_for(lock, Tick);
        } else {
            wake_.wait(lock);
        }
    }
}

} // namespace qvl
