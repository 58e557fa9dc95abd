/*
 * Opens a course through the launcher, changes what a learner can change, closes the window and
 * starts again to see what was remembered. NewRun separates one run from the next, and window
 * pointers have to be fetched again from the launcher after it. The remembered settings live in a
 * file of their own, which some tests write directly to feed in broken values or window places
 * that do not fit the screen. The course's options file must come through unchanged.
 */
#include "LauncherFixture.h"

#include "MediaPlayer.h"
#include "ProgramState.h"
#include "UqvlMain.h"
#include "UqvlSet.h"
#include "UserSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qvl {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the \r\n line ends, so two results can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StudyMemoryTest : public LauncherFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first: copy_file creates no folders, so Root and its course
        // folder must already exist.
        LauncherFixture::SetUp();
        fs::copy_file(fs::path(QVL_TEST_DATA_DIR) / "cbr-44k-mono.mp3",
                      Root / "course" / "voice.mp3");
        // Book 3, lesson 5 starts at 1 s; the first lesson's title is its text's already.
        std::ofstream(Root / "course" / "prjqvl.ini", std::ios::binary)
            << "1,0,voice.mp3,0,900,First lesson\r\n2,4,voice.mp3,1000,2500,\r\n";
        // Taken before the launcher runs, as the reference for the check that the options file was
        // left alone.
        OptionsBefore = Slurp(Root / "course" / "prjqvl.ini");
    }
    void WriteSettings(const std::string& text) {
        std::ofstream(SettingsFile, std::ios::binary | std::ios::trunc) << text;
    }
    QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::string OptionsBefore;
};

