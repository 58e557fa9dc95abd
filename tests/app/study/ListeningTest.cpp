#include "AppFixture.h"

#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "TimeValue.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qvl {
namespace {

// The frames of an untagged CBR fixture join into one longer voice file; at 44.1 kHz
// every 10 ms of clock is a whole number of samples, so positions read exactly.
constexpr const char* VoiceFixture = "cbr-44k-mono-untagged.mp3";
constexpr int VoiceCopies = 3;

// The second book's first two lessons follow each other in the voice file.
constexpr int32_t FirstStart = 1000;
constexpr int32_t FirstEnd = 3000;
constexpr int32_t SecondStart = 3000;
constexpr int32_t SecondEnd = 4500;

QString TimeText(int32_t t) {
    return QString::fromLatin1(FormatTime(t));
}

class ListeningTest : public AppFixture {
  protected:
        // Starts the program on the first lesson of the second book, playing from its start.
    void StartWithLessons(const std::vector<std::string>& extraLines = {}) {
        ASSERT_NO_FATAL_FAILURE(CopyVoice(VoiceFixture, "voice.mp3", VoiceCopies));
        std::vector<std::string> lines{
            "1,0,voice.mp3," + std::to_string(FirstStart) + "," + std::to_string(FirstEnd) + ",",
            "1,1,voice.mp3," + std::to_string(SecondStart) + "," + std::to_string(SecondEnd) + ",",
        };
        lines.insert(lines.end(), extraLines.begin(), extraLines.end());
        WriteOptions(lines);
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        ASSERT_EQ(SelectedRow(), 0);
        ASSERT_TRUE(Player->IsOpen());
        ASSERT_GE(Player->Length(), 6000) << "the voice fixture is too short for these lessons";
        ASSERT_EQ(Player->Position(), FirstStart);
    }

    void PlayFrom(int32_t ms) {
        Player->SetStartPos(ms);
        Player->Play();
    }

    // The learner pressing "Start" or "End" while playback stands at ms.
    void TakeLoopPoint(QPushButton* button, int32_t ms) {
        PlayFrom(ms);
        button->click();
    }

    PositionSlider& MainSlider() { return *FormMain->TrackBar1; }
};

TEST_F(ListeningTest, TicksFollowPlaybackWithoutSeeking) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    // Off the 50 ms grid: a slider move that seeked would pull playback back to 2000.
    Advance(1030);
    Tick();
    EXPECT_EQ(Player->Position(), FirstStart + 1030);
    EXPECT_EQ(MainSlider().Position(), 20);
    EXPECT_EQ(FormMain->Label2->text(), TimeText(1030));
    EXPECT_TRUE(Boxes.isEmpty());
}

struct LessonEndCase {
    const char* Name;
    bool Repeat;
    int ExpectedRow;
    int32_t ExpectedPosition;
};

void PrintTo(const LessonEndCase& c, std::ostream* os) {
    *os << c.Name;
}

class LessonEndTest : public ListeningTest, public ::testing::WithParamInterface<LessonEndCase> {};

