/*
 * Closes the main window, or calls its silent save, and then checks which files changed, what was
 * asked and whether the window stayed open. The tests start from one lesson in a course folder,
 * make edits or block a file, choose the answers in QuestionAnswer or ChoiceAnswer, and only then
 * close, because the questions come up during close(). Boxes collects the error messages and
 * Questions what was asked. OptionsDirty links the steps: it marks the lesson table as due for
 * writing and is cleared only by a write that succeeds.
 */
#include "AppFixture.h"

#include "MediaPlayer.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <ostream>
#include <string>

namespace qvl {
namespace {

namespace fs = std::filesystem;

const char* const Voice = "cbr-44k-mono.mp3";

// The writer ends its lines in CR LF, so a file in LF lines shows whether it was rewritten.
const std::string LfOptions = std::string("1,0,") + Voice + ",100,900,Lesson one\n";
const std::string WrittenOptions = std::string("1,0,") + Voice + ",100,900,Lesson one\r\n";

class ShutdownTest : public AppFixture {
  protected:
    // The files have to be in place before Start() loads them, so a test that wants a Chinese text
    // writes it before calling this. The last check makes sure that boxes counted later come from
    // the close and not from the start.
    void StartWithOneLesson() {
        ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
        WriteFile("prjqvl.ini", LfOptions);
        WriteFile("qvl2/english/01.txt", "Lesson one\r\n");
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    }

    // Takes away only the write bits, so ReadFile() can still check the content. On POSIX systems
    // the superuser writes regardless of these bits, so the failure cases need an ordinary user.
    static void MakeReadOnly(const std::string& path) {
        fs::permissions(path,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
};

TEST_F(ShutdownTest, ExitWithAnUnchangedTableLeavesTheOptionsFileAlone) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    // A precondition: loading alone must not mark the table as changed, or the close would rewrite
    // it with CR LF ends.
    ASSERT_FALSE(State->OptionsDirty);

    QTest::mouseClick(FormMain->Button2, Qt::LeftButton);

    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_EQ(ReadFile("prjqvl.ini"), LfOptions);
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(ShutdownTest, ClosingWithAChangedTableWritesIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    State->OptionsDirty = true; // as after the editor's "Ok"

    // The table's content is the same as on disk, so the line ends are the only trace of the
    // write.
    EXPECT_TRUE(FormMain->close());

    EXPECT_EQ(ReadFile("prjqvl.ini"), WrittenOptions);
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// The parameter is the answer to the question: true closes in spite of the failed write.
class FailedOptionsWriteTest : public ShutdownTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedOptionsWriteTest, AFailedWriteAsksWhetherToCloseWithoutIt) {
    const bool closeAnyway = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    // Taken before the close, as the text that a successful save has to put on disk.
    const std::string edited = FormMain->Memo1->Text();
    State->OptionsDirty = true;
    // Made read-only after the start, so that only the write at closing meets the obstacle.
    MakeReadOnly(CoursePath("prjqvl.ini"));
    QuestionAnswer = closeAnyway;

    // close() returns whether the window accepted it, so the answer and the result have to agree.
    EXPECT_EQ(FormMain->close(), closeAnyway);

    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes.front().startsWith(QStringLiteral("Cannot create file")))
        << Boxes.front().toStdString();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.front().contains(QStringLiteral("lesson table")))
        << Questions.front().toStdString();
    EXPECT_EQ(FormMain->isVisible(), !closeAnyway);
    EXPECT_EQ(ReadFile("prjqvl.ini"), LfOptions);
    // Still set after the failure, even when the window closed: the table did not reach the disk,
    // and a window that stays open can try again.
    EXPECT_TRUE(State->OptionsDirty);
    // Closing anyway still saves the texts; staying open saves nothing yet.
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), closeAnyway ? edited : "Lesson one\r\n");
}

INSTANTIATE_TEST_SUITE_P(Answer, FailedOptionsWriteTest, ::testing::Bool());

struct FailedTextCase {
    const char* Name;
    bool CourseFolderGone; // else the text file is read-only
    bool CloseAnyway;
};

// Prints the case by name; GoogleTest would otherwise dump the bytes of the struct, a pointer
// among them.
void PrintTo(const FailedTextCase& c, std::ostream* os) {
    *os << c.Name;
}

class FailedAutoSaveTest : public ShutdownTest,
                           public ::testing::WithParamInterface<FailedTextCase> {};

