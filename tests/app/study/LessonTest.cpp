/*
 * Drives the program through lesson selections and checks what they leave behind: playback
 * position, marks, loop range, both texts, the title and the saved files. The tests write the
 * options, voice and text files first, because Start already loads the first lesson; after that
 * they act through buttons, list and keys. Many expected positions rest on the editor slider's 50
 * ms steps: a slider that moves seeks to a whole step, while one that stays put leaves playback at
 * the exact mark. Boxes collects the messages shown, so an empty list means that nothing was
 * reported.
 */
#include "AppFixture.h"

#include "IntegerField.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "Reflow.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace qvl {
namespace {

// The marks used with this file have to stay below its length of 3000 ms.
const char* const Voice = "cbr-44k-mono.mp3"; // 3 s
// "第一课" and "新朋友" in GBK, as the course's Chinese texts are stored.
const std::string GbkLessonOne = "\xB5\xDA\xD2\xBB\xBF\xCE";
const std::string GbkNewFriend = "\xD0\xC2\xC5\xF3\xD3\xD1";

using LessonTest = AppFixture;

TEST_F(LessonTest, SelectionTakesTheLessonsVoiceMarksAndTexts) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    // The first two fields count from zero: "1,0" is book 2, lesson 01, and is read back below as
    // Table.At(1, 0). Voice file, start mark, end mark and title follow. The old title differs
    // from the English text's first line, so that loading has something to replace.
    WriteOptions({std::string("1,0,") + Voice + ",1230,2500,Old title"});
    WriteFile("qvl2/english/01.txt", "  Lesson One\r\nIt is a fine day.\r\n");
    WriteFile("qvl2/chinese/01.txt", GbkLessonOne + "\r\n" + GbkNewFriend);
    ASSERT_NO_FATAL_FAILURE(Start());

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(FormSet->ComboBox1->currentText(), QString::fromLatin1(Voice));
    // The editor slider moved from 0 to the mark's step, so playback starts there.
    EXPECT_EQ(FormSet->TrackBar1->Position(), 24);
    EXPECT_EQ(Player->Position(), 1200);
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:01.270"));
    EXPECT_EQ(State->MarkStart, 1230);
    EXPECT_EQ(State->MarkEnd, 2500);
    // The marks are shown in whole 50 ms steps, rounded down: 1230 / 50 gives 24 and 2500 / 50
    // gives 50.
    EXPECT_EQ(FormSet->TrackBar1->SelStart(), 24);
    EXPECT_EQ(FormSet->TrackBar1->SelEnd(), 50);
    const std::vector<int32_t> fields{FormSet->SpinEdit1->Value(), FormSet->SpinEdit2->Value(),
                                      FormSet->SpinEdit3->Value(), FormSet->SpinEdit4->Value(),
                                      FormSet->SpinEdit5->Value(), FormSet->SpinEdit6->Value()};
    // Each mark is split into minutes, seconds and milliseconds, so 1230 becomes 0, 1, 230 and
    // 2500 becomes 0, 2, 500.
    EXPECT_EQ(fields, (std::vector<int32_t>{0, 1, 230, 0, 2, 500}));
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Select"));
    EXPECT_EQ(FormMain->Button7->text(), QStringLiteral("Pause"));
    // The loop range is relative to the start mark and at first spans the lesson: 2500 - 1230 =
    // 1270. The main slider's range is that length in steps, 1270 / 50 = 25.
    EXPECT_EQ(State->LoopFrom, 0);
    EXPECT_EQ(State->LoopTo, 1270);
    EXPECT_EQ(FormMain->TrackBar1->Max(), 25);
    EXPECT_EQ(FormMain->TrackBar1->Position(), 0);

    EXPECT_EQ(FormMain->Memo1->Text(), "  Lesson One\r\nIt is a fine day.\r\n");
    // Text() gives the stored GBK bytes with their CRLF line ends, while toPlainText() gives the
    // decoded characters with bare newlines. Checking both shows that the bytes survive and are
    // also displayed correctly.
    EXPECT_EQ(FormMain->Memo2->Text(), GbkLessonOne + "\r\n" + GbkNewFriend);
    EXPECT_EQ(FormMain->Memo2->toPlainText(), QStringLiteral("第一课\n新朋友"));
    // The title loses the line's leading spaces. As it replaces "Old title", the options now
    // differ from the file and are marked dirty.
    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), "Lesson One");
    EXPECT_TRUE(State->OptionsDirty);
    EXPECT_EQ(State->ChinesePath.Str(), "qvl2\\chinese\\01.txt");
    EXPECT_EQ(FormSet->Label2->text(), QStringLiteral("Quorvel English Book 2 Lesson 01"));
}

