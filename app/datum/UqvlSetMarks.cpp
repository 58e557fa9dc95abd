#include "UqvlSet.h"

#include "IntegerField.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "TimeValue.h"

#include <QPushButton>
#include <QVariant>

#include <cstdint>

namespace qvl {

namespace {

constexpr int32_t MarkFromPositionMinMax = 1000; // slider steps: 50 s of voice file
constexpr int32_t EndPreviewMs = 2000;

} // namespace

// Sums are taken wide so a typed extreme value cannot overflow before the clamp.
int32_t TFormSet::ClampToVoice(int64_t v) const {
    if (v < 0) {
        return 0;
    }
    if (v > State.VoiceLength) {
        return State.VoiceLength;
    }
    return static_cast<int32_t>(v);
}

void TFormSet::PlayFromStartMark() {
    MediaPlayer1.SetStartPos(State.MarkStart);
    MediaPlayer1.Play();
}

// The last two seconds before the end mark; in editing mode the supervisor stops there.
void TFormSet::PlayEndPreview() {
    const int64_t from = int64_t{State.MarkEnd} - EndPreviewMs;
    MediaPlayer1.SetStartPos(from < 0 ? 0 : static_cast<int32_t>(from));
    MediaPlayer1.Play();
}

int TFormSet::Tag(const QPushButton* button) {
    return button == nullptr ? 0 : button->property("Tag").toInt();
}

int32_t TFormSet::StartFieldsValue() const {
    return ComposeTime(SpinEdit1->Value(), SpinEdit2->Value(), SpinEdit3->Value());
}

int32_t TFormSet::EndFieldsValue() const {
    return ComposeTime(SpinEdit4->Value(), SpinEdit5->Value(), SpinEdit6->Value());
}

void TFormSet::SetStartFields(int32_t t) {
    const TimeFields f = SplitTime(t);
    SpinEdit1->SetValue(f.Minutes);
    SpinEdit2->SetValue(f.Seconds);
    SpinEdit3->SetValue(f.Millis);
}

void TFormSet::SetEndFields(int32_t t) {
    const TimeFields f = SplitTime(t);
    SpinEdit4->SetValue(f.Minutes);
    SpinEdit5->SetValue(f.Seconds);
    SpinEdit6->SetValue(f.Millis);
}

void TFormSet::Button3Click() {
    // A player without a file has no position worth marking.
    if (TrackBar1->Max() < MarkFromPositionMinMax || !MediaPlayer1.IsOpen()) {
        return;
    }
    const int32_t v = MediaPlayer1.Position();
    State.MarkStart = v;
    TrackBar1->SetSelStart(TimeToSliderPos(v));
    SetStartFields(v);
}

void TFormSet::Button4Click() {
    if (TrackBar1->Max() < MarkFromPositionMinMax || !MediaPlayer1.IsOpen()) {
        return;
    }
    const int32_t v = MediaPlayer1.Position();
    State.MarkEnd = v;
    TrackBar1->SetSelEnd(TimeToSliderPos(v));
    SetEndFields(v);
}

void TFormSet::BitBtn1Click(QPushButton* sender) {
    const int32_t v = ClampToVoice(int64_t{StartFieldsValue()} + Tag(sender));
    State.MarkStart = v;
    TrackBar1->SetSelStart(TimeToSliderPos(v));
    // Playing comes first: when it fails the fields still show what was typed.
    PlayFromStartMark();
    SetStartFields(v);
}

void TFormSet::BitBtn7Click(QPushButton* sender) {
    const int32_t v = ClampToVoice(int64_t{EndFieldsValue()} + Tag(sender));
    State.MarkEnd = v;
    TrackBar1->SetSelEnd(TimeToSliderPos(v));
    SetEndFields(v);
    PlayEndPreview();
}

void TFormSet::BitBtn3Click() {
    // Plays only through the slider's change handler, from the mark's slider step.
    MediaPlayer1.SetStartPos(State.MarkStart);
    TrackBar1->SetPosition(TimeToSliderPos(State.MarkStart));
}

void TFormSet::Button9Click() {
    const int32_t v = EndFieldsValue();
    State.MarkEnd = v;
    TrackBar1->SetSelEnd(TimeToSliderPos(v));
    SetEndFields(v);
    PlayEndPreview();
}

void TFormSet::BitBtn9Click() {
    const int32_t v = EndFieldsValue();
    State.MarkStart = v;
    TrackBar1->SetSelStart(TimeToSliderPos(v));
    SetStartFields(v);
    PlayFromStartMark();
}

void TFormSet::BitBtn10Click() {
    const int32_t v = RoundToSliderStep(StartFieldsValue());
    State.MarkStart = v;
    SetStartFields(v);
    PlayFromStartMark();
}

void TFormSet::BitBtn13Click() {
    const int32_t v = RoundToSliderStep(EndFieldsValue());
    State.MarkEnd = v;
    SetEndFields(v);
    PlayEndPreview();
}

} // namespace qvl
