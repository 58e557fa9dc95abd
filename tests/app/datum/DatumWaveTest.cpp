#include "AppFixture.h"

#include "IntegerField.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "UqvlPropose.h"
#include "VoiceLevels.h"
#include "Waveform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qvl {
namespace {

// tests/data/lessons.mp3: three "lessons" of tone bursts; where each one's sound is.
struct Speech {
    int32_t StartMs;
    int32_t EndMs;
};
const std::vector<Speech> LessonSpeech{{1000, 7800}, {9300, 14700}, {16200, 23900}};

// A text of about as many letters as 70 ms each of the lesson's sound takes.
std::string TextOf(int lesson, int letters) {
    std::string text = "Lesson " + std::to_string(lesson) + "\r\n\r\n";
    for (int i = 0; i < letters; i += 5) {
        text += "words ";
    }
    return text + "\r\n";
}

class DatumWaveTest : public AppFixture {
  protected:
    // Book 2's first three lessons in lessons.mp3; the first one with a voice file but
    // no marks yet, the second with marks of its own that must survive, the third none.
    void StartEditing() {
        ASSERT_NO_FATAL_FAILURE(CopyVoice("lessons.mp3"));
        MakeBookFolders();
        WriteFile("qvl2/english/01.txt", TextOf(1, 80));
        WriteFile("qvl2/english/02.txt", TextOf(2, 70));
        WriteFile("qvl2/english/03.txt", TextOf(3, 95));
        WriteOptions({"1,0,lessons.mp3,0,0,Lesson 1", "1,1,other.mp3,111,222,Kept"});
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
        FormMain->Button1Click(); // "Set"
        ASSERT_TRUE(FormSet->isVisible());
    }

    void Click(QPushButton* button) {
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void ExpectNear(int32_t got, int32_t want, int32_t within, const char* what) {
        EXPECT_LE(std::abs(got - want), within) << what << ": " << got << " for " << want;
    }
};

TEST_F(DatumWaveTest, TheWaveformGoesBelowEveryControlThatWasThere) {
    ASSERT_NO_FATAL_FAILURE(CreateWindows());
    EXPECT_EQ(FormSet->size(), QSize(649, 190 + 128));
    const std::vector<std::pair<QWidget*, QRect>> places{
        {FormSet->Button6, {488, 4, 75, 17}},     {FormSet->Button7, {568, 4, 73, 17}},
        {FormSet->TrackBar1, {2, 40, 647, 33}},   {FormSet->GroupBox2, {8, 80, 193, 105}},
        {FormSet->ComboBox1, {296, 88, 145, 21}}, {FormSet->Button3, {208, 120, 65, 17}},
        {FormSet->BitBtn4, {276, 120, 25, 17}},   {FormSet->Button4, {304, 120, 59, 17}},
        {FormSet->Button5, {368, 120, 73, 17}},   {FormSet->GroupBox1, {208, 144, 145, 41}},
        {FormSet->GroupBox4, {360, 144, 81, 41}}, {FormSet->GroupBox3, {448, 80, 193, 105}},
    };
    for (const auto& [control, place] : places) {
        EXPECT_EQ(control->geometry(), place) << control->objectName().toStdString();
    }
    for (QWidget* added : std::vector<QWidget*>{FormSet->Waveform1, FormSet->ButtonSnap,
                                                FormSet->ButtonPropose, FormSet->LabelStatus}) {
        EXPECT_GE(added->geometry().top(), 190) << added->objectName().toStdString();
        EXPECT_LE(added->geometry().bottom(), FormSet->height())
            << added->objectName().toStdString();
    }
}

TEST_F(DatumWaveTest, SnapMovesBothMarksIntoThePausesBesideTheSpeech) {
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_TRUE(WaitForLevels());
    // Without levels (no analysis): nothing moves, nothing is proposed, and both say why.
    State->Analysis = nullptr;
    State->MarkStart = 1200;
    Click(FormSet->ButtonSnap);
    EXPECT_EQ(State->MarkStart, 1200);
    EXPECT_TRUE(FormSet->LabelStatus->text().contains(QStringLiteral("not analysed")));
    Click(FormSet->ButtonPropose);
    ASSERT_NE(FormSet->FormPropose, nullptr);
    EXPECT_TRUE(FormSet->FormPropose->Proposals().empty());
    EXPECT_EQ(FormSet->FormPropose->TableProposals->rowCount(), 0);
    EXPECT_TRUE(
        FormSet->FormPropose->LabelSummary->text().contains(QStringLiteral("not analysed")));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    // Closing the editor closes the review with it.
    FormSet->close();
    EXPECT_FALSE(FormSet->FormPropose->isVisible());
    FormMain->Button1Click();
    State->Analysis = Analysis.get();
    ASSERT_NE(FormSet->VoiceFileLevels(), nullptr);

    // The start clips the first burst's onset, the end cuts the first lesson's last one.
    State->MarkStart = 1200;
    State->MarkEnd = 6500;
    FormSet->RefreshWaveform();
    Click(FormSet->ButtonSnap);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    ExpectNear(State->MarkStart, 1000 - 50, 30, "start");
    ExpectNear(State->MarkEnd, 7800 + 50, 30, "end");
    EXPECT_LT(State->MarkStart, 1000);
    EXPECT_GT(State->MarkEnd, 7800);
    EXPECT_EQ(FormSet->StartFieldsValue(), State->MarkStart);
    EXPECT_EQ(FormSet->EndFieldsValue(), State->MarkEnd);
    EXPECT_EQ(FormSet->TrackBar1->SelStart(), State->MarkStart / 50);
    EXPECT_EQ(FormSet->TrackBar1->SelEnd(), State->MarkEnd / 50);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing); // the preview
    EXPECT_FALSE(State->OptionsDirty);              // nothing is stored before "Ok"

