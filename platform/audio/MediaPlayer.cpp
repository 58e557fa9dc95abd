#include "MediaPlayer.h"

#include "AudioSink.h"
#include "FeedRequests.h"
#include "HeardMap.h"
#include "Mp3Decoder.h"
#include "NullSink.h"
#include "PlaybackFeed.h"
#include "PulseSink.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace qvl {
namespace {

// What tells that a file on disk is still the one opened.
struct FileStamp {
    std::string Name;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Modified;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& name)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    if (error)
        return std::nullopt;
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(name, error);
    if (error)
        return std::nullopt;
    return FileStamp{name, size, modified};
}

} // namespace

struct MediaPlayer::Impl {
    std::shared_ptr<AudioSink> Sink;
    // Set for the default output: the sound server is tried again at every open while
    // output goes nowhere.
    bool FollowServer = false;
    FrameReaderFactory MakeReader;
    std::optional<FileStamp> Stamp; // of the open file; none when it could not be told

    // The feed and what it shares with this thread; the reader is the feed's while open.
    std::unique_ptr<FrameReader> Reader;
    // The file before the open one, handed over while it sounded: kept until the feed
    // has taken up the new one.
    std::unique_ptr<FrameReader> Retired;
    FeedRequests Requests;
    HeardMap Heard;
    PlaybackFeed Feed{Requests, Heard};

    // The controlling thread's own state.
    PlayerMode State = PlayerMode::NotOpen;
    AudioFormat Format;
    int64_t LengthFrames = 0;
    int32_t LengthMs = 0;
    int64_t HeldFrame = 0; // where playback goes on from while stopped or paused
    int32_t HeldMs = 0;    // the position then
    std::optional<int32_t> PendingStart;
    std::optional<PlaySpan> SpanMs;
    double Speed = 1.0;

    // What the output is to do next, not yet handed to the sink.
    enum class Due { None, Start, FadeOut };
    Due DueKind = Due::None;
    int64_t DueFrame = 0;
    bool Sounding = false;   // the sink pulls (it is not corked)
    bool CorkDue = false;    // cork once the fade-out has been heard
    bool FadeFrames = false; // HeldFrame is where the feed's fade-out ends, once known
    // A play while sounding, handed to the feed and not yet heard: the position holds its
    // target until the target's first frame is heard.
    bool JumpDue = false;
    uint64_t JumpId = 0;
    int64_t JumpFrame = 0;
    std::function<void(std::function<void()>)> Post;
    bool Posted = false;
    std::weak_ptr<Impl> Self;

    int64_t ToFrame(int64_t ms) const { return ms * Format.Rate / 1000; }
    // Nearest, not truncated: a clock that moved n ms moved floor(n * rate / 1000)
    // frames, which must read as n ms again.
    int32_t ToMs(int64_t frame) const
    {
        return int32_t(std::clamp<int64_t>((frame * 1000 + Format.Rate / 2) / Format.Rate, 0, LengthMs));
    }

    HeardMap::Point HeardNow() const { return Heard.At(Sink->HeardFrames()); }

    bool JumpUnmade() const { return JumpDue && Feed.JumpedId() != JumpId; }
    bool JumpUnheard() const { return JumpDue && (JumpUnmade() || Sink->HeardFrames() < Feed.JumpedAt()); }

    bool Ended() const
    {
        return State == PlayerMode::Playing && DueKind == Due::None && !JumpUnmade()
               && Feed.Finished() != PlaybackFeed::Finish::None
               && Sink->HeardFrames() >= Feed.Delivered();
    }

    PlayerMode EffectiveMode() const { return Ended() ? PlayerMode::Stopped : State; }

