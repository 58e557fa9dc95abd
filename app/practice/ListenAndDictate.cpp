/*
 * Joins the blind view, the dictation row and the listening log to one player and one store. The
 * constructor hands them callbacks into this object, which read the texts, the lesson and the
 * store when called, so these may be set or change later. Key actions work out the sentence from
 * the host's position at that moment, while Tick passes the position on to the parts that follow
 * the playing.
 */
#include "ListenAndDictate.h"

#include "Dictation.h"
#include "PracticeController.h"
#include "PracticeHost.h"
#include "ProgressWindow.h"
#include "SentenceSteps.h"
#include "StoreProblemText.h"

#include <QPlainTextEdit>

namespace qvl {

ListenAndDictate::ListenAndDictate(PracticeHost& host, PracticeController& controller,
                                   UserSettings& settings, const Texts& texts,
                                   QWidget* dictationParent)
    : host_(host), controller_(controller), texts_(texts),
      blind_(texts.English, texts.Chinese, settings),
      dictation_(new Dictation(host, controller, dictationParent)) {
    // Read from the pane at each call, so dictation follows the text now shown.
    dictation_->EnglishText = [this] { return texts_.English->toPlainText().toStdString(); };
    dictation_->Lesson = [this] { return Lesson ? Lesson() : LessonPlace{}; };
    dictation_->OnNote = [this](const QString& text) { Note(text); };
    dictation_->OnChanged = [this] {
        if (OnChanged) {
            OnChanged();
        }
    };
    controller_.HeldSpan = [this](PlaySpan& span) { return dictation_->HeldSpan(span); };
    log_.OnProblem = [this] {
        if (store_ != nullptr) {
            Note(StoreProblemText(store_->Problem(), store_->Detail()));
        }
    };
}

ListenAndDictate::~ListenAndDictate() {
    // The controller is only referred to here, and this function captures the object being
    // destroyed, so it is taken back before the members go.
    controller_.HeldSpan = {};
    log_.Flush();
}

void ListenAndDictate::SetStore(ProgressStore* store) {
    store_ = store;
    dictation_->Store = store;
    log_.Store = store;
}

QWidget* ListenAndDictate::DictationRow() const { return dictation_; }

void ListenAndDictate::Note(const QString& text) {
    if (OnNote) {
        OnNote(text);
    }
}

void ListenAndDictate::ToggleBlind() {
    blind_.Toggle();
    // An extra tick lights the right bar at once, even when the player is paused.
    blind_.Tick(controller_.Sentences(), host_.Position());
    if (OnChanged) {
        OnChanged();
    }
}

void ListenAndDictate::RevealSentence() {
    if (!blind_.On()) {
        //: A note: T shows a hidden sentence, but the text is not hidden; "Blind" is the box.
        Note(tr("The text is in view: \"Blind\" (B) hides it."));
        return;
    }
    const int heard = SentenceAt(controller_.Sentences(), host_.Position());
    const QString words = dictation_->SentenceWords(heard);
    if (words.isEmpty()) {
        //: A note: T was pressed on a sentence the text has no words for.
        Note(tr("The text does not say what this sentence is."));
        return;
    }
    blind_.Reveal(words);
}

void ListenAndDictate::ToggleDictation() { dictation_->Toggle(); }

void ListenAndDictate::RepeatSentence() {
    if (dictation_->Active()) {
        dictation_->Replay();
    } else {
        controller_.StepSentence(SentenceStep::Repeat);
    }
}

void ListenAndDictate::MarkHard() {
    dictation_->MarkHard(SentenceAt(controller_.Sentences(), host_.Position()));
}

void ListenAndDictate::ShowProgress() {
    // Listening still held in the log is written out first, so that the window's figures include
    // it.
    log_.Flush();
    // Made on the first call with the store set by then, and reused afterwards.
    if (progress_ == nullptr) {
        progress_ = new ProgressWindow(store_, Lesson ? Lesson().Course : std::string(),
                                       dictation_->window());
    }
    progress_->Refresh();
    progress_->show();
    progress_->raise();
    progress_->activateWindow();
}

void ListenAndDictate::Tick(int32_t ms) {
    blind_.Tick(controller_.Sentences(), ms);
    dictation_->Tick(ms);
    // Stays empty while nothing plays. The log is ticked all the same, so it learns of a pause as
    // well as of a change of lesson.
    std::optional<LessonPlace> playing;
    if (host_.Playing() && Lesson) {
        playing = Lesson();
    }
    log_.Tick(playing, ListeningLog::Clock::now());
}

} // namespace qvl
