#pragma once
#include <functional>
#include <memory>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;

namespace qvl {

// One connection to a PulseAudio server (or PipeWire's PulseAudio service), with the
// thread that runs its callbacks. The playback sink and the record stream each keep one.
class PulseConnection {
  public:
    // Null when no server answers within a couple of seconds; never starts one.
    static std::unique_ptr<PulseConnection> Open();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_threaded_mainloop* Loop() const { return loop_; }
    pa_context* Context() const { return context_; }
    bool Good() const; // with the loop locked

    // Waits, the loop locked, until done() holds or timeoutMs pass (false then). A
    // callback that changes what done() reads calls Signal.
    bool WaitLocked(const std::function<bool()>& done, int timeoutMs = DefaultTimeoutMs);
    void Signal();

    static constexpr int DefaultTimeoutMs = 2000;

    // Holds the loop's lock for a scope.
    class Lock {
      public:
        explicit Lock(const PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* loop_;
    };

  private:
    PulseConnection() = default;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

// Lets go of an operation whose outcome nobody waits for (null is fine).
void UnrefOperation(pa_operation* operation);

} // namespace qvl