    int32_t PlayingPosition() const
    {
        if (DueKind == Due::Start)
            return ToMs(DueFrame);
        if (JumpUnheard())
            return ToMs(JumpFrame);
        if (Ended() && Feed.Finished() == PlaybackFeed::Finish::EndOfFile)
            return LengthMs;
        const HeardMap::Point p = HeardNow();
        int32_t ms = ToMs(p.FileFrame);
        // Inside a wrap the end is never reached: the last half ms before it must not
        // read as the end, or the tick would act on it.
        if (SpanMs && SpanMs->Action == SpanAction::Wrap && !p.Gap && p.FileFrame < ToFrame(SpanMs->EndMs))
            ms = std::min(ms, SpanMs->EndMs - 1);
        return std::max(ms, 0);
    }

    // Exact: where the listener is, in frames.
    int64_t HeardFrame() const
    {
        if (DueKind == Due::Start)
            return DueFrame;
        if (JumpUnheard())
            return JumpFrame;
        if (Ended() && Feed.Finished() == PlaybackFeed::Finish::EndOfFile)
            return LengthFrames;
        return HeardNow().FileFrame;
    }

    Span ToSpan(const PlaySpan& s) const
    {
        Span span;
        span.EndFrame = ToFrame(std::max(s.EndMs, 0));
        span.Action = s.Action;
        span.WrapToFrame = ToFrame(std::clamp(s.WrapToMs, int32_t(0), LengthMs));
        span.GapFrames = ToFrame(std::max(s.GapMs, 0));
        span.Passes = std::max(s.Passes, 0);
        span.ThenFrame = s.ThenMs < 0 ? -1 : ToFrame(std::min(s.ThenMs, LengthMs));
        for (const double speed : s.PassSpeeds)
            span.PassSpeeds.push_back(std::clamp(speed, MinSpeed, MaxSpeed));
        return span;
    }

    void PostSpan()
    {
        if (State == PlayerMode::NotOpen)
            return;
        Requests.PostSpan(SpanMs ? std::optional<Span>(ToSpan(*SpanMs)) : std::nullopt);
    }

    void Schedule()
    {
        if (!Post) {
            Commit();
            return;
        }
        if (Posted)
            return;
        Posted = true;
        Post([self = Self] {
            if (const auto impl = self.lock())
                impl->Commit();
        });
    }

    // The one place that hands a start or a fade-out to the sink.
    void Commit()
    {
        Posted = false;
        const Due due = std::exchange(DueKind, Due::None);
        if (due == Due::None || State == PlayerMode::NotOpen)
            return;
        if (due == Due::FadeOut) {
            // No flush: what the output holds is heard whole, then the fade. A flush
            // would cut it where the output had rendered to.
            Requests.PostFadeOut();
            CorkDue = true;
            return;
        }
        const int64_t frame = DueFrame;
        if (Sounding && !CorkDue && Feed.Finished() == PlaybackFeed::Finish::None) {
            // Playing on: no flush, so what the output holds is heard, then a fade-out
            // into the target. A flush would cut the sound where the output stood.
            JumpDue = true;
            JumpFrame = frame;
            Requests.PostReposition({frame, true, ++JumpId, Reader.get()});
            return;
        }
        JumpDue = false;
        Sink->Restart([&] {
            if (Feed.ReaderInUse() != Reader.get())
                Feed.Attach(Reader.get());
            Feed.Restart({frame});
            Heard.Reset({0, frame, 1.0, 0, false});
        });
        CorkDue = false;
        FadeFrames = false;
        Sink->SetPaused(false);
        Sounding = true;
    }

    void StartAt(int64_t frame)
    {
        DueKind = Due::Start;
        DueFrame = std::clamp<int64_t>(frame, 0, LengthFrames);
        State = PlayerMode::Playing;
        Schedule();
    }

    // Playing becomes paused or stopped: the position holds what was heard, and what
    // sounds falls to silence from there.
    // Playing becomes paused or stopped. The position shown holds what was heard at the
    // call; what the output held then is heard whole, then a fade-out, and playback goes
    // on later from the first frame after it: nothing cut, nothing heard twice.
    void Hold(PlayerMode mode)
    {
        HeldMs = PlayingPosition();
        HeldFrame = HeardFrame();
        // A start not yet made goes on from its target; the earlier sound just fades.
        FadeFrames = DueKind != Due::Start && Sounding;
        State = mode;
        if (!Sounding) {
            DueKind = Due::None;
            return;
        }
        DueKind = Due::FadeOut;
        Schedule();
    }

