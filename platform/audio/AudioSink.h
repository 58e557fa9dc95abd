#pragma once
#include "AudioFormat.h"
#include "AudioSource.h"

#include <cstdint>
#include <functional>

namespace qvl {

// Where decoded audio goes. The sink decides when to pull and reports how much of what it
// pulled the listener has heard; the player turns that into a position in the file.
// All members are called from one controlling thread and return without waiting for
// audio to play.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // Prepares output in this format, paused, pulling from source once resumed. Throws
    // qvl::Error, its text the reason in lower case, when the output cannot take it.
    virtual void Open(const AudioFormat& format, AudioSource& source) = 0;
    // Stops pulling; once it returns the source is no longer touched.
    virtual void Close() = 0;
    // Drops whatever is queued, runs reposition while nothing is pulled, and counts heard
    // frames from zero again. Keeps the paused state.
    virtual void Restart(const std::function<void()>& reposition) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Frames heard since the last Open or Restart; never more than were pulled.
    virtual int64_t HeardFrames() const = 0;
    // True for output that nobody can hear (no sound server).
    virtual bool IsSilent() const { return false; }
    // True once the output has gone for good (the sound server went away); the player
    // then carries on with another.
    virtual bool Lost() const { return false; }
};

} // namespace qvl
