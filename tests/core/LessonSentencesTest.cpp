/*
 * Checks where FindLessonSentences takes its sentences from: the lesson's text when it fits the
 * sound, otherwise the pauses alone, with Source telling which. ReadAloud turns the text into a
 * made-up recording whose pauses mislead, so the two ways give visibly different spans.
 */
#include "LessonSentences.h"
#include "SpeechLevels.h"
#include "TextSentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

const std::string Text = "Lesson 4  A rainy afternoon\r\n\r\nIt rained all afternoon, so we stayed\r\n"
                         "at home. My brother read a book about\r\nships.\r\n";

// The text read with a comma's pause longer than the pause after the title.
std::vector<Piece> ReadAloud() {
    std::vector<Piece> pieces{Quiet(800)};
    const std::vector<TextSpan> sentences = SplitEnglishSentences(Text);
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        // Speech time follows the syllables at 190 ms each, so the sound fits the text it was made
        // from.
        const int ms = EnglishSyllables(Text.substr(sentences[i].Begin,
                                                    sentences[i].End - sentences[i].Begin)) * 190;
        // The 700 ms comma pause is longer than the 400 ms after the title and the 300 ms after
        // the others. Subtracting ms / 3 keeps the sentence's total exact despite integer
        // division.
        if (i == 1) {
            pieces.insert(pieces.end(), {Talk(ms / 3), Quiet(700), Talk(ms - ms / 3)});
        } else {
            pieces.push_back(Talk(ms));
        }
        pieces.push_back(Quiet(i == 0 ? 400 : 300));
    }
    pieces.push_back(Quiet(500));
    return pieces;
}

TEST(FindLessonSentences, TheTextsSentencesElseThePausesAloneSayingWhy) {
    const std::vector<Piece> pieces = ReadAloud();
    const std::vector<float> levels = Levels(pieces);
    const int32_t end = LengthOf(pieces);

    const LessonSentences withText = FindLessonSentences(levels, 0, end, Text);
    EXPECT_EQ(withText.Source, SentenceSource::Text);
    ASSERT_EQ(withText.Sentences.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(withText.Sentences[static_cast<std::size_t>(i)].Text, i);
    }

    std::vector<AlignedSentence> pausesAlone;
    for (const MsSpan& s : FindSentences(levels, 0, end)) {
        // No sentence of the text belongs to a span found by pauses, hence -1 as its index.
        pausesAlone.push_back({s, -1, true});
    }
    // The comma's pause splits sentence 1, whose second half joins sentence 2.
    ASSERT_EQ(pausesAlone.size(), 3U);
    // Both ways find three sentences, so the count proves nothing; the earlier end of the second
    // shows the split at the comma.
    EXPECT_LT(pausesAlone[1].Span.EndMs, withText.Sentences[1].Span.EndMs);
    const LessonSentences noText = FindLessonSentences(levels, 0, end, "");
    EXPECT_EQ(noText.Source, SentenceSource::NoText);
    EXPECT_EQ(noText.Sentences, pausesAlone);

    // 1200 letters in one sentence, more than ten times what was spoken, so the text cannot be
    // matched to this recording.
    const std::string tooLong = "Title\r\n" + std::string(40 * 30, 'a') + ".";
    const LessonSentences noFit = FindLessonSentences(levels, 0, end, tooLong);
    EXPECT_EQ(noFit.Source, SentenceSource::NoFit);
    EXPECT_EQ(noFit.Sentences, pausesAlone);
    EXPECT_EQ(noFit.Spans(), FindSentences(levels, 0, end));
}

} // namespace
} // namespace qvl
