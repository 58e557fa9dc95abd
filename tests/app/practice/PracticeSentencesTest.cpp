/*
 * Drives the practice controller through the main window to check that a lesson's sentences are
 * ticked on the slider, stepped between and looped. GiveLevels supplies the voice levels from
 * which the controller gets its sentences, so a test that steps or loops calls it first, unless it
 * is about their absence. Player positions and sentence spans are milliseconds in the voice file,
 * State->LoopFrom and LoopTo count from the lesson's start, and the slider counts from there in
 * units of 50 ms. A change made outside the controller, such as a new mark or a click on another
 * button, is followed by a Tick before the result is read.
 */
#include "PracticeFixture.h"

#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "TimeValue.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace qvl {
namespace {

class PracticeSentencesTest : public PracticeFixture {
  protected:
    // An ASSERT that fails inside StartOnLessons leaves just that helper; the wrapper makes SetUp
    // fail too, so no test body runs on a half-started window.
    void SetUp() override {
        PracticeFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    }

    QString Status() const { return FormMain->Practice->PracticeStatus->text(); }

    // The window's action, its position afterwards and the status it left.
    void Step(SentenceStep step, int32_t expectedPosition, const QString& expectedStatus = {}) {
        // Cleared first, so that an empty expectedStatus proves this step said nothing, and a
        // message left by the step before cannot pass for a new one.
        FormMain->Practice->PracticeStatus->clear();
        FormMain->Practice->Controller().StepSentence(step);
        EXPECT_EQ(Player->Position(), expectedPosition);
        EXPECT_EQ(Status(), expectedStatus);
    }

