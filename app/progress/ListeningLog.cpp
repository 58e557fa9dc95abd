/*
 * Adds up playing time from successive ticks and writes it to the store per lesson and day. Tick
 * measures the gap since the previous tick, and Flush hands over the sum.
 */
#include "ListeningLog.h"

#include "CalendarDay.h"

#include <algorithm>
#include <ctime>

namespace qvl {
namespace {

constexpr int64_t LongestTickMs = 1000; // a stalled timer or a suspended machine is no listening
constexpr auto FlushEvery = std::chrono::seconds(60);

} // namespace

void ListeningLog::Tick(const std::optional<LessonPlace>& playing, Clock::time_point now) {
    const int64_t today = LocalDay(std::time(nullptr));
    if (playing != lesson_ || today != day_) {
        // Flushed while lesson_ and day_ still name what the time was spent on; a pause comes
        // through here too.
        Flush();
        lesson_ = playing;
        day_ = today;
        last_.reset();
    }
    if (!playing) {
        last_.reset();
        return;
    }
    if (last_) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - *last_).count();
        // Ticks 200 ms apart add 200 each, while a gap of 5000 ms adds only 1000.
        pendingMs_ += std::clamp<int64_t>(ms, 0, LongestTickMs);
    } else if (pendingMs_ == 0) {
        flushed_ = now;
    }
    last_ = now;
    if (now - flushed_ >= FlushEvery) {
        Flush();
        flushed_ = now;
    }
}

void ListeningLog::Flush() {
    if (pendingMs_ <= 0 || !lesson_ || Store == nullptr) {
        pendingMs_ = 0;
        return;
    }
    if (Store->AddListening(*lesson_, day_, pendingMs_)) {
        pendingMs_ = 0;
    } else if (OnProblem) {
        OnProblem(); // kept, and tried again at the next flush
    }
}

} // namespace qvl
