/*
 * Keeps the list of sentences found inside the lesson's marks and drives stepping, the sentence
 * loop, the shadowing drill and the listening speed through the host. New levels, or marks that
 * Tick finds moved, rebuild the list. A step then picks an index from the position heard, and
 * GoToSentence moves the loop, the drill and the player to it. The host's SpanChanged follows a
 * change to the drill or its options, since ShadowSpan may then answer differently. Indexes such
 * as loopSentence_ hold only for the present list.
 */
#include "PracticeController.h"

#include "LessonSentences.h"
#include "PracticeHost.h"
#include "TimeValue.h"
#include "UserSettings.h"
#include "VoiceLevels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qvl {

namespace {

constexpr const char* LoopFollowsKey = "Practice/LoopFollows";
constexpr const char* PassesKey = "Practice/Passes";     // 0: until told
// A stored 3 gives a pause of one and a half sentence lengths.
constexpr const char* PauseKey = "Practice/PauseHalves"; // halves of the sentence's length
constexpr const char* LadderKey = "Practice/Ladder";
constexpr const char* SpeedKey = "Listening/Speed";
constexpr double SpeedStep = 0.05;

// Rounds to a step, then clamps: 0.97 / 0.05 is 19.4, which goes to 19 and gives 0.95. Equal steps
// give the very same double, which the exact comparisons in SetSpeed need.
double OnStep(double speed) {
    const double stepped = std::round(speed / SpeedStep) * SpeedStep;
    return std::clamp(stepped, MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed);
}

} // namespace

PracticeController::PracticeController(PracticeHost& host, UserSettings& settings)
    : host_(host), settings_(settings) {
    loopFollows_ = settings_.Bool(LoopFollowsKey, true);
    const DrillOptions defaults;
    options_.Passes = settings_.Int(PassesKey, defaults.Passes, 0, DrillOptions::MaxPasses);
    options_.PauseHalves =
        settings_.Int(PauseKey, defaults.PauseHalves, 0, DrillOptions::MaxPauseHalves);
    // The ladder is an index into DrillLadders(), so the last one allowed is its size less one.
    options_.Ladder = settings_.Int(LadderKey, defaults.Ladder, 0,
                                    static_cast<int>(DrillLadders().size()) - 1);
}

void PracticeController::Changed() {
    if (OnChanged) {
        OnChanged();
    }
}

void PracticeController::Note(PracticeNote note) {
    if (OnNote) {
        OnNote(note);
    }
}

void PracticeController::SetVoiceLevels(std::shared_ptr<const VoiceLevels> levels) {
    levels_ = std::move(levels);
    UpdateSentences();
}

void PracticeController::UpdateSentences() {
    // A null pointer from the host still replaces levels_, so levels of a file opened earlier are
    // not used for this one. With no answer at all, those from SetVoiceLevels stay.
    if (auto analysed = host_.AnalysedLevels()) {
        levels_ = std::move(*analysed); // the open file's, or none yet
    }
    sentences_.clear();
    // The old index would point at some other sentence in the new list.
    loopSentence_ = -1;
    const MsSpan marks = host_.LessonMarks();
    // Stored even when no sentences can be found; otherwise Tick would see a difference and
    // rebuild at every tick.
    sentenceMarks_ = marks;
    if (levels_ != nullptr && host_.VoiceOpen()) {
        // A lesson without an end mark runs to the end of its voice file.
        const int32_t end = marks.EndMs > marks.StartMs ? marks.EndMs : levels_->LengthMs();
        const std::optional<std::string> text = host_.EnglishText();
        const LessonSentences found =
            FindLessonSentences(levels_->Rms10ms, marks.StartMs, end, text.value_or(""));
        sentences_ = found.Spans();
        // Text not loaded yet is searched as "", but gives no note, as the lesson may still turn
        // out to have some.
        if (text.has_value() && !sentences_.empty()) {
            if (found.Source == SentenceSource::NoText) {
                Note(PracticeNote::PausesNoText);
            } else if (found.Source == SentenceSource::NoFit) {
                Note(PracticeNote::PausesNoFit);
            }
        }
    }
    std::vector<int32_t> starts;
    starts.reserve(sentences_.size());
    for (const MsSpan& sentence : sentences_) {
        starts.push_back(sentence.StartMs);
    }
    host_.ShowSentenceStarts(starts);
    if (shadowing_) {
        // A new lesson (or new levels): its first sentence is taken up when it is reached.
        drill_ = ShadowDrill(sentences_);
        host_.SpanChanged();
    }
}