    void SettleHeld()
    {
        if (!FadeFrames)
            return;
        if (const int64_t at = Feed.SilentAt(); at >= 0) {
            HeldFrame = at;
            FadeFrames = false;
        } else if (DueKind == Due::None) {
            // The fade is not over: what is heard so far.
            HeldFrame = JumpUnheard() ? JumpFrame : HeardNow().FileFrame;
        }
    }

    // Once the fade-out has been heard the output can rest.
    void CorkWhenSilent()
    {
        if (!CorkDue || State == PlayerMode::Playing || DueKind != Due::None)
            return;
        const int64_t silentFrom = Feed.SilentFrom();
        if (silentFrom < 0 || Sink->HeardFrames() < silentFrom)
            return;
        SettleHeld();
        Sink->SetPaused(true);
        CorkDue = false;
        Sounding = false;
    }

    // The sound server can go away while a file is open: the listener's place is kept
    // and playback goes on silently, as it does when no server answers at open.
    void KeepOutput()
    {
        if (Retired && Feed.ReaderInUse() != Retired.get())
            Retired.reset();
        CorkWhenSilent();
        // The feed came to its end just as a jump was handed to it: the output pulls no
        // more, so the jump is made by a restart.
        if (State == PlayerMode::Playing && DueKind == Due::None && JumpUnmade()
            && Feed.Finished() != PlaybackFeed::Finish::None) {
            DueKind = Due::Start;
            DueFrame = JumpFrame;
            Commit();
        }
        if (!FollowServer || State == PlayerMode::NotOpen || !Sink->Lost())
            return;
        if (Ended()) {
            HeldMs = LengthMs;
            HeldFrame = LengthFrames;
            State = PlayerMode::Stopped;
        }
        const bool playing = State == PlayerMode::Playing;
        SettleHeld();
        FadeFrames = false;
        const int64_t at = playing ? HeardFrame() : HeldFrame;
        Sink->Close();
        Sink = std::make_shared<NullSink>();
        Sink->Open(Format, Feed);
        Sounding = false;
        CorkDue = false;
        DueKind = Due::None;
        if (playing) {
            DueKind = Due::Start;
            DueFrame = at;
            Commit();
        }
    }

    void StopHere()
    {
        switch (State) {
        case PlayerMode::Playing:
            if (Ended()) {
                HeldMs = PlayingPosition();
                HeldFrame = HeardFrame();
                State = PlayerMode::Stopped;
                Sink->SetPaused(true);
                Sounding = false;
                CorkDue = false;
            } else {
                Hold(PlayerMode::Stopped);
            }
            break;
        case PlayerMode::Paused:
            State = PlayerMode::Stopped;
            break;
        default:
            break;
        }
    }

    // The file asked for is the one open, unchanged: the output is kept, so that a play
    // that follows while it sounds fades the old sound out into its target, as a play
    // while playing does. Closing the output would cut it where it stood.
    bool KeepsOpenFile(const std::optional<FileStamp>& stamp, const FrameReader& reader) const
    {
        return State != PlayerMode::NotOpen && stamp && Stamp == stamp && reader.Format() == Format
               && reader.LengthFrames() == LengthFrames && !(FollowServer && Sink->IsSilent());
    }

    // As a fresh open reads: stopped at the start; what sounds fades out unless a play
    // follows.
    void Rewind()
    {
        StopHere();
        HeldMs = 0;
        HeldFrame = 0;
        FadeFrames = false;
        Requests.PostSpeed(Speed);
        PostSpan();
    }

