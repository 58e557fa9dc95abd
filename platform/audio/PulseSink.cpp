#include "PulseSink.h"

#include "Error.h"
#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace qvl {
namespace {

constexpr uint64_t TargetLatencyUs = 50000;
constexpr uint64_t RequestUs = 10000;

} // namespace

PulseSink::PulseSink() = default;

std::shared_ptr<PulseSink> PulseSink::Connect()
{
    std::unique_ptr<PulseConnection> connection = PulseConnection::Open();
    if (!connection)
        return nullptr;
    std::shared_ptr<PulseSink> sink(new PulseSink());
    sink->connection_ = std::move(connection);
    return sink;
}

PulseSink::~PulseSink()
{
    if (connection_) {
        PulseConnection::Lock lock(*connection_);
        CloseLocked();
    }
}

void PulseSink::OnStateChange(void* self)
{
    static_cast<PulseSink*>(self)->connection_->Signal();
}

void PulseSink::Open(const AudioFormat& format, AudioSource& source)
{
    PulseConnection::Lock lock(*connection_);
    // The stream of the last file serves the next one of the same format: no wait for
    // the server, and no new stream for the sound system to fit in.
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY && format.Rate == format_.Rate
        && format.Channels == format_.Channels) {
        UnrefOperation(pa_stream_cork(stream_, 1, nullptr, nullptr));
        UnrefOperation(pa_stream_flush(stream_, nullptr, nullptr));
        CancelDrainLocked();
        source_ = &source;
        written_ = 0;
        lastHeard_ = 0;
        endTriggered_ = false;
        anchored_ = false;
        return;
    }
    CloseLocked();
    if (pa_context_get_state(connection_->Context()) != PA_CONTEXT_READY)
        throw Error("the sound server is no longer there");
    const pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32NE, uint32_t(format.Rate), uint8_t(format.Channels)};
    stream_ = pa_stream_new(connection_->Context(), "Voice", &sampleSpec, nullptr);
    if (!stream_)
        throw Error(std::string("the sound server refuses the voice: ") + pa_strerror(pa_context_errno(connection_->Context())));
    format_ = format;
    source_ = &source;
    written_ = 0;
    lastHeard_ = 0;
    endTriggered_ = false;
    anchored_ = false;
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* self) { OnStateChange(self); }, this);
    pa_stream_set_write_callback(stream_, &PulseSink::OnWritable, this);

    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(TargetLatencyUs, &sampleSpec));
    // After a flush the server asks again only for part of what it dropped: with the
    // default prebuffer (most of the target) the stream could wait for data it never
    // asks for. One request is always enough to start.
    attr.minreq = uint32_t(pa_usec_to_bytes(RequestUs, &sampleSpec));
    attr.prebuf = attr.minreq;
    attr.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE
                                         | PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC | PA_STREAM_START_CORKED);
    pa_stream* stream = stream_;
    const bool settled = pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) == 0
                         && connection_->WaitLocked(
                             [stream] {
                                 const pa_stream_state_t state = pa_stream_get_state(stream);
                                 return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
                             });
    if (!settled || pa_stream_get_state(stream) != PA_STREAM_READY) {
        const std::string reason = pa_strerror(pa_context_errno(connection_->Context()));
        CloseLocked();
        throw Error("the sound server refuses the voice: " + reason);
    }
}

void PulseSink::CloseLocked()
{
    if (!stream_)
        return;
    CancelDrainLocked();
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    source_ = nullptr;
}

void PulseSink::Close()
{
    PulseConnection::Lock lock(*connection_);
    // Silent and idle, kept for the next open.
    if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
        UnrefOperation(pa_stream_cork(stream_, 1, nullptr, nullptr));
        UnrefOperation(pa_stream_flush(stream_, nullptr, nullptr));
    }
    CancelDrainLocked();
    source_ = nullptr;
}

void PulseSink::OnWritable(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<PulseSink*>(self)->WriteLocked(bytes);
}

void PulseSink::WriteLocked(std::size_t bytes)
{
    if (!stream_ || !source_ || endTriggered_)
        return;
    const std::size_t frameBytes = sizeof(float) * std::size_t(format_.Channels);
    while (bytes >= frameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data)
            return;
        const std::size_t frames = std::min(size, bytes) / frameBytes;
        const std::size_t got = frames ? source_->Pull(static_cast<float*>(data), frames) : 0;
        if (got == 0)
            pa_stream_cancel_write(stream_);
        else
            pa_stream_write(stream_, data, got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        written_ += int64_t(got);
        bytes -= got * frameBytes;
        if (got < frames || got == 0) {
            // Less than the prebuffer may be left at the end: start it anyway.
            endTriggered_ = true;
            UnrefOperation(pa_stream_trigger(stream_, nullptr, nullptr));
            drain_ = pa_stream_drain(stream_, &PulseSink::OnDrained, this);
            return;
        }
    }
}

