#include "LessonProposal.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvl {
namespace {

TEST(ReadBookLessons, LettersAndTitlesFromTheCourse) {
    TempDir course;
    course.Write("qvl2/english/01.txt", "  Lesson 1  A new friend\r\n\r\nTom has a friend.\r\n");
    // Found without regard to case, as lesson selection finds it.
    course.Write("qvl2/english/03.TXT", "Lesson 3\r\nAt the market\r\n");
    LessonTable table;
    table.At(1, 2).Title = "Kept title";

    const std::vector<BookLesson> lessons = ReadBookLessons(course.Path(), table, 1, 0, 3);
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_EQ(lessons[0].Slot, 0);
    EXPECT_EQ(lessons[0].Letters, 6 + 1 + 1 + 3 + 6 + 3 + 3 + 1 + 6);
    EXPECT_EQ(lessons[0].Title, "Lesson 1  A new friend");
    // No text: nothing to align it by.
    EXPECT_EQ(lessons[1].Letters, 0);
    EXPECT_EQ(lessons[1].Title, "");
    EXPECT_EQ(lessons[2].Letters, 6 + 1 + 2 + 3 + 6);
    EXPECT_EQ(lessons[2].Title, "Kept title");
}

TEST(ReadBookLessons, CountAndTheBookEnd) {
    TempDir course;
    const LessonTable table;
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 3, 40).size(), 8u); // book 4: 48 lessons
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 3, 40, 100).size(), 8u);
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 0, 70, 5).back().Slot, 71);
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 1, 10, 2).front().Slot, 10);
    EXPECT_TRUE(ReadBookLessons(course.Path(), table, 1, 96).empty());
}

// A title never holds a byte that would end or break its line in the options file.
TEST(TitleFromLine, DropsLeadingBlanksAndTheBytesThatEndALine) {
    const struct {
        std::string line;
        std::string title;
    } cases[] = {
        {"  Lesson 1  ", "Lesson 1  "},
        {"Fifth\x1A", "Fifth"},
        {std::string("a\0b\rc\nd\x1A", 8), "abcd"},
        {" \x1A ", " "},
        {"\xB5\xDA\xD2\xBB", "\xB5\xDA\xD2\xBB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleFromLine(c.line), c.title) << testing::PrintToString(c.line);
    }
}

} // namespace
} // namespace qvl