    // The answers to a step that has no sentence to go to; the player then stays where it was.
    const QString First = QStringLiteral("This is the lesson's first sentence.");
    const QString Last = QStringLiteral("This is the lesson's last sentence.");
};

TEST_F(PracticeSentencesTest, TheLessonsSentencesAreTicksOnItsSlider) {
    GiveLevels();
    const std::vector<MsSpan> expected{
        {Sentence0, 4150}, {Sentence1, 6950}, {Sentence2, 10150}, {Sentence3, Sentence3End}};
    EXPECT_EQ(FormMain->Practice->Controller().Sentences(), expected);
    // A tick stands at the start of a sentence, not at its end: a sentence starting 2000 ms into
    // the lesson would give tick 40.
    EXPECT_EQ(FormMain->TrackBar1->Ticks(),
              (std::vector<int>{(Sentence0 - FirstStart) / 50, (Sentence1 - FirstStart) / 50,
                                (Sentence2 - FirstStart) / 50, (Sentence3 - FirstStart) / 50}));
    // The second lesson lies in the same levels, so its one sentence replaces the four without a
    // new GiveLevels.
    FormMain->Button8Click();
    EXPECT_EQ(FormMain->Practice->Controller().Sentences(), (std::vector<MsSpan>{{15150, 16650}}));
    EXPECT_EQ(FormMain->TrackBar1->Ticks(), std::vector<int>{(15150 - SecondStart) / 50});
}

TEST_F(PracticeSentencesTest, NewMarksFromTheEditorBoundTheSentencesAtTheNextTick) {
    GiveLevels();
    // The first sentence ends at 4150, before the new start of 4500, and drops out; the second,
    // which ends at 6950, becomes the front one.
    State->MarkStart = 4500; // the editor's "Mark Start"
    Tick();
    ASSERT_FALSE(FormMain->Practice->Controller().Sentences().empty());
    EXPECT_EQ(FormMain->Practice->Controller().Sentences().front(), (MsSpan{Sentence1, 6950}));
}

TEST_F(PracticeSentencesTest, StepsGoExactlyToSentenceStartsAndStopAtTheEnds) {
    GiveLevels();
    // The second sentence ended at 6950, so at 7000 no sentence is sounding. Repeat still takes
    // the last one begun, and Previous then counts from that one.
    PlayAt(7000); // in the pause after the second sentence
    Step(SentenceStep::Repeat, Sentence1);
    Step(SentenceStep::Previous, Sentence0);
    // Already at the first sentence: the step is refused with a message and the position does not
    // change.
    Step(SentenceStep::Previous, Sentence0, First);
    Step(SentenceStep::Repeat, Sentence0);
    Step(SentenceStep::Next, Sentence1);
    Step(SentenceStep::Next, Sentence2);
    Step(SentenceStep::Next, Sentence3);
    Step(SentenceStep::Next, Sentence3, Last);
    // Playing on for a second moves the position off the start, so the Repeat below has a real way
    // to go back.
    RunFor(1000);
    Step(SentenceStep::Repeat, Sentence3);
    // In the lead-in, before any sentence: the first one is next, and none is before.
    PlayAt(FirstStart);
    Step(SentenceStep::Previous, FirstStart, First);
    Step(SentenceStep::Next, Sentence0);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeSentencesTest, AOneSentenceLessonHasNothingBeforeOrAfter) {
    GiveLevels();
    FormMain->Button8Click();
    ASSERT_EQ(FormMain->Practice->Controller().Sentences().size(), 1U);
    PlayAt(16000);
    // A refused step does not fall back to the start of the current sentence: 16000 lies inside
    // 15150 to 16650 and stays 16000, whereas Repeat goes to 15150.
    Step(SentenceStep::Previous, 16000, First);
    Step(SentenceStep::Next, 16000, Last);
    Step(SentenceStep::Repeat, 15150);
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeSentencesTest, BeforeTheAnalysisTheActionsSayWhyAndDoNothing) {
    PlayAt(7000);
    const QString notYet =
        QStringLiteral("The sentences are not known yet: the voice file is still being analysed.");
    // GiveLevels has not been called, so the three steps must give the same reason and leave the
    // player at 7000.
    for (const SentenceStep step :
         {SentenceStep::Previous, SentenceStep::Repeat, SentenceStep::Next}) {
        Step(step, 7000, notYet);
    }
    FormMain->Practice->PracticeStatus->clear();
    // The loop has to refuse in the same way: an end of 0 means no selection on the slider, and
    // the button must not stay checked although it was asked for.
    FormMain->Practice->Controller().ToggleSentenceLoop();
    EXPECT_EQ(Status(), notYet);
    EXPECT_EQ(FormMain->TrackBar1->SelEnd(), 0);
    EXPECT_FALSE(FormMain->Practice->SentenceLoop->isChecked());
    EXPECT_TRUE(FormMain->TrackBar1->Ticks().empty());

    // Levels without speech: analysed, but no sentence to go to.
    FormMain->Practice->Controller().SetVoiceLevels(LevelsOf({}, Player->Length()));
    // Empty levels count as a finished analysis, hence another message than the one for levels
    // still to come.
    Step(SentenceStep::Repeat, 7000, QStringLiteral("No sentences were found in this lesson."));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeSentencesTest, LoopSentenceTakesTheSentenceBeingHeardAndFollowsTheSteps) {
    GiveLevels();
    PlayAt(6000);
    FormMain->Practice->Controller().ToggleSentenceLoop();
    EXPECT_TRUE(FormMain->Practice->Controller().SentenceLoopOn());
    // Position 6000 lies in the second sentence, which ends at 6950. The loop takes the whole
    // sentence, not the part from 6000 on, and is stored relative to FirstStart.
    EXPECT_EQ(State->LoopFrom, Sentence1 - FirstStart);
    EXPECT_EQ(State->LoopTo, 6950 - FirstStart);
    EXPECT_EQ(FormMain->TrackBar1->SelStart(), (Sentence1 - FirstStart) / 50);
    EXPECT_EQ(FormMain->TrackBar1->SelEnd(), (6950 - FirstStart) / 50);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Clear"));
    EXPECT_TRUE(FormMain->Practice->SentenceLoop->isChecked());

    // From 6000, a second of playing would reach 7000, 50 ms beyond the end, so staying within the
    // bounds shows that the jump back took place.
    RunFor(1000); // past B: back to A
    EXPECT_GE(Player->Position(), Sentence1);
    EXPECT_LE(Player->Position(), 6950);

    FormMain->Practice->Controller().StepSentence(SentenceStep::Next);
    EXPECT_EQ(State->LoopFrom, Sentence2 - FirstStart) << "the loop follows the step";
    EXPECT_EQ(State->LoopTo, 10150 - FirstStart);
    EXPECT_EQ(Player->Position(), Sentence2);

    // With following off, the step moves the player alone. The loop keeps the third sentence and
    // still counts as a sentence loop.
    FormMain->Practice->LoopFollows->setChecked(false);
    FormMain->Practice->Controller().StepSentence(SentenceStep::Previous);
    EXPECT_EQ(State->LoopFrom, Sentence2 - FirstStart) << "a loop that does not follow stays";
    EXPECT_TRUE(FormMain->Practice->Controller().SentenceLoopOn());

    // Switching off has to undo every trace of the loop: the slider's selection, the caption of
    // BitBtn1 and the checked button.
    FormMain->Practice->Controller().ToggleSentenceLoop();
    EXPECT_FALSE(FormMain->Practice->Controller().SentenceLoopOn());
    EXPECT_EQ(FormMain->TrackBar1->SelStart(), 0);
    EXPECT_EQ(FormMain->TrackBar1->SelEnd(), 0);
    EXPECT_EQ(FormMain->BitBtn1->text(), QStringLiteral("Select"));
    EXPECT_FALSE(FormMain->Practice->SentenceLoop->isChecked());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeSentencesTest, TheLoopButtonShowsWhetherTheLoopIsStillTheSentence) {
    GiveLevels();
    PlayAt(6000);
    FormMain->Practice->Controller().ToggleSentenceLoop();
    FormMain->BitBtn1Click(); // "Clear"
    Tick();
    EXPECT_FALSE(FormMain->Practice->SentenceLoop->isChecked());
    FormMain->Practice->Controller().ToggleSentenceLoop();
    ASSERT_TRUE(FormMain->Practice->Controller().SentenceLoopOn());
    // 5500 is inside the second sentence but not at its start, so the loop that begins there no
    // longer matches the sentence's bounds.
    PlayAt(5500);
    FormMain->Button3Click(); // "Start" takes a new A: no longer the sentence
    Tick();
    EXPECT_FALSE(FormMain->Practice->Controller().SentenceLoopOn());
    EXPECT_FALSE(FormMain->Practice->SentenceLoop->isChecked());
    // The sentence loop counts as off by now, so this toggle puts it on again and gives the new
    // lesson a loop to clear.
    FormMain->Practice->Controller().ToggleSentenceLoop();
    FormMain->Button8Click(); // a new lesson clears every loop
    Tick();
    EXPECT_FALSE(FormMain->Practice->SentenceLoop->isChecked());
}

TEST_F(PracticeSentencesTest, WhetherTheLoopFollowsIsRemembered) {
    EXPECT_TRUE(FormMain->Practice->LoopFollows->isChecked()) << "it follows unless told otherwise";
    FormMain->Practice->LoopFollows->setChecked(false);
    // The fallback passed here is true, so false can come from nothing but a stored value.
    EXPECT_FALSE(State->Settings.Bool("Practice/LoopFollows", true));
    // The windows go while State and Player stay: the new window has to take the choice from what
    // outlived the old one.
    FormSet.reset();
    FormMain.reset();
    FormMain = std::make_unique<TFormMain>(*State, *Player);
    EXPECT_FALSE(FormMain->Practice->LoopFollows->isChecked());
}

} // namespace
} // namespace qvl