TEST_P(LessonEndTest, AtTheEndMarkRepeatsOrGoesOn) {
    const LessonEndCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    FormMain->CheckBox1->setChecked(c.Repeat);

    // Every tick before the end mark leaves the lesson playing on.
    RunFor(FirstEnd - FirstStart - 50);
    ASSERT_EQ(SelectedRow(), 0);
    ASSERT_EQ(Player->Position(), FirstEnd - 50);
    const int sliderBeforeEnd = MainSlider().Position();

    RunFor(50); // the tick that reads exactly the end mark
    EXPECT_EQ(SelectedRow(), c.ExpectedRow);
    EXPECT_EQ(Player->Position(), c.ExpectedPosition);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    if (c.ExpectedRow == 0) {
        // The player wrapped on the end mark's sample: the tick sees the replay already
        // under way and the slider follows it.
        EXPECT_LT(MainSlider().Position(), sliderBeforeEnd);
        EXPECT_EQ(MainSlider().Position(), 0);
    } else {
        EXPECT_EQ(State->MarkStart, SecondStart);
        EXPECT_EQ(MainSlider().Position(), 0);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Repeat, LessonEndTest,
                         ::testing::Values(LessonEndCase{"RepeatOnReplays", true, 0, FirstStart},
                                           LessonEndCase{"RepeatOffGoesOn", false, 1, SecondStart}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListeningTest, LastLessonPlaysOnPastItsEndMark) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons({"1,95,voice.mp3,1000,2000,"}));
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(95));
    ASSERT_EQ(SelectedRow(), 95);
    ASSERT_EQ(Player->Position(), 1000);

    RunFor(950);
    const int sliderBeforeEnd = MainSlider().Position();
    RunFor(1000); // twenty ticks at or past the end mark: "Next" has nowhere to go
    EXPECT_EQ(SelectedRow(), 95);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(Player->Position(), 2950);
    EXPECT_EQ(MainSlider().Position(), sliderBeforeEnd);
    EXPECT_EQ(FormMain->Label2->text(), TimeText(1950));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ListeningTest, ZeroEndMarkLetsPlaybackRunOn) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons({"1,2,voice.mp3,500,0,"}));
    const int previousMax = MainSlider().Max();
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(2));
    ASSERT_EQ(MainSlider().Max(), previousMax)
        << "a negative lesson length keeps the slider's range";

    RunFor(1000);
    EXPECT_EQ(MainSlider().Position(), 20);
    RunFor(4000); // far beyond the lesson's range
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Player->Position(), 5500);
    EXPECT_EQ(MainSlider().Position(), previousMax) << "the slider clamps at its range";
    EXPECT_EQ(FormMain->Label2->text(), TimeText(5000));
}

// Loop points are taken at absolute positions in the voice file; the first lesson runs
// from 1000 to 3000, so A and B are these less 1000.
struct LoopCase {
    const char* Name;
    int32_t StartAt;  // where "Start" is pressed; 0: not pressed
    int32_t EndAt;    // where "End" is pressed; 0: not pressed
    bool EndFirst;    // press "End" before "Start"
    bool PressSelect; // press "Select" after the points are taken
    const char* Caption;
    bool Repeat;
    int32_t TickAt; // the position the tick reads
    int ExpectedRow;
    int32_t ExpectedPosition;
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.Name;
}

class LoopTest : public ListeningTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, OneTick) {
    const LoopCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    FormMain->CheckBox1->setChecked(c.Repeat);
    if (c.EndFirst && c.EndAt != 0) {
        TakeLoopPoint(FormMain->Button4, c.EndAt);
    }
    if (c.StartAt != 0) {
        TakeLoopPoint(FormMain->Button3, c.StartAt);
    }
    if (!c.EndFirst && c.EndAt != 0) {
        TakeLoopPoint(FormMain->Button4, c.EndAt);
    }
    if (c.PressSelect) {
        FormMain->BitBtn1->click();
    }
    const int32_t a = c.StartAt != 0 ? c.StartAt - FirstStart : 0;
    const int32_t b = c.EndAt != 0 ? c.EndAt - FirstStart : FirstEnd - FirstStart;
    EXPECT_EQ(State->LoopFrom, a);
    EXPECT_EQ(State->LoopTo, b);
    EXPECT_EQ(MainSlider().SelStart(), a / 50);
    EXPECT_EQ(MainSlider().SelEnd(), b / 50);
    EXPECT_EQ(FormMain->BitBtn1->text(), QString::fromLatin1(c.Caption));

