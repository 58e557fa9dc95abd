#pragma once
#include "PracticeStrip.h"
#include "ProgramState.h"
#include "QuestionBox.h"
#include "UqvlMain.h"
#include "UqvlSet.h"
#include "VoiceAnalysisHost.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {

class ManualClockSink;
class MediaPlayer;

// A fresh program over a temporary course directory: its state, a player whose clock
// moves only when the test says so, and both windows. Error boxes and questions are
// collected instead of shown. Write the course files first, then CreateWindows() (the
// editor lists the voice files when it is created) or Start() (creates them if needed
// and shows the study window, which reads the options file and selects the first lesson
// of the second book). A course directory with nothing of a course in it (no options
// file, voice file or book folder) shows a notice instead of the lessons, so a test of
// the lessons writes one of them first (MakeBookFolders() will do). Timer1 is stopped: ticks run only through Tick() and RunFor().
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void CreateWindows();
    void Start();

    // Course files, by paths relative to the course directory with "/" separators.
    std::string CoursePath(std::string_view relative) const;
    void WriteFile(std::string_view relative, std::string_view bytes);
    std::string ReadFile(std::string_view relative) const;
    bool FileExists(std::string_view relative) const;
    // "prjqvl.ini" made of these lines, each ended by CR LF.
    void WriteOptions(const std::vector<std::string>& lines);
    // The english/ and chinese/ folders of every book.
    void MakeBookFolders();

    // A voice file of tests/data, copied into the course directory (under its own name
    // unless another is given). Fails the test when the fixture is missing. With copies,
    // the fixture's frames follow each other that many times: an untagged CBR fixture
    // then makes one longer voice file.
    static std::string DataPath(std::string_view name);
    void CopyVoice(std::string_view fixture, std::string_view asName = {}, int copies = 1);

    // The player's clock and the supervisor.
    void Advance(int32_t ms);
    void Tick(int count = 1);
    // Advances the clock in steps of the timer's 50 ms, one tick after each step.
    void RunFor(int32_t ms);

    // Runs the event loop until the open voice file's levels are ready (false when
    // they did not come within the time-out).
    bool WaitForLevels(int timeoutMs = 20000);

    // The user clicking an entry of the lesson list (the study window must be shown).
    void UserSelectLesson(int row);
    // The list's labels and selected entry.
    QStringList ListLabels() const;
    int SelectedRow() const;

    QTemporaryDir TempDir;
    std::string CourseDir;
    std::unique_ptr<ProgramState> State;
    std::shared_ptr<ManualClockSink> Sink;
    std::unique_ptr<MediaPlayer> Player;
    // The program's analysis of the open voice file, without a cache, at normal
    // priority so that WaitForLevels is quick on a busy machine.
    std::unique_ptr<VoiceAnalysisHost> Analysis;
    std::unique_ptr<TFormMain> FormMain;
    std::unique_ptr<TFormSet> FormSet;

    QStringList Boxes;           // error boxes, in order
    QStringList Questions;       // questions asked, in order
    bool QuestionAnswer = false; // what the "user" answers Yes/No questions
    QuestionBox::Answer ChoiceAnswer = QuestionBox::Answer::Cancel; // and Yes/No/Cancel ones
};

} // namespace qvl
