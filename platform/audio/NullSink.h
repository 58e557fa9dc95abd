#pragma once
#include "AudioSink.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace qvl {

// Plays into nothing at the pace of the steady clock: the fallback when no sound server
// answers, so that positions, marks and lesson ends behave as with sound.
class NullSink : public AudioSink {
public:
    NullSink();
    ~NullSink() override;
    NullSink(const NullSink&) = delete;
    NullSink& operator=(const NullSink&) = delete;

    void Open(const AudioFormat& format, AudioSource& source) override;
    void Close() override;
    void Restart(const std::function<void()>& reposition) override;
    void SetPaused(bool paused) override;
    int64_t HeardFrames() const override;
    bool IsSilent() const override { return true; }

private:
    using Clock = std::chrono::steady_clock;
    int64_t ElapsedFramesLocked(Clock::time_point now) const;
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    AudioSource* source_ = nullptr;
    AudioFormat format_;
    bool paused_ = true;
    bool quit_ = false;
    Clock::duration playedBefore_{}; // time played before the last resume
    Clock::time_point resumedAt_;
    int64_t pulled_ = 0;
    std::vector<float> scratch_;
    std::thread thread_;
};

} // namespace qvl