// True when sentences cannot be used. The levels are asked about before the list, because without
// levels the list is empty too and the note would give the wrong reason.
bool PracticeController::Missing() {
    if (!host_.VoiceOpen()) {
        Note(PracticeNote::NoVoiceFile);
    } else if (levels_ == nullptr) {
        Note(PracticeNote::StillAnalysing);
    } else if (sentences_.empty()) {
        Note(PracticeNote::NoSentences);
    } else {
        return false;
    }
    return true;
}

void PracticeController::StepSentence(SentenceStep step) {
    if (Missing()) {
        return;
    }
    const int target = SentenceStepTarget(sentences_, host_.Position(), step);
    if (target < 0) {
        Note(step == SentenceStep::Previous ? PracticeNote::FirstSentence
                                            : PracticeNote::LastSentence);
        return;
    }
    GoToSentence(target);
    Changed();
}

// Needs a valid index. The loop and the drill move before PlayFrom, so playback starts with the
// new sentence's bounds in place.
void PracticeController::GoToSentence(int index) {
    if (SentenceLoopOn() && loopFollows_) {
        SetLoopToSentence(index);
    }
    if (shadowing_) {
        drill_.Restart(index);
        host_.SpanChanged();
    }
    host_.PlayFrom(sentences_[static_cast<std::size_t>(index)].StartMs);
}

// Compares the host's loop with the sentence instead of keeping a flag, so moving A or B by hand
// turns this off. With the start mark at 10000 ms, a sentence from 12000 to 15000 matches a loop
// from 2000 to 5000.
bool PracticeController::SentenceLoopOn() const {
    if (loopSentence_ < 0 || loopSentence_ >= static_cast<int>(sentences_.size())) {
        return false;
    }
    const std::optional<MsSpan> loop = host_.Loop();
    if (!loop) {
        return false;
    }
    const MsSpan& sentence = sentences_[static_cast<std::size_t>(loopSentence_)];
    const int32_t start = host_.LessonMarks().StartMs;
    return loop->StartMs == SubtractTimes(sentence.StartMs, start) &&
           loop->EndMs == SubtractTimes(sentence.EndMs, start);
}

void PracticeController::SetLoopToSentence(int index) {
    const MsSpan& sentence = sentences_[static_cast<std::size_t>(index)];
    const int32_t start = host_.LessonMarks().StartMs;
    loopSentence_ = index;
    host_.ShowLoop({SubtractTimes(sentence.StartMs, start), SubtractTimes(sentence.EndMs, start)});
}

void PracticeController::ToggleSentenceLoop() {
    if (SentenceLoopOn()) {
        host_.ClearLoop();
        loopSentence_ = -1;
    } else if (!Missing()) {
        SetLoopToSentence(SentenceStepTarget(sentences_, host_.Position(), SentenceStep::Repeat));
    }
    // Also told when nothing was looped: the strip's button has already toggled itself on the
    // click and must be set back.
    Changed();
}

void PracticeController::SetLoopFollows(bool follows) {
    loopFollows_ = follows;
    SaveOptions();
    Changed();
}