TEST_F(LessonTest, ALessonWithoutVoiceFileLeavesThePreviousOnePlaying) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    // The second record carries only a title; no line can give it marks without a voice.
    WriteOptions({std::string("1,0,") + Voice + ",1000,2000,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    Advance(300);

    FormMain->Button8->click();

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    // The old lesson started at 1000 and played for 300 ms. The selection neither stops nor seeks
    // it, although the marks and labels already belong to the new lesson.
    EXPECT_EQ(Player->Position(), 1300);
    EXPECT_EQ(State->MarkStart, 0);
    EXPECT_EQ(State->MarkEnd, 0);
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:00.000"));
    EXPECT_EQ(FormMain->TrackBar1->Max(), 0);
    // Both marks 0: the fields keep the previous lesson's values.
    EXPECT_EQ(FormSet->SpinEdit2->Value(), 1);
    EXPECT_EQ(FormSet->SpinEdit5->Value(), 2);
    EXPECT_EQ(FormSet->TrackBar1->SelStart(), 0);
    EXPECT_EQ(FormSet->TrackBar1->SelEnd(), 0);
}

TEST_F(LessonTest, ANegativeDurationKeepsTheMainSlidersRange) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    WriteOptions(
        {std::string("1,0,") + Voice + ",0,1500,", std::string("1,1,") + Voice + ",2000,1000,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    // 1500 / 50 = 30 steps. This is the range that has to survive the next selection.
    ASSERT_EQ(FormMain->TrackBar1->Max(), 30);

    FormMain->Button8->click();

    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:9.000"));
    // The end mark lies before the start mark: 1000 - 2000 = -1000. The loop end takes the
    // negative length as it is, but the slider cannot use it as a range and keeps its 30 steps.
    EXPECT_EQ(State->LoopTo, -1000);
    EXPECT_EQ(FormMain->TrackBar1->Max(), 30);
    EXPECT_EQ(FormMain->TrackBar1->Position(), 0);
}

// Two lessons of one voice file, given by their start marks in milliseconds, and the position
// expected right after going from the first to the second.
struct StartMarkCase {
    int32_t firstStart;
    int32_t secondStart;
    int32_t expectedPosition;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const StartMarkCase& c, std::ostream* os) {
    *os << "start " << c.firstStart << " then " << c.secondStart;
}

class StartMarkTest : public AppFixture, public ::testing::WithParamInterface<StartMarkCase> {};

// Playback of a newly selected lesson starts at its start mark, also when the editor
// slider already stands at the mark's step and so runs no handler.
TEST_P(StartMarkTest, PlaybackStartsAtTheNewLessonsStartMark) {
    const StartMarkCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    WriteOptions({"1,0," + std::string(Voice) + "," + std::to_string(c.firstStart) + ",2900,",
                  "1,1," + std::string(Voice) + "," + std::to_string(c.secondStart) + ",2900,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    Advance(300);

    FormMain->Button8->click();

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(Player->Position(), c.expectedPosition);
    // The slider ends at the same step whether it had to move or not; only the playback position
    // tells the two cases apart.
    EXPECT_EQ(FormSet->TrackBar1->Position(), c.secondStart / 50);
}

// A mark of 1000 puts the slider at step 20, and 1020 / 50 and 1049 / 50 are also 20, so it does
// not move and the exact mark stands. From 2000 the slider goes from step 40 to 20, and its
// handler seeks to 20 * 50 = 1000.
INSTANTIATE_TEST_SUITE_P(Marks, StartMarkTest,
                         ::testing::Values(StartMarkCase{1000, 1020, 1020}, // same step
                                           StartMarkCase{2000, 1020, 1000}, // slider moves
                                           StartMarkCase{1000, 1049, 1049}));

class ReflowOnLoadTest : public AppFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ReflowOnLoadTest, AmtReflowsBothTextsRightAfterTheyAreLoaded) {
    const std::string english = "Unit heading\r\nThe train left the\r\nstation at noon.\r\n";
    const std::string chinese = GbkLessonOne + "\r\n" + GbkNewFriend + "\r\n" + GbkLessonOne;
    WriteFile("qvl2/english/02.txt", english);
    WriteFile("qvl2/chinese/02.txt", chinese);
    ASSERT_NO_FATAL_FAILURE(Start());
    // Set after Start, so the first lesson was loaded before the choice was made and only the load
    // of the second one is under test.
    FormMain->CheckAMET->setChecked(GetParam());

    FormMain->Button8->click();

    if (GetParam()) {
        // The first check ties the pane to the shared reflow function, and the second pins the
        // actual text, so that a change in that function cannot pass unnoticed.
        EXPECT_EQ(FormMain->Memo1->Text(),
                  ReflowEnglishLines({"Unit heading", "The train left the", "station at noon."}));
        EXPECT_EQ(FormMain->Memo1->Text(),
                  "Unit heading\r\nThe train left the station at noon.\r\n");
        // The first line stays apart as a heading, as in the English text, but the lines after it
        // are joined without a space, since Chinese puts none between words.
        EXPECT_EQ(FormMain->Memo2->Text(), GbkLessonOne + "\r\n" + GbkNewFriend + GbkLessonOne);
    } else {
        EXPECT_EQ(FormMain->Memo1->Text(), english);
        EXPECT_EQ(FormMain->Memo2->Text(), chinese);
    }
    // Neither loading nor reflowing may count as an edit by the user.
    EXPECT_FALSE(FormMain->Memo1->Modified());
    EXPECT_FALSE(FormMain->Memo2->Modified());
    EXPECT_EQ(State->Table.At(1, 1).Title.Str(), "Unit heading");
}

INSTANTIATE_TEST_SUITE_P(Amt, ReflowOnLoadTest, ::testing::Bool());

class AutoSaveTest : public AppFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoSaveTest, EditsAreSavedToTheirOwnPathsOnlyWithAuto) {
    const bool autoOn = GetParam();
    const std::string english1 = "Lesson one\r\n", chinese1 = GbkLessonOne;
    const std::string english2 = "Lesson two\r\n", chinese2 = GbkNewFriend;
    WriteFile("qvl2/english/01.txt", english1);
    WriteFile("qvl2/chinese/01.txt", chinese1);
    WriteFile("qvl2/english/02.txt", english2);
    WriteFile("qvl2/chinese/02.txt", chinese2);
    ASSERT_NO_FATAL_FAILURE(Start());
    FormSet->CheckBox1->setChecked(autoOn);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    QTest::keyClicks(FormMain->Memo2, QStringLiteral("x"));
    // The edited texts are read back before the click, because the click replaces them with the
    // next lesson's.
    const std::string edited1 = FormMain->Memo1->Text(), editedChinese1 = FormMain->Memo2->Text();
    // If the typing had not reached the panes, saved and unsaved files would be equal and the test
    // would prove nothing.
    ASSERT_NE(edited1, english1);
    ASSERT_NE(editedChinese1, chinese1);

    FormMain->Button8->click();

    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    // Saving has to happen while the paths and panes still belong to the lesson being left. With
    // the paths switched first, the edits would end up in the files of lesson 02, which are
    // checked next.
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), autoOn ? edited1 : english1);
    EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), autoOn ? editedChinese1 : chinese1);
    EXPECT_EQ(ReadFile("qvl2/english/02.txt"), english2);
    EXPECT_EQ(ReadFile("qvl2/chinese/02.txt"), chinese2);
    EXPECT_EQ(FormMain->Memo1->Text(), english2);
    EXPECT_EQ(FormMain->Memo2->Text(), chinese2);
}

