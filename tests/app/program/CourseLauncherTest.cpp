/*
 * Checks how the launcher opens a course folder, swaps the pair of windows when another folder is
 * chosen, and remembers which course to reopen. Open closes the current course first, saving its
 * lesson table if it changed, and a refused close or a missing folder leaves the old windows in
 * place. A folder without a course still opens, but shows a notice in place of the lessons and is
 * not remembered. The fixture answers the folder dialog from Chosen, counts its calls in
 * DialogCalls and collects message boxes in Boxes.
 */
#include "LauncherFixture.h"

#include "ErrorGuard.h"
#include "FolderDialog.h"
#include "NoCourseNotice.h"
#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PracticeStrip.h"
#include "ProgramState.h"
#include "QuestionBox.h"
#include "UqvlMain.h"
#include "UqvlSet.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qvl {
namespace {

namespace fs = std::filesystem;

using CourseLauncherTest = LauncherFixture;

TEST_F(CourseLauncherTest, AFolderWithoutCourseSaysSoAndTheDialogOpensTheChosenOne) {
    // Open succeeds here: a folder that exists but holds no course is no error, and the notice in
    // the window tells the user what to do.
    ASSERT_TRUE(Launcher->Open(Folder("empty")));
    TFormMain* empty = Launcher->FormMain();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->CourseNotice->isVisible());
    EXPECT_FALSE(empty->Panel7->isVisible());
    EXPECT_TRUE(empty->CourseNotice->Text->text().contains(QString::fromStdString(Folder("empty"))))
        << empty->CourseNotice->Text->text().toStdString();
    EXPECT_TRUE(empty->CourseNotice->OpenButton->isVisible());
    EXPECT_EQ(empty->CourseNotice->OpenButton->text(), QStringLiteral("Open course folder…"));
    EXPECT_EQ(empty->ListBox1->count(), 0);
    EXPECT_TRUE(empty->Label2->text().isEmpty());
    EXPECT_TRUE(Launcher->FormSet()->Label2->text().isEmpty());
    EXPECT_TRUE(Remembered().empty()) << "a folder without a course is not remembered";

    // Cancelled: nothing changes.
    QTest::mouseClick(empty->CourseNotice->OpenButton, Qt::LeftButton);
    // Chosen has not been set yet, which stands for a cancelled dialog. The dialog was still
    // shown, and started in the folder that is open.
    EXPECT_EQ(DialogCalls, 1);
    EXPECT_EQ(DialogStartedIn, QString::fromStdString(Folder("empty")));
    EXPECT_EQ(Launcher->FormMain(), empty);