void PracticeController::ToggleShadowing() {
    if (shadowing_) {
        shadowing_ = false;
        // The empty drill holds no sentences, and SpanChanged lets the host drop the span it was
        // playing.
        drill_ = ShadowDrill();
        host_.SpanChanged();
        Changed();
        return;
    }
    if (Missing()) {
        return;
    }
    // Set before GoToSentence, which restarts the drill only while shadowing is on.
    shadowing_ = true;
    drill_ = ShadowDrill(sentences_);
    // From the start of the sentence being heard.
    GoToSentence(SentenceStepTarget(sentences_, host_.Position(), SentenceStep::Repeat));
    Changed();
}

void PracticeController::SetOptions(const DrillOptions& options) {
    options_ = options;
    SaveOptions();
    // The drill keeps no copy of the options; ShadowSpan passes them in at each call, so
    // announcing a changed span is enough.
    if (shadowing_) {
        host_.SpanChanged();
    }
    Changed();
}

void PracticeController::SaveOptions() {
    settings_.SetBool(LoopFollowsKey, loopFollows_);
    settings_.SetInt(PassesKey, options_.Passes);
    settings_.SetInt(PauseKey, options_.PauseHalves);
    settings_.SetInt(LadderKey, options_.Ladder);
}

int PracticeController::Pass() const {
    const int pass = host_.CurrentPass();
    return shadowing_ && drill_.InDrilled() && pass > 0 ? pass : 0;
}

bool PracticeController::ShadowSpan(PlaySpan& span) const {
    // Asked first, so a held span counts even with shadowing off or while editing.
    if (HeldSpan && HeldSpan(span)) {
        return true;
    }
    // Editing only suspends the drill: shadowing_ stays on, and the span is given again
    // afterwards.
    if (!shadowing_ || !drill_.InDrilled() || host_.Editing()) {
        return false;
    }
    const DrillSpan drill = drill_.CurrentSpan(options_);
    span = PlaySpan{};
    span.EndMs = drill.EndMs;
    span.Action = SpanAction::Wrap;
    span.WrapToMs = drill.StartMs;
    span.GapMs = drill.GapMs;
    span.Passes = drill.Passes;
    span.PassSpeeds = drill.PassSpeeds;
    span.ThenMs = drill.ThenMs;
    if (span.Passes == 0 && span.GapMs == 0 && span.PassSpeeds.empty()) {
        // Else the player takes it for a plain loop and counts no passes.
        span.PassSpeeds = {host_.Speed()};
    }
    return true;
}

void PracticeController::Tick(int32_t ms) {
    // "Ok" in Datum Setting may have moved the lesson's marks.
    if (sentenceMarks_ != host_.LessonMarks()) {
        UpdateSentences();
    }
    if (shadowing_) {
        // Read before Follow, which can change it. Entering or leaving a drilled sentence changes
        // ShadowSpan's answer even when Follow returns false.
        const bool wasInDrilled = drill_.InDrilled();
        if (drill_.Follow(ms) || wasInDrilled != drill_.InDrilled()) {
            host_.SpanChanged();
        }
    }
}

void PracticeController::SetSpeed(double speed) {
    const double stepped = OnStep(speed);
    shownSpeed_ = stepped;
    if (host_.Speed() != stepped) {
        host_.SetSpeed(stepped);
    }
    // The default of -1 lies outside the range and equals no stepped speed.
    if (settings_.Double(SpeedKey, -1, MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed) != stepped) {
        settings_.SetDouble(SpeedKey, stepped);
    }
    // Told even when the speed stays the same, so a box showing a value between steps returns to
    // the nearest step.
    Changed();
}

// Goes through SetSpeed, so a stored value between steps is rounded and written back.
void PracticeController::RestoreSpeed() {
    SetSpeed(settings_.Double(SpeedKey, 1.0, MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed));
}

// At the top speed the clamp in OnStep leaves the value where it is.
void PracticeController::SpeedUp() {
    SetSpeed(Speed() + SpeedStep);
}

void PracticeController::SpeedDown() {
    SetSpeed(Speed() - SpeedStep);
}

void PracticeController::ResetSpeed() {
    SetSpeed(1.0);
}

double PracticeController::Speed() const {
    return host_.Speed();
}

} // namespace qvl
