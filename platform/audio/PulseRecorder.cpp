/*
 * Records one take from the server's default source into memory and relates moments on the clock
 * to frames of it. Start looks up the source and connects a stream. From then on the loop's thread
 * calls OnReadable, which appends samples to frames_ and renews the anchor, a pair of frame and
 * time that FrameAt counts from. The controlling thread reads this shared state under the
 * connection's lock. Finish drops the connection, after which the same methods work without a
 * lock, as no other thread is left to change the data.
 */
#include "PulseRecorder.h"

#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>

namespace qvl {

namespace {

// Small fragments: a take's start and end are cut by the stream's clock, which the
// server updates with every fragment.
constexpr uint64_t FragmentUs = 10000;

// The defaults stand for a query that got no answer: Start takes Found false or Rate 0 as no
// input.
struct SourceFacts {
    bool Done = false;
    bool Found = false;
    bool Monitor = false;
    uint32_t Rate = 0;
    std::string Name;
};

// The default source's name, rate and kind, as the server tells them.
SourceFacts DefaultSource(PulseConnection& connection) {
    struct Query {
        PulseConnection* Connection;
        SourceFacts Facts;
        bool NameKnown = false;
    } query{&connection, {}};
    pa_context* context = connection.Context();
    UnrefOperation(pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* q = static_cast<Query*>(data);
            if (info && info->default_source_name) {
                q->Facts.Name = info->default_source_name;
            }
            // Set even when the server gave no name, so that the wait below ends at once instead
            // of running into its timeout.
            q->NameKnown = true;
            q->Connection->Signal();
        },
        &query));
    if (!connection.WaitLocked([&] { return query.NameKnown || !connection.Good(); }) ||
        query.Facts.Name.empty()) {
        return query.Facts;
    }
    UnrefOperation(pa_context_get_source_info_by_name(
        context, query.Facts.Name.c_str(),
        [](pa_context*, const pa_source_info* info, int eol, void* data) {
            auto* q = static_cast<Query*>(data);
            if (info) {
                q->Facts.Found = true;
                q->Facts.Rate = info->sample_spec.rate;
                q->Facts.Monitor = info->monitor_of_sink != PA_INVALID_INDEX;
            }
            // The server calls this once per source and once more with eol set and no info; a
            // failed lookup also ends with eol not zero. Done without Found therefore means there
            // is no such source.
            if (eol != 0) {
                q->Facts.Done = true;
                q->Connection->Signal();
            }
        },
        &query));
    connection.WaitLocked([&] { return query.Facts.Done || !connection.Good(); });
    return query.Facts;
}

// FrameAt sets this time against a steady_clock moment, so both must count from the same origin;
// on Linux both read the monotonic clock.
int64_t NowUs() {
    return static_cast<int64_t>(pa_rtclock_now());
}

} // namespace

PulseRecorder::PulseRecorder() = default;

PulseRecorder::Started PulseRecorder::Start() {
    std::unique_ptr<PulseConnection> connection = PulseConnection::Open();
    if (!connection) {
        return {nullptr, InputFailure::NoServer};
    }
    std::unique_ptr<PulseRecorder> recorder(new PulseRecorder());
    recorder->connection_ = std::move(connection);
    PulseConnection& pulse = *recorder->connection_;
    // Declared after recorder, so a failed return unlocks before the recorder and its connection
    // are destroyed, which needs the lock free.
    PulseConnection::Lock lock(pulse);
    const SourceFacts source = DefaultSource(pulse);
    // A monitor records what the program itself plays: no voice of the learner's.
    if (!source.Found || source.Monitor || source.Rate == 0) {
        return {nullptr, InputFailure::NoInput};
    }
    recorder->rate_ = static_cast<int>(source.Rate);
    // One channel of floats makes a frame four bytes, which ReadLocked relies on when it turns
    // bytes into frames.
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, source.Rate, 1};
    pa_stream* stream = pa_stream_new(pulse.Context(), "Take", &sampleFormat, nullptr);
    if (!stream) {
        return {nullptr, InputFailure::Refused};
    }
    recorder->stream_ = stream;
    pa_stream_set_state_callback(
        stream,
        [](pa_stream*, void* self) { static_cast<PulseRecorder*>(self)->connection_->Signal(); },
        recorder.get());
    pa_stream_set_read_callback(stream, &PulseRecorder::OnReadable, recorder.get());
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    // At 48000 Hz, 10000 us are 480 frames, so 1920 bytes.
    attr.fragsize = uint32_t(pa_usec_to_bytes(FragmentUs, &sampleFormat));
    // Never moved to another source: a microphone unplugged ends the take there, rather
    // than going on with whatever input the server picks next.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    // The wait ends when the stream is ready or has failed; a timeout counts as refused too.
    // Fragments may already arrive while it waits, since waiting releases the lock.
    const bool settled = pa_stream_connect_record(stream, source.Name.c_str(), &attr, flags) == 0 &&
                         pulse.WaitLocked([stream] {
                             const pa_stream_state_t state = pa_stream_get_state(stream);
                             return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
                         });
    if (!settled || pa_stream_get_state(stream) != PA_STREAM_READY) {
        recorder->CloseLocked();
        return {nullptr, InputFailure::Refused};
    }
    return {std::move(recorder), InputFailure::None};
}

