#pragma once
#include "EMCIDeviceError.h"
#include "FrameReader.h"
#include "Span.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvl {

class AudioSink;

enum class PlayerMode { NotOpen, Stopped, Playing, Paused };

// Where playback ends and what happens there, in milliseconds of the file. The feed
// decides it exactly, in file frames, at every speed.
struct PlaySpan {
    int32_t EndMs = 0;                 // no sample at or past it is fed
    SpanAction Action = SpanAction::Stop;
    int32_t WrapToMs = 0;              // for Wrap: the very next sample fed after EndMs-1
    // Shadowing drill, all optional: a silence of GapMs made in the feed after each pass
    // (exact to the sample, the position reading EndMs while it lasts); Passes passes
    // (0: endless), after which playback simply continues past EndMs with the span gone;
    // PassSpeeds[i], when given, is the speed of pass i (else the current speed).
    int32_t GapMs = 0;
    int Passes = 0;
    std::vector<double> PassSpeeds;
    // Where playback goes on once the passes are done (the drill's silence after the last
    // included), faded in; -1: on from EndMs.
    int32_t ThenMs = -1;
    bool operator==(const PlaySpan&) const = default;
};

// One voice file at a time. Times in and out are milliseconds from the start of the
// file. Calls return at once; decoding and output run on the sink's own thread.
class MediaPlayer {
public:
    static constexpr double MinSpeed = 0.5;
    static constexpr double MaxSpeed = 1.5;

    // Sound through the PulseAudio server, or silently when none answers (every open
    // tries the server again).
    static std::unique_ptr<MediaPlayer> CreateDefault();
    // Output through the given sink only (tests hand in a ManualClockSink), reading files
    // through readers made by the factory (MP3 files when none is given).
    explicit MediaPlayer(std::shared_ptr<AudioSink> sink, FrameReaderFactory readers = {});
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    std::string FileName; // the file Open opens, as given (absolute or relative)

    // Closes the open file first; failure: EMCIDeviceError, nothing open. The file open
    // again, unchanged on disk, keeps its output, so a play that follows while it sounds
    // fades the old sound out into the start instead of cutting it.
    void Open();
    void Close();
    void SetStartPos(int32_t ms); // pending start, consumed by the next Play
    // The first sample heard is the start itself, faded in over a few ms.
    void Play();
    // Fades out over a few ms; Play goes on with the first sample after what was heard.
    void Stop();
    // Pausing fades out; resuming fades in from the first sample not fully heard.
    void PauseToggle();

    int32_t Position() const; // what the listener hears now; 0 with no file open
    int32_t Length() const;
    PlayerMode Mode() const;
    bool IsOpen() const;

    // Kept across files and plays until replaced or cleared. A stop at EndMs leaves the
    // player stopped with Position() == EndMs; inside a wrap the position never reads
    // EndMs, and right after the wrap it reads WrapToMs.
    void SetSpan(const PlaySpan& span); // replaces the current span at once
    void ClearSpan();
    // 0.5 .. 1.5 without a change of pitch; takes effect within 100 ms, no restart.
    void SetSpeed(double speed);
    double Speed() const;
    int CurrentPass() const;            // 1-based pass of a drill span being heard; 0 otherwise
    bool InGap() const;                 // while the drill's silence is heard

    // With a poster, plays, stops and pauses reach the output only when the posted call
    // runs, so that all a handler asks for makes one start: the window posts it to its
    // event loop. Without one (the default) they reach it at once.
    void SetPoster(std::function<void(std::function<void()>)> post);

    // True while output goes to the silent fallback instead of a sound server.
    bool SilentOutput() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace qvl
