/*
 * Finds the sentences of the current lesson from the voice levels and lets the learner step
 * through them, loop one or shadow them. UpdateSentences rebuilds the list and must run whenever
 * the levels or the lesson's marks change, because the loop and the drill both refer to sentences
 * by index. Sentence times count from the start of the voice file, while the loop points and
 * slider ticks count from MarkStart. PracticeTick keeps the drill and the buttons in step with the
 * position heard, and PracticeSpan turns the drill's current sentence into a span for the player.
 */
#include "UqvlMain.h"

#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "SpeechRuns.h"
#include "TimeValue.h"
#include "UqvlSet.h"
#include "VoiceAnalysisHost.h"
#include "VoiceLevels.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace qvl {

// The levels given here last only when there is no analysis host; with one, UpdateSentences takes
// the host's own instead.
void TFormMain::SetVoiceLevels(std::shared_ptr<const VoiceLevels> levels) {
    levels_ = std::move(levels);
    UpdateSentences();
}

void TFormMain::UpdateSentences() {
    if (State.Analysis != nullptr) {
        levels_ = State.Analysis->Levels(); // the open file's, or none yet
    }
    sentences_.clear();
    // An index into the old list means nothing in the new one, so the sentence loop counts as off
    // from here.
    loopSentence_ = -1;
    // Remembered so that PracticeTick can notice later that the marks have moved.
    sentenceMarks_ = {State.MarkStart, State.MarkEnd};
    if (levels_ != nullptr && MediaPlayer1.IsOpen()) {
        // A lesson without an end mark runs to the end of its voice file.
        const int32_t end = State.MarkEnd > State.MarkStart ? State.MarkEnd : levels_->LengthMs();
        sentences_ = FindSentences(levels_->Rms10ms, State.MarkStart, end);
    }
    std::vector<int> ticks;
    ticks.reserve(sentences_.size());
    for (const MsSpan& sentence : sentences_) {
        // A sentence at 12000 in a lesson that starts at 10000 gets its tick at the slider
        // position for 2000.
        ticks.push_back(TimeToSliderPos(SubtractTimes(sentence.StartMs, State.MarkStart)));
    }
    TrackBar1->SetTicks(std::move(ticks));
    if (shadowing_) {
        // A new lesson (or new levels): its first sentence is taken up when it is reached.
        drill_ = ShadowDrill(sentences_);
        DrillChanged();
    }
}

const std::vector<MsSpan>& TFormMain::Sentences() const {
    return sentences_;
}

// An empty result means that a file is open and sentences_ has at least one entry. The step, loop
// and shadowing actions rely on this before they look up a sentence.
QString TFormMain::SentencesMissingReason() const {
    if (!MediaPlayer1.IsOpen()) {
        return tr("No voice file is open.");
    }
    if (levels_ == nullptr) {
        return tr("The sentences are not known yet: the voice file is still being analysed.");
    }
    if (sentences_.empty()) {
        return tr("No sentences were found in this lesson.");
    }
    return {};
}

void TFormMain::StepSentence(SentenceStep step) {
    if (const QString why = SentencesMissingReason(); !why.isEmpty()) {
        ShowPracticeStatus(why);
        return;
    }
    const int target = SentenceStepTarget(sentences_, MediaPlayer1.Position(), step);
    if (target < 0) {
        ShowPracticeStatus(step == SentenceStep::Previous
                               ? tr("This is the lesson's first sentence.")
                               : tr("This is the lesson's last sentence."));
        return;
    }
    GoToSentence(target);
}

// The index must be valid for sentences_. With Follow unticked, a running loop stays on its old
// sentence while the position moves.
void TFormMain::GoToSentence(int index) {
    if (SentenceLoopOn() && LoopFollows->isChecked()) {
        SetLoopToSentence(index);
    }
    if (shadowing_) {
        drill_.Restart(index);
        DrillChanged();
    }
    MediaPlayer1.SetStartPos(sentences_[static_cast<std::size_t>(index)].StartMs);
    MediaPlayer1.Play();
    Button7->setText(MediaPlayer1.Mode() == PlayerMode::Playing ? tr("Pause")
                                                                : tr("Play"));
}

// The loop counts as on only while the slider shows a selection and A and B still match the
// sentence. With MarkStart 10000 and a sentence from 12000 to 15000, LoopFrom must be 2000 and
// LoopTo 5000; moving either point by other means turns this false without resetting
// loopSentence_.
bool TFormMain::SentenceLoopOn() const {
    if (loopSentence_ < 0 || loopSentence_ >= static_cast<int>(sentences_.size()) ||
        TrackBar1->SelStart() >= TrackBar1->SelEnd()) {
        return false;
    }
    const MsSpan& sentence = sentences_[static_cast<std::size_t>(loopSentence_)];
    return State.LoopFrom == SubtractTimes(sentence.StartMs, State.MarkStart) &&
           State.LoopTo == SubtractTimes(sentence.EndMs, State.MarkStart);
}

