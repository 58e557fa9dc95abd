/*
 * Splits a lesson's text into sentences, counts each one's syllables and lets AlignSentences place
 * them on the sound. Without sentences, or when nothing is placed, FindSentences works from the
 * sound alone, and Source records which happened.
 */
#include "LessonSentences.h"

#include "TextSentences.h"

namespace qvl {

std::vector<MsSpan> LessonSentences::Spans() const {
    std::vector<MsSpan> spans;
    spans.reserve(Sentences.size());
    for (const AlignedSentence& s : Sentences) {
        spans.push_back(s.Span);
    }
    return spans;
}

LessonSentences FindLessonSentences(const std::vector<float>& rms10ms, int32_t startMs,
                                    int32_t endMs, std::string_view englishText) {
    LessonSentences found;
    std::vector<int> syllables;
    for (const TextSpan& s : SplitEnglishSentences(englishText)) {
        syllables.push_back(EnglishSyllables(englishText.substr(s.Begin, s.End - s.Begin)));
    }
    if (!syllables.empty()) {
        found.Sentences = AlignSentences(rms10ms, startMs, endMs, syllables);
        if (!found.Sentences.empty()) {
            return found;
        }
    }
    // Source keeps its default, Text, on the early return above; here an empty syllable list tells
    // a text without sentences from a failed alignment.
    found.Source = syllables.empty() ? SentenceSource::NoText : SentenceSource::NoFit;
    for (const MsSpan& span : FindSentences(rms10ms, startMs, endMs)) {
        found.Sentences.push_back({span, -1, true});
    }
    return found;
}

} // namespace qvl
