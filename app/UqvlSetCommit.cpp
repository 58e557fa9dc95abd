#include "UqvlSet.h"

#include "FileAccess.h"
#include "ProgramState.h"
#include "SaveOptions.h"
#include "TextCodec.h"
#include "TextPane.h"
#include "UqvlMain.h"

#include <QComboBox>
#include <QListWidget>

#include <string>

namespace qvl {

void TFormSet::BitBtn4Click() {
    const int slot = FormMain.ListBox1->currentRow();
    if (slot < 0) {
        return;
    }
    const QString name = ComboBox1->currentText();
    if (name.isEmpty()) {
        return;
    }
    TLessonRec& rec = State.Table.At(State.CurBook, slot);
    // The record keeps bytes; the chooser shows them decoded, so store them re-encoded
    // with the codec they came in.
    rec.VoiceFile = EncodeText(name, DetectEncoding(EncodeText(name, TextEncoding::Utf8)));
    rec.StartMs = State.MarkStart;
    rec.EndMs = State.MarkEnd;
    State.OptionsDirty = true;
}

void TFormSet::Button1Click() {
    FormMain.Memo1->SaveToFile(ResolvePath(State.CourseDir, State.EnglishPath.Str()));
    if (FormMain.ListBox1->currentRow() >= 0) {
        FormMain.SyncTitle();
    }
}

void TFormSet::Button2Click() {
    FormMain.Memo2->SaveToFile(ResolvePath(State.CourseDir, State.ChinesePath.Str()));
}

void TFormSet::Button8Click() {
    // A failed write has already been reported and left the table marked as changed.
    SaveOptions(State);
}

} // namespace qvl
