/*
 * Turns a voice file's level entries into speech runs and sentence spans in milliseconds.
 * FindSpeechThreshold sets an enter and a leave level from the levels around the stretch; the main
 * FindSpeechRuns scans the entries with them, then joins runs across short pauses and settles runs
 * that stay short. FindSentences joins the result across longer pauses and widens each span into
 * the silence beside it, and SpeechExtent keeps only the outer edges. No state outlives a call,
 * and an empty stretch or one of low contrast gives no runs at all.
 */
#include "SpeechRuns.h"

#include "VoiceLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvl {

namespace {

constexpr int32_t Step = VoiceLevels::RmsMs;
constexpr float SilentLevel = 1e-5F; // -100 dB: digital silence

// Clamping to SilentLevel keeps a level of 0 out of log10, which would give minus infinity; 0
// reads as -100 dB.
float Db(float level) {
    return 20.0F * std::log10(std::max(level, SilentLevel));
}

float Level(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// The entries [first, last) that cover [fromMs, toMs).
std::pair<std::size_t, std::size_t> Entries(std::size_t count, int32_t fromMs, int32_t toMs) {
    // The start rounds down and the end rounds up, so partly covered entries count: with 10 ms
    // entries, [15, 32) gives first 1 and last 4, entries 1 to 3.
    const int64_t first = std::max<int64_t>(0, fromMs / Step);
    // Widened to 64 bits before the addition, which could overflow for a toMs near the type's
    // maximum.
    const int64_t last = std::max<int64_t>(0, (int64_t{toMs} + Step - 1) / Step);
    const auto clamp = [count](int64_t i) { return static_cast<std::size_t>(std::min<int64_t>(i, static_cast<int64_t>(count))); };
    // The end is never below the beginning, so a reversed or out-of-range stretch comes out empty.
    return {clamp(first), std::max(clamp(first), clamp(last))};
}

// Takes the nearest rank: for 100 values and share 0.05, 99 * 0.05 + 0.5 is 5.45, so index 5 in
// sorted order. The values must not be empty, since size() - 1 would wrap around. They are
// reordered in place, which does not change the result of a later call.
float Percentile(std::vector<float>& values, double share) {
    const auto k = static_cast<std::size_t>(
        std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

// Runs split by pauses shorter than minPause become one.
void JoinAcross(std::vector<MsSpan>& runs, int32_t minPause) {
    std::vector<MsSpan> joined;
    for (const MsSpan& run : runs) {
        // A gap of exactly minPause stays a pause.
        if (!joined.empty() && run.StartMs - joined.back().EndMs < minPause) {
            joined.back().EndMs = run.EndMs;
        } else {
            joined.push_back(run);
        }
    }
    runs = std::move(joined);
}

// Each short run is dropped or merged into a neighbour. With a MinRunMs of 300 and a JoinPauseMs
// of 500, a 200 ms run with pauses of 450 before and 300 after joins the later run; with 600 on
// both sides it goes.
void SettleShortRuns(std::vector<MsSpan>& runs, const SpeechParams& params) {
    constexpr int32_t none = std::numeric_limits<int32_t>::max();
    for (std::size_t i = 0; i < runs.size();) {
        if (runs[i].LengthMs() >= params.MinRunMs) {
            ++i;
            continue;
        }
        // A missing neighbour counts as infinitely far, so it is not chosen for a join.
        const int32_t before = i > 0 ? runs[i].StartMs - runs[i - 1].EndMs : none;
        const int32_t after = i + 1 < runs.size() ? runs[i + 1].StartMs - runs[i].EndMs : none;
        if (std::min(before, after) >= params.JoinPauseMs) {
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (before <= after) {
            // Equal pauses favour the earlier run. That run exists here: before is below
            // JoinPauseMs, which it could not be at i = 0.
            runs[i - 1].EndMs = runs[i].EndMs;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
            --i; // the joined run may still be short
        } else {
            // The later run takes over the start and slides into index i, so the loop measures it
            // again without advancing.
            runs[i + 1].StartMs = runs[i].StartMs;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace

SpeechThreshold FindSpeechThreshold(const std::vector<float>& rms10ms, int32_t fromMs,
                                    int32_t toMs, const SpeechParams& params) {
    const int64_t context = std::max(0, params.ContextMs);
    const auto clampMs = [](int64_t ms) {
        return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
    };
    const auto [first, last] =
        Entries(rms10ms.size(), clampMs(fromMs - context), clampMs(int64_t{toMs} + context));
    SpeechThreshold threshold;
    if (first >= last) {
        // No level reaches infinity, so a scan with this threshold finds no speech.
        threshold.EnterLevel = threshold.LeaveLevel = std::numeric_limits<float>::infinity();
        return threshold;
    }
    std::vector<float> db;
    db.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        db.push_back(Db(rms10ms[i]));
    }
    threshold.FloorDb = Percentile(db, params.FloorPercentile);
    threshold.SpeechDb = Percentile(db, params.SpeechPercentile);
    if (threshold.SpeechDb - threshold.FloorDb < params.MinContrastDb) {
        threshold.EnterLevel = threshold.LeaveLevel = std::numeric_limits<float>::infinity();
        return threshold;
    }
    // With speech at -20 dB, a floor at -90 and the default options, the range is cut from 70 to
    // 50 and the floor raised to -70; speech then enters at -52.5 dB and leaves below -57.5.
    const double range = std::min<double>(threshold.SpeechDb - threshold.FloorDb, params.MaxRangeDb);
    const double floor = threshold.SpeechDb - range;
    threshold.Verdict = SpeechThreshold::Kind::Contrast;
    threshold.EnterLevel = Level(floor + params.EnterRatio * range);
    // The minimum keeps the leave level from exceeding the enter level, whatever the two ratios
    // are.
    threshold.LeaveLevel = std::min(threshold.EnterLevel, Level(floor + params.LeaveRatio * range));
    return threshold;
}

std::vector<MsSpan> FindSpeechRuns(const std::vector<float>& rms10ms, int32_t fromMs,
                                   int32_t toMs, const SpeechThreshold& threshold,
                                   const SpeechParams& params) {
    std::vector<MsSpan> runs;
    const auto [first, last] = Entries(rms10ms.size(), fromMs, toMs);
    bool speech = false;
    std::size_t runStart = first;
    const auto close = [&](std::size_t end) {
        const int32_t start = std::max(fromMs, static_cast<int32_t>(runStart) * Step);
        const int32_t stop = std::min(toMs, static_cast<int32_t>(end) * Step);
        // The burst is measured in whole entries, before clipping to the stretch, so a run cut by
        // its edge is not rejected for the cut.
        if (start < stop && static_cast<int32_t>(end - runStart) * Step >= params.MinBurstMs) {
            runs.push_back({start, stop});
        }
    };
    for (std::size_t i = first; i < last; ++i) {
        const float level = rms10ms[i];
        // Between the two levels the state stays as it was, so a level dipping just under
        // EnterLevel does not end a run.
        if (!speech && level >= threshold.EnterLevel) {
            speech = true;
            runStart = i;
        } else if (speech && level < threshold.LeaveLevel) {
            speech = false;
            close(i);
        }
    }
    if (speech) {
        // Speech still going on at the end of the stretch has no quiet entry to close it.
        close(last);
    }
    // Joining comes first, so a run is judged short only once the brief gaps inside it are
    // bridged.
    JoinAcross(runs, params.MinPauseMs);
    SettleShortRuns(runs, params);
    return runs;
}

std::vector<MsSpan> FindSpeechRuns(const std::vector<float>& rms10ms, int32_t fromMs,
                                   int32_t toMs, const SpeechParams& params) {
    return FindSpeechRuns(rms10ms, fromMs, toMs,
                          FindSpeechThreshold(rms10ms, fromMs, toMs, params), params);
}

std::vector<MsSpan> FindSentences(const std::vector<float>& rms10ms, int32_t spanStartMs,
                                  int32_t spanEndMs, const SpeechParams& params) {
    std::vector<MsSpan> speech = FindSpeechRuns(rms10ms, spanStartMs, spanEndMs, params);
    // Runs left apart now have at least SentencePauseMs between them.
    JoinAcross(speech, params.SentencePauseMs);
    // Each boundary moves into its pause, as far as the margin or the pause's middle.
    std::vector<MsSpan> sentences = speech;
    for (std::size_t i = 0; i < speech.size(); ++i) {
        // The pause's middle bounds both neighbours, so they cannot overlap. With speech ending at
        // 1000 and resuming at 1400, the middle is 1200; margins of 150 give an end at 1150 and a
        // start at 1250, while margins of 250 would both stop at 1200.
        const int32_t earliest =
            i == 0 ? spanStartMs
                   : speech[i - 1].EndMs + (speech[i].StartMs - speech[i - 1].EndMs) / 2;
        const int32_t latest =
            i + 1 == speech.size()
                ? spanEndMs
                : speech[i].EndMs + (speech[i + 1].StartMs - speech[i].EndMs) / 2;
        sentences[i].StartMs = std::max(earliest, speech[i].StartMs - params.LeadMs);
        sentences[i].EndMs = std::min(latest, speech[i].EndMs + params.TailMs);
    }
    return sentences;
}

MsSpan SpeechExtent(const std::vector<float>& rms10ms, int32_t lengthMs,
                    const SpeechParams& params) {
    const std::vector<MsSpan> sentences = FindSentences(rms10ms, 0, lengthMs, params);
    if (sentences.empty()) {
        return {};
    }
    return {sentences.front().StartMs, sentences.back().EndMs};
}

} // namespace qvl
