#pragma once
#include "AudioSink.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace qvl {

// A sink whose time moves only when told to: Advance pulls, on the calling thread, what
// that much time plays, and counts it heard. With a latency it pulls that much ahead of
// what is heard, as a real output's buffer does, and a restart drops what is queued.
// It can keep every frame heard, so tests read what a listener would have heard.
// Deterministic playback for tests and for tools that want the decoded samples.
class ManualClockSink : public AudioSink {
public:
    void Open(const AudioFormat& format, AudioSource& source) override;
    void Close() override;
    void Restart(const std::function<void()>& reposition) override;
    void SetPaused(bool paused) override;
    int64_t HeardFrames() const override;

    // Time passes; nothing is pulled or heard while closed or paused.
    void Advance(int32_t ms);
    void SetLatencyMs(int32_t ms);
    // Keeps what is heard from now on until taken.
    void KeepSamples(bool keep);
    std::vector<float> TakeSamples();

    bool IsOpen() const;
    bool IsPaused() const;
    AudioFormat Format() const;
    int Restarts() const; // since construction

private:
    void PullLocked(int64_t frames);

    mutable std::mutex mutex_;
    AudioSource* source_ = nullptr;
    AudioFormat format_;
    bool paused_ = true;
    bool ended_ = false;    // the source gave less than asked
    int32_t latencyMs_ = 0;
    int64_t elapsedMs_ = 0; // since the last open or restart, while not paused
    int64_t pulled_ = 0;
    int64_t heard_ = 0;
    int restarts_ = 0;
    bool keep_ = false;
    std::deque<float> queued_; // pulled, not yet heard
    std::vector<float> kept_;
    std::vector<float> scratch_;
};

} // namespace qvl
