#include "UqvlSet.h"

#include "LessonTable.h"
#include "MarkSnap.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "TimeValue.h"
#include "UqvlMain.h"
#include "UqvlPropose.h"
#include "VoiceAnalysisHost.h"
#include "VoiceLevels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

#include <optional>
#include <vector>

namespace qvl {

namespace {

// A stretch played from the review list stays its own until playback leaves it.
constexpr int32_t SpanSlackMs = 500;

} // namespace

std::shared_ptr<const VoiceLevels> TFormSet::VoiceFileLevels() const {
    if (State.Analysis == nullptr || !MediaPlayer1.IsOpen() ||
        State.Analysis->FilePath() != MediaPlayer1.FileName) {
        return nullptr;
    }
    return State.Analysis->Levels();
}

bool TFormSet::VoiceFileOpen() const {
    return MediaPlayer1.IsOpen();
}

const std::vector<MsSpan>& TFormSet::VoiceFileRuns() {
    const std::shared_ptr<const VoiceLevels> levels = VoiceFileLevels();
    if (levels != runsOf_) {
        runsOf_ = levels;
        runs_ =
            levels ? FindSpeechRuns(levels->Rms10ms, 0, levels->LengthMs()) : std::vector<MsSpan>{};
    }
    return runs_;
}

void TFormSet::ShowPlayPosition(int32_t ms) {
    if (playingSpan_ &&
        (ms < playingSpan_->StartMs - SpanSlackMs || ms > playingSpan_->EndMs + SpanSlackMs)) {
        playingSpan_.reset();
    }
    RefreshWaveform();
    Waveform1->SetPosition(ms);
}

void TFormSet::RefreshWaveform() {
    Waveform1->SetLevels(VoiceFileLevels());
    Waveform1->SetLengthMs(State.VoiceLength);
    // Whichever way a mark moved, the zoomed view goes to it.
    if (State.MarkStart != shownStart_) {
        working_ = Waveform::Mark::Start;
        Waveform1->FocusOn(State.MarkStart);
    } else if (State.MarkEnd != shownEnd_) {
        working_ = Waveform::Mark::End;
        Waveform1->FocusOn(State.MarkEnd);
    }
    shownStart_ = State.MarkStart;
    shownEnd_ = State.MarkEnd;
    Waveform1->SetMarks(State.MarkStart, State.MarkEnd);

    // The other lessons the lesson table puts into this voice file.
    std::vector<Waveform::Span> spans;
    const std::string file = VoiceFileText();
    const int current = FormMain.ListBox1->currentRow();
    for (int book = 0; book < BookCount && !file.empty(); ++book) {
        for (int slot = 0; slot < UsedSlotCount(book); ++slot) {
            const TLessonRec& rec = State.Table.At(book, slot);
            if ((book == State.CurBook && slot == current) || rec.EndMs <= 0 ||
                rec.VoiceFile.Str() != file) {
                continue;
            }
            QString label = QString::number(LessonNumber(book, slot));
            if (book != State.CurBook) {
                label = QString::number(book + 1) + QLatin1Char(':') + label;
            }
            spans.push_back({rec.StartMs, rec.EndMs, label});
        }
    }
    Waveform1->SetSpans(std::move(spans));
}

void TFormSet::Waveform1Seek(int32_t ms) {
    MediaPlayer1.SetStartPos(ms);
    MediaPlayer1.Play();
}

void TFormSet::ShowStartMark(int32_t v) {
    State.MarkStart = v;
    TrackBar1->SetSelStart(TimeToSliderPos(v));
    SetStartFields(v);
}

void TFormSet::ShowEndMark(int32_t v) {
    State.MarkEnd = v;
    TrackBar1->SetSelEnd(TimeToSliderPos(v));
    SetEndFields(v);
}

void TFormSet::PreviewMark(Waveform::Mark mark) {
    if (mark == Waveform::Mark::Start) {
        PlayFromStartMark();
    } else {
        PlayEndPreview();
    }
}

// As the nudges: clamped to the voice file, the fields follow, the preview plays.
void TFormSet::Waveform1MarkDragged(Waveform::Mark mark, int32_t ms, bool finished) {
    const int32_t v = ClampToVoice(ms);
    if (mark == Waveform::Mark::Start) {
        ShowStartMark(v);
    } else {
        ShowEndMark(v);
    }
    working_ = mark;
    shownStart_ = State.MarkStart;
    shownEnd_ = State.MarkEnd;
    Waveform1->SetMarks(State.MarkStart, State.MarkEnd);
    if (finished) {
        PreviewMark(mark);
    }
}

void TFormSet::ButtonSnapClick() {
    if (!VoiceFileLevels()) {
        //: "Snap" before the voice file's pauses are known: it is still being analysed.
        QString why = QCoreApplication::translate(
            "TFormSet", "The voice file is not analysed yet: nothing to snap to.");
        if (!VoiceFileOpen()) {
            //: Why "Propose" or "Snap" did nothing: no voice file is open.
            why = QCoreApplication::translate("TFormMain", "No voice file is open.");
        }
        LabelStatus->setText(why);
        return;
    }
    const std::vector<MsSpan>& runs = VoiceFileRuns();
    const std::optional<int32_t> start = SnapStart(runs, State.MarkStart);
    const std::optional<int32_t> end =
        State.MarkEnd > 0 ? SnapEnd(runs, State.MarkEnd, State.VoiceLength) : std::nullopt;
    QStringList said;
    if (start) {
        ShowStartMark(ClampToVoice(*start));
    } else {
        //: Beside "Snap": no pause was found near the start mark, so it was not moved.
        said << QCoreApplication::translate("TFormSet",
                                            "No pause within 1.5 s of the start mark: it stays.");
    }
    if (end) {
        ShowEndMark(ClampToVoice(*end));
    } else if (State.MarkEnd > 0) {
        //: Beside "Snap": no pause was found near the end mark, so it was not moved.
        said << QCoreApplication::translate("TFormSet",
                                            "No pause within 1.5 s of the end mark: it stays.");
    }
    if (said.isEmpty()) {
        //: Beside "Snap": both marks already lie in the pauses before and after the speech.
        said << QCoreApplication::translate(
            "TFormSet", "Both marks sit in the pauses beside the lesson's speech.");
    }
    LabelStatus->setText(said.join(QLatin1Char(' ')));
    RefreshWaveform();
    if (start || end) {
        const bool workedOnMoved = working_ == Waveform::Mark::Start ? bool(start) : bool(end);
        PreviewMark(workedOnMoved ? working_
                                  : (start ? Waveform::Mark::Start : Waveform::Mark::End));
    }
}

void TFormSet::ButtonProposeClick() {
    if (FormPropose == nullptr) {
        FormPropose = new TFormPropose(*this, this);
    }
    FormPropose->show();
    FormPropose->raise();
    FormPropose->SetFirstSlot(FormMain.ListBox1->currentRow());
    FormPropose->ButtonRunClick();
}

void TFormSet::ApplyProposal(int slot, const std::string& voiceFile, int32_t startMs,
                             int32_t endMs) {
    StoreLesson(slot, voiceFile, startMs, endMs);
    // The working marks of the lesson on show follow, or a later "Ok" would undo this.
    if (slot == FormMain.ListBox1->currentRow()) {
        ShowStartMark(startMs);
        ShowEndMark(endMs);
    }
    RefreshWaveform();
}

void TFormSet::PlaySpan(int32_t startMs, int32_t endMs) {
    playingSpan_ = MsSpan{startMs, endMs};
    MediaPlayer1.SetStartPos(startMs);
    MediaPlayer1.Play();
}

int32_t TFormSet::EditingStopMs(int32_t ms) const {
    if (playingSpan_ && ms >= playingSpan_->StartMs - SpanSlackMs &&
        ms <= playingSpan_->EndMs + SpanSlackMs) {
        return playingSpan_->EndMs;
    }
    return State.MarkEnd;
}

} // namespace qvl
