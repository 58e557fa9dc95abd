#pragma once
#include <cstdint>
#include <vector>

namespace qvl {

// A stretch of a voice file, [StartMs, EndMs).
struct MsSpan {
    int32_t StartMs = 0;
    int32_t EndMs = 0;
    int32_t LengthMs() const { return EndMs - StartMs; }
    bool operator==(const MsSpan&) const = default;
};

// How speech is told from pauses in the 10 ms levels of a voice file. Levels differ
// between recordings (a fixed threshold failed once background noise was added), so
// the threshold comes from the file's own level distribution around the stretch asked
// about: the pauses' level (a low percentile) and loud speech (a high one).
struct SpeechParams {
    double FloorPercentile = 0.05;
    double SpeechPercentile = 0.95;
    // Speech begins at floor + EnterRatio * range and ends below floor + LeaveRatio *
    // range: a level wavering around one threshold does not make a run of tiny runs.
    double EnterRatio = 0.35;
    double LeaveRatio = 0.25;
    // Digital silence lies a hundred decibels down; the range counts as at most this,
    // so a clean recording's threshold still sits where its speech fades out.
    double MaxRangeDb = 50.0;
    // Speech rises and falls with its syllables; levels that stay within this many
    // decibels of each other are a steady noise or a hum, not speech.
    double MinContrastDb = 12.0;
    // The distribution is taken over the stretch and this much on either side.
    int32_t ContextMs = 300000;

    // Level above the threshold for less than this is a burst of noise, not speech:
    // it neither starts a run nor bridges a pause.
    int32_t MinBurstMs = 40;
    // A quieter stretch shorter than this is inside a word, not a pause.
    int32_t MinPauseMs = 250;
    // A run shorter than this joins its nearer neighbour when the pause to it is
    // shorter than JoinPauseMs, and is dropped as a click or a breath otherwise.
    int32_t MinRunMs = 300;
    int32_t JoinPauseMs = 500;

    // Sentences: pauses shorter than this (a comma's) stay inside a sentence.
    int32_t SentencePauseMs = 400;
    // A sentence starts this much before its speech and ends this much after it,
    // within the pauses around it, so an onset or a fading end is never clipped.
    int32_t LeadMs = 150;
    int32_t TailMs = 150;
};

// The levels that separate speech from pauses around [fromMs, toMs).
struct SpeechThreshold {
    enum class Kind { Contrast, NoSpeech };
    Kind Verdict = Kind::NoSpeech;
    float EnterLevel = 0.0F; // an RMS at or above it turns a pause into speech
    float LeaveLevel = 0.0F; // an RMS below it turns speech into a pause
    float FloorDb = -100.0F; // the distribution's pause level, dB of full scale
    float SpeechDb = -100.0F; // and its loud speech level
};

// The one rule for what counts as speech: FindSpeechRuns, FindSentences and every
// other reader of the levels use it.
SpeechThreshold FindSpeechThreshold(const std::vector<float>& rms10ms, int32_t fromMs,
                                    int32_t toMs, const SpeechParams& params = {});

// The runs of speech inside [fromMs, toMs), in order, clamped to it; the gaps between
// them are the pauses (each at least MinPauseMs).
std::vector<MsSpan> FindSpeechRuns(const std::vector<float>& rms10ms, int32_t fromMs,
                                   int32_t toMs, const SpeechParams& params = {});

// The same runs with a threshold already found (a caller scanning many stretches of
// one file finds it once).
std::vector<MsSpan> FindSpeechRuns(const std::vector<float>& rms10ms, int32_t fromMs,
                                   int32_t toMs, const SpeechThreshold& threshold,
                                   const SpeechParams& params = {});

// The lesson's sentences inside [spanStartMs, spanEndMs), in order: each boundary sits
// inside the pause around it, so an onset is never clipped. Sentences do not overlap;
// between two of them lies the middle of a pause (nothing when the pause is shorter
// than LeadMs + TailMs). Speech up to an edge of the span makes that edge a boundary.
// No speech: none; no pause: one sentence, the whole span.
std::vector<MsSpan> FindSentences(const std::vector<float>& rms10ms, int32_t spanStartMs,
                                  int32_t spanEndMs, const SpeechParams& params = {});

// Where the speech of a recording of that length lies: from its first sentence's start
// to its last one's end, as FindSentences places them, so a take trimmed to it keeps
// its onset and its fading end. Empty (0, 0) when it holds no speech.
MsSpan SpeechExtent(const std::vector<float>& rms10ms, int32_t lengthMs,
                    const SpeechParams& params = {});

} // namespace qvl