    PlayFrom(c.TickAt);
    Tick();
    EXPECT_EQ(SelectedRow(), c.ExpectedRow);
    EXPECT_EQ(Player->Position(), c.ExpectedPosition);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Loop, LoopTest,
    ::testing::Values(
        LoopCase{"PastBJumpsToA", 1500, 2500, false, false, "Clear", false, 2600, 0, 1500},
        LoopCase{"AtBStays", 1500, 2500, false, false, "Clear", false, 2500, 0, 2500},
        LoopCase{"BBeforeAIsInactive", 2500, 1500, true, false, "Select", false, 2600, 0, 2600},
        LoopCase{"BEqualsAIsInactive", 2000, 2000, false, false, "Select", false, 2600, 0, 2600},
        LoopCase{"SameStepIsInactive", 1510, 1540, false, false, "Clear", false, 2600, 0, 2600},
        LoopCase{"WholeLessonPastEndJumpsBack", 0, 0, false, true, "Clear", false, 3010, 0,
                 FirstStart},
        LoopCase{"WholeLessonAtEndGoesOn", 0, 0, false, true, "Clear", false, 3000, 1, SecondStart},
        LoopCase{"BBeyondEndRepeatsFromStartMark", 1500, 3500, false, false, "Clear", true, 3100, 0,
                 FirstStart},
        LoopCase{"ABeyondEndRepeatsOnTheSameTick", 3500, 3800, false, false, "Clear", true, 3900, 0,
                 FirstStart},
        LoopCase{"ABeyondEndGoesOnOnTheSameTick", 3500, 3800, false, false, "Clear", false, 3900, 1,
                 SecondStart},
        LoopCase{"OnlyStartLoopsToTheLessonEnd", 2000, 0, false, false, "Clear", false, 3010, 0,
                 2000},
        LoopCase{"OnlyEndLoopsFromTheLessonStart", 0, 2000, false, false, "Clear", false, 2010, 0,
                 FirstStart}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListeningTest, SelectClearSwitchesTheShownSpan) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons({"1,2,voice.mp3,0,0,"}));
    const int lessonSteps = (FirstEnd - FirstStart) / 50;

    FormMain->BitBtn1->click();
    EXPECT_EQ(MainSlider().SelStart(), 0);
    EXPECT_EQ(MainSlider().SelEnd(), lessonSteps);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Clear"));
    FormMain->BitBtn1->click();
    EXPECT_EQ(MainSlider().SelStart(), 0);
    EXPECT_EQ(MainSlider().SelEnd(), 0);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Select"));

    // B ahead of A: cleared while shown, shown again while cleared, captioned by the button.
    TakeLoopPoint(FormMain->Button3, 2500);
    TakeLoopPoint(FormMain->Button4, 1500);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Select"));
    FormMain->BitBtn1->click();
    EXPECT_EQ(MainSlider().SelEnd(), 0);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Select"));
    FormMain->BitBtn1->click();
    EXPECT_EQ(MainSlider().SelStart(), 30);
    EXPECT_EQ(MainSlider().SelEnd(), 10);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Clear"));

    // A lesson without marks has B = 0: the span cannot be cleared, only shown again.
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(2));
    for (int press = 0; press < 2; ++press) {
        FormMain->BitBtn1->click();
        EXPECT_EQ(MainSlider().SelStart(), 0);
        EXPECT_EQ(MainSlider().SelEnd(), 0);
        EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Clear"));
    }
}

