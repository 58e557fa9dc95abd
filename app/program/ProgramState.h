#pragma once
#include "LessonTable.h"
#include "OptionsFile.h"
#include "ShortString.h"
#include "UserSettings.h"

#include <cstdint>
#include <map>
#include <string>

namespace qvl {

class ProgressStore;
class VoiceAnalysisHost;

// The program-wide state both windows read and write directly. The entry creates one;
// a test makes a fresh one over a temporary course directory.
struct ProgramState {
    explicit ProgramState(std::string courseDir)
        : CourseDir(std::move(courseDir)), Options(CourseDir) {}

    std::string CourseDir; // absolute; every data path is resolved against it
    OptionsFile Options;

    LessonTable Table;
    uint8_t CurBook = InitialCurBook;
    int32_t MarkStart = 0;
    int32_t MarkEnd = 0;
    ShortString<127> EnglishPath;
    ShortString<127> ChinesePath;
    ShortString<127> LessonCaption;
    bool OptionsDirty = false;

    // Links out of the course the learner was asked about in this run, and the answers.
    std::map<std::string, bool> OutsideWrites;
    bool SavingWithoutQuestions = false; // ending by a signal or a logout

    int32_t LoopFrom = 0;
    int32_t LoopTo = 0;
    int32_t VoiceLength = 0;
    bool Updating = false;

    // The learner's own settings; in memory unless the entry opens the settings file.
    UserSettings Settings;

    // The analysis of the open voice file; set by the entry (and by tests that want it).
    VoiceAnalysisHost* Analysis = nullptr;

    // What the learner has done, in their own data folder; set by the entry (none: nothing
    // is kept).
    ProgressStore* Progress = nullptr;
};

} // namespace qvl