void TFormMain::SetLoopToSentence(int index) {
    const MsSpan& sentence = sentences_[static_cast<std::size_t>(index)];
    loopSentence_ = index;
    State.LoopFrom = SubtractTimes(sentence.StartMs, State.MarkStart);
    State.LoopTo = SubtractTimes(sentence.EndMs, State.MarkStart);
    // Shown as "Start" and "End" show a loop.
    TrackBar1->SetSelStart(TimeToSliderPos(State.LoopFrom));
    TrackBar1->SetSelEnd(TimeToSliderPos(State.LoopTo));
    BitBtn1->setText(tr("Clear"));
    SentenceLoop->setChecked(true);
}

void TFormMain::ToggleSentenceLoop() {
    if (SentenceLoopOn()) {
        // Cleared as "Clear" clears a loop; A and B stay.
        TrackBar1->SetSelEnd(0);
        TrackBar1->SetSelStart(0);
        BitBtn1->setText(tr("Select"));
        loopSentence_ = -1;
        SentenceLoop->setChecked(false);
        return;
    }
    if (const QString why = SentencesMissingReason(); !why.isEmpty()) {
        SentenceLoop->setChecked(false);
        ShowPracticeStatus(why);
        return;
    }
    SetLoopToSentence(
        SentenceStepTarget(sentences_, MediaPlayer1.Position(), SentenceStep::Repeat));
}

bool TFormMain::Shadowing() const {
    return shadowing_;
}

// Switching off clears shadowing_ before DrillChanged, so PracticeSpan already declines when it is
// asked for a span. Switching on sets it before GoToSentence, which restarts the drill only while
// shadowing is on.
void TFormMain::ToggleShadowing() {
    if (shadowing_) {
        shadowing_ = false;
        drill_ = ShadowDrill();
        ShadowBox->setChecked(false);
        PassLabel->clear();
        DrillChanged();
        return;
    }
    if (const QString why = SentencesMissingReason(); !why.isEmpty()) {
        ShowPracticeStatus(why);
        return;
    }
    shadowing_ = true;
    ShadowBox->setChecked(true);
    drill_ = ShadowDrill(sentences_);
    // From the start of the sentence being heard.
    GoToSentence(SentenceStepTarget(sentences_, MediaPlayer1.Position(), SentenceStep::Repeat));
}

void TFormMain::ShadowOptionsChanged() {
    SavePracticeOptions();
    if (shadowing_) {
        DrillChanged();
    }
}

// Gives "2/3" for the second of three passes, "2/∞" when the passes are endless, and nothing
// outside the drilled sentence or before a pass is counted.
QString TFormMain::PassText() const {
    const int pass = MediaPlayer1.CurrentPass();
    if (!shadowing_ || !drill_.InDrilled() || pass <= 0) {
        return {};
    }
    const int passes = ShadowOptions().Passes;
    return passes == 0 ? tr("%1/∞").arg(pass) : tr("%1/%2").arg(pass).arg(passes);
}

// Returns false and leaves span untouched when the drill has no say: shadowing off, the position
// outside the drilled sentence, or Datum Setting open. Options are read from the boxes at each
// call, so a changed choice needs just a new span.
bool TFormMain::PracticeSpan(PlaySpan& span) const {
    if (!shadowing_ || !drill_.InDrilled() || (FormSet != nullptr && FormSet->isVisible())) {
        return false;
    }
    const DrillSpan drill =
        DrillSpanFor(sentences_[static_cast<std::size_t>(drill_.Current())], ShadowOptions());
    span = PlaySpan{};
    span.EndMs = drill.EndMs;
    span.Action = SpanAction::Wrap;
    span.WrapToMs = drill.StartMs;
    span.GapMs = drill.GapMs;
    span.Passes = drill.Passes;
    span.PassSpeeds = drill.PassSpeeds;
    // The current speed as a single entry makes the list non-empty without changing how fast the
    // sentence is heard.
    if (span.Passes == 0 && span.GapMs == 0 && span.PassSpeeds.empty()) {
        // Else the player takes it for a plain loop and counts no passes.
        span.PassSpeeds = {MediaPlayer1.Speed()};
    }
    return true;
}

void TFormMain::DrillChanged() {
    UpdateSpan();
}

void TFormMain::PracticeTick(int32_t p) {
    // "Ok" in Datum Setting may have moved the lesson's marks.
    if (sentenceMarks_ != MsSpan{State.MarkStart, State.MarkEnd}) {
        UpdateSentences();
    }
    if (shadowing_) {
        const bool wasInDrilled = drill_.InDrilled();
        // The drilled sentence can be entered or left without Follow reporting a change, so
        // InDrilled is compared as well; either one alters what PracticeSpan answers.
        if (drill_.Follow(p) || wasInDrilled != drill_.InDrilled()) {
            DrillChanged();
        }
        // A pause keeps the pass it interrupted on show.
        const QString pass = PassText();
        if (MediaPlayer1.Mode() == PlayerMode::Playing && PassLabel->text() != pass) {
            PassLabel->setText(pass);
        }
    }
    // "Start", "End", "Select" and a new lesson change the loop behind the button's back.
    const bool looping = SentenceLoopOn();
    // Setting the state from code emits no clicked signal, so the correction does not run
    // ToggleSentenceLoop.
    if (SentenceLoop->isChecked() != looping) {
        SentenceLoop->setChecked(looping);
    }
}

} // namespace qvl
