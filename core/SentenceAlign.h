#pragma once
#include "SpeechRuns.h"

#include <cstdint>
#include <vector>

namespace qvl {

// What placing a text's sentences on the speech weighs; costs are natural logs.
struct SentenceAlignParams {
    // A sentence takes this many syllables' time more than its syllables: short ones are
    // said slower, at their start and their end.
    double ExtraSyllables = 2.0;
    // A sentence whose speech lasts f times its expected share costs Weight * ln(f)^2.
    double DurationWeight = 8.0;
    // Nor shorter nor longer than this factor of its share.
    double MaxDurationFactor = 3.0;
    // A boundary at a pause of p ms earns Weight * ln(p / RefPauseMs).
    double BoundaryWeight = 1.0;
    double RefPauseMs = 250.0;
    // A boundary inside speech (two sentences said without a pause) counts as a pause
    // of this length, less for a quieter point, and sits at least EdgeMs from a run's
    // ends; points are looked at no closer than SplitSpacingMs to each other.
    double SplitPauseMs = 10.0;
    double QuietWeight = 1.5;
    int32_t SplitEdgeMs = 150;
    int32_t SplitSpacingMs = 200;
    // A sentence of the text the recording leaves out.
    double MissingCost = 3.0;
    // The speaking rate is searched within this factor of the whole text's over the
    // lesson's speech, in these steps.
    double RateSearch = 1.35;
    double RateStep = 1.1;
    // Milliseconds of speech per syllable a lesson may take; outside, its text and its
    // sound do not belong together.
    double MinMsPerSyllable = 60.0;
    double MaxMsPerSyllable = 700.0;
};

// A text sentence placed on the sound.
struct AlignedSentence {
    MsSpan Span;
    int Text = -1;     // the text sentence it says; -1 when found from the pauses alone
    bool Sure = true;  // false where it meets a neighbour inside speech
    bool operator==(const AlignedSentence&) const = default;
};

// Places sentences, given by their expected lengths (syllables) in text order, on the
// speech of [spanStartMs, spanEndMs): a dynamic programme over the pauses, and the
// quiet points inside speech, that may end a sentence, weighing each sentence's speech
// time against its share of the whole at the lesson's own rate and each boundary by
// its pause. Boundaries lie inside pauses as FindSentences puts them; sentences the
// recording leaves out are not in the result. Empty when the text and the sound do not
// fit (far more sentences than speech, or the other way round) or there is no speech.
std::vector<AlignedSentence> AlignSentences(const std::vector<float>& rms10ms,
                                            int32_t spanStartMs, int32_t spanEndMs,
                                            const std::vector<int>& syllables,
                                            const SpeechParams& speech = {},
                                            const SentenceAlignParams& params = {});

} // namespace qvl
