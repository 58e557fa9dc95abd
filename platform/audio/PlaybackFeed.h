#pragma once
#include "AudioSource.h"
#include "Fader.h"
#include "FeedRequests.h"
#include "FrameReader.h"
#include "HeardMap.h"
#include "Span.h"
#include "Stretcher.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace qvl {

// What the sink pulls: the file read up to the span's end (stop, or wrap to its target),
// faded at every junction, stretched when the speed is not 1.0. It never calls into the
// sink; requests reach it through FeedRequests, and what it delivered, through HeardMap.
class PlaybackFeed final : public AudioSource {
public:
    enum class Finish { None, EndOfFile, SpanStop };

    PlaybackFeed(FeedRequests& requests, HeardMap& heard);

    static constexpr int FadeMs = 5;

    // Only while nothing pulls (before the sink opens, after it closed).
    void Attach(FrameReader* reader);
    // Only while nothing pulls (inside the sink's restart): counts from zero again and
    // makes the next pull start at the request, fading in.
    void Restart(const FeedRequests::Reposition& move);

    std::size_t Pull(float* out, std::size_t frames) override;

    // The reader the feed reads now; another one handed over is no longer touched.
    const FrameReader* ReaderInUse() const { return readerInUse_.load(); }

    // Read from any thread.
    Finish Finished() const { return finish_.load(); }
    int64_t Delivered() const { return delivered_.load(); }
    // Output frames after which only silence follows a fade-out; -1 while sounding.
    int64_t SilentFrom() const { return silentFrom_.load(); }
    // The first file frame not heard once a fade-out to silence is over; -1 until then.
    int64_t SilentAt() const { return silentAt_.load(); }
    // The latest smooth jump made: its id, and the output frame its target begins at.
    uint64_t JumpedId() const { return jumpedId_.load(); }
    int64_t JumpedAt() const { return jumpedAt_.load(); }

private:
    void ApplyRequests();
    void Reposition(const FeedRequests::Reposition& move);
    void SmoothJump(const FeedRequests::Reposition& move);
    void SeekTo(int64_t frame);
    void TakeUp(const FeedRequests::Reposition& move);
    bool JumpNow() const;
    void ApplySpan(const std::optional<Span>& span);
    void ApplySpeed();
    double WantedSpeed() const;
    std::size_t BypassStep(float* out, std::size_t want);
    std::size_t StretchStep(float* out, std::size_t want);
    void Junction();
    void DrainToEnd();
    void BeginSegment(int64_t fileFrame);
    int64_t FileFrameNow() const;
    void AddAnchor(int64_t fileFrame, double rate, bool gap);

    FeedRequests& requests_;
    HeardMap& heard_;
    FrameReader* reader_ = nullptr;
    AudioFormat format_;
    Fader fader_;
    Stretcher stretcher_;
    std::vector<float> input_;
    Fader endFade_;           // stretched: the input's own fade-out before the end

    std::optional<Span> span_;
    bool armed_ = false;     // reading will meet span_'s end
    int pass_ = 0;
    int64_t gapLeft_ = 0;
    double userSpeed_ = 1.0;
    double speed_ = 1.0;     // in effect
    bool stretching_ = false;
    bool switchDue_ = false; // a fade-out runs before the stretcher comes in or goes out
    bool boundary_ = false;  // reading stands at span_'s end
    Finish finishing_ = Finish::None;
    bool inputAtEnd_ = false; // the stretcher's segment ends at the file's end
    bool pausing_ = false;
    bool silent_ = false;
    std::optional<FeedRequests::Reposition> jump_; // a smooth jump waiting for its fade-out

    // The segment since the last junction, while stretching.
    double segmentExpected_ = 0; // output frames its input makes at the speeds it had
    int64_t segmentOut_ = 0;
    bool closing_ = false;
    bool endFaded_ = false; // the input itself was faded out into the end
    int64_t target_ = 0;
    HeardMap::Anchor anchor_;

    int64_t out_ = 0; // delivered since the last restart, the feed's own count
    std::atomic<const FrameReader*> readerInUse_{nullptr};
    std::atomic<Finish> finish_{Finish::None};
    std::atomic<int64_t> delivered_{0};
    std::atomic<int64_t> silentFrom_{-1};
    std::atomic<int64_t> silentAt_{-1};
    std::atomic<int64_t> jumpedAt_{0};
    std::atomic<uint64_t> jumpedId_{0};
};

} // namespace qvl
