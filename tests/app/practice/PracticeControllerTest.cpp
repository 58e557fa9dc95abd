/*
 * Tests the practice controller by itself, with no window and no sound. A fake host supplies the
 * lesson marks, position, speed and text, and records what the controller asks for: plays, loops
 * and slider marks. Synthetic voice levels go in through SetVoiceLevels, the controller finds
 * sentences in them, and the tests then call its actions and read the host's records and the
 * collected notes. The settings live in memory and are shared by every controller that Make
 * builds, so a second controller stands for the next run of the program.
 */
#include "PracticeController.h"
#include "PracticeHost.h"
#include "UserSettings.h"
#include "VoiceLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvl {
namespace {

// The study window as practice sees it, with a player that is wherever the test says.
class FakeHost : public PracticeHost {
  public:
    // Milliseconds in the voice file. The end at 15000 leaves the last stretch of Speech outside
    // the lesson.
    MsSpan Marks{1000, 15000};
    bool Open = true;
    bool Edit = false;
    int32_t At = 1000;
    double PlayerSpeed = 1.0;
    int Pass = 0;
    std::optional<MsSpan> ShownLoop;
    std::vector<int32_t> Starts;
    std::vector<int32_t> Plays;
    int SpanChanges = 0;
    // Two levels of "none": an empty outer optional leaves the controller with the levels it was
    // given, while a null pointer inside says that the open file is still being analysed.
    std::optional<std::shared_ptr<const VoiceLevels>> Analysed;
    std::optional<std::string> English; // none: not loaded yet

    MsSpan LessonMarks() const override { return Marks; }
    bool Editing() const override { return Edit; }
    bool VoiceOpen() const override { return Open; }
    bool Playing() const override { return true; }
    int32_t Position() const override { return At; }
    // Moves the position too, so a second step in a row starts from the sentence the first one
    // went to.
    void PlayFrom(int32_t ms) override {
        Plays.push_back(ms);
        At = ms;
    }
    double Speed() const override { return PlayerSpeed; }
    void SetSpeed(double speed) override { PlayerSpeed = speed; }
    int CurrentPass() const override { return Pass; }
    void SpanChanged() override { ++SpanChanges; }
    std::optional<MsSpan> Loop() const override { return ShownLoop; }
    void ShowLoop(const MsSpan& loop) override { ShownLoop = loop; }
    void ClearLoop() override { ShownLoop.reset(); }
    void ShowSentenceStarts(const std::vector<int32_t>& startsMs) override { Starts = startsMs; }
    std::optional<std::string> EnglishText() const override { return English; }
    std::optional<std::shared_ptr<const VoiceLevels>> AnalysedLevels() const override {
        return Analysed;
    }
};

// 10 ms levels of 20 s holding speech in these stretches, faint noise elsewhere.
std::shared_ptr<const VoiceLevels> LevelsOf(const std::vector<MsSpan>& speech) {
    auto levels = std::make_shared<VoiceLevels>();
    levels->SampleRate = 44100;
    levels->Frames = int64_t{20} * 44100;
    // 20 s in steps of 10 ms makes 2000 values, so a stretch must end by 20000 ms to stay inside
    // the vector.
    levels->Rms10ms.assign(2000, 0.0005F);
    for (const MsSpan& s : speech) {
        for (int32_t t = s.StartMs; t < s.EndMs; t += 10) {
            // The end is exclusive: {2000, 4000} fills indexes 200 to 399. Every index divisible
            // by 7, such as 203, is a little quieter, so the speech is not perfectly flat.
            levels->Rms10ms[static_cast<std::size_t>(t / 10)] = (t / 10) % 7 == 0 ? 0.12F : 0.2F;
        }
    }
    return levels;
}

// The pauses between the stretches last 1000, 700, 1000 and 1800 ms. The 700 ms one is the pause
// that the text test expects inside a sentence.
const std::vector<MsSpan> Speech{
    {2000, 4000}, {5000, 6800}, {7500, 10000}, {11000, 13500}, {15300, 16500}};

class PracticeControllerTest : public ::testing::Test {
  protected:
    FakeHost Host;
    UserSettings Settings; // in memory
    std::vector<PracticeNote> Notes;
    // Must stay the last member: its initialiser runs Make, which uses the host and the settings
    // above, and it is destroyed before them.
    std::unique_ptr<PracticeController> Practice = Make();