    // After the last speech there is no speech for a start to start: it stays, and the
    // status says so; a lesson without an end has no end mark to snap.
    State->MarkStart = 24500;
    State->MarkEnd = 0;
    Click(FormSet->ButtonSnap);
    EXPECT_EQ(State->MarkStart, 24500);
    EXPECT_EQ(State->MarkEnd, 0);
    EXPECT_TRUE(FormSet->LabelStatus->text().contains(QStringLiteral("1.5 s")))
        << FormSet->LabelStatus->text().toStdString();
}

// A course with no voice file yet: "Snap" and "Propose" say that none is open, not that
// one is still being analysed.
TEST_F(DatumWaveTest, WithoutAVoiceFileSnapAndProposeSayThatNoneIsOpen) {
    MakeBookFolders();
    WriteFile("qvl2/english/01.txt", TextOf(1, 80));
    ASSERT_NO_FATAL_FAILURE(Start());
    FormMain->Button1Click(); // "Set"
    ASSERT_FALSE(FormSet->VoiceFileOpen());
    Click(FormSet->ButtonSnap);
    Click(FormSet->ButtonPropose);
    ASSERT_NE(FormSet->FormPropose, nullptr);
    for (const QLabel* said : {FormSet->LabelStatus, FormSet->FormPropose->LabelSummary}) {
        EXPECT_TRUE(said->text().startsWith(QStringLiteral("No voice file is open")))
            << said->text().toStdString();
    }
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(DatumWaveTest, ProposedMarksAreReviewedPlayedAndTheTickedOnesStored) {
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_TRUE(WaitForLevels());
    const TLessonRec kept = State->Table.At(1, 1);
    State->OptionsDirty = false;

    Click(FormSet->ButtonPropose);
    TFormPropose* review = FormSet->FormPropose;
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->isVisible());
    EXPECT_EQ(review->ComboFirst->currentIndex(), 0); // the lesson on show
    const std::vector<LessonProposal>& proposals = review->Proposals();
    ASSERT_EQ(proposals.size(), 3u);
    ASSERT_EQ(review->TableProposals->rowCount(), 3);
    for (std::size_t i = 0; i < proposals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(proposals[i].Slot, int(i));
        ExpectNear(proposals[i].StartMs, LessonSpeech[i].StartMs, 100, "start");
        ExpectNear(proposals[i].EndMs, LessonSpeech[i].EndMs, 100, "end");
        EXPECT_LE(proposals[i].StartMs, LessonSpeech[i].StartMs); // never clipped
        EXPECT_GE(proposals[i].EndMs, LessonSpeech[i].EndMs);
        EXPECT_EQ(review->TableProposals->item(int(i), TFormPropose::ColumnLesson)->text(),
                  QString::number(i + 1));
    }
    EXPECT_EQ(review->TableProposals->item(1, TFormPropose::ColumnTitle)->text(),
              QStringLiteral("Kept"));
    EXPECT_EQ(review->TableProposals->item(2, TFormPropose::ColumnTitle)->text(),
              QStringLiteral("Lesson 3"));

    // Playing the second proposal plays it to its end and stops there, past the end mark
    // of the lesson on show (which has none) and of the first lesson's marks.
    review->TableProposals->selectRow(1);
    Click(review->ButtonPlay);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing);
    RunFor(proposals[1].EndMs - proposals[1].StartMs + 500);
    EXPECT_EQ(Player->Mode(), PlayerMode::Stopped);
    EXPECT_GE(Player->Position(), proposals[1].EndMs);
    EXPECT_LE(Player->Position(), proposals[1].EndMs + 200);

