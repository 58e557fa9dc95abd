/*
 * Feeds lists of text lines to two reflow functions, one for English and one for Chinese, and
 * compares the joined text byte for byte. Each table drives its own parameterized suite, and both
 * share ReflowCase and CaseName.
 */
#include "Reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvl {
namespace {

struct ReflowCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::string Expected;
};

// The first line is the heading and is copied as it is. After it, a line ending in . ! ' or ?
// closes with CR LF, a final hyphen is dropped and joins directly, and other endings get a space,
// even on the last line: "hun-" and "gry." give "hungry.", while a last "a" gives "a ".
const ReflowCase EnglishCases[] = {
    {"worked example",
     {"Unit heading", "The train left the", "station at noon. It was late.", "Everyone was tired and hun-", "gry.", "",
      "Nobody spoke."},
     "Unit heading\r\nThe train left the station at noon. It was late.\r\nEveryone was tired and hungry.\r\n\r\n"
     "Nobody spoke.\r\n"},
    {"one line", {"Only"}, "Only\r\n"},
    {"heading copied unchanged", {"Heading -  ", "x."}, "Heading -  \r\nx.\r\n"},
    {"heading ending in a full stop", {"Lesson 1.", "a"}, "Lesson 1.\r\na "},
    {"spaces only is an empty line", {"H", "a.", "    ", "b."}, "H\r\na.\r\n\r\nb.\r\n"},
    {"lone hyphen appends nothing", {"H", "ab", "-", "cd."}, "H\r\nab cd.\r\n"},
    {"trailing spaces trimmed before deciding", {"H", "end.   ", "hy-  ", "phen"}, "H\r\nend.\r\nhyphen "},
    {"the four line ends", {"H", "a!", "b'", "c.", "d?"}, "H\r\na!\r\nb'\r\nc.\r\nd?\r\n"},
    {"other ends join with a space", {"H", "\"q\"", "colon:", "(b)", "semi;", "tab\t", "end"},
     "H\r\n\"q\" colon: (b) semi; tab\t end "},
    {"bytes above 127 are other bytes", {"H", "\xD6\xD0", "\xCE\xC4."}, "H\r\n\xD6\xD0 \xCE\xC4.\r\n"},
    {"last line ending in a hyphen", {"H", "half-"}, "H\r\nhalf"},
    {"empty heading", {"", "a."}, "\r\na.\r\n"},
};

// Here the break goes before a line, not after it, so reflowed text ends without one. An indented
// line brings its own CR LF, which right after the heading leaves a blank line.
const ReflowCase ChineseCases[] = {
    {"worked example", {"(heading)", "XY", "Z", "  XZ", ""}, "(heading)\r\nXYZ\r\n  XZ"},
    {"one line", {"  Only  "}, "  Only  \r\n"},
    {"double-byte lines join directly", {"H", "\xD6\xD0\xCE\xC4", "\xBA\xC3  "}, "H\r\n\xD6\xD0\xCE\xC4\xBA\xC3"},
    {"one byte never starts a line", {"H", "a", "b", "c"}, "H\r\nabc"},
    {"ASCII, space and text starts a line", {"H", "xy", "1 two", "3 four"}, "H\r\nxy\r\n1 two\r\n3 four"},
    {"indent kept", {"H", "    \xD6\xD0", "\xCE\xC4"}, "H\r\n\r\n    \xD6\xD0\xCE\xC4"},
    {"empty and blank lines vanish", {"H", "a", "", "   ", "b"}, "H\r\nab"},
    {"a line of one byte and spaces is one byte", {"H", "xy", "a   "}, "H\r\nxya"},
    {"tabs are not spaces", {"H", "a\tb"}, "H\r\na\tb"},
};

class EnglishReflow : public testing::TestWithParam<ReflowCase> {};
class ChineseReflow : public testing::TestWithParam<ReflowCase> {};

TEST_P(EnglishReflow, JoinsSentences)
{
    EXPECT_EQ(ReflowEnglishLines(GetParam().Lines), GetParam().Expected);
}

TEST_P(ChineseReflow, JoinsUntilAnIndentedLine)
{
    EXPECT_EQ(ReflowChineseLines(GetParam().Lines), GetParam().Expected);
}

std::string CaseName(const testing::TestParamInfo<ReflowCase>& info)
{
    std::string name;
    // GoogleTest wants these names unique within a suite and made of letters, digits and
    // underscores, so two case names that differ only in punctuation would clash. The cast keeps
    // negative values from isalnum.
    for (const char* p = info.param.Name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EnglishReflow, testing::ValuesIn(EnglishCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, ChineseReflow, testing::ValuesIn(ChineseCases), CaseName);

} // namespace
} // namespace qvl
