#include "AppFixture.h"

#include "MediaPlayer.h"
#include "ProgressLine.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <string>

namespace qvl {
namespace {

using AnalysisTest = AppFixture;

// Where every control of the study window stands.
std::map<QString, QRect> Geometries(const QWidget& window) {
    std::map<QString, QRect> places;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty() && child->objectName() != QStringLiteral("AnalysisLine")) {
            places[child->objectName()] = QRect(child->mapTo(&window, QPoint(0, 0)), child->size());
        }
    }
    return places;
}

TEST_F(AnalysisTest, TheOpenVoiceFileIsAnalysedWhileItPlaysAndShowsItsProgress) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("vbr-44k-stereo.mp3", "book.mp3"));
    WriteOptions({"1,0,book.mp3,500,1500,One", "1,1,book.mp3,1500,2500,Two"});
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    FormMain->show();
    const std::map<QString, QRect> before = Geometries(*FormMain);
    // Its first lesson, selected at start-up, opened the file: the line shows at once.
    // (A second look at the window would not: a file of 3 s is done within a tick.)
    ASSERT_EQ(Analysis->FilePath(), CoursePath("book.mp3"));
    EXPECT_TRUE(FormMain->AnalysisLine->isVisible());
    EXPECT_GE(FormMain->AnalysisLine->ShownProgress(), 0.0);
    EXPECT_EQ(Geometries(*FormMain), before);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);

    QSignalSpy ready(Analysis.get(), &VoiceAnalysisHost::LevelsReady);
    ASSERT_TRUE(WaitForLevels());
    EXPECT_EQ(ready.count(), 1);
    const std::shared_ptr<const VoiceLevels> levels = Analysis->Levels();
    EXPECT_EQ(levels->SampleRate, 44100);
    EXPECT_EQ(levels->Frames, 132300);
    EXPECT_EQ(levels->LengthMs(), Player->Length());
    EXPECT_FALSE(FormMain->AnalysisLine->isVisible());
    EXPECT_EQ(Analysis->Progress(), -1.0);
    EXPECT_EQ(Geometries(*FormMain), before);

    // The next lesson of the same file keeps what was found.
    FormMain->Button8Click();
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Analysis->Levels(), levels);
    EXPECT_FALSE(FormMain->AnalysisLine->isVisible());
    QTest::qWait(120);
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(AnalysisTest, AnotherFileOrAFailedOpenCancelsWhatWasFound) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "one.mp3"));
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-22k-mono.mp3", "two.mp3"));
    WriteOptions({"1,0,one.mp3,500,1500,One", "1,1,two.mp3,500,1500,Two",
                  "1,2,missing.mp3,500,1500,Three"});
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForLevels());
    EXPECT_EQ(Analysis->Levels()->SampleRate, 44100);

    FormMain->Button8Click();
    EXPECT_EQ(Analysis->Levels(), nullptr) << "the levels of the file that was closed";
    EXPECT_EQ(Analysis->FilePath(), CoursePath("two.mp3"));
    ASSERT_TRUE(WaitForLevels());
    EXPECT_EQ(Analysis->Levels()->SampleRate, 22050);

    QTest::mouseClick(FormMain->Button8, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 1) << "the open fails as always";
    EXPECT_FALSE(Player->IsOpen());
    EXPECT_EQ(Analysis->Levels(), nullptr);
    EXPECT_EQ(Analysis->FilePath(), "");
    EXPECT_EQ(Analysis->Progress(), -1.0);
    EXPECT_FALSE(FormMain->AnalysisLine->isVisible());
}

TEST_F(AnalysisTest, AFileChangedMidWayGivesTheNewFilesLevels) {
    // Many copies of a frame run make a file of a minute: far more than a tick's work.
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono-untagged.mp3", "long.mp3", 20));
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-22k-mono.mp3", "short.mp3"));
    WriteOptions({"1,0,long.mp3,500,1500,One", "1,1,short.mp3,500,1500,Two"});
    ASSERT_NO_FATAL_FAILURE(Start());
    FormMain->Button8Click();
    EXPECT_EQ(Analysis->FilePath(), CoursePath("short.mp3"));
    ASSERT_TRUE(WaitForLevels());
    EXPECT_EQ(Analysis->Levels()->SampleRate, 22050);
}

} // namespace
} // namespace qvl
