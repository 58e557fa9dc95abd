#pragma once
#include "SpeechRuns.h"

#include <cstdint>
#include <vector>

namespace qvl {

// The sentence being heard at ms: the last one that starts at or before it (its own
// trailing pause included), -1 before the first.
int SentenceAt(const std::vector<MsSpan>& sentences, int32_t ms);

enum class SentenceStep { Previous, Repeat, Next };

// The sentence a step from ms goes to, -1 when there is none that way. Before the first
// sentence, "repeat" and "next" both go to the first.
int SentenceStepTarget(const std::vector<MsSpan>& sentences, int32_t ms, SentenceStep step);

} // namespace qvl