TEST_F(ListeningTest, EditingModeStopsAtTheEndMarkAndStaysThere) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    FormMain->CheckBox1->setChecked(true);
    RunFor(500);
    const int mainSlider = MainSlider().Position();
    const QString elapsed = FormMain->Label2->text();

    FormSet->show();
    RunFor(1450);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(FormSet->TrackBar1->Position(), 2950 / 50);
    EXPECT_EQ(FormSet->Label8->text(), TimeText(2950));
    RunFor(50);
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), FirstEnd);
    RunFor(500);
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), FirstEnd);
    EXPECT_EQ(FormSet->TrackBar1->Position(), FirstEnd / 50);
    EXPECT_EQ(FormSet->Label8->text(), TimeText(FirstEnd));

    // Neither "Repeat" nor "Next" nor the main slider act while editing.
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(MainSlider().Position(), mainSlider);
    EXPECT_EQ(FormMain->Label2->text(), elapsed);

    // A seek past the end mark is stopped at the next tick where it landed.
    FormSet->TrackBar1->SetPosition(4000 / 50);
    ASSERT_EQ(Player->Mode(), PlayerMode::Playing);
    Advance(20);
    Tick();
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), 4020);

    // Once hidden, the listening rules are back: the end mark replays the lesson.
    FormSet->hide();
    PlayFrom(FirstEnd);
    Tick();
    EXPECT_EQ(Player->Position(), FirstStart);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ListeningTest, PauseButtonCaptionFollowsThePlayer) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    QPushButton* pause = FormMain->Button7;
    ASSERT_EQ(pause->text(), QStringLiteral("Pause"));

    pause->click();
    EXPECT_EQ(Player->Mode(), PlayerMode::Paused);
    EXPECT_EQ(pause->text(), QStringLiteral("Play"));
    RunFor(200);
    EXPECT_EQ(Player->Position(), FirstStart);
    pause->click();
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(pause->text(), QStringLiteral("Pause"));

    // A seek while paused plays, but the caption keeps "Play" until the next press.
    pause->click();
    MainSlider().SetPosition(10);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(pause->text(), QStringLiteral("Play"));
    pause->click();
    EXPECT_EQ(Player->Mode(), PlayerMode::Paused);
    EXPECT_EQ(pause->text(), QStringLiteral("Play"));

    // Stopped at the end mark while editing: the toggle does nothing but caption "Play".
    pause->click();
    FormSet->show();
    PlayFrom(FirstEnd);
    Tick();
    ASSERT_EQ(Player->Mode(), PlayerMode::Stopped);
    pause->click();
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(pause->text(), QStringLiteral("Play"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ListeningTest, PauseWithoutVoiceFileReportsAndKeepsCaption) {
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_FALSE(Player->IsOpen());
    FormMain->Button7->click();
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("No MCI device open.")});
    EXPECT_EQ(FormMain->Button7->text(), QStringLiteral("Pause"));
}

TEST_F(ListeningTest, MainSliderSeeksWithinTheLessonOnlyWhileListening) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    MainSlider().SetPosition(20);
    EXPECT_EQ(Player->Position(), FirstStart + 1000);

    FormSet->show();
    MainSlider().SetPosition(30);
    EXPECT_EQ(Player->Position(), FirstStart + 1000) << "no seek while the editor is shown";
    FormSet->hide();

    State->Updating = true;
    MainSlider().SetPosition(5);
    State->Updating = false;
    EXPECT_EQ(Player->Position(), FirstStart + 1000) << "no seek while the guard is set";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ListeningTest, TicksRestBeforeAnyVoiceFile) {
    // Marks without a voice file: a tick that did not rest would show a negative time.
    WriteOptions({"1,0,,1000,3000,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(State->MarkStart, 1000);
    ASSERT_EQ(FormSet->TrackBar1->Max(), 10);
    // Selection itself tried to play from the start mark with no file open.
    const QStringList startBoxes = Boxes;
    const QString elapsed = FormMain->Label2->text();
    RunFor(500);
    EXPECT_EQ(FormMain->Label2->text(), elapsed);
    EXPECT_EQ(Boxes, startBoxes);
}

TEST_F(ListeningTest, TicksRestAfterAFailedOpen) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons({"1,2,missing.mp3,1000,3000,"}));
    RunFor(500);
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(2));
    ASSERT_EQ(Boxes.size(), 1) << "the failed open is reported once";
    ASSERT_FALSE(Player->IsOpen());
    ASSERT_GT(FormSet->TrackBar1->Max(), 10) << "the slider keeps the previous file's range";

    // The player reads 0 now; following it would show a time before the start mark and
    // pull both sliders to 0.
    const QString elapsed = FormMain->Label2->text();
    const int mainSlider = MainSlider().Position();
    RunFor(1000);
    EXPECT_EQ(FormMain->Label2->text(), elapsed);
    EXPECT_EQ(MainSlider().Position(), mainSlider);

    FormSet->show();
    const QString position = FormSet->Label8->text();
    const int editorSlider = FormSet->TrackBar1->Position();
    ASSERT_NE(editorSlider, 0);
    RunFor(1000);
    EXPECT_EQ(FormSet->Label8->text(), position);
    EXPECT_EQ(FormSet->TrackBar1->Position(), editorSlider);
    EXPECT_EQ(Boxes.size(), 1) << Boxes.join(u'\n').toStdString();
}

