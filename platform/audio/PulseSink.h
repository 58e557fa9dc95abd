#pragma once
#include "AudioSink.h"

#include <cstdint>
#include <functional>
#include <memory>

struct pa_stream;
struct pa_operation;

namespace qvl {

class PulseConnection;

// Output through a PulseAudio server (or PipeWire's PulseAudio service), on the server
// connection's own thread. What is heard comes from the server's clock for the stream.
class PulseSink : public AudioSink {
public:
    // Null when no server answers; never starts one.
    static std::shared_ptr<PulseSink> Connect();
    ~PulseSink() override;
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    void Open(const AudioFormat& format, AudioSource& source) override;
    void Close() override;
    void Restart(const std::function<void()>& reposition) override;
    void SetPaused(bool paused) override;
    int64_t HeardFrames() const override;
    bool Lost() const override;

    // Frames handed to the server since the last Open or Restart.
    int64_t WrittenFrames() const;

private:
    PulseSink();
    void CloseLocked();
    void WriteLocked(std::size_t bytes);
    static void OnStateChange(void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnDrained(pa_stream* stream, int success, void* self);
    void CancelDrainLocked();

    std::unique_ptr<PulseConnection> connection_;
    pa_stream* stream_ = nullptr;
    AudioSource* source_ = nullptr;
    AudioFormat format_;
    int64_t written_ = 0;
    bool endTriggered_ = false;
    // The server's answer to the drain asked for at the end of the source.
    pa_operation* drain_ = nullptr;
    bool drained_ = false;
    uint64_t drainedAtUs_ = 0;
    // The stream time at which the data written since the last restart begins; known
    // once the server has told where its write index stands after the flush.
    mutable bool anchored_ = false;
    mutable uint64_t anchorUs_ = 0;
    mutable int64_t lastHeard_ = 0;
};

} // namespace qvl
