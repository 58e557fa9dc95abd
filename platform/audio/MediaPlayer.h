#pragma once
#include "Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qvl {

class AudioSink;
class ManualClockSink;

// The player's device error; "No MCI device open" when no file is open.
class EMCIDeviceError : public Error {
public:
    using Error::Error;
};

enum class PlayerMode { NotOpen, Stopped, Playing, Paused };

// One voice file at a time. Times in and out are milliseconds from the start of the
// file. Calls return at once; decoding and output run on the sink's own thread.
class MediaPlayer {
public:
    // Sound through the PulseAudio server, or silently when none answers (every open
    // tries the server again).
    static std::unique_ptr<MediaPlayer> CreateDefault();
    // Output through the given sink only (tests hand in a ManualClockSink).
    explicit MediaPlayer(std::shared_ptr<AudioSink> sink);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    std::string FileName; // the file Open opens, as given (absolute or relative)

    void Open();  // closes the open file first; failure: EMCIDeviceError, nothing open
    void Close();
    void SetStartPos(int32_t ms); // pending start, consumed by the next Play
    void Play();
    void Stop();
    void PauseToggle();

    int32_t Position() const; // what the listener hears now; 0 with no file open
    int32_t Length() const;
    PlayerMode Mode() const;
    bool IsOpen() const;

    // True while output goes to the silent fallback instead of a sound server.
    bool SilentOutput() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qvl
