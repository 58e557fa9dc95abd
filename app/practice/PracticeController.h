#pragma once
#include "MediaPlayer.h"
#include "SentenceSteps.h"
#include "ShadowDrill.h"
#include "SpeechRuns.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qvl {

class PracticeHost;
class UserSettings;
struct VoiceLevels;

// Why a practice action did nothing.
enum class PracticeNote {
    NoCourse,
    NoVoiceFile,
    NoMarks,
    StillAnalysing,
    NoSentences,
    FirstSentence,
    LastSentence,
    // The sentences come from the pauses alone, and why.
    PausesNoText,
    PausesNoFit,
};

// Everything below the lesson: its sentences (from the voice file's levels, inside the
// marks), stepping through them, the sentence loop, the shadowing drill and the
// listening speed. The learner's choices are kept in their settings.
class PracticeController {
  public:
    PracticeController(PracticeHost& host, UserSettings& settings);

    // The strip shows the new state; why an action did nothing.
    std::function<void()> OnChanged;
    std::function<void(PracticeNote)> OnNote;

    // Sentences: again at every new lesson and whenever the levels come.
    void SetVoiceLevels(std::shared_ptr<const VoiceLevels> levels);
    void UpdateSentences();
    const std::vector<MsSpan>& Sentences() const { return sentences_; }

    void StepSentence(SentenceStep step); // from the start of the sentence it goes to
    void ToggleSentenceLoop();
    bool SentenceLoopOn() const; // the A-B loop is the sentence the loop last took
    bool LoopFollows() const { return loopFollows_; } // the loop moves with each step
    void SetLoopFollows(bool follows);

    // Shadowing: each sentence drilled as the options say.
    void ToggleShadowing();
    bool Shadowing() const { return shadowing_; }
    const DrillOptions& Options() const { return options_; }
    void SetOptions(const DrillOptions& options);
    // A span another practice holds (a dictation's sentence); it goes before the drill's.
    std::function<bool(PlaySpan&)> HeldSpan;

    // The pass being heard while the drill holds a sentence, else 0.
    int Pass() const;
    // The drill's span while it holds a sentence.
    bool ShadowSpan(PlaySpan& span) const;

    // Listening speed, 0.5 to 1.5 in steps of 0.05 (a value between steps goes to the
    // nearest), remembered as "Listening/Speed".
    void SetSpeed(double speed);
    void RestoreSpeed();
    void SpeedUp();    // + 0.05
    void SpeedDown();  // - 0.05
    void ResetSpeed(); // 1.00
    double Speed() const;
    double ShownSpeed() const { return shownSpeed_; } // what the speed box shows

    // Each listening tick, at the position heard.
    void Tick(int32_t ms);

  private:
    bool Missing(); // notes why sentences cannot be used
    void GoToSentence(int index);
    void SetLoopToSentence(int index);
    void SaveOptions();
    void Changed();
    void Note(PracticeNote note);

    PracticeHost& host_;
    UserSettings& settings_;
    std::shared_ptr<const VoiceLevels> levels_;
    std::vector<MsSpan> sentences_;
    MsSpan sentenceMarks_; // the marks the sentences were found within
    int loopSentence_ = -1;
    bool loopFollows_ = true;
    bool shadowing_ = false;
    ShadowDrill drill_;
    DrillOptions options_;
    double shownSpeed_ = 1.0;
};

} // namespace qvl
