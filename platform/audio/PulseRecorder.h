#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pa_stream;

namespace qvl {

class PulseConnection;

// Why no take could be started.
enum class InputFailure {
    None,
    NoServer, // no sound server answers
    NoInput,  // the server has no microphone: no default source, or only an output's monitor
    Refused,  // the server would not record from it
};

// The learner's voice from the desktop's default input: one record stream for one take,
// mono 32-bit float at the source's own rate, opened by Start and closed by Finish (or
// the destructor). The server's thread appends what it captures; every member is for one
// controlling thread and returns without waiting for sound.
class PulseRecorder {
  public:
    struct Started {
        std::unique_ptr<PulseRecorder> Recorder; // null when it failed
        InputFailure Failure = InputFailure::None;
    };
    static Started Start();
    ~PulseRecorder();
    PulseRecorder(const PulseRecorder&) = delete;
    PulseRecorder& operator=(const PulseRecorder&) = delete;

    int Rate() const { return rate_; }
    // Frames captured so far.
    int64_t Frames() const;
    // True once the input went away (the source, or the server); what came before it is
    // kept, and nothing more comes.
    bool Lost() const;
    // The frame that was at the microphone at that moment (by the server's clock of the
    // stream); before the first frame or past the last one for moments outside the take.
    int64_t FrameAt(std::chrono::steady_clock::time_point moment) const;
    // Frames [from, to) of what was captured, clamped to it.
    std::vector<float> Copy(int64_t from, int64_t to) const;
    // Closes the stream and the connection; what was captured stays for Copy.
    void Finish();

  private:
    PulseRecorder();
    static void OnReadable(pa_stream* stream, std::size_t bytes, void* self);
    void ReadLocked();
    void CloseLocked();

    std::unique_ptr<PulseConnection> connection_;
    pa_stream* stream_ = nullptr;
    int rate_ = 0;
    bool lost_ = false;
    std::vector<float> frames_;
    // Frame anchorFrame_ was at the microphone at anchorUs_ on the monotonic clock.
    int64_t anchorFrame_ = 0;
    int64_t anchorUs_ = 0;
    bool anchored_ = false;
};

} // namespace qvl
