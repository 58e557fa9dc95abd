#include "AppFixture.h"

#include "MediaPlayer.h"
#include "TextPane.h"

#include <QCheckBox>

#include <algorithm>
#include <string>

namespace qvl {
namespace {

using LargeTextTest = AppFixture;

// Where two long texts first differ, for a failure message that fits on a screen.
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return "";
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t offset = std::size_t(at.first - actual.begin());
    const std::size_t from = offset < 40 ? 0 : offset - 40;
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(offset) + ": \"" + actual.substr(from, 80) +
           "\" against \"" + expected.substr(from, 80) + "\"";
}

// A lesson text as an editor hard-wraps it: paragraphs broken into lines at spaces, each
// ended by a full stop. Its reflow is the same paragraphs one to a line.
struct Wrapped {
    std::string File;
    std::string Reflowed;
};

Wrapped WrappedParagraphs(std::size_t bytes, int wordsPerParagraph, int wordsPerLine)
{
    // One paragraph's words, numbered again in each so that a lost or doubled one shows.
    std::string lines;
    std::string joined;
    for (int word = 1; word < wordsPerParagraph; ++word) {
        const std::string w = " word" + std::to_string(word);
        lines += (word % wordsPerLine == 0 ? "\r\n" + w.substr(1) : w);
        joined += w;
    }
    Wrapped text{"Lesson 1 A long text\r\n", "Lesson 1 A long text\r\n"};
    text.File.reserve(bytes + lines.size() + 64);
    text.Reflowed.reserve(bytes + lines.size() + 64);
    for (int paragraph = 0; text.File.size() < bytes; ++paragraph) {
        const std::string first = "Paragraph" + std::to_string(paragraph);
        text.File.append(first).append(lines).append(".\r\n");
        text.Reflowed.append(first).append(joined).append(".\r\n");
    }
    return text;
}

TEST_F(LargeTextTest, TenMegabytesLoadAndReflowWhole)
{
    // Long paragraphs, so that the pane wraps some of the stored lines as well.
    const Wrapped english = WrappedParagraphs(10u << 20, 120, 30);
    ASSERT_GE(english.File.size(), 10u << 20);
    WriteFile("qvl2/english/01.txt", english.File);
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    FormMain->CheckAMET->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(Start());

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(FirstDifference(FormMain->Memo1->Text(), english.Reflowed), "");
    EXPECT_FALSE(FormMain->Memo1->Modified());
    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), "Lesson 1 A long text");
}

TEST_F(LargeTextTest, MoreThan65536LinesReflowToTheLast)
{
    // 70,001 short lines that join two by two; those past a 16-bit count are joined too.
    std::string file = "Lesson 1\r\n";
    std::string reflowed = file;
    for (int i = 0; i < 35000; ++i) {
        file += "a" + std::to_string(i) + "\r\nb" + std::to_string(i) + ".\r\n";
        reflowed += "a" + std::to_string(i) + " b" + std::to_string(i) + ".\r\n";
    }
    WriteFile("qvl2/english/01.txt", file);
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    FormMain->CheckAMET->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(FirstDifference(FormMain->Memo1->Text(), reflowed), "");
    EXPECT_EQ(FormMain->Memo1->LineCount(), 35001);
}

} // namespace
} // namespace qvl