INSTANTIATE_TEST_SUITE_P(Auto, AutoSaveTest, ::testing::Bool());

TEST_F(LessonTest, AFailedVoiceOpenStillShowsTheLessonAndReportsItOnce) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    WriteOptions({std::string("1,0,") + Voice + ",1000,2000,", "1,1,missing.mp3,500,1900,"});
    WriteFile("qvl2/english/01.txt", "Lesson one\r\n");
    WriteFile("qvl2/english/02.txt", "Lesson two\r\n");
    WriteFile("qvl2/chinese/02.txt", "Chinese two\r\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("A "));
    const std::string savedEdit = FormMain->Memo1->Text();

    FormMain->Button8->click();

    // This must end the test on failure, because front() needs a non-empty list.
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes.front().contains(QStringLiteral("missing.mp3")))
        << Boxes.front().toStdString();
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), savedEdit) << "the edit went to its own file";
    EXPECT_EQ(SelectedRow(), 1);
    // Unlike a lesson that names no voice file, one whose file cannot be opened does not leave the
    // previous voice playing.
    EXPECT_FALSE(Player->IsOpen());
    // The lesson is there to read and to mark, though it cannot be heard.
    EXPECT_EQ(FormMain->Memo1->Text(), "Lesson two\r\n");
    EXPECT_EQ(FormMain->Memo2->Text(), "Chinese two\r\n");
    EXPECT_EQ(State->EnglishPath.Str(), "qvl2\\english\\02.txt");
    // The marks are taken over despite the failed open, and the label shows their distance, 1900 -
    // 500 = 1400 ms.
    EXPECT_EQ(State->MarkStart, 500);
    EXPECT_EQ(State->MarkEnd, 1900);
    EXPECT_EQ(FormMain->Label1->text(), QStringLiteral("0:01.400"));
    EXPECT_EQ(FormSet->Label2->text(), QStringLiteral("Quorvel English Book 2 Lesson 02"));
    EXPECT_FALSE(FormMain->Memo1->Modified());

    // What is typed now is this lesson's and goes to its own file.
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("more "));
    // Saves without leaving the lesson, so the path in use is the one set by the selection whose
    // voice failed to open.
    FormMain->AutoSaveTexts();
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), savedEdit);
    EXPECT_EQ(ReadFile("qvl2/english/02.txt"), "more Lesson two\r\n");
    // The slider has nothing to play and says nothing.
    FormMain->TrackBar1->SetPosition(5);
    EXPECT_EQ(Boxes.size(), 1);
}

