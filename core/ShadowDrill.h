#pragma once
#include "SpeechRuns.h"

#include <cstdint>
#include <vector>

namespace qvl {

// How a lesson is shadowed: each sentence heard Passes times (0: until the learner moves
// on), a silent pause after each pass of PauseHalves / 2 times the sentence's length,
// and the first passes at the ladder's speeds.
struct DrillOptions {
    static constexpr int MaxPasses = 9;
    static constexpr int MaxPauseHalves = 4;

    int Passes = 3;
    int PauseHalves = 2;
    int Ladder = 0; // index into DrillLadders()
    bool operator==(const DrillOptions&) const = default;
};

// The speed ladders a learner can pick; the first is none (every pass at their speed).
const std::vector<std::vector<double>>& DrillLadders();

// What the player is asked to do with one sentence.
struct DrillSpan {
    int32_t StartMs = 0;
    int32_t EndMs = 0;
    int32_t GapMs = 0;
    int Passes = 0;                 // 0: until told
    std::vector<double> PassSpeeds; // pass i at PassSpeeds[i]; past the list, the learner's
    // Where playback goes on once the passes are done: the next sentence's start, so its
    // first pass is heard from there as the later ones are, or -1: on from EndMs.
    int32_t ThenMs = -1;
    bool operator==(const DrillSpan&) const = default;
};

// The passes of one sentence. The ladder climbs pass by pass and stays on its last step
// (drilled until told, the passes after it are at the learner's speed); without one every
// pass is at the learner's speed. The pause is of the sentence's own length in the file,
// whatever the speed.
DrillSpan DrillSpanFor(const MsSpan& sentence, const DrillOptions& options);

// Which sentence is drilled while a lesson plays on: the one playback is in, until its
// passes are done and playback runs past its end into the next.
class ShadowDrill {
  public:
    ShadowDrill() = default;
    explicit ShadowDrill(std::vector<MsSpan> sentences);

    const std::vector<MsSpan>& Sentences() const { return sentences_; }
    int Current() const { return current_; } // -1: none yet
    // Playback is in the drilled sentence: its span holds (it lets go after the passes).
    bool InDrilled() const { return current_ >= 0 && !left_; }
    // The drilled sentence's span; after its passes playback goes on at the next
    // sentence's start (the last one's goes on from its end).
    DrillSpan CurrentSpan(const DrillOptions& options) const;

    // The learner chose this sentence (a step, or shadowing switched on).
    void Restart(int sentence);
    // Playback stands at ms. True when the drill moved to another sentence, whose span
    // must be set now: playback entered a sentence other than the drilled one (its
    // passes are done, or the learner sought), or came back into the drilled one after
    // leaving it. A position at the drilled sentence's end is still in it: the pauses
    // read there.
    bool Follow(int32_t ms);

  private:
    std::vector<MsSpan> sentences_;
    int current_ = -1;
    bool left_ = false; // playback was outside the drilled sentence since it was taken up
};

} // namespace qvl
