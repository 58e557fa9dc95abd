/*
 * Runs one take from the opened recorder to the stored file. Finish turns the moments asked for
 * into frame numbers, ends the recorder, copies that stretch, trims it to its speech and saves it;
 * a take without speech never reaches the store.
 */
#include "TakeRecording.h"

#include "Error.h"
#include "LevelAccumulator.h"
#include "SpeechRuns.h"
#include "TakeStore.h"

#include <algorithm>

namespace qvl {

TakeSound TrimToSpeech(const TakeSound& take) {
    TakeSound trimmed{take.Rate, {}};
    if (take.Rate <= 0 || take.Samples.empty()) {
        return trimmed;
    }
    const VoiceLevels levels = LevelsOf(take.Samples.data(), take.Samples.size(), take.Rate);
    const MsSpan speech = SpeechExtent(levels.Rms10ms, levels.LengthMs());
    if (speech.LengthMs() <= 0) {
        return trimmed;
    }
    const auto size = static_cast<int64_t>(take.Samples.size());
    // Milliseconds become a sample index, rounded down: 250 ms at 44100 is sample 11025. The
    // product is 64-bit because one minute at that rate already exceeds 32 bits.
    const int64_t from = std::min<int64_t>(size, int64_t{speech.StartMs} * take.Rate / 1000);
    // Speech that lasts to the end of the levels keeps every remaining sample, so rounding to
    // milliseconds cuts nothing off the tail.
    const int64_t to = speech.EndMs >= levels.LengthMs()
                           ? size
                           : std::min<int64_t>(size, int64_t{speech.EndMs} * take.Rate / 1000);
    trimmed.Samples.assign(take.Samples.begin() + from, take.Samples.begin() + to);
    return trimmed;
}

TakeRecording::TakeRecording(std::unique_ptr<PulseRecorder> recorder, TakePlace place)
    : recorder_(std::move(recorder)), place_(std::move(place)) {}

TakeRecording::Started TakeRecording::Start(const TakePlace& place) {
    PulseRecorder::Started started = PulseRecorder::Start();
    if (!started.Recorder) {
        return {nullptr, started.Failure};
    }
    // The constructor is private, out of reach of std::make_unique.
    return {std::unique_ptr<TakeRecording>(new TakeRecording(std::move(started.Recorder), place)),
            InputFailure::None};
}

TakeRecording::Result TakeRecording::Finish(const TakeStore& store, int64_t unixMs,
                                            std::optional<Moment> from, std::optional<Moment> to) {
    // The frames up to the end asked for must have come in before the stream closes.
    const int64_t last = to ? recorder_->FrameAt(*to) : recorder_->Frames();
    const int64_t first = from ? recorder_->FrameAt(*from) : 0;
    recorder_->Finish();
    Result result;
    result.InputLost = recorder_->Lost();
    result.Take = TrimToSpeech({recorder_->Rate(), recorder_->Copy(first, last)});
    // Path and WriteError both stay empty here, which tells a take without speech from one that
    // failed to be written.
    if (result.Take.Samples.empty()) {
        return result;
    }
    try {
        result.Path = store.Save(place_, result.Take, unixMs);
    } catch (const Error& error) {
        // A failed save does not lose the sound: the trimmed take is still in the result.
        result.WriteError = error.Text();
    }
    return result;
}

} // namespace qvl