PulseRecorder::~PulseRecorder() {
    if (connection_) {
        PulseConnection::Lock lock(*connection_);
        CloseLocked();
    }
}

// Runs on the loop's thread, which already holds the lock. The byte count is ignored because
// ReadLocked asks for the readable size itself.
void PulseRecorder::OnReadable(pa_stream*, std::size_t, void* self) {
    static_cast<PulseRecorder*>(self)->ReadLocked();
}

void PulseRecorder::ReadLocked() {
    while (stream_ && pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        std::size_t bytes = 0;
        // No bytes means an empty buffer, with nothing to drop. Bytes without data are a hole,
        // which must still be counted and dropped.
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0) {
            break;
        }
        const std::size_t count = bytes / sizeof(float);
        const std::size_t at = frames_.size();
        frames_.resize(at + count, 0.0F); // a hole in the stream is silence, in its place
        if (data) {
            std::memcpy(frames_.data() + at, data, count * sizeof(float));
        }
        pa_stream_drop(stream_);
    }
    // Everything read so far: the next frame is the one at the microphone a latency ago.
    pa_usec_t latency = 0;
    int negative = 0;
    if (stream_ && pa_stream_get_latency(stream_, &latency, &negative) == 0) {
        anchorFrame_ = static_cast<int64_t>(frames_.size());
        // With 4800 frames read, a latency of 20000 us and the clock at 1000000, frame 4800 is
        // anchored at 980000. When the latency is not known yet, the previous anchor stays.
        anchorUs_ = NowUs() + (negative ? int64_t(latency) : -int64_t(latency));
        anchored_ = true;
    }
}

// Needs the lock, and does nothing the second time. A last read collects what is still buffered,
// then the callbacks are detached before the disconnect so that none reaches this recorder
// afterwards. frames_ and the anchor are kept.
void PulseRecorder::CloseLocked() {
    if (!stream_) {
        return;
    }
    if (pa_stream_get_state(stream_) == PA_STREAM_READY) {
        ReadLocked();
    }
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

int64_t PulseRecorder::Frames() const {
    if (!connection_) {
        return static_cast<int64_t>(frames_.size());
    }
    PulseConnection::Lock lock(*connection_);
    return static_cast<int64_t>(frames_.size());
}

// Once Finish has dropped the connection there is no state left to ask, so the answer it stored is
// given.
bool PulseRecorder::Lost() const {
    if (!connection_) {
        return lost_;
    }
    PulseConnection::Lock lock(*connection_);
    return lost_ || !connection_->Good() ||
           (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)));
}

int64_t PulseRecorder::FrameAt(std::chrono::steady_clock::time_point moment) const {
    const int64_t us =
        std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch()).count();
    // Counts from the anchor at the nominal rate, backwards for earlier moments. With frame 4800
    // anchored at 980000 us and 48000 Hz, the moment 990000 gives 4800 + 480 = 5280. The result is
    // not clamped; Copy does that. Without an anchor the answer is 0.
    const auto at = [&] { return anchorFrame_ + (us - anchorUs_) * rate_ / 1000000; };
    if (!connection_) {
        return anchored_ ? at() : 0;
    }
    PulseConnection::Lock lock(*connection_);
    return anchored_ ? at() : 0;
}

std::vector<float> PulseRecorder::Copy(int64_t from, int64_t to) const {
    const auto copy = [&] {
        const auto size = static_cast<int64_t>(frames_.size());
        // from is clamped first and then bounds to, so a reversed range comes out empty. With 1000
        // frames, -50 to 1200 gives 0 to 1000, and 800 to 300 gives 800 to 800.
        from = std::clamp<int64_t>(from, 0, size);
        to = std::clamp<int64_t>(to, from, size);
        return std::vector<float>(frames_.begin() + from, frames_.begin() + to);
    };
    if (!connection_) {
        return copy();
    }
    PulseConnection::Lock lock(*connection_);
    return copy();
}

void PulseRecorder::Finish() {
    if (!connection_) {
        return;
    }
    {
        PulseConnection::Lock lock(*connection_);
        // Stored before closing, since CloseLocked clears stream_ and a lost stream could no
        // longer be told from a closed one.
        lost_ = lost_ || !connection_->Good() ||
                (stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)));
        CloseLocked();
    }
    // Outside the locked scope, because destroying the connection stops and frees the loop that
    // the lock belongs to.
    connection_.reset();
}

} // namespace qvl
