#include "AppFixture.h"

#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qvl {
namespace {

using EditorTest = AppFixture;

TEST_F(EditorTest, TypingANameOpensAtEveryEditUntilItNamesAVoiceFile) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "a.mp3"));
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    QLineEdit* edit = FormSet->ComboBox1->lineEdit();

    QTest::keyClicks(edit, QStringLiteral("a.mp3"));

    EXPECT_EQ(Boxes.size(), 4) << Boxes.join(u'\n').toStdString();
    ASSERT_TRUE(Player->IsOpen());
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(State->VoiceLength, 3000);
    EXPECT_EQ(FormSet->Label7->text(), QStringLiteral("0:03.000"));
    EXPECT_EQ(FormSet->TrackBar1->Max(), 60);
}

TEST_F(EditorTest, APickFromTheListOpensThatFileButTheProgramsTextDoesNot) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "a.mp3"));
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-22k-mono.mp3", "b.mp3"));
    ASSERT_NO_FATAL_FAILURE(CreateWindows());

    FormSet->SetVoiceFileText("a.mp3");
    EXPECT_FALSE(Player->IsOpen());

    FormSet->ComboBox1->setCurrentIndex(0);
    QTest::keyClick(FormSet->ComboBox1, Qt::Key_Down);
    EXPECT_EQ(FormSet->ComboBox1->currentText(), QStringLiteral("b.mp3"));
    ASSERT_TRUE(Player->IsOpen());
    EXPECT_EQ(State->VoiceLength, 4000);
    EXPECT_EQ(FormSet->VoiceFileText(), "b.mp3");
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(EditorTest, EnterInTheChooserDoesNotReopenTheFile) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "a.mp3"));
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    QLineEdit* edit = FormSet->ComboBox1->lineEdit();
    QTest::keyClicks(edit, QStringLiteral("a.mp3"));
    ASSERT_TRUE(Player->IsOpen());
    Boxes.clear();
    Advance(700);
    ASSERT_EQ(Player->Position(), 700);

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(edit, key);
        EXPECT_EQ(Player->Position(), 700) << "playback went back to the start";
        EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    }
    EXPECT_EQ(FormSet->ComboBox1->currentText(), QStringLiteral("a.mp3"));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

// Files whose format changes on the way, and free-format ones, show their whole length.
TEST_F(EditorTest, OddVoiceFilesShowTheirWholeLength) {
    const struct {
        const char* Fixture;
        const char* Length;
    } cases[] = {
        {"join-22k-mono-44k-stereo.mp3", "0:04.000"},
        {"modes-44k-mono-stereo.mp3", "0:03.134"},
        {"freeformat-44k-mono.mp3", "0:03.000"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(CopyVoice(c.Fixture));
    }
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture);
        FormSet->SetVoiceFileText(c.Fixture);
        FormSet->ComboBox1Change();
        EXPECT_EQ(FormSet->Label7->text(), QString::fromLatin1(c.Length));
        FormSet->TrackBar1->SetPosition(FormSet->TrackBar1->Max() - 10);
        EXPECT_EQ(Player->Position(), (FormSet->TrackBar1->Max() - 10) * 50);
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(EditorTest, TheSliderSeeksUnlessTheSupervisorIsMovingIt) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "a.mp3"));
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    FormSet->SetVoiceFileText("a.mp3");
    FormSet->ComboBox1Change();
    Advance(100);

    FormSet->TrackBar1->SetPosition(30);
    EXPECT_EQ(Player->Position(), 1500);

    State->Updating = true;
    FormSet->TrackBar1->SetPosition(10);
    State->Updating = false;
    EXPECT_EQ(Player->Position(), 1500);
}

TEST_F(EditorTest, OpeningAShorterFilePullsTheSliderBackAndPlaysFromThere) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-22k-mono.mp3", "long.mp3"));    // 4 s
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-48k-stereo.mp3", "short.mp3")); // 2 s
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    FormSet->SetVoiceFileText("long.mp3");
    FormSet->ComboBox1Change();
    FormSet->TrackBar1->SetPosition(70);
    ASSERT_EQ(Player->Position(), 3500);

    FormSet->SetVoiceFileText("short.mp3");
    FormSet->ComboBox1Change();

    EXPECT_EQ(FormSet->TrackBar1->Max(), 40);
    EXPECT_EQ(FormSet->TrackBar1->Position(), 40);
    EXPECT_EQ(Player->Position(), 2000);
    EXPECT_EQ(FormSet->Label7->text(), QStringLiteral("0:02.000"));
}

TEST_F(EditorTest, PlayPauseTogglesAndWithoutVoiceFileReports) {
    ASSERT_NO_FATAL_FAILURE(CopyVoice("cbr-44k-mono.mp3", "a.mp3"));
    ASSERT_NO_FATAL_FAILURE(CreateWindows());

    FormSet->Button5->click();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes.front(), QStringLiteral("No MCI device open."));

    FormSet->SetVoiceFileText("a.mp3");
    FormSet->ComboBox1Change();
    FormSet->Button5->click();
    EXPECT_EQ(Player->Mode(), PlayerMode::Paused);
    FormSet->Button5->click();
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    EXPECT_EQ(Boxes.size(), 1);
}

TEST_F(EditorTest, TheSupervisorsTimerRunsEveryFiftyMillisecondsFromCreation) {
    State = std::make_unique<ProgramState>(CourseDir);
    Player = std::make_unique<MediaPlayer>(std::make_shared<ManualClockSink>());
    FormMain = std::make_unique<TFormMain>(*State, *Player);

    EXPECT_TRUE(FormMain->Timer1->isActive());
    EXPECT_EQ(FormMain->Timer1->interval(), 50);
    EXPECT_EQ(FormMain->Timer1->timerType(), Qt::PreciseTimer);
}

} // namespace
} // namespace qvl
