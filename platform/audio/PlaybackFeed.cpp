#include "PlaybackFeed.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qvl {
namespace {
constexpr std::size_t InputChunk = 1024;
constexpr int64_t Unbounded = std::numeric_limits<int64_t>::max();
} // namespace

PlaybackFeed::PlaybackFeed(FeedRequests& requests, HeardMap& heard) : requests_(requests), heard_(heard) {}

void PlaybackFeed::Attach(FrameReader* reader)
{
    reader_ = reader;
    readerInUse_ = reader;
    finish_ = Finish::None;
    delivered_ = 0;
    silentFrom_ = -1;
    if (!reader_)
        return;
    format_ = reader_->Format();
    jump_.reset();
    fader_.SetLength(int64_t(format_.Rate) * FadeMs / 1000);
    endFade_.SetLength(fader_.Length());
    stretcher_.Configure(format_);
    input_.assign(InputChunk * std::size_t(format_.Channels), 0.0f);
}

void PlaybackFeed::Restart(const FeedRequests::Reposition& move)
{
    requests_.PostReposition(move);
    finish_ = Finish::None;
    delivered_ = 0;
    silentFrom_ = -1;
    silentAt_ = -1;
}

void PlaybackFeed::ApplyRequests()
{
    FeedRequests::Taken taken = requests_.Take();
    if (taken.SpeedChanged)
        userSpeed_ = taken.Speed;
    if (taken.Move) {
        if (taken.Move->Smooth)
            SmoothJump(*taken.Move);
        else
            Reposition(*taken.Move);
    }
    if (taken.FadeOut && !pausing_ && !silent_ && finishing_ == Finish::None) {
        // From what is fed next: what the output holds already is heard as it is, and
        // nothing it has rendered is cut.
        pausing_ = true;
        if (!fader_.FadingOut())
            fader_.StartOut(fader_.Length());
    }
    if (taken.SpanChanged)
        ApplySpan(taken.NewSpan);
    if (taken.SpeedChanged || taken.SpanChanged)
        ApplySpeed();
}

double PlaybackFeed::WantedSpeed() const
{
    if (span_ && span_->IsDrill() && pass_ >= 1 && std::size_t(pass_) <= span_->PassSpeeds.size())
        return span_->PassSpeeds[std::size_t(pass_ - 1)];
    return userSpeed_;
}

void PlaybackFeed::Reposition(const FeedRequests::Reposition& move)
{
    out_ = 0;
    jump_.reset();
    TakeUp(move);
    SeekTo(move.Frame);
    if (move.Id != 0) {
        // A jump that became a restart's start is made, from the first frame delivered.
        jumpedAt_ = 0;
        jumpedId_ = move.Id;
    }
}

// A play while sounding: no flush, so nothing the output holds is cut; what is fed next
// fades out, and the target follows it as the very next frame.
void PlaybackFeed::SmoothJump(const FeedRequests::Reposition& move)
{
    jump_ = move;
    if (JumpNow())
        return;
    if (!fader_.FadingOut()) {
        // Over no more than what is left before the span's end, so it is silent there.
        int64_t frames = fader_.Length();
        if (armed_ && !stretching_)
            frames = std::min(frames, std::max<int64_t>(span_->EndFrame - reader_->Tell(), 1));
        fader_.StartOut(frames);
    }
}

// Nothing was fed since the restart, or nothing sounds (or can) before the jump: it is made at once.
bool PlaybackFeed::JumpNow() const
{
    return out_ == 0 || fader_.Silent() || boundary_ || silent_ || pausing_ || gapLeft_ > 0 || finishing_ != Finish::None;
}

// The file a move goes to, when it is another one.
void PlaybackFeed::TakeUp(const FeedRequests::Reposition& move)
{
    if (move.Reader && move.Reader != reader_) {
        reader_ = move.Reader;
        readerInUse_ = reader_;
    }
}

void PlaybackFeed::SeekTo(int64_t frame)
{
    reader_->Seek(frame);
    finishing_ = Finish::None;
    boundary_ = false;
    gapLeft_ = 0;
    switchDue_ = false;
    silent_ = false;
    pausing_ = false;
    pass_ = span_ && span_->IsDrill() ? 1 : 0;
    armed_ = span_ && reader_->Tell() < span_->EndFrame;
    fader_.Reset();
    speed_ = WantedSpeed();
    stretching_ = speed_ != 1.0;
    fader_.StartIn();
    BeginSegment(reader_->Tell());
}

void PlaybackFeed::ApplySpan(const std::optional<Span>& span)
{
    const int64_t now = FileFrameNow();
    span_ = span;
    armed_ = span_ && now < span_->EndFrame;
    pass_ = span_ && span_->IsDrill() ? 1 : 0;
    if (gapLeft_ > 0) {
        gapLeft_ = 0;
        fader_.StartIn();
    }
    AddAnchor(now, silent_ ? 0.0 : stretching_ ? speed_ : 1.0, false);
}