TEST_P(FailedAutoSaveTest, AsksWhetherToCloseWithoutTheTexts) {
    const FailedTextCase& c = GetParam();
    // Written before the start so that both panes hold a text, which lets one save fail while the
    // other succeeds.
    WriteFile("qvl2/chinese/01.txt", "Chinese");
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    QTest::keyClicks(FormMain->Memo2, QStringLiteral("Edited "));
    if (c.CourseFolderGone) {
        // Removing the folder makes both texts fail, while the options file lies outside it and
        // can still be written. The save must not create the folder anew, which is checked below.
        fs::remove_all(CoursePath("qvl2"));
    } else {
        MakeReadOnly(CoursePath("qvl2/english/01.txt"));
    }
    State->OptionsDirty = true;
    QuestionAnswer = c.CloseAnyway;

    EXPECT_EQ(FormMain->close(), c.CloseAnyway);

    EXPECT_EQ(FormMain->isVisible(), !c.CloseAnyway);
    // Each text that could not be saved is reported; the one that could is saved.
    ASSERT_EQ(Boxes.size(), c.CourseFolderGone ? 2 : 1) << Boxes.join(u'\n').toStdString();
    for (const QString& box : Boxes) {
        EXPECT_TRUE(box.startsWith(QStringLiteral("Cannot create file"))) << box.toStdString();
    }
    // The English text is tried first, so its message comes first in both cases.
    EXPECT_TRUE(Boxes.front().contains(QString::fromStdString(CoursePath("qvl2/english/01.txt"))))
        << Boxes.front().toStdString();
    if (c.CourseFolderGone) {
        EXPECT_FALSE(fs::exists(CoursePath("qvl2")));
    } else {
        EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "Lesson one\r\n");
        EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), "Edited Chinese");
    }
    // One question covers the texts together: with the folder gone there are two error boxes but
    // still a single question.
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.front().contains(QStringLiteral("texts"))) << Questions.front().toStdString();
    // The table was written first and is not due again.
    EXPECT_EQ(ReadFile("prjqvl.ini"), WrittenOptions);
    // This differs from a failed table write: here the table is already on disk, so staying open
    // leaves only the texts to save.
    EXPECT_FALSE(State->OptionsDirty);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedAutoSaveTest,
    ::testing::Values(FailedTextCase{"FolderGoneCloseAnyway", true, true},
                      FailedTextCase{"FolderGoneStay", true, false},
                      FailedTextCase{"ReadOnlyCloseAnyway", false, true},
                      FailedTextCase{"ReadOnlyStay", false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// One answer serves every question of a case; the last three fields are the file contents expected
// afterwards.
struct UnsavedCase {
    const char* Name;
    bool EditChinese;
    QuestionBox::Answer Answer;
    bool Closes;
    // Can be fewer than the edited texts: a Cancel at the first question ends the close, so the
    // second is not asked.
    int Questions;
    const char* English;         // afterwards
    const char* Chinese;
    // May point into LfOptions, a constant at namespace scope that outlives the cases.
    const char* Options;
};

void PrintTo(const UnsavedCase& c, std::ostream* os) {
    *os << c.Name;
}

// The title in the table follows the first line of the saved text, and the CR LF end shows that
// the table was rewritten.
const char* const EditedOptions = "1,0,cbr-44k-mono.mp3,100,900,New Lesson one\r\n";

class UnsavedTextTest : public ShutdownTest, public ::testing::WithParamInterface<UnsavedCase> {};

// "Auto" is off: the edits are kept only when the user says so.
TEST_P(UnsavedTextTest, ClosingAsksWhetherToSaveEachEditedText) {
    const UnsavedCase& c = GetParam();
    WriteFile("qvl2/chinese/01.txt", "Chinese");
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    // Typed at the start of the pane, so the first line becomes "New Lesson one" and the title
    // changes with it.
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("New "));
    if (c.EditChinese) {
        QTest::keyClicks(FormMain->Memo2, QStringLiteral("More "));
    }
    ChoiceAnswer = c.Answer;

    EXPECT_EQ(FormMain->close(), c.Closes);

    EXPECT_EQ(FormMain->isVisible(), !c.Closes);
    // Fatal, because front() and back() below need at least one question.
    ASSERT_EQ(Questions.size(), c.Questions) << Questions.join(u'\n').toStdString();
    EXPECT_TRUE(Questions.front().contains(QStringLiteral("English")));
    // With two questions the English text is asked about first and the Chinese one last.
    if (c.Questions > 1) {
        EXPECT_TRUE(Questions.back().contains(QStringLiteral("Chinese")));
    }
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), c.English);
    EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), c.Chinese);
    EXPECT_EQ(ReadFile("prjqvl.ini"), c.Options);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// No test here sets OptionsDirty, so the table is rewritten only where saving the English text
