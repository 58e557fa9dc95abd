/*
 * Checks that the splitters find the right sentences in English and Chinese lesson texts, and that
 * reflowing a text leaves its sentences the same. The split tests cut the text at the returned
 * offsets and compare the pieces exactly. The reflow tests break the text into lines, reflow and
 * split it, then compare without spaces, line breaks and hyphens, since those may change. Two
 * further tests cover the conversion of encoded bytes to UTF-8 and the counting of English
 * syllables.
 */
#include "Reflow.h"
#include "TextSentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

// Begin and End are byte offsets, End being one past the last byte, so the spans must be paired
// with the very string they were computed from.
std::vector<std::string> Texts(std::string_view text, const std::vector<TextSpan>& spans) {
    std::vector<std::string> out;
    for (const TextSpan& s : spans) {
        out.emplace_back(text.substr(s.Begin, s.End - s.Begin));
    }
    return out;
}

// Breaks at "\r\n" and keeps empty lines. A text that ends in a break yields a last empty line:
// "a\r\n" gives "a" and "", and an empty text gives one empty line. When no break is left, the end
// is the text's size, and stepping two past it ends the loop.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Letters only: what a sentence says, whatever its line breaks.
std::string Letters(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The cast matters where char is signed: bytes of Chinese characters would be negative and
        // get dropped as if they were control characters. Hyphens go because a reflow may join
        // "to-\r\ngether" into "together".
        if (static_cast<unsigned char>(c) > ' ' && c != '-') {
            out.push_back(c);
        }
    }
    return out;
}

// Name becomes part of the test's name, so it must be unique in the suite and hold only letters,
// digits and underscores. Sentences are listed in order, with the line breaks they have in Text.
struct SplitCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Sentences;
};

class EnglishSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(EnglishSplit, FindsTheTitleAndEverySentence) {
    const std::string& text = GetParam().Text;
    EXPECT_EQ(Texts(text, SplitEnglishSentences(text)), GetParam().Sentences);
}