    // Another file of the same format while the output sounds: the output is kept, and
    // the feed takes the new file up at its next start, after the old sound's fade-out,
    // as it does within one file. Closing the output would cut the old sound.
    bool HandsOver(const FrameReader& reader) const
    {
        return State != PlayerMode::NotOpen && Sounding && !Retired && reader.Format() == Format
               && Feed.Finished() == PlaybackFeed::Finish::None && !(FollowServer && Sink->IsSilent());
    }

    void HandOver(std::unique_ptr<FrameReader> reader, const std::optional<FileStamp>& stamp)
    {
        StopHere();
        Retired = std::move(Reader);
        Reader = std::move(reader);
        LengthFrames = Reader->LengthFrames();
        LengthMs = int32_t(std::min<int64_t>(LengthFrames * 1000 / Format.Rate, INT32_MAX));
        Stamp = stamp;
        HeldMs = 0;
        HeldFrame = 0;
        FadeFrames = false;
        Requests.PostSpeed(Speed);
        PostSpan();
    }

    void RequireOpen() const
    {
        if (State == PlayerMode::NotOpen)
            throw EMCIDeviceError("No MCI device open");
    }
};

std::unique_ptr<MediaPlayer> MediaPlayer::CreateDefault()
{
    std::shared_ptr<AudioSink> sink = PulseSink::Connect();
    if (!sink)
        sink = std::make_shared<NullSink>();
    auto player = std::make_unique<MediaPlayer>(std::move(sink));
    player->impl_->FollowServer = true;
    return player;
}

MediaPlayer::MediaPlayer(std::shared_ptr<AudioSink> sink, FrameReaderFactory readers) : impl_(std::make_shared<Impl>())
{
    impl_->Self = impl_;
    impl_->Sink = std::move(sink);
    impl_->MakeReader = readers ? std::move(readers) : FrameReaderFactory([](const std::string& name) {
        return std::unique_ptr<FrameReader>(std::make_unique<Mp3Decoder>(name));
    });
}

MediaPlayer::~MediaPlayer()
{
    Close();
}

void MediaPlayer::Open()
{
    Impl& p = *impl_;
    p.KeepOutput();
    const std::optional<FileStamp> stamp = StampOf(FileName);
    std::unique_ptr<FrameReader> reader;
    try {
        reader = p.MakeReader(FileName);
    } catch (...) {
        Close();
        throw;
    }
    if (p.KeepsOpenFile(stamp, *reader)) {
        p.Rewind();
        return;
    }
    if (p.HandsOver(*reader)) {
        p.HandOver(std::move(reader), stamp);
        return;
    }
    Close();
    if (p.FollowServer && p.Sink->IsSilent()) {
        if (auto pulse = PulseSink::Connect())
            p.Sink = std::move(pulse);
    }
    p.Reader = std::move(reader);
    p.Feed.Attach(p.Reader.get());
    p.Format = p.Reader->Format();
    p.LengthFrames = p.Reader->LengthFrames();
    p.LengthMs = int32_t(std::min<int64_t>(p.LengthFrames * 1000 / p.Format.Rate, INT32_MAX));
    p.Heard.Reset({});
    try {
        p.Sink->Open(p.Format, p.Feed);
    } catch (const Error& e) {
        if (!p.FollowServer) {
            p.Feed.Attach(nullptr);
            p.Reader.reset();
            throw EMCIDeviceError("Cannot open voice file \"" + FileName + "\": " + e.what());
        }
        // The server went away: play on silently rather than not at all.
        p.Sink = std::make_shared<NullSink>();
        p.Sink->Open(p.Format, p.Feed);
    }
    p.HeldMs = 0;
    p.HeldFrame = 0;
    p.Sounding = false;
    p.CorkDue = false;
    p.FadeFrames = false;
    p.JumpDue = false;
    p.DueKind = Impl::Due::None;
    p.State = PlayerMode::Stopped;
    p.Stamp = stamp;
    p.Requests.PostSpeed(p.Speed);
    p.PostSpan();
}

