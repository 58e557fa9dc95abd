/*
 * Turns key presses in the study window into study actions, through an event filter installed on
 * the whole application. The filter first drops events of other windows and those on their way up
 * from the focused control, then asks the key map for an entry, which depends on whether the
 * control takes typing. A matching entry goes to Run, which hands sentence, speed and dictation
 * work to the practice strip and does seeking, text size and the key map window here. The text
 * size offset is read from the settings at construction and saved on each change, so the settings
 * and both text panes must exist before this object.
 */
#include "StudyKeys.h"

#include "ErrorGuard.h"
#include "MediaPlayer.h"
#include "Placement.h"
#include "ListenAndDictate.h"
#include "PracticeStrip.h"
#include "ProgramState.h"
#include "StudyKeyMap.h"
#include "TextPane.h"
#include "TimeValue.h"
#include "UqvlMain.h"
#include "WindowFonts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace qvl {

namespace {

// One offset is added to both heights, so the Chinese text stays 2 larger: at offset -6 they are 8
// and 10, at 30 they are 44 and 46.
constexpr int EnglishTextHeight = 14;
constexpr int ChineseTextHeight = 16;
constexpr int TextSizeStep = 2;
constexpr int MinTextSizeOffset = -6;
constexpr int MaxTextSizeOffset = 30;
constexpr const char* TextSizeKey = "Practice/TextSize";

constexpr int32_t LongSeekMs = 5000;
constexpr int32_t ShortSeekMs = 1000;

// Line edits and spin boxes count even when read-only, while a text edit counts only if it can be
// edited. A read-only text pane therefore gets the plain keys of the map.
bool TakesTyping(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
        return true;
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        return !rich->isReadOnly();
    }
    return false;
}

} // namespace

StudyKeys::StudyKeys(TFormMain& form) : QObject(&form), form_(form) {
    qApp->installEventFilter(this);
    textSizeOffset_ =
        form_.State.Settings.Int(TextSizeKey, 0, MinTextSizeOffset, MaxTextSizeOffset);
    ApplyTextSize();
}

bool StudyKeys::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the event go on to its receiver; returning true ends it here.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // Dialogs are windows of their own, even as children of the form, so their keys are left
    // alone.
    if (widget->window() != &form_) {
        return false;
    }
    // A key that the focused control did not take travels on to its parents; it was
    // judged already where it started.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != widget && focus->window() == &form_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool typing = TakesTyping(widget);
    if (!typing && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->click();
            return true;
        }
    }
    // The filter runs before the control sees the key, so Space on a focused button plays or
    // pauses instead of pressing it. In a typing field plain Space matches no entry and is typed.
    const StudyKey* entry = KeyFor(key->key(), key->modifiers(), typing);
    if (entry == nullptr) {
        return false;
    }
    // A held key that does not repeat is still consumed below, so its repeats don't reach the
    // focused control.
    if (!key->isAutoRepeat() || entry->Repeats) {
        Guarded([this, entry] { Run(entry->Action); });
    }
    return true;
}

// The controller is fetched before the switch, so the practice strip must exist whatever the
// action.
void StudyKeys::Run(StudyAction action) {
    PracticeController& practice = form_.Practice->Controller();
    switch (action) {
    case StudyAction::PlayPause:
        PlayPause();
        break;
    case StudyAction::Back5s:
        SeekWithinLesson(-LongSeekMs);
        break;
    case StudyAction::Forward5s:
        SeekWithinLesson(LongSeekMs);
        break;
    case StudyAction::Back1s:
        SeekWithinLesson(-ShortSeekMs);
        break;
    case StudyAction::Forward1s:
        SeekWithinLesson(ShortSeekMs);
        break;
    case StudyAction::PreviousLesson:
        form_.Button6Click();
        break;
    case StudyAction::NextLesson:
        form_.Button8Click();
        break;
    case StudyAction::TextLarger:
        ChangeTextSize(1);
        break;
    case StudyAction::TextSmaller:
        ChangeTextSize(-1);
        break;
    case StudyAction::ChinesePane:
        ToggleChinesePane();
        break;
    case StudyAction::KeyMap:
        ShowKeyMap();
        break;
    case StudyAction::PreviousSentence:
        practice.StepSentence(SentenceStep::Previous);
        break;
    case StudyAction::NextSentence:
        practice.StepSentence(SentenceStep::Next);
        break;
    case StudyAction::RepeatSentence:
        form_.Practice->Study().RepeatSentence();
        break;
    case StudyAction::LoopSentence:
        practice.ToggleSentenceLoop();
        break;
    case StudyAction::Shadowing:
        practice.ToggleShadowing();
        break;
    case StudyAction::SpeedDown:
        practice.SpeedDown();
        break;
    case StudyAction::SpeedUp:
        practice.SpeedUp();
        break;
    case StudyAction::SpeedReset:
        practice.ResetSpeed();
        break;
    case StudyAction::Blind:
        form_.Practice->Study().ToggleBlind();
        break;
    case StudyAction::RevealSentence:
        form_.Practice->Study().RevealSentence();
        break;
    case StudyAction::Dictation:
        form_.Practice->Study().ToggleDictation();
        break;
    case StudyAction::MarkHard:
        form_.Practice->Study().MarkHard();
        break;
    case StudyAction::Progress:
        form_.Practice->Study().ShowProgress();
        break;
    }
}

