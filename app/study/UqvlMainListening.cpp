#include "UqvlMain.h"

#include "ListeningSpan.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "TimeValue.h"
#include "PracticeStrip.h"
#include "UqvlSet.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

namespace qvl {

namespace {

QString TimeText(int32_t t) {
    return QString::fromLatin1(FormatTime(t));
}

// A loop is on exactly while its shown span is not empty.
bool LoopActive(const PositionSlider& slider) {
    return slider.SelStart() < slider.SelEnd();
}

} // namespace

// The one place that decides where the player's feed ends the stretch it plays.
void TFormMain::UpdateSpan() {
    std::optional<PlaySpan> play;
    PlaySpan drill;
    if (Practice->Controller().ShadowSpan(drill)) {
        play = drill;
    } else {
        ListeningRules rules;
        rules.Editing = FormSet != nullptr && FormSet->isVisible();
        rules.MarkStart = State.MarkStart;
        rules.MarkEnd = State.MarkEnd;
        rules.Repeat = CheckBox1->isChecked();
        rules.LastLesson = ListBox1->currentRow() >= ListBox1->count() - 1;
        rules.LoopActive = LoopActive(*TrackBar1);
        rules.LoopFrom = State.LoopFrom;
        rules.LoopTo = State.LoopTo;
        const ListeningSpan span = ChooseListeningSpan(rules);
        if (span.Action != ListeningSpan::Kind::None) {
            play = PlaySpan{};
            play->EndMs = span.EndMs;
            play->Action = span.Action == ListeningSpan::Kind::Wrap ? SpanAction::Wrap : SpanAction::Stop;
            play->WrapToMs = span.WrapToMs;
        }
    }
    if (span_ == play) {
        return;
    }
    span_ = play;
    if (play) {
        MediaPlayer1.SetSpan(*play);
    } else {
        MediaPlayer1.ClearSpan();
    }
}

void TFormMain::Timer1Timer() {
    // A mark, the loop or "Repeat" may have changed without a handler of this window.
    UpdateSpan();
    int32_t p = MediaPlayer1.Position();
    // The sound server can go away while a lesson plays; the caption says so at once.
    UpdateCaption();
    if (FormSet == nullptr || FormSet->TrackBar1->Max() <= 10) {
        return;
    }
    // After a failed open there is nothing to follow; acting on it would only raise the
    // player's missing-device error at every tick.
    if (!MediaPlayer1.IsOpen()) {
        return;
    }

    if (FormSet->isVisible()) {
        // At the end mark, or at the end of a stretch the editor plays for review.
        const int32_t stopAt = FormSet->EditingStopMs(p);
        if (stopAt > 0 && p >= stopAt) {
            MediaPlayer1.Stop();
        }
        State.Updating = true;
        // A handle held by the mouse stays under it.
        if (!FormSet->TrackBar1->isSliderDown()) {
            FormSet->TrackBar1->SetPosition(TimeToSliderPos(p));
        }
        FormSet->Label8->setText(TimeText(p));
        FormSet->ShowPlayPosition(p);
        State.Updating = false;
        return;
    }

    // Right after a start the position may still stand a few ms before the start mark;
    // the lesson is at its beginning, not at a time that reads as "0:00.95".
    Label2->setText(TimeText(std::max(0, SubtractTimes(p, State.MarkStart))));
    Practice->Tick(p);

    if (LoopActive(*TrackBar1) && p > AddTimes(State.MarkStart, State.LoopTo)) {
        p = AddTimes(State.MarkStart, State.LoopFrom);
        MediaPlayer1.SetStartPos(p);
        MediaPlayer1.Play();
    }

    if (State.MarkEnd > 0 && p >= State.MarkEnd) {
        if (CheckBox1->isChecked()) {
            MediaPlayer1.SetStartPos(State.MarkStart);
            MediaPlayer1.Play();
        } else {
            Button8Click();
        }
        return;
    }

    if (TrackBar1->isSliderDown()) {
        return; // a handle held by the mouse stays under it
    }
    State.Updating = true;
    TrackBar1->SetPosition(TimeToSliderPos(SubtractTimes(p, State.MarkStart)));
    State.Updating = false;
}

void TFormMain::Button3Click() {
    State.LoopFrom = SubtractTimes(MediaPlayer1.Position(), State.MarkStart);
    TrackBar1->SetSelStart(TimeToSliderPos(State.LoopFrom));
    TrackBar1->SetSelEnd(TimeToSliderPos(State.LoopTo));
    BitBtn1->setText(State.LoopFrom < State.LoopTo ? tr("Clear")
                                                   : tr("Select"));
    UpdateSpan();
}

void TFormMain::Button4Click() {
    State.LoopTo = SubtractTimes(MediaPlayer1.Position(), State.MarkStart);
    TrackBar1->SetSelStart(TimeToSliderPos(State.LoopFrom));
    TrackBar1->SetSelEnd(TimeToSliderPos(State.LoopTo));
    BitBtn1->setText(State.LoopFrom < State.LoopTo ? tr("Clear")
                                                   : tr("Select"));
    UpdateSpan();
}

void TFormMain::BitBtn1Click() {
    // The span's end decides, not the caption: a pair that ends in step 0 can only be
    // shown again, never cleared.
    if (TrackBar1->SelEnd() != 0) {
        TrackBar1->SetSelEnd(0);
        TrackBar1->SetSelStart(0);
        BitBtn1->setText(tr("Select"));
    } else {
        TrackBar1->SetSelStart(TimeToSliderPos(State.LoopFrom));
        TrackBar1->SetSelEnd(TimeToSliderPos(State.LoopTo));
        BitBtn1->setText(tr("Clear"));
    }
    UpdateSpan();
}

void TFormMain::Button7Click() {
    if (SayNoCourse()) {
        return;
    }
    MediaPlayer1.PauseToggle();
    ShowPlayState();
}

void TFormMain::ShowPlayState() {
    if (MediaPlayer1.Mode() == PlayerMode::Playing) {
        //: The study window's 33 px button while a lesson plays: pauses it.
        Button7->setText(tr("Pause"));
    } else {
        //: The same button while playback is paused or stopped: plays on.
        Button7->setText(tr("Play"));
    }
}

void TFormMain::PlayFrom(int32_t ms) {
    MediaPlayer1.SetStartPos(ms);
    MediaPlayer1.Play();
    ShowPlayState();
}

void TFormMain::TrackBar1Change() {
    // With no voice file open (its open failed) there is nothing to move to.
    if (State.Updating || (FormSet != nullptr && FormSet->isVisible()) || !MediaPlayer1.IsOpen()) {
        return;
    }
    MediaPlayer1.SetStartPos(AddTimes(State.MarkStart, SliderPosToTime(TrackBar1->Position())));
    MediaPlayer1.Play();
}

} // namespace qvl