// A list entry, counted from zero, and the button that would step off the list from there.
struct EdgeStepCase {
    int row;
    bool next; // "Next", else "Back"
};

void PrintTo(const EdgeStepCase& c, std::ostream* os) {
    *os << (c.next ? "Next" : "Back") << " at entry " << c.row;
}

class EdgeStepTest : public AppFixture, public ::testing::WithParamInterface<EdgeStepCase> {};

TEST_P(EdgeStepTest, BackAtTheFirstAndNextAtTheLastEntryChangeNothing) {
    const EdgeStepCase c = GetParam();
    MakeBookFolders();
    ASSERT_NO_FATAL_FAILURE(Start());
    if (c.row != 0) {
        ASSERT_NO_FATAL_FAILURE(UserSelectLesson(c.row));
    }
    // With automatic saving on and unsaved text in the pane, a step that wrongly ran the lesson
    // change would save, reload or clear the modified flag, and so show up below.
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("typed"));
    const std::string caption = State->LessonCaption.Str();
    const std::string path = State->EnglishPath.Str();

    (c.next ? FormMain->Button8 : FormMain->Button6)->click();

    EXPECT_EQ(SelectedRow(), c.row);
    EXPECT_EQ(State->LessonCaption.Str(), caption);
    EXPECT_EQ(FormMain->Memo1->Text(), "typed");
    EXPECT_TRUE(FormMain->Memo1->Modified());
    // Files are numbered from one: entry 0 belongs to 01.txt and entry 95 to 96.txt. Both are
    // checked in either case.
    EXPECT_FALSE(FileExists("qvl2/english/01.txt")) << "no automatic save";
    EXPECT_FALSE(FileExists("qvl2/english/96.txt")) << "no automatic save";
    EXPECT_EQ(State->EnglishPath.Str(), path);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeStepTest,
                         ::testing::Values(EdgeStepCase{0, false}, EdgeStepCase{95, true}));

// An English text, or none, set against the title already in the options. The two flags tell
// whether the first and a repeated selection mark the options as changed.
struct TitleCase {
    const char* name;
    bool hasEnglish;
    std::string english;
    std::string oldTitle;
    std::string expectedTitle;
    bool dirty;
    bool dirtyAgain; // selecting the lesson once more
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleTest : public AppFixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TheTitleFollowsTheEnglishTextsFirstLine) {
    const TitleCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    WriteOptions({std::string("1,0,") + Voice + ",0,0," + c.oldTitle});
    if (c.hasEnglish) {
        WriteFile("qvl2/english/01.txt", c.english);
    }
    ASSERT_NO_FATAL_FAILURE(Start());

    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), c.expectedTitle);
    EXPECT_EQ(State->OptionsDirty, c.dirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();

    // Selecting the lesson again compares the whole line once more.
    State->OptionsDirty = false;
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(0));
    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), c.expectedTitle);
    EXPECT_EQ(State->OptionsDirty, c.dirtyAgain);
}

// Three characters more than the 47 a title keeps. The parentheses matter: with braces this would
// be a string of two characters.
const std::string LongLine(50, 'x');

