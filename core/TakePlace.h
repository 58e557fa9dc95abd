#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qvl {

// Which sentence a take is of: the course (its folder), the lesson, and the sentence's
// place in the voice file. Takes are the learner's own, so they live under the desktop's
// data folder for the program, never in the course.
struct TakePlace {
    std::string CourseFolder;
    int Book = 0;
    int Lesson = 0;
    int32_t SentenceStartMs = 0;
    int32_t SentenceEndMs = 0;
};

// $XDG_DATA_HOME/PrjQVL/takes (or ~/.local/share/PrjQVL/takes); "" when neither is known.
std::string DefaultTakesFolder();

// The folder of one course's takes below the takes folder: the course folder's name and
// a hash of its full path, so two courses of the same name stay apart.
std::string CourseTakesName(const std::string& courseFolder);
// A lesson's folder, and a sentence's inside it.
std::string LessonTakesFolder(const std::string& takesFolder, const TakePlace& place);
std::string SentenceTakesFolder(const std::string& takesFolder, const TakePlace& place);

// The file name of a take made at that moment (milliseconds since 1970, UTC): names sort
// by the time of the take.
std::string TakeFileName(int64_t unixMs);
// Of the take files named, the ones beyond the newest keep, oldest first.
std::vector<std::string> TakesBeyond(std::vector<std::string> names, int keep);

} // namespace qvl