void MediaPlayer::Close()
{
    Impl& p = *impl_;
    if (p.State == PlayerMode::NotOpen)
        return;
    p.DueKind = Impl::Due::None;
    p.JumpDue = false;
    p.Sink->Close();
    p.Feed.Attach(nullptr);
    p.Reader.reset();
    p.Retired.reset();
    p.State = PlayerMode::NotOpen;
    p.Stamp.reset();
    p.Sounding = false;
    p.CorkDue = false;
    p.LengthFrames = 0;
    p.LengthMs = 0;
    p.HeldMs = 0;
    p.HeldFrame = 0;
}

void MediaPlayer::SetStartPos(int32_t ms)
{
    impl_->PendingStart = ms;
}

void MediaPlayer::Play()
{
    Impl& p = *impl_;
    p.KeepOutput();
    p.RequireOpen();
    int64_t frame = 0;
    if (p.PendingStart) {
        frame = p.ToFrame(std::clamp(*p.PendingStart, int32_t(0), p.LengthMs));
        p.PendingStart.reset();
    } else if (p.State == PlayerMode::Playing) {
        frame = Position() >= p.LengthMs ? 0 : p.HeardFrame();
    } else {
        p.SettleHeld();
        frame = p.HeldMs >= p.LengthMs ? 0 : p.HeldFrame;
    }
    p.StartAt(frame);
}

void MediaPlayer::Stop()
{
    Impl& p = *impl_;
    p.KeepOutput();
    p.RequireOpen();
    p.StopHere();
}

void MediaPlayer::PauseToggle()
{
    Impl& p = *impl_;
    p.KeepOutput();
    p.RequireOpen();
    switch (p.EffectiveMode()) {
    case PlayerMode::Playing:
        p.Hold(PlayerMode::Paused);
        break;
    case PlayerMode::Paused:
        p.SettleHeld();
        p.StartAt(p.HeldFrame);
        break;
    default:
        break;
    }
}

int32_t MediaPlayer::Position() const
{
    impl_->KeepOutput();
    const Impl& p = *impl_;
    switch (p.State) {
    case PlayerMode::NotOpen:
        return 0;
    case PlayerMode::Playing:
        return p.PlayingPosition();
    default:
        return p.HeldMs;
    }
}

int32_t MediaPlayer::Length() const
{
    impl_->RequireOpen();
    return impl_->LengthMs;
}

PlayerMode MediaPlayer::Mode() const
{
    impl_->KeepOutput();
    return impl_->EffectiveMode();
}

bool MediaPlayer::IsOpen() const
{
    return impl_->State != PlayerMode::NotOpen;
}

void MediaPlayer::SetSpan(const PlaySpan& span)
{
    impl_->SpanMs = span;
    impl_->PostSpan();
}

void MediaPlayer::ClearSpan()
{
    impl_->SpanMs.reset();
    impl_->PostSpan();
}

void MediaPlayer::SetSpeed(double speed)
{
    impl_->Speed = std::clamp(speed, MinSpeed, MaxSpeed);
    impl_->Requests.PostSpeed(impl_->Speed);
}

double MediaPlayer::Speed() const
{
    return impl_->Speed;
}

int MediaPlayer::CurrentPass() const
{
    const Impl& p = *impl_;
    if (p.State != PlayerMode::Playing || p.Ended() || p.DueKind != Impl::Due::None || p.JumpUnheard())
        return 0;
    return p.HeardNow().Pass;
}

bool MediaPlayer::InGap() const
{
    const Impl& p = *impl_;
    if (p.State != PlayerMode::Playing || p.Ended() || p.DueKind != Impl::Due::None || p.JumpUnheard())
        return false;
    return p.HeardNow().Gap;
}

void MediaPlayer::SetPoster(std::function<void(std::function<void()>)> post)
{
    impl_->Post = std::move(post);
}

bool MediaPlayer::SilentOutput() const
{
    impl_->KeepOutput();
    return impl_->Sink->IsSilent();
}

} // namespace qvl
