#include "MediaPlayer.h"

#include "AudioSink.h"
#include "Mp3Decoder.h"
#include "NullSink.h"
#include "PulseSink.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace qvl {

struct MediaPlayer::Impl final : AudioSource {
    std::shared_ptr<AudioSink> Sink;
    // Set for the default output: the sound server is tried again at every open while
    // output goes nowhere.
    bool FollowServer = false;

    // Shared with the sink's thread, which pulls under this lock.
    std::mutex DecoderMutex;
    std::unique_ptr<Mp3Decoder> Decoder;
    std::atomic<int64_t> Delivered{0}; // frames pulled since the last anchor
    std::atomic<bool> AtEnd{false};

    // The controlling thread's own state.
    PlayerMode State = PlayerMode::NotOpen;
    AudioFormat Format;
    int64_t LengthFrames = 0;
    int32_t LengthMs = 0;
    int32_t AnchorMs = 0;  // where playback last started
    int32_t HeldMs = 0;    // the position while stopped or paused
    std::optional<int32_t> PendingStart;

    // The one place between decoder and sink: a stop or jump at an exact sample, or a
    // change of speed, would go here, with Delivered still counting file frames.
    std::size_t Pull(float* out, std::size_t frames) override
    {
        std::lock_guard lock(DecoderMutex);
        if (!Decoder || AtEnd.load())
            return 0;
        const std::size_t got = Decoder->Read(out, frames);
        Delivered += int64_t(got);
        if (got < frames)
            AtEnd = true;
        return got;
    }

    bool Ended() const
    {
        return State == PlayerMode::Playing && AtEnd.load() && Sink->HeardFrames() >= Delivered.load();
    }

    PlayerMode EffectiveMode() const { return Ended() ? PlayerMode::Stopped : State; }

    int32_t PlayingPosition() const
    {
        if (Ended())
            return LengthMs;
        const int64_t heard = std::min(Sink->HeardFrames(), Delivered.load());
        // Nearest, not truncated: a clock that moved n ms moved floor(n * rate / 1000)
        // frames, which must read as n ms again.
        const int64_t ms = int64_t(AnchorMs) + (heard * 1000 + Format.Rate / 2) / Format.Rate;
        return int32_t(std::min<int64_t>(ms, LengthMs));
    }

    void StartAt(int32_t ms)
    {
        ms = std::clamp(ms, int32_t(0), LengthMs);
        const int64_t frame = int64_t(ms) * Format.Rate / 1000;
        Sink->Restart([&] {
            std::lock_guard lock(DecoderMutex);
            Decoder->Seek(frame);
            Delivered = 0;
            AtEnd = false;
        });
        AnchorMs = ms;
        Sink->SetPaused(false);
        State = PlayerMode::Playing;
    }

    // The sound server can go away while a file is open: the listener's place is kept
    // and playback goes on silently, as it does when no server answers at open.
    void KeepOutput()
    {
        if (!FollowServer || State == PlayerMode::NotOpen || !Sink->Lost())
            return;
        if (Ended()) {
            HeldMs = LengthMs;
            State = PlayerMode::Stopped;
        }
        const int32_t at = State == PlayerMode::Playing ? PlayingPosition() : HeldMs;
        Sink->Close();
        Sink = std::make_shared<NullSink>();
        Sink->Open(Format, *this);
        if (State == PlayerMode::Playing) {
            StartAt(at);
            return;
        }
        const int64_t frame = int64_t(at) * Format.Rate / 1000;
        Sink->Restart([&] {
            std::lock_guard lock(DecoderMutex);
            Decoder->Seek(frame);
            Delivered = 0;
            AtEnd = false;
        });
        AnchorMs = at;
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

MediaPlayer::MediaPlayer(std::shared_ptr<AudioSink> sink) : impl_(std::make_unique<Impl>())
{
    impl_->Sink = std::move(sink);
}

MediaPlayer::~MediaPlayer()
{
    Close();
}

void MediaPlayer::Open()
{
    Close();
    Impl& p = *impl_;
    auto decoder = std::make_unique<Mp3Decoder>(FileName);
    if (p.FollowServer && p.Sink->IsSilent()) {
        if (auto pulse = PulseSink::Connect())
            p.Sink = std::move(pulse);
    }
    {
        std::lock_guard lock(p.DecoderMutex);
        p.Decoder = std::move(decoder);
        p.Delivered = 0;
        p.AtEnd = false;
    }
    p.Format = p.Decoder->Format();
    p.LengthFrames = p.Decoder->LengthFrames();
    p.LengthMs = int32_t(std::min<int64_t>(p.LengthFrames * 1000 / p.Format.Rate, INT32_MAX));
    try {
        p.Sink->Open(p.Format, p);
    } catch (const Error& e) {
        if (!p.FollowServer) {
            std::lock_guard lock(p.DecoderMutex);
            p.Decoder.reset();
            throw EMCIDeviceError("Cannot open voice file \"" + FileName + "\": " + e.what());
        }
        // The server went away: play on silently rather than not at all.
        p.Sink = std::make_shared<NullSink>();
        p.Sink->Open(p.Format, p);
    }
    p.AnchorMs = 0;
    p.HeldMs = 0;
    p.State = PlayerMode::Stopped;
}

void MediaPlayer::Close()
{
    Impl& p = *impl_;
    if (p.State == PlayerMode::NotOpen)
        return;
    p.Sink->Close();
    {
        std::lock_guard lock(p.DecoderMutex);
        p.Decoder.reset();
    }
    p.State = PlayerMode::NotOpen;
    p.LengthFrames = 0;
    p.LengthMs = 0;
    p.HeldMs = 0;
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
    int32_t start = 0;
    if (p.PendingStart) {
        start = *p.PendingStart;
        p.PendingStart.reset();
    } else {
        start = Position();
        if (start >= p.LengthMs)
            start = 0;
    }
    p.StartAt(start);
}

void MediaPlayer::Stop()
{
    Impl& p = *impl_;
    p.KeepOutput();
    p.RequireOpen();
    if (p.State == PlayerMode::Stopped)
        return;
    p.HeldMs = Position();
    p.Sink->SetPaused(true);
    p.State = PlayerMode::Stopped;
}

void MediaPlayer::PauseToggle()
{
    Impl& p = *impl_;
    p.KeepOutput();
    p.RequireOpen();
    switch (p.EffectiveMode()) {
    case PlayerMode::Playing:
        p.HeldMs = Position();
        p.Sink->SetPaused(true);
        p.State = PlayerMode::Paused;
        break;
    case PlayerMode::Paused:
        p.Sink->SetPaused(false);
        p.State = PlayerMode::Playing;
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

bool MediaPlayer::SilentOutput() const
{
    impl_->KeepOutput();
    return impl_->Sink->IsSilent();
}

} // namespace qvl
