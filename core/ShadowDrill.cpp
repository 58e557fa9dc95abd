#include "ShadowDrill.h"

#include "SentenceSteps.h"

#include <algorithm>
#include <cstddef>

namespace qvl {

const std::vector<std::vector<double>>& DrillLadders() {
    static const std::vector<std::vector<double>> ladders{
        {},
        {0.75, 1.0},
        {0.5, 0.75, 1.0},
    };
    return ladders;
}

DrillSpan DrillSpanFor(const MsSpan& sentence, const DrillOptions& options) {
    DrillSpan span;
    span.StartMs = sentence.StartMs;
    span.EndMs = sentence.EndMs;
    const int halves = std::clamp(options.PauseHalves, 0, DrillOptions::MaxPauseHalves);
    span.GapMs = static_cast<int32_t>(int64_t{sentence.LengthMs()} * halves / 2);
    span.Passes = std::clamp(options.Passes, 0, DrillOptions::MaxPasses);
    const std::vector<std::vector<double>>& ladders = DrillLadders();
    const std::vector<double>& ladder = ladders.at(static_cast<std::size_t>(
        std::clamp<int>(options.Ladder, 0, static_cast<int>(ladders.size()) - 1)));
    if (ladder.empty()) {
        return span; // every pass at the learner's speed, as it is then
    }
    if (span.Passes == 0) {
        span.PassSpeeds = ladder;
    } else {
        for (int pass = 0; pass < span.Passes; ++pass) {
            span.PassSpeeds.push_back(ladder[std::min<std::size_t>(pass, ladder.size() - 1)]);
        }
    }
    return span;
}

ShadowDrill::ShadowDrill(std::vector<MsSpan> sentences) : sentences_(std::move(sentences)) {}

DrillSpan ShadowDrill::CurrentSpan(const DrillOptions& options) const {
    if (current_ < 0) {
        return {};
    }
    const auto at = static_cast<std::size_t>(current_);
    DrillSpan span = DrillSpanFor(sentences_[at], options);
    if (at + 1 < sentences_.size()) {
        span.ThenMs = sentences_[at + 1].StartMs;
    }
    return span;
}

void ShadowDrill::Restart(int sentence) {
    current_ = sentence >= 0 && sentence < static_cast<int>(sentences_.size()) ? sentence : -1;
    left_ = false;
}

bool ShadowDrill::Follow(int32_t ms) {
    if (current_ >= 0) {
        const MsSpan& drilled = sentences_[static_cast<std::size_t>(current_)];
        if (ms >= drilled.StartMs && ms <= drilled.EndMs) {
            // Back in it after playback had left it ("Repeat", a seek): its span is gone.
            const bool again = left_;
            left_ = false;
            return again;
        }
        left_ = true;
    }
    const int at = SentenceAt(sentences_, ms);
    // Before the first sentence, in the pause after the drilled one, or in a pause the
    // learner sought into: the next sentence is taken up when playback reaches it.
    if (at < 0 || at == current_ || ms > sentences_[static_cast<std::size_t>(at)].EndMs) {
        return false;
    }
    current_ = at;
    left_ = false;
    return true;
}

} // namespace qvl
