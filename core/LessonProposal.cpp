/*
 * Turns a recording's 10 ms levels and the texts of a book's lessons into proposed start and end
 * marks. ReadBookLessons gathers the lessons and ClaimedSpans the stretches other records already
 * hold; ProposeLessonMarks finds the speech, aligns the lessons on it and maps the result back to
 * slots. Both later steps need the same lesson list, since a lesson left out of it counts as
 * claimed by its own old marks.
 */
#include "LessonProposal.h"

#include "FileAccess.h"
#include "MarkSnap.h"
#include "ReadableFile.h"
#include "SpeechRuns.h"

#include <algorithm>

namespace qvl {

// Only spaces count as leading blanks, so a tab stays; a line of nothing but spaces gives an empty
// title.
std::string TitleFromLine(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    std::string title;
    if (first == std::string::npos) {
        return title;
    }
    title.reserve(line.size() - first);
    for (std::size_t i = first; i < line.size(); ++i) {
        const char c = line[i];
        if (c != '\x1A' && c != '\r' && c != '\n' && c != '\0') {
            title.push_back(c);
        }
    }
    return title;
}

std::vector<BookLesson> ReadBookLessons(const std::string& courseDir, const LessonTable& table,
                                        int book, int firstSlot, int count) {
    std::vector<BookLesson> lessons;
    const int last = UsedSlotCount(book);
    // With 96 slots, firstSlot 90 and count 10 stop at 96, not 100. A negative firstSlot uses up
    // part of count: -2 and 5 give slots 0 to 2.
    const int end = count < 0 ? last : std::min(last, firstSlot + count);
    for (int slot = std::max(0, firstSlot); slot < end; ++slot) {
        BookLesson lesson;
        lesson.Slot = slot;
        const std::string path = ResolvePath(courseDir, EnglishPathOf(book, slot));
        std::string text;
        // A missing text still yields an entry, so the list has no gaps in its slots.
        if (IsPlainFile(path)) {
            text = ReadFileBytes(path, TextFileCap);
        }
        lesson.Letters = SpokenLetters(text);
        // A stored title holding a byte that breaks a line of the options file is
        // written as the program would store it.
        const std::string& own = table.At(book, slot).Title.Str();
        lesson.Title =
            TitleFromLine(own.empty() ? text.substr(0, text.find_first_of("\r\n")) : own);
        lessons.push_back(std::move(lesson));
    }
    return lessons;
}

std::vector<MsSpan> ClaimedSpans(const LessonTable& table, const std::string& voiceFile, int book,
                                 const std::vector<BookLesson>& listed) {
    std::vector<MsSpan> claimed;
    for (int b = 0; b < BookCount; ++b) {
        for (int slot = 0; slot < UsedSlotCount(b); ++slot) {
            const TLessonRec& rec = table.At(b, slot);
            // Slot numbers repeat from book to book, so the list exempts a record only within its
            // own book.
            const bool isListed =
                b == book && std::any_of(listed.begin(), listed.end(),
                                         [&](const BookLesson& l) { return l.Slot == slot; });
            if (!isListed && rec.EndMs > rec.StartMs && rec.EndMs > 0 &&
                rec.VoiceFile.Str() == voiceFile) {
                claimed.push_back({rec.StartMs, rec.EndMs});
            }
        }
    }
    return claimed;
}

std::vector<LessonProposal> ProposeLessonMarks(const std::vector<float>& rms10ms, int32_t fileMs,
                                               const std::vector<BookLesson>& lessons,
                                               const std::vector<MsSpan>& claimed,
                                               const AlignParams& params) {
    const std::vector<MsSpan> runs = FindSpeechRuns(rms10ms, 0, fileMs);
    std::vector<int64_t> letters;
    letters.reserve(lessons.size());
    for (const BookLesson& lesson : lessons) {
        letters.push_back(lesson.Letters);
    }
    std::vector<LessonProposal> proposals;
    // The aligned index counts in letters, which was filled in the order of lessons, so it finds
    // the slot and title too; leaving textless lessons out above would shift it.
    for (const AlignedLesson& aligned : AlignLessons(runs, fileMs, letters, claimed, params)) {
        const BookLesson& lesson = lessons[aligned.Lesson];
        proposals.push_back({lesson.Slot, StartMarkBefore(runs, aligned.FirstRun),
                             EndMarkAfter(runs, aligned.LastRun, fileMs), aligned.Sure,
                             lesson.Title});
    }
    return proposals;
}

} // namespace qvl
