/*
 * Follows lessons from the course folder to proposed marks in a recording. ReadBookLessons
 * supplies slots, letter counts and titles, ClaimedSpans collects the stretches of the file that
 * other lessons already hold, and ProposeLessonMarks combines both with 10 ms sound levels. The
 * recordings are synthetic, built by LevelsWithSpeech, so the expected marks follow directly from
 * the speech spans put in.
 */
#include "LessonProposal.h"

#include "MarkSnap.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvl {
namespace {

TEST(ReadBookLessons, LettersAndTitlesFromTheCourse) {
    TempDir course;
    // Books and slots count from 0 in the calls but from 1 in the paths: book 1, slot 0 is
    // qvl2/english/01.txt. Slot 1 gets no file on purpose.
    course.Write("qvl2/english/01.txt", "  Lesson 1  A new friend\r\n\r\nTom has a friend.\r\n");
    // Found without regard to case, as lesson selection finds it.
    course.Write("qvl2/english/03.TXT", "Lesson 3\r\nAt the market\r\n");
    LessonTable table;
    // A title in the table wins over the first line of the text, so slot 2 must not come back as
    // "Lesson 3".
    table.At(1, 2).Title = "Kept title";

    const std::vector<BookLesson> lessons = ReadBookLessons(course.Path(), table, 1, 0, 3);
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_EQ(lessons[0].Slot, 0);
    // One term per word or number: Lesson, 1, A, new, friend, then Tom, has, a, friend, 30 in all.
    // Blanks, line breaks and the full stop add nothing.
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
    // The folder is empty, yet lessons are still listed: the table layout sets the count, not the
    // files. Without a count the list runs to the book's end, 48 - 40 = 8, and a count of 100 is
    // cut to the same 8.
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 3, 40).size(), 8u); // book 4: 48 lessons
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 3, 40, 100).size(), 8u);
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 0, 70, 5).back().Slot, 71);
    EXPECT_EQ(ReadBookLessons(course.Path(), table, 1, 10, 2).front().Slot, 10);
    // Book 1 has slots 0 to 95, so starting at 96 leaves nothing, without an error.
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

// 10 ms levels: quiet noise, and speech over the given stretches.
std::vector<float> LevelsWithSpeech(int32_t fileMs, const std::vector<MsSpan>& speech) {
    // One level per 10 ms, so 18000 ms gives 1800 entries. Speech spans must end within fileMs,
    // because the loop below writes without a bounds check.
    std::vector<float> rms(static_cast<std::size_t>(fileMs / 10));
    for (std::size_t i = 0; i < rms.size(); ++i) {
        // Noise stays below 0.0015 and speech at 0.1 or above, so the two are far apart; the small
        // ripple keeps either from being perfectly flat.
        rms[i] = 0.001F + 0.0005F * float(i % 7) / 7.0F;
    }
    for (const MsSpan& s : speech) {
        for (int32_t t = s.StartMs; t < s.EndMs; t += 10) {
            rms[static_cast<std::size_t>(t / 10)] = 0.1F + 0.05F * float((t / 10) % 5) / 5.0F;
        }
    }
    return rms;
}

TEST(ProposeLessonMarks, MarksAMarginOutsideEachLessonsSpeech) {
    // Two lessons of three sentences, 0.5 s apart inside a lesson, 2 s between lessons.
    const std::vector<MsSpan> speech{{1000, 3000},   {3500, 6000},   {6500, 8000},
                                     {10000, 12500}, {13000, 14000}, {14500, 17000}};
    const std::vector<float> rms = LevelsWithSpeech(18000, speech);
    // Letters at about 70 ms each: 92 and 85, though both lessons hold 6000 ms of speech, so the
    // fit is only approximate.
    const std::vector<BookLesson> lessons{{4, 6500 / 70, "Four"}, {5, 6000 / 70, "Five"}};
    const std::vector<LessonProposal> got = ProposeLessonMarks(rms, 18000, lessons);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Slot, 4);
    EXPECT_EQ(got[0].Title, "Four");
    EXPECT_EQ(got[0].StartMs, 1000 - MarkMarginMs);
    EXPECT_EQ(got[0].EndMs, 8000 + MarkMarginMs);
    EXPECT_EQ(got[1].Slot, 5);
    EXPECT_EQ(got[1].StartMs, 10000 - MarkMarginMs);
    EXPECT_EQ(got[1].EndMs, 17000 + MarkMarginMs);
    EXPECT_GT(got[0].Sure, 0.5);
    // No speech at all: nothing to propose.
    EXPECT_TRUE(ProposeLessonMarks(LevelsWithSpeech(18000, {}), 18000, lessons).empty());
}

TEST(ProposeLessonMarks, SpeechTheTableGivesToOtherLessonsIsLeftToThem) {
    // Three lessons of much the same length; the list starts from the second, whose
    // predecessor the lesson table has marked already.
    const std::vector<MsSpan> speech{{1000, 3000},   {3500, 6000},   {8000, 10000},
                                     {10500, 13000}, {15000, 17000}, {17500, 20100}};
    const std::vector<float> rms = LevelsWithSpeech(21000, speech);
    // Both ask for 64 letters, and all three spoken lessons last about 4500 ms, so length alone
    // cannot tell which two are meant.
    const std::vector<BookLesson> lessons{{1, 4500 / 70, ""}, {2, 4500 / 70, ""}};
    LessonTable table;
    // These marks cover the first lesson's speech, 1000 to 6000, with 50 ms to spare on either
    // side.
    table.At(1, 0) = {ShortString<23>("a.mp3"), ShortString<47>(), 950, 6050};
    const std::vector<MsSpan> claimed = ClaimedSpans(table, "a.mp3", 1, lessons);
    ASSERT_EQ(claimed, (std::vector<MsSpan>{{950, 6050}}));
    const std::vector<LessonProposal> got = ProposeLessonMarks(rms, 21000, lessons, claimed);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].StartMs, 8000 - MarkMarginMs);
    EXPECT_EQ(got[0].EndMs, 13000 + MarkMarginMs);
    EXPECT_EQ(got[1].StartMs, 15000 - MarkMarginMs);
    EXPECT_EQ(got[1].EndMs, 20100 + MarkMarginMs);
}

TEST(ClaimedSpans, MarkedRecordsOfThatFileOutsideTheList) {
    LessonTable table;
    table.At(1, 0) = {ShortString<23>("a.mp3"), ShortString<47>(), 100, 900};
    table.At(1, 1) = {ShortString<23>("a.mp3"), ShortString<47>(), 1000, 1900}; // listed
    table.At(0, 3) = {ShortString<23>("a.mp3"), ShortString<47>(), 2000, 2900}; // book 1
    table.At(1, 5) = {ShortString<23>("b.mp3"), ShortString<47>(), 3000, 3900};
    table.At(1, 6) = {ShortString<23>("a.mp3"), ShortString<47>(), 0, 0}; // no marks
    const std::vector<MsSpan> claimed = ClaimedSpans(table, "a.mp3", 1, {{1, 10, ""}});
    // Spans come in table order, book 0 before book 1, not in order of time. The listed lesson's
    // own marks are left out, so they cannot block a new proposal for it.
    EXPECT_EQ(claimed, (std::vector<MsSpan>{{2000, 2900}, {100, 900}}));
}

} // namespace
} // namespace qvl
