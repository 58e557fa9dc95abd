#include "UqvlSet.h"

#include "FileAccess.h"
#include "ProgramState.h"
#include "SaveOptions.h"
#include "TextPane.h"
#include "UqvlMain.h"
#include "WriteConsent.h"

#include <QListWidget>

#include <string>

namespace qvl {

void TFormSet::BitBtn4Click() {
    const int slot = FormMain.ListBox1->currentRow();
    if (slot < 0) {
        return;
    }
    const std::string name = VoiceFileText();
    if (name.empty()) {
        return;
    }
    StoreLesson(slot, name, State.MarkStart, State.MarkEnd);
}

void TFormSet::StoreLesson(int slot, const std::string& voiceFile, int32_t startMs,
                           int32_t endMs) {
    TLessonRec& rec = State.Table.At(State.CurBook, slot);
    rec.VoiceFile = voiceFile;
    rec.StartMs = startMs;
    rec.EndMs = endMs;
    State.OptionsDirty = true;
    // The list follows the table: the entry shows its "+" (and title) at once.
    FormMain.RefreshListLabel(slot);
    if (slot == FormMain.ListBox1->currentRow()) {
        FormMain.TakeStoredMarks();
    }
}

void TFormSet::Button1Click() {
    const std::string path = ResolvePath(State.CourseDir, State.EnglishPath.Str());
    ConfirmWriteTarget(State, path);
    FormMain.Memo1->SaveToFile(path);
    FormMain.SyncTitle(); // skips itself when no lesson is selected
}

void TFormSet::Button2Click() {
    const std::string path = ResolvePath(State.CourseDir, State.ChinesePath.Str());
    ConfirmWriteTarget(State, path);
    FormMain.Memo2->SaveToFile(path);
}

void TFormSet::Button8Click() {
    // A failed write has already been reported and left the table marked as changed.
    SaveOptions(State);
}

} // namespace qvl
