#pragma once
#include "PulseRecorder.h"
#include "TakeFile.h"
#include "TakePlace.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace qvl {

class TakeStore;

// One take of one sentence, from the moment it is asked for to the moment it ends: the
// microphone's stream open only meanwhile, the take cut to the moments asked for (a
// drill's pause, from its first sample to its last), trimmed of silence at both ends by
// the speech rule of the analysis, and kept in the store.
class TakeRecording {
  public:
    using Moment = std::chrono::steady_clock::time_point;

    struct Started {
        std::unique_ptr<TakeRecording> Recording; // null when no take can be made
        InputFailure Failure = InputFailure::None;
    };
    static Started Start(const TakePlace& place);

    const TakePlace& Place() const { return place_; }
    // The microphone went away: what came before is kept, nothing more comes.
    bool InputLost() const { return recorder_->Lost(); }

    struct Result {
        TakeSound Take;         // trimmed; empty when no speech was heard
        bool InputLost = false; // the microphone went away before the end
        std::string Path;       // where it is kept; empty when not written
        std::string WriteError; // why it could not be written
    };
    // Ends the take and keeps it (not when it holds no speech), made at unixMs. from and
    // to cut it first; without them it runs from the start to now.
    Result Finish(const TakeStore& store, int64_t unixMs, std::optional<Moment> from = {},
                  std::optional<Moment> to = {});

  private:
    TakeRecording(std::unique_ptr<PulseRecorder> recorder, TakePlace place);

    std::unique_ptr<PulseRecorder> recorder_;
    TakePlace place_;
};

// The speech of a take, without the silence before and after it; nothing when it holds
// none.
TakeSound TrimToSpeech(const TakeSound& take);

} // namespace qvl