void PlaybackFeed::ApplySpeed()
{
    const double wanted = WantedSpeed();
    if (wanted == speed_ || pausing_)
        return;
    if (stretching_ && wanted != 1.0) {
        // The stretcher stays in: a new tempo from here on.
        const int64_t at = FileFrameNow();
        const double lead = stretcher_.MeanLead();
        speed_ = wanted;
        stretcher_.SetSpeed(speed_);
        AddAnchor(at + std::llround(stretcher_.MeanLead() - lead), speed_, false);
        return;
    }
    // In or out of the path: a fade-out, then the other path from where the output stands.
    if (!fader_.FadingOut()) {
        fader_.StartOut(fader_.Length());
        switchDue_ = true;
    }
}

int64_t PlaybackFeed::FileFrameNow() const
{
    if (!stretching_ || silent_)
        return reader_->Tell();
    return anchor_.FileFrame + int64_t(std::floor(double(out_ - anchor_.Delivered) * anchor_.Rate));
}

void PlaybackFeed::AddAnchor(int64_t fileFrame, double rate, bool gap)
{
    anchor_ = {out_, fileFrame, rate, pass_, gap};
    heard_.Add(anchor_);
}

void PlaybackFeed::BeginSegment(int64_t fileFrame)
{
    segmentExpected_ = 0;
    segmentOut_ = 0;
    closing_ = false;
    endFaded_ = false;
    inputAtEnd_ = false;
    target_ = 0;
    endFade_.Reset();
    if (stretching_) {
        stretcher_.Clear();
        stretcher_.SetSpeed(speed_);
    }
    AddAnchor(fileFrame + (stretching_ ? std::llround(stretcher_.MeanLead()) : 0), stretching_ ? speed_ : 1.0, false);
}

std::size_t PlaybackFeed::BypassStep(float* out, std::size_t want)
{
    const int64_t limit = armed_ ? span_->EndFrame - reader_->Tell() : Unbounded;
    if (limit <= 0) {
        boundary_ = true;
        return 0;
    }
    const int64_t fade = fader_.Length();
    if (armed_ && !fader_.FadingOut() && limit <= fade)
        fader_.StartOut(limit);
    int64_t n = std::min<int64_t>(int64_t(want), limit);
    // Read up to where the fade-out before the end begins, so it begins on the frame, and
    // no further than a fade-out runs, so what follows it starts on the frame too.
    if (armed_ && !fader_.FadingOut())
        n = std::min(n, limit - fade);
    if (fader_.OutLeft() > 0)
        n = std::min(n, fader_.OutLeft());
    const std::size_t got = reader_->Read(out, std::size_t(n));
    if (got < std::size_t(n))
        finishing_ = Finish::EndOfFile;
    else if (n == limit)
        boundary_ = true;
    return got;
}

std::size_t PlaybackFeed::StretchStep(float* out, std::size_t want)
{
    const std::size_t channels = std::size_t(format_.Channels);
    while (!closing_ && stretcher_.Available() < want) {
        const int64_t limit = armed_ ? span_->EndFrame - reader_->Tell() : Unbounded;
        if (limit < 0) {
            // A new end behind what the stretcher already took in: fade out from here.
            closing_ = true;
            target_ = segmentOut_ + fader_.Length();
            break;
        }
        // The end is faded in the file's own frames, before the stretcher: what it makes
        // of them then falls to silence exactly where the end mark's frames sound.
        const int64_t fade = endFade_.Length();
        if (armed_ && !endFade_.FadingOut() && limit <= fade)
            endFade_.StartOut(limit);
        int64_t want = std::min<int64_t>(int64_t(InputChunk), limit);
        if (armed_ && !endFade_.FadingOut())
            want = std::min(want, limit - fade);
        if (endFade_.OutLeft() > 0)
            want = std::min(want, endFade_.OutLeft());
        const auto n = std::size_t(want);
        const std::size_t got = n > 0 ? reader_->Read(input_.data(), n) : 0;
        if (got > 0) {
            endFade_.Apply(input_.data(), got, int(channels));
            stretcher_.Put(input_.data(), got);
            segmentExpected_ += double(got) / speed_;
        }
        if (n == 0 || got < n) {
            closing_ = true;
            inputAtEnd_ = got < n;
            if (inputAtEnd_) {
                // The file's end: its length at this speed, whatever the stretcher pads.
                target_ = int64_t(std::llround(segmentExpected_));
                stretcher_.Flush();
            } else {
                endFaded_ = true;
                DrainToEnd();
            }
        }
    }
    int64_t n = int64_t(want);
    if (closing_) {
        const int64_t left = target_ - segmentOut_;
        if (left <= 0) {
            if (inputAtEnd_)
                finishing_ = Finish::EndOfFile;
            else
                boundary_ = true;
            return 0;
        }
        const int64_t fade = fader_.Length();
        if (!inputAtEnd_ && !endFaded_ && !fader_.FadingOut() && left <= fade)
            fader_.StartOut(left);
        n = std::min(n, left);
        if (!inputAtEnd_ && !endFaded_ && !fader_.FadingOut())
            n = std::min(n, left - fade);
    }
    if (fader_.OutLeft() > 0)
        n = std::min(n, fader_.OutLeft());
    std::size_t got = stretcher_.Receive(out, std::size_t(n));
    if (closing_ && got < std::size_t(n)) {
        std::memset(out + got * channels, 0, (std::size_t(n) - got) * channels * sizeof(float));
        got = std::size_t(n);
    }
    segmentOut_ += int64_t(got);
    if (closing_ && !inputAtEnd_ && segmentOut_ >= target_)
        boundary_ = true;
    return got;
}

