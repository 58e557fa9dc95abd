#include "UqvlMain.h"
#include "WriteConsent.h"

#include "FileAccess.h"
#include "LessonLabels.h"
#include "LessonProposal.h"
#include "MediaPlayer.h"
#include "PositionSlider.h"
#include "PracticeStrip.h"
#include "ProgramState.h"
#include "Reflow.h"
#include "TextCodec.h"
#include "TextPane.h"
#include "TimeValue.h"
#include "UqvlSet.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace qvl {

namespace {

// Loads a lesson text. Only a missing file is no error: anything else that is there
// and cannot be read as a text (a folder, a FIFO, a device, no permission) raises the
// open error, which ends the selection before the title follows the pane.
bool LoadIfPresent(TextPane& pane, const std::string& courseDir, const std::string& dataPath) {
    const std::string path = ResolvePath(courseDir, dataPath);
    try {
        pane.LoadFromFile(path);
    } catch (const ReadError& e) {
        if (e.Problem() == ReadProblem::Missing) {
            return false;
        }
        throw;
    }
    return true;
}

void Reflow(TextPane& pane, std::string (*reflowLines)(const std::vector<std::string>&)) {
    if (pane.LineCount() == 0) {
        return;
    }
    const std::string result = reflowLines(pane.Lines());
    if (result != pane.Text()) {
        pane.SetText(result);
    }
    pane.SetModified(false);
}

} // namespace

void TFormMain::ListBox1Click() {
    const int slot = ListBox1->currentRow();
    if (slot < 0) {
        return; // nothing to select: the table is left alone
    }

    AutoSaveTexts();
    Memo1->Clear();
    Memo2->Clear();
    // The panes hold no lesson's text now; should this selection stop half-way, an
    // automatic save must not write them over the previous lesson's files.
    State.EnglishPath = "";
    State.ChinesePath = "";

    const TLessonRec rec = State.Table.At(State.CurBook, slot);
    // A voice file that cannot be opened is reported once the lesson's texts, marks and
    // times are in place: the learner can still read the lesson and mark it.
    std::exception_ptr openFailure;
    if (!rec.VoiceFile.Empty()) {
        FormSet->SetVoiceFileText(rec.VoiceFile.Str());
        try {
            FormSet->ComboBox1Change();
        } catch (...) {
            openFailure = std::current_exception();
        }
    }

    Label1->setText(QString::fromLatin1(FormatTime(SubtractTimes(rec.EndMs, rec.StartMs))));
    State.MarkStart = rec.StartMs;
    State.MarkEnd = rec.EndMs;
    FormSet->TrackBar1->SetSelStart(TimeToSliderPos(rec.StartMs));
    FormSet->TrackBar1->SetSelEnd(TimeToSliderPos(rec.EndMs));
    if (AddTimes(rec.StartMs, rec.EndMs) > 0) {
        FormSet->SetStartFields(rec.StartMs);
        FormSet->SetEndFields(rec.EndMs);
    }
    BitBtn1->setText(tr("Select"));
    Button7->setText(tr("Pause"));

    State.LoopTo = SubtractTimes(State.MarkEnd, State.MarkStart);
    TrackBar1->SetMax(TimeToSliderPos(State.LoopTo));
    TrackBar1->SetPosition(0);
    State.LoopFrom = 0;
    TrackBar1->SetSelEnd(0);
    TrackBar1->SetSelStart(0);
    Practice->Controller().UpdateSentences();

    State.LessonCaption = LessonCaptionOf(State.CurBook, slot);
    State.EnglishPath = EnglishPathOf(State.CurBook, slot);
    if (LoadIfPresent(*Memo1, State.CourseDir, State.EnglishPath.Str()) && CheckAMET->isChecked()) {
        ReflowEnglish();
    }
    Practice->Controller().UpdateSentences(); // now placed by the text's sentences
    SyncTitle();
    State.ChinesePath = ChinesePathOf(State.CurBook, slot);
    if (LoadIfPresent(*Memo2, State.CourseDir, State.ChinesePath.Str()) && CheckAMET->isChecked()) {
        ReflowChinese();
    }
    FormSet->Label2->setText(LessonHeading(State.CurBook, slot));

    if (State.MarkStart > 0 && MediaPlayer1.IsOpen()) {
        MediaPlayer1.SetStartPos(State.MarkStart);
        const int before = FormSet->TrackBar1->Position();
        FormSet->TrackBar1->SetPosition(TimeToSliderPos(State.MarkStart));
        if (FormSet->TrackBar1->Position() == before) {
            // The slider already stood at the mark's step, so its handler did not play;
            // the lesson still starts at its start mark.
            MediaPlayer1.SetStartPos(State.MarkStart);
            MediaPlayer1.Play();
        }
    }
    if (rec.EndMs <= 0) {
        Practice->ShowNote(PracticeNote::NoMarks);
    }
    if (openFailure) {
        std::rethrow_exception(openFailure);
    }
}

