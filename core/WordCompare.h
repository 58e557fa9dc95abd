#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

// A word of a dictation or of the sentence it is checked against: where it stands in the
// UTF-8 text it came from, and the form it is compared in.
struct DictationWord {
    std::size_t Begin = 0; // byte range in the text
    std::size_t End = 0;
    std::string Folded;
    bool operator==(const DictationWord&) const = default;
};

// The words of a UTF-8 text, folded so that what a learner cannot hear does not count:
// ASCII case, punctuation and quotes (curly or straight) around a word, hyphens and dashes
// (which part words). An apostrophe inside a word stays, so "don't" is not "do not", and
// a number stays as written, its inner points and commas with it ("3.5", "1,000").
std::vector<DictationWord> DictationWords(std::string_view text);

enum class WordVerdict {
    Right,   // a word of the sentence, typed
    Wrong,   // a word of the sentence, typed as another
    Missing, // a word of the sentence, not typed
    Extra,   // a typed word the sentence lacks
};

// One step of the comparison; -1 where a side has no word.
struct WordMark {
    WordVerdict Verdict = WordVerdict::Right;
    int SentenceWord = -1;
    int TypedWord = -1;
    bool operator==(const WordMark&) const = default;
};

// The fewest word edits that turn the typed words into the sentence's, in reading order.
// Of equally short ways, the one with the most words right; then a wrong word rather than
// a missing and an extra one, paired as early as it can be.
std::vector<WordMark> CompareWords(const std::vector<DictationWord>& sentence,
                                   const std::vector<DictationWord>& typed);

struct DictationScore {
    int Right = 0;
    int Words = 0; // of the sentence
    // The share right, rounded to a whole percent; a sentence without words is all right.
    int Percent() const;
    bool operator==(const DictationScore&) const = default;
};

DictationScore ScoreOf(const std::vector<WordMark>& marks);

// The score at which the next sentence follows.
inline constexpr int PassingPercent = 90;

// The typed line with the first word of the sentence that is not right put in: in place of
// a wrong word, or where a missing one belongs; the rest as typed. The same line when every
// word is right.
std::string HintedLine(std::string_view sentence, std::string_view typed);

} // namespace qvl