// A selection opens the voice file and plays, sets the editor's slider, then starts at
// the start mark: only the last of them is heard, as one start. The file playing is the
// same one, so the start is a jump within it: no restart, the old sound's 5 ms fade-out
// first.
TEST_F(ListeningTest, ALessonSelectionStartsPlaybackOnceAtItsStartMark) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    RunFor(200);
    const int restarts = Sink->Restarts();
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(1));
    EXPECT_EQ(Player->Position(), SecondStart);
    Advance(100);
    EXPECT_EQ(Sink->Restarts(), restarts);
    EXPECT_EQ(Player->Position(), SecondStart + 100 - 5);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// The player is told the boundary the tick's rules give, so it acts on the sample
// without a tick: "Repeat" wraps, without it playback stops for "Next", a loop wraps
// from B to A, and the editor stops at the end mark.
TEST_F(ListeningTest, ThePlayerKeepsTheBoundaryTheRulesGive) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    Tick();
    Advance(FirstEnd - FirstStart + 300);
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), FirstEnd);
    Tick();
    EXPECT_EQ(SelectedRow(), 1) << "the tick goes on to the next lesson as before";

    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(0));
    FormMain->CheckBox1->setChecked(true);
    Advance(FirstEnd - FirstStart + 300);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(Player->Position(), FirstStart + 300);

    TakeLoopPoint(FormMain->Button3, 1500);
    TakeLoopPoint(FormMain->Button4, 2000);
    PlayFrom(1900);
    Advance(150);
    // The play while playing fades the old sound out over 5 ms before the target is heard.
    EXPECT_EQ(Player->Position(), 1545) << "wrapped from B to A";

    FormMain->BitBtn1->click(); // the loop cleared
    FormSet->show();
    PlayFrom(2900);
    Advance(300);
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_EQ(Player->Position(), FirstEnd);
    FormSet->hide();
    PlayFrom(2900);
    Advance(300);
    EXPECT_EQ(Player->Position(), FirstStart + 200) << "hidden again: \"Repeat\" wraps";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ListeningTest, SpeedGoesInStepsAndIsRemembered) {
    ASSERT_NO_FATAL_FAILURE(StartWithLessons());
    EXPECT_EQ(Player->Speed(), 1.0);
    EXPECT_EQ(FormMain->Practice->SpeedBox->text(), QStringLiteral("1.00×"));
    FormMain->Practice->Controller().SpeedDown();
    FormMain->Practice->Controller().SpeedDown();
    FormMain->Practice->Controller().SpeedDown();
    FormMain->Practice->Controller().SpeedDown();
    FormMain->Practice->Controller().SpeedDown();
    EXPECT_DOUBLE_EQ(Player->Speed(), 0.75);
    EXPECT_EQ(FormMain->Practice->SpeedBox->text(), QStringLiteral("0.75×"));
    FormMain->Practice->Controller().SetSpeed(1.37);
    EXPECT_DOUBLE_EQ(Player->Speed(), 1.35);
    for (int i = 0; i < 5; ++i) {
        FormMain->Practice->Controller().SpeedUp();
    }
    EXPECT_DOUBLE_EQ(Player->Speed(), 1.5);
    FormMain->Practice->SpeedBox->stepDown(); // the learner's click on its arrow
    EXPECT_DOUBLE_EQ(Player->Speed(), 1.45);
    FormMain->Practice->Controller().SetSpeed(0.2);
    EXPECT_DOUBLE_EQ(Player->Speed(), 0.5);
    FormMain->Practice->Controller().SetSpeed(0.8);
    EXPECT_DOUBLE_EQ(State->Settings.Double("Listening/Speed", 0, 0, 2), 0.8);

    // The next run starts at the speed chosen last.
    MediaPlayer other(std::make_shared<ManualClockSink>());
    TFormMain again(*State, other);
    EXPECT_DOUBLE_EQ(other.Speed(), 0.8);
    EXPECT_EQ(again.Practice->SpeedBox->text(), QStringLiteral("0.80×"));
    FormMain->Practice->Controller().ResetSpeed();
    EXPECT_EQ(Player->Speed(), 1.0);
}

} // namespace
} // namespace qvl