void PulseSink::OnDrained(pa_stream*, int success, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    if (success && sink->stream_) {
        // What the server holds no more is heard once the sink has played it out.
        const pa_timing_info* timing = pa_stream_get_timing_info(sink->stream_);
        sink->drainedAtUs_ = pa_rtclock_now() + (timing ? timing->sink_usec : 0);
        sink->drained_ = true;
    }
    UnrefOperation(sink->drain_);
    sink->drain_ = nullptr;
}

void PulseSink::CancelDrainLocked()
{
    if (drain_) {
        pa_operation_cancel(drain_);
        UnrefOperation(drain_);
        drain_ = nullptr;
    }
    drained_ = false;
}

void PulseSink::Restart(const std::function<void()>& reposition)
{
    PulseConnection::Lock lock(*connection_);
    if (!stream_) {
        reposition();
        return;
    }
    UnrefOperation(pa_stream_flush(stream_, nullptr, nullptr));
    CancelDrainLocked();
    reposition();
    written_ = 0;
    lastHeard_ = 0;
    endTriggered_ = false;
    anchored_ = false;
    const std::size_t writable = pa_stream_writable_size(stream_);
    if (writable != std::size_t(-1))
        WriteLocked(writable);
}

void PulseSink::SetPaused(bool paused)
{
    PulseConnection::Lock lock(*connection_);
    if (!stream_)
        return;
    UnrefOperation(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
}

int64_t PulseSink::HeardFrames() const
{
    PulseConnection::Lock lock(*connection_);
    if (!stream_ || !source_)
        return 0;
    // A server that went away leaves the position where it was.
    if (pa_stream_get_state(stream_) != PA_STREAM_READY)
        return lastHeard_;
    // Drained: all of it, once the sink has played it out. The server's clock may never
    // get there by itself (PipeWire's PulseAudio service leaves the read index of a
    // stream that ran dry short of its last few milliseconds).
    if (drained_ && pa_rtclock_now() >= drainedAtUs_) {
        lastHeard_ = written_;
        return lastHeard_;
    }
    if (!anchored_) {
        // Until the server has answered the flush, the write index is not known and
        // nothing of the new data can have been heard.
        const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
        if (!timing || timing->write_index_corrupt)
            return 0;
        const pa_sample_spec* sampleSpec = pa_stream_get_sample_spec(stream_);
        const uint64_t writeUs = pa_bytes_to_usec(uint64_t(std::max<int64_t>(timing->write_index, 0)), sampleSpec);
        const uint64_t writtenUs = uint64_t(written_) * 1000000 / uint64_t(format_.Rate);
        anchorUs_ = writeUs > writtenUs ? writeUs - writtenUs : 0;
        anchored_ = true;
    }
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    pa_usec_t now = 0;
    if (!timing || pa_stream_get_time(stream_, &now) < 0)
        return lastHeard_;
    // While the server holds the stream back (prebuffering, or a sink still playing what
    // it mixed before the stream came) the interpolated clock runs on regardless; what
    // the server last reported is the truth then: all of it when the stream ran dry. The
    // stream's clock may go back when the server corrects it; what the listener is told
    // does not: a correction holds the position until the clock passes it again, so a
    // stall leaves it ahead by no more than the overshoot, and only for that long.
    if (!timing->playing) {
        const pa_usec_t readUs = pa_bytes_to_usec(uint64_t(std::max<int64_t>(timing->read_index, 0)),
                                                  pa_stream_get_sample_spec(stream_));
        const bool drained = timing->read_index >= timing->write_index;
        now = drained ? readUs : std::min<pa_usec_t>(now, readUs > timing->sink_usec ? readUs - timing->sink_usec : 0);
    }
    if (now <= anchorUs_)
        return lastHeard_;
    const int64_t heard = int64_t((now - anchorUs_) * uint64_t(format_.Rate) / 1000000);
    lastHeard_ = std::max(lastHeard_, std::min(heard, written_));
    return lastHeard_;
}

bool PulseSink::Lost() const
{
    PulseConnection::Lock lock(*connection_);
    if (!connection_->Good())
        return true;
    return stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
}

int64_t PulseSink::WrittenFrames() const
{
    PulseConnection::Lock lock(*connection_);
    return written_;
}

} // namespace qvl