TEST_F(StudyMemoryTest, WhatTheLearnerSetIsThereAtTheNextStart) {
    ASSERT_TRUE(Launcher->Open(Folder("course")));
    TFormMain* main = Launcher->FormMain();
    TFormSet* set = Launcher->FormSet();
    // The four boxes start unticked, so one click each turns them on. The next run must find them
    // on, which differs from a first start.
    main->CheckBox2->click();
    main->CheckAMET->click();
    main->CheckBox1->click();
    set->CheckBox1->click();
    main->ComboBox1->setCurrentIndex(2);
    // The index is set from code, so the handler for a user's choice is called by hand; the same
    // goes for the list row below.
    main->ComboBox1Change();
    main->SelectListRow(4);
    main->ListBox1Click();
    const QRect area = Screen();
    // The place is measured from the screen's usable area, so the window starts inside it and need
    // not be shifted when it is restored.
    const QRect window(area.left() + 20, area.top() + 10, 700, 480);
    main->setGeometry(window);
    main->Splitter2->setSizes({200, 495});
    // The splitter may adjust the sizes it is given, so the sizes it really took are kept for
    // comparison.
    const QList<int> columns = main->Splitter2->sizes();
    main->Button1Click();
    const QPoint editorAt(area.left() + 30, area.top() + 40);
    set->move(editorAt);
    main->close();
    ASSERT_FALSE(main->isVisible());

    NewRun();
    ASSERT_TRUE(Launcher->Open(Folder("course")));
    main = Launcher->FormMain();
    set = Launcher->FormSet();
    EXPECT_TRUE(main->CheckBox2->isChecked());
    EXPECT_TRUE(main->CheckAMET->isChecked());
    EXPECT_TRUE(main->CheckBox1->isChecked());
    EXPECT_TRUE(set->CheckBox1->isChecked());
    EXPECT_EQ(Launcher->State()->CurBook, 2);
    EXPECT_EQ(main->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(main->ListBox1->count(), 60);
    EXPECT_EQ(main->ListBox1->currentRow(), 4);
    EXPECT_EQ(Launcher->State()->LessonCaption.Str(), "Quorvel English Book 3 Lesson 05");
    EXPECT_EQ(Launcher->Player()->Mode(), PlayerMode::Playing);
    // The remembered place is book index 2 and row 4, whose options line starts at 1000 ms.
    EXPECT_EQ(Launcher->Player()->Position(), 1000) << "plays from the lesson's start mark";
    EXPECT_EQ(main->geometry(), window);
    EXPECT_EQ(main->Splitter2->sizes(), columns);
    main->Button1Click();
    // The editor's place is compared only after the button has shown it again.
    EXPECT_EQ(set->pos(), editorAt);

    const std::string settings = Slurp(SettingsFile);
    EXPECT_NE(settings.find("Title"), std::string::npos) << settings;
    EXPECT_EQ(Slurp(Root / "course" / "prjqvl.ini"), OptionsBefore)
        << "the learner's settings never go into the lesson table";
}

TEST_F(StudyMemoryTest, ABrokenOrMissingSettingsFileGivesTheSpecifiedStart) {
    // There are two texts: an empty one, and one with control bytes, broken headings and unusable
    // values. Book 7 is beyond the four books, lesson -3 is below the first, and the window places
    // lack numbers or have too few.
    for (const char* text : {"", "\x01\x02[[[\n=\n[Study]\nBook=7\nLesson=-3\nTitle=maybe\n"
                                 "[Windows]\nMain=a,b,c,d\nEditor=1\nColumnSplitter=xyz\n"}) {
        // The text is written before the new run begins, so that run reads it instead of what the
        // previous round left.
        WriteSettings(text);
        NewRun();
        ASSERT_TRUE(Launcher->Open(Folder("course")));
        TFormMain* main = Launcher->FormMain();
        EXPECT_EQ(Launcher->State()->CurBook, 1);
        EXPECT_EQ(main->ListBox1->count(), 96);
        EXPECT_EQ(main->ListBox1->currentRow(), 0);
        EXPECT_FALSE(main->CheckBox2->isChecked());
        const QSize frame = main->frameGeometry().size() - main->size();
        // The default size is 806 by 560, cut down to what the screen can hold with the frame
        // around it. On a frameless 800 by 600 area it becomes 800 by 560.
        EXPECT_EQ(main->size(), QSize(806, 560).boundedTo(Screen().size() - frame));
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        main->close();
    }
}

TEST_F(StudyMemoryTest, APlaceOffEveryScreenIsDroppedAndOneHalfOnIsBroughtOn) {
    const QRect area = Screen();
    // The main window lies far off to the upper left and the editor far off to the lower right, so
    // neither touches the screen.
    WriteSettings("[Windows]\nMain=\"-9000,-9000,640,400\"\nEditor=\"9000,9000\"\n");
    ASSERT_TRUE(Launcher->Open(Folder("course")));
    TFormMain* main = Launcher->FormMain();
    EXPECT_EQ(main->size(), QSize(640, 400)) << "the size is kept";
    EXPECT_TRUE(area.contains(main->geometry())) << "the window lies on the screen";
    EXPECT_EQ(main->geometry().center(), area.center()) << "where a first start puts it";
    main->Button1Click();
    EXPECT_TRUE(area.contains(Launcher->FormSet()->frameGeometry()));
    main->close();

    // Only a strip at the window's left shows. On an area with columns 0 to 799 the window starts
    // at 699 and shows 101 of its 640 columns; without a frame it must move left to 160.
    WriteSettings(QStringLiteral("[Windows]\nMain=\"%1,%2,640,400\"\n")
                      .arg(area.right() - 100)
                      .arg(area.top() + 50)
                      .toStdString());
    NewRun();
    ASSERT_TRUE(Launcher->Open(Folder("course")));
    main = Launcher->FormMain();
    EXPECT_EQ(main->size(), QSize(640, 400));
    EXPECT_EQ(main->frameGeometry().right(), area.right()) << "moved left onto the screen";
    EXPECT_TRUE(area.contains(main->frameGeometry()));
    // The height was already fine, so only the horizontal place may change noticeably; a few
    // pixels of difference are allowed.
    EXPECT_NEAR(main->y(), area.top() + 50, 4) << "and no further than that";
}

} // namespace
} // namespace qvl
