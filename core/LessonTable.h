#pragma once
#include "ShortString.h"

#include <array>
#include <cstdint>
#include <string>

namespace qvl {

struct TLessonRec {
    ShortString<23> VoiceFile;
    ShortString<47> Title;
    int32_t StartMs = 0;
    int32_t EndMs = 0;
    bool operator==(const TLessonRec&) const = default;
};

struct TBookInfo {
    uint8_t LastLesson;
    uint8_t Step;
};

constexpr int BookCount = 4;
constexpr int SlotCount = 96;
constexpr std::array<TBookInfo, BookCount> BookInfo{{{143, 2}, {96, 1}, {60, 1}, {48, 1}}};
constexpr uint8_t InitialCurBook = 1;

class LessonTable {
public:
    LessonTable(); // out of line: clang 14 crashes evaluating the whole table as a constant
    TLessonRec& At(int book, int slot) { return records_.at(book).at(slot); }
    const TLessonRec& At(int book, int slot) const { return records_.at(book).at(slot); }
    bool operator==(const LessonTable&) const = default;

private:
    std::array<std::array<TLessonRec, SlotCount>, BookCount> records_{};
};

// Naming rules of the books and their lessons.
int LessonNumber(int book, int slot);       // 1 + slot * Step
int UsedSlotCount(int book);                // 72, 96, 60, 48
std::string FileNumber(int book, int slot); // "001".."143" in book 0, "01".. elsewhere
std::string BookFolder(int book);           // "qvl1".."qvl4"
std::string EnglishPathOf(int book, int slot); // qvl2\english\07.txt
std::string ChinesePathOf(int book, int slot); // qvl2\chinese\07.txt
std::string LessonCaptionOf(int book, int slot); // Quorvel English Book 2 Lesson 07
// plain: the entry without a title ("Lesson 7"), as the program words it.
std::string ListLabel(const TLessonRec& rec, int lessonNumber, bool titles, const std::string& plain);

} // namespace qvl
