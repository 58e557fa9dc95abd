/*
 * Checks how a typed line is judged against a sentence. Both texts are cut into words, which hold
 * a folded form for comparing and byte offsets into the original. CompareWords lines up the two
 * lists and marks words as right, wrong, missing or extra, and ScoreOf reduces the marks to right
 * words out of the sentence's words. HintedLine works on the texts directly and returns the typed
 * line with one more word put right.
 */
#include "WordCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

std::vector<std::string> Folded(const std::string& text) {
    std::vector<std::string> words;
    for (const DictationWord& word : DictationWords(text)) {
        words.push_back(word.Folded);
    }
    return words;
}

TEST(WordCompareTest, WordsAreFoldedAsTheyAreHeard) {
    struct Case {
        std::string Text;
        std::vector<std::string> Words;
    };
    // Marks at a word's edge fall away, while some inside it stay: "students'" loses its
    // apostrophe and "don't" keeps it, and "7:30." loses just the stop. Hyphens and dashes
    // separate words. In the last case the literal is split because "b" would otherwise be read as
    // part of the hex escape.
    const std::vector<Case> cases{
        {"Hello, World!", {"hello", "world"}},
        {"\"Quiet,\" she said.", {"quiet", "she", "said"}},
        {"\xE2\x80\x9CQuiet,\xE2\x80\x9D she said\xE2\x80\xA6", {"quiet", "she", "said"}},
        {"Don't", {"don't"}},
        {"Don\xE2\x80\x99t", {"don't"}}, // the typographer's apostrophe is the typed one
        {"do not", {"do", "not"}},
        {"'Tis the students' hall", {"tis", "the", "students", "hall"}},
        {"well-known", {"well", "known"}},
        {"yes\xE2\x80\x94no -- maybe \xE2\x80\x93 so", {"yes", "no", "maybe", "so"}},
        {"It costs 3.5 pounds, 1,000 in all, at 7:30.",
         {"it", "costs", "3.5", "pounds", "1,000", "in", "all", "at", "7:30"}},
        {"seven thirty", {"seven", "thirty"}},
        {"Caf\xC3\xA9 NA\xC3\x8FVE", {"caf\xC3\xA9", "na\xC3\x8Fve"}}, // beyond ASCII, as written
        {"", {}},
        {" ,.!? \xE2\x80\x94 ", {}},
        {"a\xFF" "b", {"a\xFF" "b"}}, // a byte that is not UTF-8 stays in its word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Folded(c.Text), c.Words);
    }
}

TEST(WordCompareTest, WordsKeepWhereTheyStand) {
    // Offsets count bytes, not characters: after two spaces and a three-byte quote, "No" begins at
    // 5. They lead back to the text as written, capital included.
    const std::string text = "  \xE2\x80\x9CNo,\xE2\x80\x9D he's  3.5!";
    const std::vector<DictationWord> words = DictationWords(text);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(text.substr(words[0].Begin, words[0].End - words[0].Begin), "No");
    EXPECT_EQ(text.substr(words[1].Begin, words[1].End - words[1].Begin), "he's");
    EXPECT_EQ(text.substr(words[2].Begin, words[2].End - words[2].Begin), "3.5");
}

std::string Verdicts(const std::string& sentence, const std::string& typed) {
    std::string out;
    for (const WordMark& mark : CompareWords(DictationWords(sentence), DictationWords(typed))) {
        // Indexed by the enum's value, so the letters must follow the order Right, Wrong, Missing,
        // Extra.
        const char letter[] = {'R', 'W', 'M', 'E'};
        out.push_back(letter[static_cast<int>(mark.Verdict)]);
    }
    return out;
}

TEST(WordCompareTest, ComparedWordByWord) {
    struct Case {
        std::string Sentence;
        std::string Typed;
        std::string Verdicts; // R right, W wrong, M missing, E extra
        int Percent;
    };
    const std::string seven = "I don't know where the station is.";
    // The percentage is right words over the sentence's words, so extra words cost nothing: "go"
    // typed twelve times still scores 100. Six of seven is 85.7, shown as 86. A sentence without
    // words scores 100, which avoids dividing by zero. "7:30" against "seven thirty" is one wrong
    // and one extra, leaving one of two right.
    const std::vector<Case> cases{
        {seven, "i dont know where the station is", "RWRRRRR", 86},
        {seven, "I don\xE2\x80\x99t know, where the Station is!", "RRRRRRR", 100},
        {seven, "I do not know where the station is", "RWERRRRR", 86},
        {seven, "I don't know the station is", "RRRMRRR", 86},
        {seven, "I don't know where the old station is", "RRRRRERR", 100},
        {seven, "I don't know the where station is", "RRRMRERR", 86}, // swapped: one stays right
        {seven, "", "MMMMMMM", 0},
        {"", "anything at all", "EEE", 100},
        {"", "", "", 100},
        {"It's 7:30.", "it's seven thirty", "RWE", 50},
        {"Go.", "go go go go go go go go go go go go", "REEEEEEEEEEE", 100},
        {"A well-known man.", "a well known man", "RRRR", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sentence + " / " + c.Typed);
        EXPECT_EQ(Verdicts(c.Sentence, c.Typed), c.Verdicts);
        const auto marks = CompareWords(DictationWords(c.Sentence), DictationWords(c.Typed));
        EXPECT_EQ(ScoreOf(marks).Percent(), c.Percent);
    }
}

TEST(WordCompareTest, MarksNameTheWordsOnBothSides) {
    const auto marks = CompareWords(DictationWords("one two three four"),
                                    DictationWords("zero one three for"));
    // The numbers are the word's index in the sentence and in the typed line, with -1 on the side
    // that has no such word. "one" and "three" are right, hence 2 of 4 below.
    const std::vector<WordMark> expected{{WordVerdict::Extra, -1, 0},
                                         {WordVerdict::Right, 0, 1},
                                         {WordVerdict::Missing, 1, -1},
                                         {WordVerdict::Right, 2, 2},
                                         {WordVerdict::Wrong, 3, 3}};
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(ScoreOf(marks), (DictationScore{2, 4}));
}

TEST(WordCompareTest, PercentRoundsToTheNearest) {
    EXPECT_EQ((DictationScore{6, 7}).Percent(), 86);
    EXPECT_EQ((DictationScore{1, 8}).Percent(), 13); // 12.5 up
    // Ties the pass mark to 90, so the 89 below falls just short of it.
    EXPECT_EQ((DictationScore{9, 10}).Percent(), PassingPercent);
    EXPECT_EQ((DictationScore{17, 19}).Percent(), 89); // 89.47: not yet a pass
}

TEST(WordCompareTest, HintPutsInTheFirstWordNotRight) {
    struct Case {
        std::string Typed;
        std::string Hinted;
    };
    const std::string sentence = "\xE2\x80\x9CWhere is the station?\xE2\x80\x9D";
    // One word is mended per call. A wrong word is replaced, a missing one goes in at its place,
    // and an extra one such as "here" is left standing. The new word is spelled as in the sentence
    // but without its punctuation, and spaces already typed at the end are not doubled. A line
    // with nothing to mend comes back unchanged.
    const std::vector<Case> cases{
        {"", "Where"},
        {"where is", "where is the"},
        {"where is  ", "where is the"},
        {"where station", "where is station"},
        {"where iz the station", "where is the station"},
        {"Where is the station", "Where is the station"},
        {"where, is the station!", "where, is the station!"},
        {"here where is", "here where is the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(HintedLine(sentence, c.Typed), c.Hinted);
    }
}

} // namespace
} // namespace qvl
