/*
 * Runs the drill and the sentence loop in the main window with its player, on a sink whose time
 * moves only as the test says. The voice carries its own frame numbers, so the samples kept by the
 * sink tell which part of the file was heard, at what length and with what silence between. A test
 * usually sets the options, moves the player, starts keeping samples, switches the drill or loop
 * on, lets time run and then reads the samples back. Others look at the labels, the settings and
 * the lesson selected.
 */
#include "PracticeFixture.h"

#include "ManualClockSink.h"
#include "MediaPlayer.h"
#include "ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <cstdint>
#include <vector>

namespace qvl {
namespace {

// A frame number read back from a faded sample is off by a little float rounding.
constexpr double OneFrame = 0.5;

// Widened before the product, since 32 bits would overflow from about 48.7 s on. 6950 ms gives
// frame 306495.
int64_t FrameAt(int32_t ms) {
    return int64_t{ms} * 44100 / 1000;
}

// What a listener heard, as runs of sound and of silence at least 10 ms long (a fade may
// touch zero for a frame or two), each with the file frame heard first.
struct HeardRun {
    bool Sound;
    int64_t Frames;
    double FirstFrame;
};

// Works in two rounds: first a new run at every change between sound and silence, then the short
// silences are folded away. Sound of 5000 frames, 2 silent ones and sound of 3000 come out as one
// run of 8002 that keeps the first part's first frame.
std::vector<HeardRun> RunsOf(const std::vector<test::HeardFrame>& heard) {
    std::vector<HeardRun> runs;
    for (const test::HeardFrame& h : heard) {
        const bool sound = h.Gain != 0;
        if (runs.empty() || runs.back().Sound != sound) {
            runs.push_back({sound, 0, h.Frame});
        }
        ++runs.back().Frames;
    }
    std::vector<HeardRun> merged;
    for (const HeardRun& run : runs) {
        // Under 441 frames, a silence belongs to the run before it. The sound after it then meets
        // a run of its own kind and is joined by the next branch. A short silence at the very
        // beginning has no run to join and stays.
        if (!run.Sound && run.Frames < FrameAt(10) && !merged.empty()) {
            merged.back().Frames += run.Frames;
        } else if (!merged.empty() && merged.back().Sound == run.Sound) {
            merged.back().Frames += run.Frames;
        } else {
            merged.push_back(run);
        }
    }
    return merged;
}

class PracticeDrillTest : public PracticeFixture {
  protected:
    void SetUp() override {
        PracticeFixture::SetUp();
        // Set before the lesson starts, so that whatever is played can be read back as frame
        // numbers.
        FrameNumbers = true;
        ASSERT_NO_FATAL_FAILURE(StartOnLessons());
        GiveLevels();
        ASSERT_EQ(FormMain->Practice->Controller().Sentences().size(), 4U);
    }

    // Shadowing from the second sentence with these options, keeping what is heard.
    void ShadowFromSecondSentence(const DrillOptions& options) {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        FormMain->Practice->Controller().SetOptions(options);
        ASSERT_EQ(FormMain->Practice->Controller().Options(), options);
        // Just past the sentence's end at 6950: the pause after a sentence still belongs to it, so
        // the drill goes back to its start and not on to the third.
        PlayAt(7000);
        Sink->KeepSamples(true);
        FormMain->Practice->Controller().ToggleShadowing();
        ASSERT_TRUE(FormMain->Practice->Controller().Shadowing());
        ASSERT_EQ(Player->Position(), Sentence1);
    }