void TFormMain::TakeStoredMarks() {
    const TLessonRec& rec = State.Table.At(State.CurBook, ListBox1->currentRow());
    State.MarkStart = rec.StartMs;
    State.MarkEnd = rec.EndMs;
    Label1->setText(QString::fromLatin1(FormatTime(SubtractTimes(rec.EndMs, rec.StartMs))));
    // A loop taken within the old marks means nothing within the new ones.
    BitBtn1->setText(tr("Select"));
    State.LoopTo = SubtractTimes(State.MarkEnd, State.MarkStart);
    State.LoopFrom = 0;
    State.Updating = true;
    const auto done = qScopeGuard([this] { State.Updating = false; });
    TrackBar1->SetMax(TimeToSliderPos(State.LoopTo));
    TrackBar1->SetSelEnd(0);
    TrackBar1->SetSelStart(0);
    if (MediaPlayer1.IsOpen()) {
        TrackBar1->SetPosition(TimeToSliderPos(SubtractTimes(MediaPlayer1.Position(), State.MarkStart)));
    }
    Practice->Controller().UpdateSentences();
    UpdateSpan();
}

void TFormMain::Button6Click() {
    const int i = ListBox1->currentRow();
    if (i <= 0) {
        return;
    }
    SelectListRow(i - 1);
    ListBox1Click();
}

void TFormMain::Button8Click() {
    const int i = ListBox1->currentRow();
    if (i >= ListBox1->count() - 1) {
        return;
    }
    SelectListRow(i + 1);
    ListBox1Click();
}

void TFormMain::AutoSaveTexts() {
    AutoSavePane(*Memo1, State.EnglishPath.Str());
    AutoSavePane(*Memo2, State.ChinesePath.Str());
}

void TFormMain::AutoSavePane(TextPane& pane, const std::string& dataPath) {
    if (pane.Modified() && FormSet->CheckBox1->isChecked() && !dataPath.empty()) {
        const std::string path = ResolvePath(State.CourseDir, dataPath);
        ConfirmWriteTarget(State, path);
        pane.SaveToFile(path);
    }
}

void TFormMain::SyncTitle() {
    const int slot = ListBox1->currentRow();
    if (slot < 0) {
        return;
    }
    const std::string line = TitleFromLine(Memo1->TitleLine(0)); // empty for an empty pane
    TLessonRec& rec = State.Table.At(State.CurBook, slot);
    // The whole line is compared, so a line past the title's capacity is stored again
    // at every selection.
    if (rec.Title.Str() != line) {
        rec.Title = line;
        State.OptionsDirty = true;
        RefreshListLabel(slot);
    }
}

void TFormMain::ReflowEnglish() {
    Reflow(*Memo1, &ReflowEnglishLines);
}

void TFormMain::ReflowChinese() {
    Reflow(*Memo2, &ReflowChineseLines);
}

} // namespace qvl