    Chosen = QString::fromStdString(Folder("course"));
    // A QPointer turns null when its object is destroyed, so it can tell later whether the old
    // window is gone; the plain pointer could not.
    const QPointer<TFormMain> leftBehind(empty);
    QTest::mouseClick(empty->CourseNotice->OpenButton, Qt::LeftButton);
    EXPECT_EQ(DialogCalls, 2);
    TFormMain* course = Launcher->FormMain();
    // The old window still exists at this point, as leftBehind shows below, so different addresses
    // do mean different windows.
    ASSERT_NE(course, empty);
    EXPECT_TRUE(course->isVisible());
    EXPECT_EQ(Launcher->State()->CourseDir, Folder("course"));
    // The working directory of the whole process moves with the course, not just the path kept in
    // State.
    EXPECT_EQ(fs::current_path(), Root / "course");
    EXPECT_FALSE(course->CourseNotice->isVisible());
    EXPECT_TRUE(course->Panel7->isVisible());
    EXPECT_EQ(course->ListBox1->count(), 96);
    EXPECT_EQ(course->ListBox1->currentRow(), 0);
    EXPECT_EQ(Launcher->State()->Table.At(1, 0).Title.Str(), "First lesson");
    EXPECT_EQ(Remembered(), Folder("course"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    // The windows of the folder left behind go once their handler is done.
    EXPECT_FALSE(leftBehind.isNull());
    // The click that opened the new course came from a button of the old window, so that window
    // cannot be deleted inside the handler. The macro runs the event loop until the deletion has
    // happened, for 10 seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(leftBehind.isNull(), 10000);
}

TEST_F(CourseLauncherTest, AFolderWithoutCourseGetsNoOptionsFileAndSaysSoWhenAskedToPlay) {
    ASSERT_TRUE(Launcher->Open(Folder("empty")));
    TFormMain* form = Launcher->FormMain();
    TFormSet* editor = Launcher->FormSet();
    form->Button1Click(); // "Set"
    const QString noCourse =
        QStringLiteral("No course is open: open your course folder first (Ctrl+O).");
    // Playing can be asked for in the main window and in the editor; both have to answer in the
    // main window's status line.
    for (QPushButton* play : {form->Button7, editor->Button5}) {
        SCOPED_TRACE(play->text().toStdString());
        // Without this, the message from the first button would satisfy the check for the second.
        form->Practice->PracticeStatus->clear();
        QTest::mouseClick(play, Qt::LeftButton);
        EXPECT_EQ(form->Practice->PracticeStatus->text(), noCourse);
        // The label's geometry is relative to its parent, so the check below shifts it by the
        // parent's place in the form before comparing it with the form's rectangle.
        EXPECT_TRUE(form->Practice->PracticeStatus->isVisible());
        // At the foot of the notice, inside the window.
        EXPECT_TRUE(form->rect().contains(form->Practice->PracticeStatus->geometry().translated(
            form->Practice->PracticeStatus->parentWidget()->mapTo(form, QPoint(0, 0)))));
    }
    // The button that writes the options file and the closing of the window are the two occasions
    // for saving; neither may create a file in a folder without a course.
    QTest::mouseClick(editor->Button8, Qt::LeftButton); // "PrjQVL.ini"
    form->close();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(fs::exists(Root / "empty" / "prjqvl.ini"));

    // An empty options file left there by an earlier version makes no course of it.
    std::ofstream(Root / "empty" / "prjqvl.ini").close();
    // Starts afresh, so that the folder is judged again with the empty file in it.
    NewRun();
    ASSERT_TRUE(Launcher->Open(Folder("empty")));
    EXPECT_TRUE(Launcher->FormMain()->CourseNotice->isVisible());
    EXPECT_TRUE(Remembered().empty());
}

TEST_F(CourseLauncherTest, TheCourseLeftBehindClosesAsItsWindowWould) {
    ASSERT_TRUE(Launcher->Open(Folder("course")));
    // Selecting the first lesson took its title from the text: the table changed.
    ASSERT_TRUE(Launcher->State()->OptionsDirty);
    ASSERT_FALSE(fs::exists(Root / "course" / "prjqvl.ini"));

    Chosen = QString::fromStdString(Folder("empty"));
    // Qt delivers a keyboard shortcut to the active window, so the key would be lost if it were
    // sent before the window is active.
    Launcher->FormMain()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Launcher->FormMain()));
    QTest::keyClick(Launcher->FormMain(), Qt::Key_O, Qt::ControlModifier);

    EXPECT_EQ(DialogCalls, 1);
    EXPECT_TRUE(fs::exists(Root / "course" / "prjqvl.ini")) << "the lesson table was not saved";
    EXPECT_EQ(Launcher->State()->CourseDir, Folder("empty"));
    EXPECT_TRUE(Launcher->FormMain()->CourseNotice->isVisible());
    EXPECT_EQ(Remembered(), Folder("course")) << "the course stays the one to reopen";
}

TEST_F(CourseLauncherTest, ARefusedCloseKeepsTheCourseAndAMissingFolderIsReported) {
    ASSERT_TRUE(Launcher->Open(Folder("course")));
    TFormMain* course = Launcher->FormMain();
    ASSERT_TRUE(Launcher->State()->OptionsDirty);
    // The lesson table cannot be written, and the user answers No to closing without it.
    fs::create_directory(Root / "course" / "prjqvl.ini");

    // A directory now stands where the options file should go, so the save fails and the whole
    // switch is refused, with the old window still showing.
    EXPECT_FALSE(Launcher->Open(Folder("empty")));
    EXPECT_EQ(Launcher->FormMain(), course);
    EXPECT_TRUE(course->isVisible());
    // Removed again, so that the next refusal has the missing folder as its cause and not a failed
    // save.
    fs::remove(Root / "course" / "prjqvl.ini");

    // The refused close left its own question here; the count of one below is about the missing
    // folder alone.
    Boxes.clear();
    EXPECT_FALSE(Launcher->Open(Folder("gone")));
    EXPECT_EQ(Launcher->FormMain(), course);
    ASSERT_EQ(Boxes.size(), 1);
    // The message must name both the folder and the system's reason, so the user can tell a
    // mistyped path from other failures.
    EXPECT_TRUE(Boxes.front().contains(QString::fromStdString(Folder("gone"))))
        << Boxes.front().toStdString();
    EXPECT_TRUE(Boxes.front().contains(QStringLiteral("No such file or directory")))
        << Boxes.front().toStdString();
}

} // namespace
} // namespace qvl