    QString Pass() const { return FormMain->Practice->PassLabel->text(); }
};

TEST_F(PracticeDrillTest, PassesPausesInSamplesAndTheLadderThenTheNextSentence) {
    ASSERT_NO_FATAL_FAILURE(ShadowFromSecondSentence({2, 2, 1})); // twice, pause 1, 0.75 then 1.0
    const int32_t length = 6950 - Sentence1;                      // 2100 ms
    RunFor(1000);
    EXPECT_EQ(Pass(), QStringLiteral("1/2"));
    // The first pass takes 2100 / 0.75 = 2800 ms and its pause 2100 ms, so the second begins at
    // 4900 ms. With the 1000 ms already run this comes to 5400 ms, half a second into it.
    RunFor(2800 + 2100 - 1000 + 500); // into the second pass
    EXPECT_EQ(Pass(), QStringLiteral("2/2"));
    EXPECT_LE(Player->Position(), 6950);
    // The second pass ends at 7000 ms and its pause at 9100 ms. Of the 17400 ms run in total, 8300
    // ms are left for the next sentence's first pass and pause, which the last two runs need.
    RunFor(12000);
    EXPECT_EQ(FormMain->Practice->ShadowBox->isChecked(), true);

    const std::vector<HeardRun> runs = RunsOf(test::ReadFrameNumbers(Sink->TakeSamples()));
    ASSERT_GE(runs.size(), 6U);
    const int64_t pass = FrameAt(6950) - FrameAt(Sentence1);
    EXPECT_TRUE(runs[0].Sound);
    EXPECT_NEAR(runs[0].FirstFrame, FrameAt(Sentence1), 1.0);
    // Stretched, a pass ends where its end is heard: up to a sequence of the stretcher
    // (about 30 ms) off its length at that speed.
    EXPECT_NEAR(static_cast<double>(runs[0].Frames), static_cast<double>(pass) / 0.75,
                static_cast<double>(FrameAt(30)))
        << "first at 0.75";
    EXPECT_FALSE(runs[1].Sound);
    // Compared exactly, unlike the stretched pass: the pause is counted in samples, 92610 for 2100
    // ms.
    EXPECT_EQ(runs[1].Frames, FrameAt(length)) << "a pause of the sentence's own length";
    EXPECT_EQ(runs[2].Frames, pass) << "the second pass at 1.0";
    EXPECT_NEAR(runs[2].FirstFrame, FrameAt(Sentence1), 1.0);
    EXPECT_FALSE(runs[3].Sound);
    EXPECT_EQ(runs[3].Frames, FrameAt(length));
    // Two passes, no third: playback goes on at the next sentence's start, not in the
    // pause before it, and its drill then makes a pause of its own length.
    EXPECT_TRUE(runs[4].Sound);
    EXPECT_NEAR(runs[4].FirstFrame, FrameAt(Sentence2), OneFrame);
    EXPECT_NEAR(static_cast<double>(runs[4].Frames),
                static_cast<double>(FrameAt(10150) - FrameAt(Sentence2)) / 0.75,
                static_cast<double>(FrameAt(30)))
        << "its first pass, whole, at the ladder's first speed";
    EXPECT_FALSE(runs[5].Sound);
    EXPECT_EQ(runs[5].Frames, FrameAt(10150 - Sentence2));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeDrillTest, UntilToldItRepeatsUntilTheLearnerGoesOn) {
    ASSERT_NO_FATAL_FAILURE(ShadowFromSecondSentence({0, 0, 0}));
    // Five whole passes without pauses and half a second of the sixth; 0 passes means no limit,
    // shown as ∞.
    RunFor(5 * 2100 + 500);
    EXPECT_EQ(Pass(), QStringLiteral("6/∞"));
    EXPECT_GE(Player->Position(), Sentence1);
    EXPECT_LE(Player->Position(), 6950);
    // The step is the way out of an endless drill, and it starts the count again at 1 for the new
    // sentence.
    FormMain->Practice->Controller().StepSentence(SentenceStep::Next);
    EXPECT_EQ(Player->Position(), Sentence2);
    RunFor(500);
    EXPECT_EQ(Pass(), QStringLiteral("1/∞"));
    RunFor(2800);
    EXPECT_EQ(Pass(), QStringLiteral("2/∞"));
    EXPECT_LE(Player->Position(), 10150);
}

TEST_F(PracticeDrillTest, AtTheLessonsEndRepeatAndNextBehaveAsEver) {
    FormMain->CheckBox1->setChecked(true); // "Repeat"
    FormMain->Practice->Controller().SetOptions({1, 0, 0});
    PlayAt(Sentence3 + 100);
    FormMain->Practice->Controller().ToggleShadowing();
    // The drill starts from the sentence's own start, so this plays the sentence, then the tail up
    // to the lesson's end, and then 200 ms more. With one pass the drill does not hold the player
    // back at the end.
    RunFor(Sentence3End - Sentence3 + (FirstEnd - Sentence3End) + 200);
    EXPECT_EQ(SelectedRow(), 0) << "Repeat replays the lesson";
    EXPECT_LT(Player->Position(), Sentence0);
    // From 200 ms into the replayed lesson this comes out about 400 ms into the first sentence.
    RunFor(Sentence0 - FirstStart + 200);
    EXPECT_EQ(Pass(), QStringLiteral("1/1")) << "the drill takes up the first sentence again";

    FormMain->CheckBox1->setChecked(false);
    FormMain->Practice->Controller().StepSentence(SentenceStep::Previous); // nothing before the first
    PlayAt(Sentence3);
    FormMain->Practice->Controller().StepSentence(SentenceStep::Repeat);
    // Past the lesson's end by 200 ms, as before, but now with Repeat off.
    RunFor(FirstEnd - Sentence3 + 200);
    EXPECT_EQ(SelectedRow(), 1) << "without Repeat, the next lesson";
    EXPECT_TRUE(FormMain->Practice->Controller().Shadowing());
    RunFor(400);
    EXPECT_EQ(Pass(), QStringLiteral("1/1")) << "its one sentence drilled in turn";
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(PracticeDrillTest, SwitchedOffThePlayerHasTheLessonsRulesAgain) {
    ASSERT_NO_FATAL_FAILURE(ShadowFromSecondSentence({0, 2, 0}));
    RunFor(1000);
    FormMain->Practice->Controller().ToggleShadowing();
    EXPECT_FALSE(FormMain->Practice->Controller().Shadowing());
    EXPECT_FALSE(FormMain->Practice->ShadowBox->isChecked());
    EXPECT_TRUE(Pass().isEmpty());
    // 3000 ms in all since the sentence's start, more than its 2100 ms. A drill still on would
    // have held the player at or before 6950.
    RunFor(2000);
    EXPECT_GT(Player->Position(), 6950) << "no pass, no pause: the lesson plays on";
}

TEST_F(PracticeDrillTest, OptionsAreRememberedAndApplyToTheNextRun) {
    FormMain->Practice->ShadowPasses->setCurrentIndex(4);
    // Setting the index in code does not make a combo box emit activated, which comes with a
    // user's choice, so the test emits it.
    Q_EMIT FormMain->Practice->ShadowPasses->activated(4);
    FormMain->Practice->ShadowPause->setCurrentIndex(3);
    Q_EMIT FormMain->Practice->ShadowPause->activated(3);
    FormMain->Practice->ShadowLadder->setCurrentIndex(2);
    Q_EMIT FormMain->Practice->ShadowLadder->activated(2);
    // The fifth entry means five passes, while for the pause and the ladder the stored number is
    // the index itself.
    EXPECT_EQ(State->Settings.Int("Practice/Passes", 0, 0, 9), 5);
    EXPECT_EQ(State->Settings.Int("Practice/PauseHalves", 0, 0, 4), 3);
    EXPECT_EQ(State->Settings.Int("Practice/Ladder", 0, 0, 2), 2);

    FormSet.reset();
    // The old window is gone before the new one is built; a plain assignment would have both alive
    // for a moment. The new one knows the options only from the settings in State.
    FormMain.reset();
    FormMain = std::make_unique<TFormMain>(*State, *Player);
    EXPECT_EQ(FormMain->Practice->Controller().Options(), (DrillOptions{5, 3, 2}));
    EXPECT_FALSE(FormMain->Practice->Controller().Shadowing()) << "each run starts without a drill";
}

TEST_F(PracticeDrillTest, UnreadableOptionsGiveTheDefaults) {
    // One value is not a number and the other lies outside 0 to 4; both must give the default.
    State->Settings.SetString("Practice/Passes", "lots");
    State->Settings.SetInt("Practice/PauseHalves", 17);
    FormSet.reset();
    FormMain.reset();
    FormMain = std::make_unique<TFormMain>(*State, *Player);
    EXPECT_EQ(FormMain->Practice->Controller().Options(), DrillOptions{});
}

TEST_F(PracticeDrillTest, ARepeatedSentenceStartsExactlyAtItsStart) {
    PlayAt(6500); // in the second sentence
    RunFor(200);
    // Kept from before the step, so the fade out of the old place is in the samples too.
    Sink->KeepSamples(true);
    FormMain->Practice->Controller().StepSentence(SentenceStep::Repeat);
    RunFor(300);
    const std::vector<test::HeardFrame> heard = test::ReadFrameNumbers(Sink->TakeSamples());
    ASSERT_FALSE(heard.empty());
    // What fades out of the old place is past the sentence's end; the first frame of the
    // new place is the start itself, and nothing of the sentence before is heard.
    std::size_t first = 0;
    // Frames from 6500 ms on belong to the old place. The 300 ms after the step stay well short of
    // that, so the first lower frame is the first one of the new place.
    while (first < heard.size() && heard[first].Frame >= FrameAt(6500)) {
        ++first;
    }
    ASSERT_LT(first, heard.size());
    EXPECT_NEAR(heard[first].Frame, static_cast<double>(FrameAt(Sentence1)), OneFrame);
    for (const test::HeardFrame& h : heard) {
        if (h.Gain > 0) {
            ASSERT_GE(h.Frame, static_cast<double>(FrameAt(Sentence1)) - OneFrame);
        }
    }
}

TEST_F(PracticeDrillTest, TheSentenceLoopWrapsExactlyAtItsEnds) {
    PlayAt(6000);
    FormMain->Practice->Controller().ToggleSentenceLoop();
    Tick(); // the window gives the player the loop's span
    Sink->KeepSamples(true);
    // 950 ms to the sentence's end and 2050 ms of the next round, which lasts 2100, so one wrap is
    // heard.
    RunFor(3000);
    const std::vector<test::HeardFrame> heard = test::ReadFrameNumbers(Sink->TakeSamples());
    int wraps = 0;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        ASSERT_LT(heard[i].Frame, static_cast<double>(FrameAt(6950)) - OneFrame) << "past B";
        if (heard[i].Frame < heard[i - 1].Frame) {
            ++wraps;
            EXPECT_NEAR(heard[i].Frame, static_cast<double>(FrameAt(Sentence1)), OneFrame);
            // The end is exclusive: the last frame heard is the one before 6950 ms, 306494, and
            // the start follows it with no frame between.
            EXPECT_NEAR(heard[i - 1].Frame, static_cast<double>(FrameAt(6950) - 1), OneFrame);
        }
    }
    EXPECT_GE(wraps, 1);
}

using PracticeDrillWithoutLevelsTest = PracticeFixture;

TEST_F(PracticeDrillWithoutLevelsTest, ShadowingWaitsForTheSentences) {
    ASSERT_NO_FATAL_FAILURE(StartOnLessons());
    // No levels were given in this test. The click checks the box by itself, so the window has to
    // uncheck it when the controller refuses, and the reason goes to the status line instead of a
    // message box.
    FormMain->Practice->ShadowBox->click();
    EXPECT_FALSE(FormMain->Practice->Controller().Shadowing());
    EXPECT_FALSE(FormMain->Practice->ShadowBox->isChecked());
    EXPECT_EQ(
        FormMain->Practice->PracticeStatus->text(),
        QStringLiteral("The sentences are not known yet: the voice file is still being analysed."));
    EXPECT_TRUE(FormMain->Practice->PracticeStatus->isVisible());
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

} // namespace
} // namespace qvl