    // Untick the second, apply: the first and third are stored as "Ok" stores them.
    review->TableProposals->item(1, TFormPropose::ColumnLesson)->setCheckState(Qt::Unchecked);
    Click(review->ButtonApply);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
    for (const int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        const TLessonRec& rec = State->Table.At(1, slot);
        EXPECT_EQ(rec.VoiceFile.Str(), "lessons.mp3");
        EXPECT_EQ(rec.StartMs, proposals[slot].StartMs);
        EXPECT_EQ(rec.EndMs, proposals[slot].EndMs);
    }
    EXPECT_EQ(State->Table.At(1, 0).Title.Str(), "Lesson 1"); // titles are left alone
    EXPECT_EQ(State->Table.At(1, 2).Title.Str(), "");
    EXPECT_EQ(State->Table.At(1, 1), kept);
    EXPECT_EQ(State->Table.At(1, 3), TLessonRec{});
    EXPECT_TRUE(State->OptionsDirty);
    // The lesson on show works on its new marks: a later "Ok" keeps them.
    EXPECT_EQ(State->MarkStart, proposals[0].StartMs);
    EXPECT_EQ(State->MarkEnd, proposals[0].EndMs);
    EXPECT_EQ(FormSet->StartFieldsValue(), proposals[0].StartMs);
    Click(FormSet->BitBtn4);
    EXPECT_EQ(State->Table.At(1, 0).StartMs, proposals[0].StartMs);

    // From a later lesson: only the lessons from there on.
    review->ComboFirst->setCurrentIndex(1);
    Click(review->ButtonRun);
    ASSERT_FALSE(review->Proposals().empty());
    EXPECT_EQ(review->Proposals().front().Slot, 1);
}

TEST_F(DatumWaveTest, DraggingAMarkMovesItAsTheNudgesDo) {
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_TRUE(WaitForLevels());
    State->MarkStart = 1000;
    State->MarkEnd = 7800;
    FormSet->RefreshWaveform();
    Waveform& wave = *FormSet->Waveform1;
    wave.FocusOn(1000);
    const int y = wave.ZoomRect().center().y();
    const QPoint from(wave.ZoomX(1000), y);
    QTest::mousePress(&wave, Qt::LeftButton, {}, from);
    QTest::mouseMove(&wave, QPoint(wave.ZoomX(2000), y));
    EXPECT_NEAR(State->MarkStart, 2000, 20);
    EXPECT_EQ(FormSet->StartFieldsValue(), State->MarkStart);
    EXPECT_EQ(FormSet->TrackBar1->SelStart(), State->MarkStart / 50);
    // Past the file's start: the same limit as the nudges.
    ASSERT_EQ(wave.ZoomStartMs(), 0);
    QTest::mouseRelease(&wave, Qt::LeftButton, {}, QPoint(-40, y));
    EXPECT_EQ(State->MarkStart, 0);
    EXPECT_EQ(Player->Mode(), PlayerMode::Playing); // plays from the new start, as a nudge
    EXPECT_FALSE(State->OptionsDirty);

    // A click away from the marks seeks.
    QTest::mouseClick(&wave, Qt::LeftButton, {}, QPoint(wave.OverviewX(12000), 10));
    Advance(50);
    EXPECT_NEAR(Player->Position(), 12000, 200);
}

} // namespace
} // namespace qvl
