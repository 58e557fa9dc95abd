#pragma once
#include "SentenceAlign.h"
#include "SpeechRuns.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qvl {

// Where a lesson's sentences came from.
enum class SentenceSource {
    Text,   // its English text's sentences, placed on the sound
    NoText, // the pauses alone: the lesson has no English text
    NoFit,  // the pauses alone: the text and the sound do not fit together
};

struct LessonSentences {
    std::vector<AlignedSentence> Sentences; // in order, none overlapping
    SentenceSource Source = SentenceSource::Text;
    std::vector<MsSpan> Spans() const;
};

// The sentences of the lesson spoken in [startMs, endMs) whose English text (as shown,
// reflowed or not) is englishText: the text's sentences placed on its speech, else the
// pauses alone. Every sentence feature (the slider's ticks, the steps, the loop, the
// drill, the tools) takes a lesson's sentences from here.
LessonSentences FindLessonSentences(const std::vector<float>& rms10ms, int32_t startMs,
                                    int32_t endMs, std::string_view englishText);

} // namespace qvl
