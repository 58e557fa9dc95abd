/*
 * Derives lesson numbers, file paths and list labels from a zero-based book and slot. The numbers
 * rest on BookInfo, whose checked access throws for a book outside the table.
 */
#include "LessonTable.h"

namespace qvl {

LessonTable::LessonTable() = default;


int LessonNumber(int book, int slot) { return 1 + slot * BookInfo.at(book).Step; }

int UsedSlotCount(int book)
{
    const TBookInfo& info = BookInfo.at(book);
    // Book 0 ends at lesson 143 in steps of 2: 142 / 2 + 1 = 72 slots.
    return (info.LastLesson - 1) / info.Step + 1;
}

std::string FileNumber(int book, int slot)
{
    // The bias supplies the leading zeros and substr drops its 1: lesson 7 becomes 1007, then 007
    // in book 0, and 107, then 07 elsewhere.
    const int bias = book == 0 ? 1000 : 100;
    return std::to_string(LessonNumber(book, slot) + bias).substr(1);
}

std::string BookFolder(int book) { return "qvl" + std::to_string(book + 1); }

std::string EnglishPathOf(int book, int slot)
{
    return BookFolder(book) + "\\english\\" + FileNumber(book, slot) + ".txt";
}

std::string ChinesePathOf(int book, int slot)
{
    return BookFolder(book) + "\\chinese\\" + FileNumber(book, slot) + ".txt";
}

std::string LessonCaptionOf(int book, int slot)
{
    return "Quorvel English Book " + std::to_string(book + 1) + " Lesson " + FileNumber(book, slot);
}

std::string ListLabel(const TLessonRec& rec, int lessonNumber, bool titles, const std::string& plain)
{
    if (titles)
        return rec.Title.Empty() ? plain : std::to_string(lessonNumber) + ". " + rec.Title.Str();
    return std::string(rec.EndMs > 0 ? "+" : " ") + " " + plain;
}

} // namespace qvl
