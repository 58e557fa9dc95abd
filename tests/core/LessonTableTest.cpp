/*
 * Pins down how a zero-based book and slot turn into a lesson number, file paths, a caption and a
 * list label, and how the table stores its records. Path and caption tests share one table of
 * cases; the layout tests compare used slots with BookInfo. The rest covers record access, label
 * choice and the cutting of over-long strings.
 */
#include "LessonTable.h"

#include <gtest/gtest.h>

#include <string>

namespace qvl {
namespace {

struct NamingCase {
    int Book;
    int Slot;
    int Number;
    const char* FileNo;
    const char* English;
    const char* Chinese;
    const char* Caption;
};

// Book 0 steps through odd numbers, 2 * slot + 1, so slot 49 is lesson 99 and slot 71 is lesson
// 143; the other books use slot + 1. Book 0 pads its file numbers to three digits, the others to
// two, and the paths take backslashes.
const NamingCase NamingCases[] = {
    {0, 0, 1, "001", "qvl1\\english\\001.txt", "qvl1\\chinese\\001.txt", "Quorvel English Book 1 Lesson 001"},
    {0, 4, 9, "009", "qvl1\\english\\009.txt", "qvl1\\chinese\\009.txt", "Quorvel English Book 1 Lesson 009"},
    {0, 49, 99, "099", "qvl1\\english\\099.txt", "qvl1\\chinese\\099.txt", "Quorvel English Book 1 Lesson 099"},
    {0, 71, 143, "143", "qvl1\\english\\143.txt", "qvl1\\chinese\\143.txt", "Quorvel English Book 1 Lesson 143"},
    {1, 0, 1, "01", "qvl2\\english\\01.txt", "qvl2\\chinese\\01.txt", "Quorvel English Book 2 Lesson 01"},
    {1, 6, 7, "07", "qvl2\\english\\07.txt", "qvl2\\chinese\\07.txt", "Quorvel English Book 2 Lesson 07"},
    {1, 8, 9, "09", "qvl2\\english\\09.txt", "qvl2\\chinese\\09.txt", "Quorvel English Book 2 Lesson 09"},
    {1, 95, 96, "96", "qvl2\\english\\96.txt", "qvl2\\chinese\\96.txt", "Quorvel English Book 2 Lesson 96"},
    {2, 59, 60, "60", "qvl3\\english\\60.txt", "qvl3\\chinese\\60.txt", "Quorvel English Book 3 Lesson 60"},
    {3, 47, 48, "48", "qvl4\\english\\48.txt", "qvl4\\chinese\\48.txt", "Quorvel English Book 4 Lesson 48"},
};

class LessonNaming : public testing::TestWithParam<NamingCase> {};

TEST_P(LessonNaming, BuildsNumberPathsAndCaption)
{
    const NamingCase& c = GetParam();
    EXPECT_EQ(LessonNumber(c.Book, c.Slot), c.Number);
    EXPECT_EQ(FileNumber(c.Book, c.Slot), c.FileNo);
    EXPECT_EQ(EnglishPathOf(c.Book, c.Slot), c.English);
    EXPECT_EQ(ChinesePathOf(c.Book, c.Slot), c.Chinese);
    EXPECT_EQ(LessonCaptionOf(c.Book, c.Slot), c.Caption);
}

INSTANTIATE_TEST_SUITE_P(Books, LessonNaming, testing::ValuesIn(NamingCases));

TEST(LessonTableLayout, UsedSlotsEndAtTheBooksLastLesson)
{
    // Book 0 reaches lesson 143 in steps of two, which takes (143 - 1) / 2 + 1 = 72 slots.
    const int expected[BookCount] = {72, 96, 60, 48};
    for (int book = 0; book < BookCount; ++book) {
        const int used = UsedSlotCount(book);
        EXPECT_EQ(used, expected[book]) << "book " << book;
        EXPECT_EQ(LessonNumber(book, used - 1), BookInfo[book].LastLesson) << "book " << book;
        // Book 1 uses all 96 slots and has no next one to test. In the other books the first
        // unused slot must already lie past the last lesson.
        if (used < SlotCount) {
            EXPECT_GT(LessonNumber(book, used), BookInfo[book].LastLesson) << "book " << book;
        }
    }
}

TEST(LessonTableLayout, BookFoldersAreQvlAndTheBooksDigit)
{
    EXPECT_EQ(BookFolder(0), "qvl1");
    EXPECT_EQ(BookFolder(3), "qvl4");
}

TEST(LessonTableLayout, RecordsStartEmptyAndAreAddressedByBookAndSlot)
{
    LessonTable table;
    // Book 3 uses only 48 slots, but slot 95 still exists and reads as an empty record: At checks
    // the table's bounds, not the book's length.
    EXPECT_EQ(table.At(3, 95), TLessonRec{});
    table.At(2, 5).StartMs = 7;
    // The second call sees the value written through the first, so At hands out the stored record
    // and not a copy.
    EXPECT_EQ(table.At(2, 5).StartMs, 7);
    EXPECT_THROW(table.At(4, 0), std::out_of_range);
    EXPECT_THROW(table.At(0, 96), std::out_of_range);
}

TEST(ListLabel, FollowsTitlesSwitchTitleAndEndMark)
{
    struct Case {
        const char* Title;
        int32_t EndMs;
        int Number;
        bool Titles;
        const char* Expected;
    } const cases[] = {
        {"A Private Conversation", 0, 1, true, "1. A Private Conversation"},
        {"", 900, 7, true, "Lesson 7"},
        {"Title", 900, 143, false, "+ Lesson 143"},
        {"Title", 1, 3, false, "+ Lesson 3"},
        {"Title", 0, 3, false, "  Lesson 3"},
        {"", -5, 12, false, "  Lesson 12"},
    };
    for (const Case& c : cases) {
        TLessonRec rec;
        rec.Title = c.Title;
        rec.EndMs = c.EndMs;
        const std::string plain = "Lesson " + std::to_string(c.Number);
        EXPECT_EQ(ListLabel(rec, c.Number, c.Titles, plain), c.Expected)
            << c.Title << " / " << c.EndMs;
    }
}

TEST(ShortStrings, KeepTheirFirstBytesUpToCapacity)
{
    TLessonRec rec;
    // Assigning a longer string neither throws nor overflows: a title keeps 47 bytes and a voice
    // file name 23.
    rec.Title = std::string(50, 't');
    rec.VoiceFile = std::string(30, 'v');
    EXPECT_EQ(rec.Title.Str(), std::string(47, 't'));
    EXPECT_EQ(rec.VoiceFile.Str(), std::string(23, 'v'));

    // A double-byte character across the limit is cut after its first byte.
    const std::string gbk = std::string(46, 'a') + "\xD6\xD0";
    // 46 + 2 = 48 bytes, one too many, so the stored title ends in a lone \xD6.
    rec.Title = gbk;
    EXPECT_EQ(rec.Title.Str(), gbk.substr(0, 47));
}

} // namespace
} // namespace qvl
