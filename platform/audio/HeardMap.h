#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

namespace qvl {

// From frames delivered to the sink back to the file: one anchor at every seek, wrap,
// gap or change of speed. The feed writes, the player's thread reads; the lock is a leaf.
class HeardMap {
public:
    struct Anchor {
        int64_t Delivered = 0; // output frames since the last restart
        int64_t FileFrame = 0;
        double Rate = 1.0;     // file frames per output frame: 1, the speed, or 0 in silence
        int Pass = 0;          // the drill's pass, 0 outside a drill
        bool Gap = false;      // the drill's silence
    };
    struct Point {
        int64_t FileFrame = 0;
        int Pass = 0;
        bool Gap = false;
    };

    void Reset(const Anchor& first);
    // Anchors come in order of Delivered; one at the same count replaces the last.
    void Add(const Anchor& anchor);
    // Where the listener is after heard output frames. Heard only grows between resets,
    // so anchors before it are dropped.
    Point At(int64_t heard) const;

private:
    mutable std::mutex mutex_;
    mutable std::deque<Anchor> anchors_{Anchor{}};
};

} // namespace qvl
