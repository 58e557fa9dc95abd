/*
 * Checks what closing the study window writes, and when it refuses to close. Each test starts from
 * one lesson whose options file has LF line ends, then marks the table as changed, edits a text or
 * takes away write permission before closing. The files, the dirty flag, the collected boxes and
 * the window's visibility together show which saves ran and in what order.
 */
#include "AppFixture.h"

#include "MediaPlayer.h"
#include "TextPane.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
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
    void StartWithOneLesson() {
        ASSERT_NO_FATAL_FAILURE(CopyVoice(Voice));
        WriteFile("prjqvl.ini", LfOptions);
        WriteFile("qvl2/english/01.txt", "Lesson one\r\n");
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    }

    // Only the write bits are removed, so the test can still read the file afterwards and compare
    // it.
    static void MakeReadOnly(const std::string& path) {
        fs::permissions(path,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
};

TEST_F(ShutdownTest, ExitWithAnUnchangedTableLeavesTheOptionsFileAlone) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    // Loading must leave the table clean; otherwise the exit below would not be a test of an
    // unchanged one.
    ASSERT_FALSE(State->OptionsDirty);

    QTest::mouseClick(FormMain->Button2, Qt::LeftButton);

    EXPECT_FALSE(FormMain->isVisible());
    EXPECT_EQ(ReadFile("prjqvl.ini"), LfOptions);
    EXPECT_TRUE(Questions.isEmpty());
}

TEST_F(ShutdownTest, ClosingWithAChangedTableWritesIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    State->OptionsDirty = true; // as after the editor's "Ok"

    EXPECT_TRUE(FormMain->close());

    EXPECT_EQ(ReadFile("prjqvl.ini"), WrittenOptions);
    EXPECT_FALSE(State->OptionsDirty);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// The parameter is the learner's answer to the question: true closes without the table, false
// keeps the window open.
class FailedOptionsWriteTest : public ShutdownTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedOptionsWriteTest, AFailedWriteAsksWhetherToCloseWithoutIt) {
    const bool closeAnyway = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    // Taken after the typing and before the close, this is the text the lesson file must hold if
    // the window closes anyway.
    const std::string edited = FormMain->Memo1->Text();
    State->OptionsDirty = true;
    MakeReadOnly(CoursePath("prjqvl.ini"));
    QuestionAnswer = closeAnyway;

    // close() returns whether the window accepted it, so the result must equal the answer given.
    EXPECT_EQ(FormMain->close(), closeAnyway);

    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes.front().startsWith(QStringLiteral("Cannot create file")))
        << Boxes.front().toStdString();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.front().contains(QStringLiteral("lesson table")))
        << Questions.front().toStdString();
    EXPECT_EQ(FormMain->isVisible(), !closeAnyway);
    // Whatever the answer, the failed write leaves the old LF content in place and the table still
    // counts as unsaved, so a later close can try again.
    EXPECT_EQ(ReadFile("prjqvl.ini"), LfOptions);
    EXPECT_TRUE(State->OptionsDirty);
    // Closing anyway still saves the texts; staying open saves nothing yet.
    EXPECT_EQ(ReadFile("qvl2/english/01.txt"), closeAnyway ? edited : "Lesson one\r\n");
}

INSTANTIATE_TEST_SUITE_P(Answer, FailedOptionsWriteTest, ::testing::Bool());

TEST_F(ShutdownTest, ATextThatCannotBeSavedKeepsTheWindowOpen) {
    ASSERT_NO_FATAL_FAILURE(StartWithOneLesson());
    FormSet->CheckBox1->setChecked(true);
    QTest::keyClicks(FormMain->Memo1, QStringLiteral("Edited "));
    // Only the lesson text is locked. The options file stays writable, so the table is saved and
    // the failure comes from the text alone.
    MakeReadOnly(CoursePath("qvl2/english/01.txt"));
    State->OptionsDirty = true;

    EXPECT_FALSE(FormMain->close());

    EXPECT_TRUE(FormMain->isVisible());
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes.front().startsWith(QStringLiteral("Cannot create file")))
        << Boxes.front().toStdString();
    // The box must name the text file, which proves that the table was not what failed.
    EXPECT_TRUE(Boxes.front().contains(QString::fromStdString(CoursePath("qvl2/english/01.txt"))))
        << Boxes.front().toStdString();
    // The table was written first and is not due again.
    EXPECT_EQ(ReadFile("prjqvl.ini"), WrittenOptions);
    EXPECT_FALSE(State->OptionsDirty);
    // Unlike a failed table write, a failed text write offers no choice: the window just stays
    // open, with the edit still in it.
    EXPECT_TRUE(Questions.isEmpty());
}

} // namespace
} // namespace qvl
