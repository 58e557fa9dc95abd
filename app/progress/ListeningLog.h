#pragma once
#include "ProgressStore.h"

#include <chrono>
#include <functional>
#include <optional>

namespace qvl {

// The minutes a learner listens, per lesson and day, added to the progress store about
// once a minute, at another lesson and at the end.
class ListeningLog {
  public:
    using Clock = std::chrono::steady_clock;

    ListeningLog() = default;
    ~ListeningLog() { Flush(); }
    ListeningLog(const ListeningLog&) = delete;
    ListeningLog& operator=(const ListeningLog&) = delete;

    ProgressStore* Store = nullptr;
    std::function<void()> OnProblem; // a write failed: the store says why

    // Each tick: what plays (none while paused or stopped) and the time now.
    void Tick(const std::optional<LessonPlace>& playing, Clock::time_point now);
    void Flush();

  private:
    std::optional<LessonPlace> lesson_;
    std::optional<Clock::time_point> last_;
    int64_t pendingMs_ = 0;
    int64_t day_ = 0;
    Clock::time_point flushed_{};
};

} // namespace qvl
