#pragma once
#include <cstdint>

namespace qvl {

// What the study window's rules make of the end of what is heard. The tick stays the
// authority on what happens there; the player, told this, makes it happen on the sample.
struct ListeningRules {
    bool Editing = false; // "Datum Setting" is shown
    int32_t MarkStart = 0;
    int32_t MarkEnd = 0;
    bool Repeat = false;
    bool LastLesson = false; // "Next" has nowhere to go: playback runs on past the end
    bool LoopActive = false;
    int32_t LoopFrom = 0; // A and B, relative to MarkStart
    int32_t LoopTo = 0;
};

struct ListeningSpan {
    enum class Kind { None, Stop, Wrap };
    Kind Action = Kind::None;
    int32_t EndMs = 0;
    int32_t WrapToMs = 0;
    bool operator==(const ListeningSpan&) const = default;
};

// Editing: stop at the end mark. Listening: an active loop wraps from B to A unless the
// end mark comes first; at the end mark "Repeat" wraps to the start mark, else playback
// stops there and the tick goes on to the next lesson (the last lesson plays on). No end
// mark: no span.
ListeningSpan ChooseListeningSpan(const ListeningRules& rules);

} // namespace qvl
