#pragma once
#include "AudioSink.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace qvl {

// A sink whose time moves only when told to: Advance pulls, on the calling thread, exactly
// the frames that much time plays, and counts them heard. Deterministic playback for tests
// and for tools that want the decoded samples.
class ManualClockSink : public AudioSink {
public:
    void Open(const AudioFormat& format, AudioSource& source) override;
    void Close() override;
    void Restart(const std::function<void()>& reposition) override;
    void SetPaused(bool paused) override;
    int64_t HeardFrames() const override;

    // Time passes; nothing is pulled while closed or paused.
    void Advance(int32_t ms);
    // Keeps what is pulled from now on until taken.
    void KeepSamples(bool keep);
    std::vector<float> TakeSamples();

    bool IsOpen() const;
    bool IsPaused() const;
    AudioFormat Format() const;

private:
    mutable std::mutex mutex_;
    AudioSource* source_ = nullptr;
    AudioFormat format_;
    bool paused_ = true;
    int64_t elapsedMs_ = 0; // since the last open or restart, while not paused
    int64_t pulled_ = 0;
    bool keep_ = false;
    std::vector<float> kept_;
    std::vector<float> scratch_;
};

} // namespace qvl
