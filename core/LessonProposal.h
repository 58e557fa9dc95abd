#pragma once
#include "LessonAlign.h"
#include "LessonTable.h"
#include "SpeechRuns.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// A lesson of a book as the proposal sees it: how much English it reads and its title.
struct BookLesson {
    int Slot = 0;
    int64_t Letters = 0; // 0: no English text, never proposed
    std::string Title;   // the record's own, else the English text's first line
};

// Marks proposed for one lesson of a recording.
struct LessonProposal {
    int Slot = 0;
    int32_t StartMs = 0;
    int32_t EndMs = 0;
    double Sure = 0.0; // 0..1
    std::string Title;
};

// The lessons of book from firstSlot on: count of them, or to the book's last when count
// is negative. Texts are read from the course as lesson selection finds them; a missing
// text is a lesson with no letters.
std::vector<BookLesson> ReadBookLessons(const std::string& courseDir, const LessonTable& table,
                                        int book, int firstSlot, int count = -1);

// Where the lesson table already puts other lessons into voiceFile: the marks of every
// record of any book with that voice file and an end mark, but the listed lessons of book.
std::vector<MsSpan> ClaimedSpans(const LessonTable& table, const std::string& voiceFile, int book,
                                 const std::vector<BookLesson>& listed);

// The marks of every lesson the recording holds, in order: the lessons aligned on the
// recording's speech runs, each mark a margin outside its speech. Speech inside claimed
// spans belongs to other lessons: no proposal takes it.
std::vector<LessonProposal> ProposeLessonMarks(const std::vector<float>& rms10ms, int32_t fileMs,
                                               const std::vector<BookLesson>& lessons,
                                               const std::vector<MsSpan>& claimed = {},
                                               const AlignParams& params = {});

// A lesson's title as its English text's first line gives it: without leading blanks, and
// without the bytes that would end or break its line in the options file (Ctrl-Z, CR,
// LF, NUL).
std::string TitleFromLine(const std::string& line);

} // namespace qvl