// Reflowed ("AMT"), the text has the same sentences, each at its place in that text.
TEST_P(EnglishSplit, ReflowedTextHasTheSameSentences) {
    const std::string reflowed = ReflowEnglishLines(Lines(GetParam().Text));
    std::vector<std::string> got;
    for (const std::string& s : Texts(reflowed, SplitEnglishSentences(reflowed))) {
        got.push_back(Letters(s));
    }
    std::vector<std::string> want;
    for (const std::string& s : GetParam().Sentences) {
        want.push_back(Letters(s));
    }
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, EnglishSplit,
    ::testing::Values(
        SplitCase{"DemoBook1Lesson1",
                  "Lesson 1  Good morning\r\n\r\nGood morning, Mr. Green. How are you\r\ntoday?\r\n"
                  "I am fine, thank you. And you?\r\nVery well, thank you.\r\n",
                  {"Lesson 1  Good morning", "Good morning, Mr. Green.", "How are you\r\ntoday?",
                   "I am fine, thank you.", "And you?", "Very well, thank you."}},
        SplitCase{"DemoBook2Lesson1HyphenAtLineEnd",
                  "Lesson 1  A new friend\r\n\r\nTom has a new friend at school. Her\r\n"
                  "name is Lin, and she comes from a\r\nsmall town near the sea.\r\n"
                  "Every morning they walk to school to-\r\ngether. Lin is teaching Tom a few\r\n",
                  {"Lesson 1  A new friend", "Tom has a new friend at school.",
                   "Her\r\nname is Lin, and she comes from a\r\nsmall town near the sea.",
                   "Every morning they walk to school to-\r\ngether.",
                   "Lin is teaching Tom a few"}},
        SplitCase{"TitleEndingInAQuestionIsOneSentence",
                  "Lesson 3  Is this your pen?\r\nIs this your pen? No, it is not my\r\npen.",
                  {"Lesson 3  Is this your pen?", "Is this your pen?", "No, it is not my\r\npen."}},
        SplitCase{"AbbreviationsInitialsNumbersAndTimes",
                  "Title\r\nDr. Smith met Mrs. J. Brown at St. Mary's at 7.30 on the dot. "
                  "It cost 3.5 pounds, e.g. too much, i.e. more than Ms. Lee paid. "
                  "She works for the U.S. army.",
                  {"Title",
                   "Dr. Smith met Mrs. J. Brown at St. Mary's at 7.30 on the dot.",
                   "It cost 3.5 pounds, e.g. too much, i.e. more than Ms. Lee paid.",
                   "She works for the U.S. army."}},
        SplitCase{"QuotesAndBracketsAfterTheStop",
                  "Title\r\n\"Where are you going?\" she asked. (He did not know.) 'Home!' "
                  "he said at last.",
                  {"Title", "\"Where are you going?\"", "she asked.", "(He did not know.)",
                   "'Home!'", "he said at last."}},
        SplitCase{"EllipsisInsideASentenceAndAtItsEnd",
                  "Title\r\nWell... I think so. Wait for it...\r\nThere! Really?!\r\n",
                  {"Title", "Well... I think so.", "Wait for it...", "There!", "Really?!"}},
        SplitCase{"LastSentenceWithoutAStop", "Title\r\n\r\nThe end is\r\nnear\r\n",
                  {"Title", "The end is\r\nnear"}},
        SplitCase{"OnlyATitle", "Lesson 9  A cup of tea\r\n", {"Lesson 9  A cup of tea"}},
        SplitCase{"NoTitleLine", "\r\nOne. Two.", {"One.", "Two."}},
        SplitCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChineseSplit, SentencesEndAtFullWidthStopsWithTheirQuotes) {
    // A run of stops such as "？！" ends one sentence, and a closing quote goes with it. "……" at a
    // line's end closes the sentence when the following line is indented, as before "第二段。", but
    // not when it simply continues, as before "明天吧。". The indent itself is left out of the span.
    const struct {
        std::string Text;
        std::vector<std::string> Sentences;
    } cases[] = {
        {"第三课  这是你的钢笔吗？\r\n\r\n这是你的钢笔吗？不，这不是我的\r\n钢笔。这是安娜的钢笔。\r\n",
         {"第三课  这是你的钢笔吗？", "这是你的钢笔吗？", "不，这不是我的\r\n钢笔。", "这是安娜的钢笔。"}},
        {"标题\r\n他说：“你去哪儿？”她没有回答。真的吗？！好吧……\r\n  第二段。",
         {"标题", "他说：“你去哪儿？”", "她没有回答。", "真的吗？！", "好吧……", "第二段。"}},
        // "…" inside a line, or before a line that goes on, is no end.
        {"标题\r\n我想……也许\r\n明天吧。", {"标题", "我想……也许\r\n明天吧。"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(c.Text, SplitChineseSentences(c.Text)), c.Sentences) << c.Text;
    }
}

TEST(ChineseSplit, ReflowedTextHasTheSameSentences) {
    const std::string text = "第一课  新朋友\r\n\r\n汤姆在学校有了一个新朋友。她叫\r\n"
                             "林，来自海边的一个小镇。\r\n  每天早上他们一起走路去上学。林\r\n"
                             "在教汤姆几个中文词语，汤姆在帮她\r\n学英语。\r\n";
    const std::string reflowed = ReflowChineseLines(Lines(text));
    std::vector<std::string> plain, flowed;
    for (const std::string& s : Texts(text, SplitChineseSentences(text))) {
        plain.push_back(Letters(s));
    }
    for (const std::string& s : Texts(reflowed, SplitChineseSentences(reflowed))) {
        flowed.push_back(Letters(s));
    }
    // Comparing the two lists alone would pass if both missed the same sentence or were both
    // empty. The count pins them to the title and four sentences, two of which run across a line
    // break.
    EXPECT_EQ(plain.size(), 5U);
    EXPECT_EQ(flowed, plain);
}

TEST(SentenceTextOf, ReadsTheEncodingsOfLessonTexts) {
    using namespace std::string_literals;
    const std::string text = "Hi. Go\xE2\x80\x99s on."; // with a ’
    EXPECT_EQ(SentenceTextOf(text), text);
    EXPECT_EQ(SentenceTextOf("\xEF\xBB\xBF" + text), text);
    // The s suffix keeps the zero bytes inside the literal; a plain string literal would be cut at
    // the first one. The apostrophe is stored as 19 20 here and as 20 19 in the big-endian line
    // below, and must come out as the three UTF-8 bytes of text.
    EXPECT_EQ(SentenceTextOf("\xFF\xFEH\0i\0.\0 \0G\0o\0\x19\x20s\0 \0o\0n\0.\0"s), text);
    EXPECT_EQ(SentenceTextOf("\xFE\xFF\0H\0i\0.\0 \0G\0o\x20\x19\0s\0 \0o\0n\0."s), text);
    // GBK stays as it is: its bytes never read as a stop.
    EXPECT_EQ(SentenceTextOf("\xC4\xE3\xBA\xC3. B."), "\xC4\xE3\xBA\xC3. B.");
    // The decoded text is "T", a line break, then "Go. Be.": a title and two sentences.
    EXPECT_EQ(SplitEnglishSentences(SentenceTextOf("\xFF\xFET\0\r\0\n\0G\0o\0.\0 \0B\0e\0.\0"s)).size(), 3U);
}

TEST(EnglishSyllables, CountsWhatIsSaid) {
    // A silent final e adds nothing, so "make time" is 2, yet the ending of "table" counts. A word
    // hyphenated across a line break is one word. Figures give one per digit here: "7.30" is 3,
    // and "Lesson 1" is 2 and 1.
    const struct {
        const char* Text;
        int Syllables;
    } cases[] = {
        {"cat", 1},      {"make time", 2},   {"table", 2},      {"little", 2},
        {"banana", 3},   {"beautiful", 3},   {"Anna's", 2},     {"o'clock", 2},
        {"to-\r\ngether", 3}, {"well-known", 2}, {"Lesson 1", 3}, {"7.30", 3},
        {"", 0},         {"...!", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnglishSyllables(c.Text), c.Syllables) << c.Text;
    }
}

} // namespace
} // namespace qvl