    // A further controller shares the host and the settings with the first, and its notes land in
    // the same list.
    std::unique_ptr<PracticeController> Make() {
        auto practice = std::make_unique<PracticeController>(Host, Settings);
        practice->OnNote = [this](PracticeNote note) { Notes.push_back(note); };
        return practice;
    }
    const MsSpan& Sentence(int i) const {
        return Practice->Sentences().at(static_cast<std::size_t>(i));
    }
    // The middle of the sentence, so that a test does not depend on how much margin the sentence
    // has around its speech.
    void InSentence(int i) { Host.At = (Sentence(i).StartMs + Sentence(i).EndMs) / 2; }
};

TEST_F(PracticeControllerTest, SentencesLieInsideTheMarksAndAreFoundAgainWhenTheMarksMove) {
    Practice->SetVoiceLevels(LevelsOf(Speech));
    ASSERT_EQ(Practice->Sentences().size(), 4U) << "the fifth stretch is past the end mark";
    std::vector<int32_t> starts;
    for (const MsSpan& s : Practice->Sentences()) {
        EXPECT_GE(s.StartMs, Host.Marks.StartMs);
        EXPECT_LE(s.EndMs, Host.Marks.EndMs);
        starts.push_back(s.StartMs);
    }
    EXPECT_EQ(Host.Starts, starts) << "marked on the slider";
    // A sentence reaches a little beyond its speech on both sides.
    EXPECT_LT(Sentence(0).StartMs, 2000);
    EXPECT_GT(Sentence(0).EndMs, 4000);

    Host.Marks = {15000, 17000}; // "Ok" in Datum Setting
    // Nothing tells the controller that the marks moved; it finds out at the next tick and splits
    // the lesson again. Only the stretch from 15300 to 16500 lies within the new marks.
    Practice->Tick(15100);
    ASSERT_EQ(Practice->Sentences().size(), 1U);
    EXPECT_EQ(Host.Starts, std::vector<int32_t>{Sentence(0).StartMs});
}

// One syllable a word: "cat" n times, ending in a full stop.
std::string Cats(int n) {
    // Cats(3) gives "Cat cat cat.", one sentence of three syllables.
    std::string words = "Cat";
    for (int i = 1; i < n; ++i) {
        words += " cat";
    }
    return words + ".";
}

TEST_F(PracticeControllerTest, SentencesAreTheTextsOnceItIsLoadedElseThePausesSayingWhy) {
    // The title, then a sentence read with a long pause inside it, then one more.
    Host.English = Cats(11) + "\r\n" + Cats(27) + "\r\n" + Cats(15) + "\r\n";
    // The syllable counts match the speech. The four stretches last 8800 ms together, about 166 ms
    // for each of the 53 syllables: 11 take about 1830 ms (first stretch 2000), 27 about 4480 ms
    // (second and third together 4300) and 15 about 2490 ms (fourth 2500). So the second sentence
    // must span the pause at 6800.
    Practice->SetVoiceLevels(LevelsOf(Speech));
    EXPECT_TRUE(Notes.empty());
    ASSERT_EQ(Practice->Sentences().size(), 3U);
    EXPECT_GT(Sentence(1).StartMs, 4000);
    EXPECT_LT(Sentence(1).StartMs, 5000);
    EXPECT_GT(Sentence(1).EndMs, 10000);
    EXPECT_LT(Sentence(1).EndMs, 11000);

    // All three cases fall back to the four stretches between pauses, but only a text that is
    // loaded gives a note. In the last one 411 syllables would have to fit into 8800 ms, some 21
    // ms each, which is no possible reading.
    const struct {
        std::optional<std::string> English;
        std::vector<PracticeNote> Notes;
    } cases[] = {
        {std::nullopt, {}}, // the selection has not loaded it yet
        {"", {PracticeNote::PausesNoText}},
        {Cats(11) + "\r\n" + Cats(400), {PracticeNote::PausesNoFit}},
    };
    for (const auto& c : cases) {
        Host.English = c.English;
        Notes.clear();
        Practice->UpdateSentences();
        EXPECT_EQ(Practice->Sentences().size(), 4U);
        EXPECT_EQ(Notes, c.Notes);
    }
}

TEST_F(PracticeControllerTest, StepsPlayFromASentencesStartOrSayWhyNot) {
    Practice->SetVoiceLevels(LevelsOf(Speech));
    const struct {
        int From;
        SentenceStep Step;
        int To; // -1: no play
        std::optional<PracticeNote> Note;
    } cases[] = {
        {1, SentenceStep::Previous, 0, {}},
        {1, SentenceStep::Repeat, 1, {}},
        {1, SentenceStep::Next, 2, {}},
        {0, SentenceStep::Previous, -1, PracticeNote::FirstSentence},
        {3, SentenceStep::Next, -1, PracticeNote::LastSentence},
    };
    for (const auto& c : cases) {
        InSentence(c.From);
        Host.Plays.clear();
        Notes.clear();
        Practice->StepSentence(c.Step);
        // Braces make a vector holding this one start; parentheses would make that many zeros.
        const std::vector<int32_t> played =
            c.To < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{Sentence(c.To).StartMs};
        EXPECT_EQ(Host.Plays, played) << "from " << c.From << " step " << int(c.Step);
        EXPECT_EQ(Notes, c.Note ? std::vector{*c.Note} : std::vector<PracticeNote>{});
    }
}

TEST_F(PracticeControllerTest, WithoutSentencesEveryActionSaysWhyAndPlaysNothing) {
    // Levels with nothing but faint noise differ from no levels: the analysis is finished and
    // found no sentence, so the note is another one.
    const auto silence = LevelsOf({});
    const struct {
        bool Open;
        std::shared_ptr<const VoiceLevels> Levels;
        std::optional<std::shared_ptr<const VoiceLevels>> Analysed;
        PracticeNote Note;
    } cases[] = {
        {false, LevelsOf(Speech), {}, PracticeNote::NoVoiceFile},
        {true, nullptr, {}, PracticeNote::StillAnalysing},
        // The running analysis has the open file's levels: none yet, whatever was before.
        {true, LevelsOf(Speech), std::shared_ptr<const VoiceLevels>{}, PracticeNote::StillAnalysing},
        {true, silence, {}, PracticeNote::NoSentences},
    };
    for (const auto& c : cases) {
        // The host is changed before the levels are handed over, because the controller asks it
        // whether a file is open and what the analysis has.
        Host.Open = c.Open;
        Host.Analysed = c.Analysed;
        Practice->SetVoiceLevels(c.Levels);
        Notes.clear();
        Host.Plays.clear();
        Practice->StepSentence(SentenceStep::Next);
        Practice->ToggleSentenceLoop();
        Practice->ToggleShadowing();
        // One note from each of the three actions, and all for the same reason.
        EXPECT_EQ(Notes, std::vector<PracticeNote>(3, c.Note));
        EXPECT_TRUE(Host.Plays.empty());
        EXPECT_FALSE(Host.ShownLoop);
        EXPECT_FALSE(Practice->Shadowing());
    }
}

TEST_F(PracticeControllerTest, TheSentenceLoopTakesTheSentenceHeardAndFollowsTheSteps) {
    Practice->SetVoiceLevels(LevelsOf(Speech));
    // Loops count from the lesson's start mark, not from the start of the file: with the mark at
    // 1000, a sentence starting at 5000 gives a loop starting at 4000.
    const auto inLesson = [this](int i) {
        return MsSpan{Sentence(i).StartMs - Host.Marks.StartMs, Sentence(i).EndMs - Host.Marks.StartMs};
    };
    InSentence(1);
    Practice->ToggleSentenceLoop();
    EXPECT_EQ(Host.ShownLoop, inLesson(1)) << "from the start mark, as A and B are";
    EXPECT_TRUE(Practice->SentenceLoopOn());
    Practice->StepSentence(SentenceStep::Next);
    EXPECT_EQ(Host.ShownLoop, inLesson(2));

    Practice->SetLoopFollows(false);
    EXPECT_FALSE(Settings.Bool("Practice/LoopFollows", true));
    // The position still goes on to sentence 3 although the loop stays on sentence 2. That is why
    // the loop taken again further down is that of sentence 3.
    Practice->StepSentence(SentenceStep::Next);
    EXPECT_EQ(Host.ShownLoop, inLesson(2)) << "stays where it was";

    Host.ShownLoop = MsSpan{0, 500}; // "Start" and "End" took another loop
    // The sentence loop counts as on only while the loop shown is the one it took. With another
    // loop in its place, the toggle takes the sentence instead of clearing.
    EXPECT_FALSE(Practice->SentenceLoopOn());
    Practice->ToggleSentenceLoop();
    EXPECT_EQ(Host.ShownLoop, inLesson(3)) << "taken again, not cleared";
    Practice->ToggleSentenceLoop();
    EXPECT_FALSE(Host.ShownLoop);
    EXPECT_FALSE(Practice->SentenceLoopOn());
}

TEST_F(PracticeControllerTest, TheDrillHoldsTheSentenceHeardExceptWhileEditing) {
    Practice->SetVoiceLevels(LevelsOf(Speech));
    // Two passes, a pause of two halves of the sentence's length, and ladder 1.
    const DrillOptions options{2, 2, 1};
    Practice->SetOptions(options);
    InSentence(1);
    Practice->ToggleShadowing();
    ASSERT_TRUE(Practice->Shadowing());
    EXPECT_EQ(Host.Plays, std::vector<int32_t>{Sentence(1).StartMs}) << "from its start";

    PlaySpan span;
    ASSERT_TRUE(Practice->ShadowSpan(span));
    // The expected values come from the same function that computes drills, so this checks that
    // they are passed on to the player's span, not the sums themselves.
    const DrillSpan drill = DrillSpanFor(Sentence(1), options);
    EXPECT_EQ(span.Action, SpanAction::Wrap);
    EXPECT_EQ(span.EndMs, drill.EndMs);
    EXPECT_EQ(span.WrapToMs, drill.StartMs);
    EXPECT_EQ(span.GapMs, drill.GapMs);
    EXPECT_EQ(span.Passes, 2);
    EXPECT_EQ(span.PassSpeeds, drill.PassSpeeds);
    Host.Pass = 2;
    EXPECT_EQ(Practice->Pass(), 2);

    Host.Edit = true;
    EXPECT_FALSE(Practice->ShadowSpan(span)) << "Datum Setting's rules hold";
    Host.Edit = false;

    // Endless, without a pause or a ladder: still passes, not a plain loop.
    Practice->SetOptions({0, 0, 0});
    ASSERT_TRUE(Practice->ShadowSpan(span));
    // The list holds the player's own speed instead of being empty, which keeps the span a drill
    // with counted passes.
    EXPECT_EQ(span.PassSpeeds, std::vector<double>{Host.PlayerSpeed});

    const int changes = Host.SpanChanges;
    Practice->ToggleShadowing();
    EXPECT_GT(Host.SpanChanges, changes);
    EXPECT_FALSE(Practice->ShadowSpan(span));
    // The host still reports pass 2, but without a drill the controller shows none.
    EXPECT_EQ(Practice->Pass(), 0);

    EXPECT_EQ(Make()->Options(), (DrillOptions{0, 0, 0})) << "remembered";
}

TEST_F(PracticeControllerTest, SpeedGoesInStepsWithinItsRangeAndIsRemembered) {
    // Speeds go to the nearest step of 0.05 and stay between 0.5 and 1.5: 1.37 becomes 1.35, 0.2
    // is raised to 0.5 and 2.0 is lowered to 1.5.
    const struct {
        double Asked;
        double Set;
    } cases[] = {{1.37, 1.35}, {0.2, 0.5}, {2.0, 1.5}, {0.8, 0.8}, {1.0, 1.0}};
    for (const auto& c : cases) {
        Practice->SetSpeed(c.Asked);
        EXPECT_DOUBLE_EQ(Host.PlayerSpeed, c.Set) << c.Asked;
        EXPECT_DOUBLE_EQ(Practice->ShownSpeed(), c.Set);
        // The default of -1 equals none of the expected speeds, so a setting that was not saved
        // fails here.
        EXPECT_DOUBLE_EQ(Settings.Double("Listening/Speed", -1, 0, 2), c.Set);
    }
    Practice->SetSpeed(1.5);
    Practice->SpeedUp();
    EXPECT_DOUBLE_EQ(Host.PlayerSpeed, 1.5);
    // Up from 1.5 changed nothing, so two steps down give 1.4, not 1.45.
    Practice->SpeedDown();
    Practice->SpeedDown();
    EXPECT_DOUBLE_EQ(Host.PlayerSpeed, 1.4);

    Host.PlayerSpeed = 1.0; // the next run's player
    Make()->RestoreSpeed();
    EXPECT_DOUBLE_EQ(Host.PlayerSpeed, 1.4);
}

} // namespace
} // namespace qvl