// changes the title. "No" and "Cancel" leave the options file with its LF end.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedTextTest,
    ::testing::Values(
        // "Yes" saves as "English" does, title included.
        UnsavedCase{"YesSavesAndTheTitleFollows", false, QuestionBox::Answer::Yes, true, 1,
                    "New Lesson one\r\n", "Chinese", EditedOptions},
        UnsavedCase{"YesToBoth", true, QuestionBox::Answer::Yes, true, 2, "New Lesson one\r\n",
                    "More Chinese", EditedOptions},
        UnsavedCase{"NoClosesWithoutSaving", true, QuestionBox::Answer::No, true, 2,
                    "Lesson one\r\n", "Chinese", LfOptions.c_str()},
        // Nothing is written, the lesson table neither.
        UnsavedCase{"CancelKeepsTheWindow", true, QuestionBox::Answer::Cancel, false, 1,
                    "Lesson one\r\n", "Chinese", LfOptions.c_str()}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShutdownTest, EditsUndoneOrSavedAskNothing) {
    WriteFile("qvl2/chinese/01.txt", "");
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("x"));
    // Undoing the one edit brings the pane back to the loaded text, so nothing is left to ask
    // about. The Chinese text takes the other way out and is saved before the close.
    FormMain->Memo1->undo();
    QTest::keyClicks(FormMain->Memo2, QStringLiteral("Saved"));
    FormSet->Button2->click();

    EXPECT_TRUE(FormMain->close());
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'\n').toStdString();
    EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), "Saved");
}

TEST_F(ShutdownTest, WithAutoTheEditsAreSavedWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    // The same kind of edit raises a question while this box is unchecked; checked, it settles the
    // answer in advance.
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("New "));

    EXPECT_TRUE(FormMain->close());
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'\n').toStdString();
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "New Lesson one\r\n");
}

// The parameter is the state of the "Auto" box, which decides about the texts but not about the
// lesson table.
class SaveWithoutQuestionsTest : public ShutdownTest, public ::testing::WithParamInterface<bool> {};

// What a signal or the end of the desktop session saves: what a close would, silently.
TEST_P(SaveWithoutQuestionsTest, SavesTheTableAndWithAutoTheTexts) {
    const bool autoSave = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    FormSet->CheckBox1->setChecked(autoSave);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    State->OptionsDirty = true;

    FormMain->SaveWithoutQuestions();

    EXPECT_EQ(ReadFile("prjqvl.ini"), WrittenOptions);
    EXPECT_FALSE(State->OptionsDirty);
    // Without "Auto" the edit stays off the disk: keeping it would need the user's consent, and
    // this path cannot ask.
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), autoSave ? "Edited Lesson one\r\n" : "Lesson one\r\n");
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Auto, SaveWithoutQuestionsTest, ::testing::Bool());

TEST_F(ShutdownTest, SaveWithoutQuestionsLeavesWhatItCannotWriteAsItWas) {
    WriteFile("qvl2/chinese/01.txt", "Chinese");
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    QTest::keyClicks(FormMain->Memo2, QStringLiteral("Edited "));
    State->OptionsDirty = true;
    // Two of the three files are blocked, to show that each write stands alone: a failed table
    // does not stop the texts, and a failed English text does not stop the Chinese one.
    MakeReadOnly(CoursePath("prjqvl.ini"));
    MakeReadOnly(CoursePath("qvl2/english/01.txt"));

    FormMain->SaveWithoutQuestions();

    EXPECT_EQ(ReadFile("prjqvl.ini"), LfOptions);
    // The failure raises no box, so the flag that is still set is what records that the table was
    // not written.
    EXPECT_TRUE(State->OptionsDirty);
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), "Lesson one\r\n");
    EXPECT_EQ(ReadFile("qvl2/chinese/01.txt"), "Edited Chinese") << "the text that can be saved is";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Questions.isEmpty());
}

} // namespace
} // namespace qvl