// Leading spaces are dropped and trailing ones kept; a missing or empty text clears the old title.
// The 50-character line is stored as 47, so comparing the whole line with the stored title finds a
// difference on every selection and marks the options dirty again. The names become part of the
// test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    FirstLines, TitleTest,
    ::testing::Values(
        TitleCase{"LeadingSpaces", true, "   Heading  \r\nBody.\r\n", "", "Heading  ", true, false},
        TitleCase{"Unchanged", true, "Heading\r\nBody.\r\n", "Heading", "Heading", false, false},
        TitleCase{"NoEnglishText", false, "", "Old", "", true, false},
        TitleCase{"EmptyText", true, "", "Old", "", true, false},
        TitleCase{"LongerThanTheTitle", true, LongLine + "\r\n", "", std::string(47, 'x'), true,
                  true}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST_F(LessonTest, UserClicksAndKeysSelectLessons) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    WriteOptions({std::string("1,3,") + Voice + ",1000,2500,"});
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(3));
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 2 Lesson 04");
    EXPECT_EQ(Player->Position(), 1000);

    // Clicking the selected entry again starts the lesson over.
    Advance(400);
    ASSERT_EQ(Player->Position(), 1400);
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(3));
    EXPECT_EQ(Player->Position(), 1000);

    FormMain->ListBox1->setFocus();
    // Entry 4 has no line in the options file, yet a key press selects it and sets its caption
    // just as a click would.
    QTest::keyClick(FormMain->ListBox1, Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), 4);
    EXPECT_EQ(State->LessonCaption.Str(), "Quorvel English Book 2 Lesson 05");
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

struct EditorStepCase {
    int32_t markStart;
    bool nextLesson; // "Next Lesson" at the last entry, else "Forward" at the first
    int32_t expectedPosition;
    int expectedSlider;
};

void PrintTo(const EditorStepCase& c, std::ostream* os) {
    *os << (c.nextLesson ? "Next Lesson" : "Forward") << " with start mark " << c.markStart;
}

class EditorStepTest : public AppFixture, public ::testing::WithParamInterface<EditorStepCase> {};

// At the ends of the list the editor's lesson buttons change no lesson, but still put
// playback at the start mark when there is one.
TEST_P(EditorStepTest, EditorLessonButtonsAtTheEndsOfTheList) {
    const EditorStepCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    // Entry 95 is the last in the list, so "Next Lesson" has nowhere to go from it, nor has
    // "Forward" from entry 0.
    const int slot = c.nextLesson ? 95 : 0;
    WriteOptions(
        {"1," + std::to_string(slot) + "," + Voice + "," + std::to_string(c.markStart) + ",2900,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    if (slot != 0) {
        ASSERT_NO_FATAL_FAILURE(UserSelectLesson(slot));
    }
    const std::string caption = State->LessonCaption.Str();
    // Step 5 is 250 ms. Moving off the start mark first is what makes a return to it visible, and
    // it ensures that the slider has to move and run its handler.
    FormSet->TrackBar1->SetPosition(5); // the user drags the editor slider away
    ASSERT_EQ(Player->Position(), 250);

    (c.nextLesson ? FormSet->Button7 : FormSet->Button6)->click();

    EXPECT_EQ(State->LessonCaption.Str(), caption);
    EXPECT_EQ(SelectedRow(), slot);
    EXPECT_EQ(FormSet->TrackBar1->Position(), c.expectedSlider);
    EXPECT_EQ(Player->Position(), c.expectedPosition);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// With a mark of 1230 the slider returns to step 24 and its handler seeks to 24 * 50 = 1200, not
// to the exact mark. A mark of 0 counts as none, so slider and playback stay where the drag left
// them.
INSTANTIATE_TEST_SUITE_P(Ends, EditorStepTest,
                         ::testing::Values(EditorStepCase{1230, false, 1200, 24},
                                           EditorStepCase{1230, true, 1200, 24},
                                           EditorStepCase{0, false, 250, 5},
                                           EditorStepCase{0, true, 250, 5}));

TEST_F(LessonTest, ForwardGoesToThePreviousLessonAndNextLessonToTheFollowingOne) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
    // The start marks are all multiples of 50, so the positions below are the same whether or not
    // the slider moves.
    WriteOptions({std::string("1,0,") + Voice + ",100,900,",
                  std::string("1,1,") + Voice + ",1000,1900,",
                  std::string("1,2,") + Voice + ",2000,2900,"});
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(UserSelectLesson(1));

    // Button6, captioned "Forward", steps towards the start of the list, here from entry 1 to 0.
    FormSet->Button6->click();
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(Player->Position(), 100);

    // Two presses in a row lead from entry 0 to 2, so the second has to step on from the entry the
    // first one selected.
    FormSet->Button7->click();
    FormSet->Button7->click();
    EXPECT_EQ(SelectedRow(), 2);
    EXPECT_EQ(Player->Position(), 2000);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

} // namespace
} // namespace qvl