void StudyKeys::PlayPause() {
    // The button raises the player's error with no file open; a key only says so.
    if (form_.SayNoCourse()) {
        return;
    }
    if (!form_.MediaPlayer1.IsOpen()) {
        form_.Practice->ShowNote(PracticeNote::NoVoiceFile);
        return;
    }
    form_.Button7Click();
}

void StudyKeys::SeekWithinLesson(int32_t deltaMs) {
    MediaPlayer& player = form_.MediaPlayer1;
    if (!player.IsOpen()) {
        form_.Practice->ShowNote(PracticeNote::NoVoiceFile);
        return;
    }
    const ProgramState& state = form_.State;
    const int32_t first = state.MarkStart;
    // Without an end mark after the start mark, the voice file's length is the limit. The outer
    // max keeps last from falling below first, which std::clamp requires.
    const int32_t last =
        std::max(first, state.MarkEnd > state.MarkStart ? state.MarkEnd : player.Length());
    // With marks at 10000 and 60000, a target of 7000 becomes 10000 and one of 62000 becomes
    // 60000.
    const int32_t target = std::clamp(AddTimes(player.Position(), deltaMs), first, last);
    form_.PlayFrom(target);
}

void StudyKeys::ChangeTextSize(int steps) {
    const int offset =
        std::clamp(textSizeOffset_ + steps * TextSizeStep, MinTextSizeOffset, MaxTextSizeOffset);
    // Already at a limit: nothing to save or redraw.
    if (offset == textSizeOffset_) {
        return;
    }
    textSizeOffset_ = offset;
    form_.State.Settings.SetInt(TextSizeKey, offset);
    ApplyTextSize();
}

void StudyKeys::ApplyTextSize() {
    form_.Memo1->setFont(CjkFont(EnglishTextHeight + textSizeOffset_));
    form_.Memo2->setFont(CjkFont(ChineseTextHeight + textSizeOffset_));
}

void StudyKeys::ToggleChinesePane() {
    TextPane* chinese = form_.Memo2;
    const bool hide = !chinese->isHidden();
    // Focus moves before the pane is hidden; otherwise Qt would choose the next control itself.
    if (hide && chinese->hasFocus()) {
        form_.Memo1->setFocus(Qt::OtherFocusReason);
    }
    chinese->setHidden(hide);
}

void StudyKeys::ShowKeyMap() {
    // Built on first use and then kept: Close only hides it, and the form owns it as its parent.
    if (KeyMapWindow == nullptr) {
        KeyMapWindow = Named(new QDialog(&form_), "KeyMapWindow");
        //: The caption of the key map window.
        KeyMapWindow->setWindowTitle(TFormMain::tr("Keys"));
        auto* column = new QVBoxLayout(KeyMapWindow);
        auto* table = Named(new QLabel(KeyMapTable()), "KeyMapTable");
        table->setTextFormat(Qt::RichText);
        column->addWidget(table);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, KeyMapWindow, &QDialog::hide);
        column->addWidget(buttons);
    }
    KeyMapWindow->show();
    // Show alone would not bring forward a window that is already open behind another.
    KeyMapWindow->raise();
    KeyMapWindow->activateWindow();
}

} // namespace qvl