// The stretcher holds back the last of its input until more follows: a pad pushes it
// out, and the segment ends where the faded end has been heard, before what the
// stretcher makes of the pad alone. Slowed down, it would sound the end again after it.
void PlaybackFeed::DrainToEnd()
{
    stretcher_.PushOut();
    target_ = segmentOut_ + int64_t(stretcher_.FramesBeforePad());
}

void PlaybackFeed::Junction()
{
    boundary_ = false;
    if (pausing_) {
        silentAt_ = jump_ ? jump_->Frame : FileFrameNow();
        if (jump_) {
            TakeUp(*jump_);
            reader_->Seek(jump_->Frame);
        }
        jump_.reset();
        AddAnchor(silentAt_, 0.0, false);
        silent_ = true;
        silentFrom_ = out_;
        return;
    }
    if (span_->Stops()) {
        finishing_ = Finish::SpanStop;
        return;
    }
    const bool drill = span_->IsDrill();
    if (drill && span_->GapFrames > 0 && !anchor_.Gap) {
        gapLeft_ = span_->GapFrames;
        AddAnchor(span_->EndFrame, 0.0, true);
        return;
    }
    fader_.StartIn();
    switchDue_ = false;
    if (drill && span_->Passes > 0 && pass_ >= span_->Passes) {
        // The drill is over: playback goes on past the end, or where it was told to.
        const int64_t then = span_->ThenFrame;
        span_.reset();
        armed_ = false;
        pass_ = 0;
        if (then >= 0)
            reader_->Seek(then);
    } else {
        if (drill)
            ++pass_;
        reader_->Seek(span_->WrapToFrame);
        armed_ = reader_->Tell() < span_->EndFrame;
    }
    speed_ = WantedSpeed();
    stretching_ = speed_ != 1.0;
    BeginSegment(reader_->Tell());
}

std::size_t PlaybackFeed::Pull(float* out, std::size_t frames)
{
    if (!reader_)
        return 0;
    ApplyRequests();
    const std::size_t channels = std::size_t(format_.Channels);
    std::size_t filled = 0;
    while (filled < frames && (finishing_ == Finish::None || jump_)) {
        float* at = out + filled * channels;
        const std::size_t want = frames - filled;
        // A pause's fade-out under way takes the jump's target as where to go on from.
        if (jump_ && JumpNow() && !(pausing_ && !silent_ && finishing_ == Finish::None)) {
            const uint64_t id = jump_->Id;
            TakeUp(*jump_);
            SeekTo(jump_->Frame);
            jump_.reset();
            jumpedAt_ = out_;
            jumpedId_ = id;
            continue;
        }
        if (silent_ || gapLeft_ > 0) {
            // Silence is sound too: a short pull would read as the end of the file.
            std::size_t n = want;
            if (gapLeft_ > 0)
                n = std::size_t(std::min<int64_t>(gapLeft_, int64_t(want)));
            std::memset(at, 0, n * channels * sizeof(float));
            filled += n;
            out_ += int64_t(n);
            if (gapLeft_ > 0) {
                gapLeft_ -= int64_t(n);
                if (gapLeft_ == 0)
                    Junction();
            }
            continue;
        }
        if (boundary_) {
            Junction();
            continue;
        }
        if (switchDue_ && fader_.Silent()) {
            const int64_t next = FileFrameNow();
            switchDue_ = false;
            speed_ = WantedSpeed();
            stretching_ = speed_ != 1.0;
            reader_->Seek(next);
            fader_.StartIn();
            BeginSegment(reader_->Tell());
            continue;
        }
        const std::size_t n = stretching_ ? StretchStep(at, want) : BypassStep(at, want);
        fader_.Apply(at, n, int(channels));
        filled += n;
        out_ += int64_t(n);
        if (pausing_ && fader_.Silent())
            Junction();
    }
    // A junction met on the last frame is made now, so the position reads its target
    // from the moment that frame has been heard.
    if (boundary_ && !silent_ && finishing_ == Finish::None)
        Junction();
    // The count first: a reader of both never sees the end before all of it.
    delivered_ = out_;
    finish_ = finishing_;
    return filled;
}

} // namespace qvl
