#include "PracticeLink.h"

#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "TextPane.h"
#include "TimeValue.h"
#include "UqvlMain.h"
#include "UqvlSet.h"
#include "VoiceAnalysisHost.h"

#include <QPushButton>

namespace qvl {

MsSpan PracticeLink::LessonMarks() const {
    return {form_.State.MarkStart, form_.State.MarkEnd};
}

bool PracticeLink::Editing() const {
    return form_.FormSet != nullptr && form_.FormSet->isVisible();
}

bool PracticeLink::VoiceOpen() const {
    return form_.MediaPlayer1.IsOpen();
}

bool PracticeLink::Playing() const {
    return form_.MediaPlayer1.Mode() == PlayerMode::Playing;
}

int32_t PracticeLink::Position() const {
    return form_.MediaPlayer1.Position();
}

void PracticeLink::PlayFrom(int32_t ms) {
    form_.PlayFrom(ms);
}

double PracticeLink::Speed() const {
    return form_.MediaPlayer1.Speed();
}

void PracticeLink::SetSpeed(double speed) {
    form_.MediaPlayer1.SetSpeed(speed);
}

int PracticeLink::CurrentPass() const {
    return form_.MediaPlayer1.CurrentPass();
}

void PracticeLink::SpanChanged() {
    form_.UpdateSpan();
}

std::optional<MsSpan> PracticeLink::Loop() const {
    // A loop is on exactly while its shown span is not empty.
    if (form_.TrackBar1->SelStart() >= form_.TrackBar1->SelEnd()) {
        return std::nullopt;
    }
    return MsSpan{form_.State.LoopFrom, form_.State.LoopTo};
}

void PracticeLink::ShowLoop(const MsSpan& loop) {
    form_.State.LoopFrom = loop.StartMs;
    form_.State.LoopTo = loop.EndMs;
    // Shown as "Start" and "End" show a loop.
    form_.TrackBar1->SetSelStart(TimeToSliderPos(loop.StartMs));
    form_.TrackBar1->SetSelEnd(TimeToSliderPos(loop.EndMs));
    //: The caption of "Select" while the loop is on: a click switches it off.
    form_.BitBtn1->setText(TFormMain::tr("Clear"));
}

void PracticeLink::ClearLoop() {
    // Cleared as "Clear" clears a loop.
    form_.TrackBar1->SetSelEnd(0);
    form_.TrackBar1->SetSelStart(0);
    form_.BitBtn1->setText(TFormMain::tr("Select"));
}

void PracticeLink::ShowSentenceStarts(const std::vector<int32_t>& startsMs) {
    std::vector<int> ticks;
    ticks.reserve(startsMs.size());
    for (const int32_t start : startsMs) {
        ticks.push_back(TimeToSliderPos(SubtractTimes(start, form_.State.MarkStart)));
    }
    form_.TrackBar1->SetTicks(std::move(ticks));
}

std::optional<std::string> PracticeLink::EnglishText() const {
    // Selection clears the path before it loads the pane.
    if (form_.State.EnglishPath.Empty()) {
        return std::nullopt;
    }
    return form_.Memo1->Text();
}

std::optional<std::shared_ptr<const VoiceLevels>> PracticeLink::AnalysedLevels() const {
    if (form_.State.Analysis == nullptr) {
        return std::nullopt;
    }
    return form_.State.Analysis->Levels();
}

} // namespace qvl
