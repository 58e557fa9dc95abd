#pragma once
#include "BlindView.h"
#include "ListeningLog.h"
#include "ProgressStore.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

class QAbstractScrollArea;
class QBoxLayout;
class QPlainTextEdit;
class QWidget;

namespace qvl {

class Dictation;
class PracticeController;
class PracticeHost;
class ProgressWindow;
class UserSettings;

// Listening without the text, dictation, the sentences marked hard and what the learner
// has done: the practice that keeps a record. Made once the panes exist; the strip's
// boxes and the study window's keys come here.
class ListenAndDictate {
    Q_DECLARE_TR_FUNCTIONS(ListenAndDictate)

  public:
    struct Texts {
        QPlainTextEdit* English = nullptr;
        QPlainTextEdit* Chinese = nullptr;
    };

    ListenAndDictate(PracticeHost& host, PracticeController& controller, UserSettings& settings,
                     const Texts& texts, QWidget* dictationParent);
    ~ListenAndDictate();

    std::function<LessonPlace()> Lesson;
    std::function<void(const QString&)> OnNote;
    std::function<void()> OnChanged; // Blind or Dictation went on or off
    void SetStore(ProgressStore* store);

    BlindView& Blind() { return blind_; }
    Dictation& Dictating() { return *dictation_; }
    QWidget* DictationRow() const;

    void ToggleBlind();
    void RevealSentence(); // T
    void ToggleDictation();
    void RepeatSentence(); // in a dictation, the sentence dictated
    void MarkHard();
    void ShowProgress();
    ProgressWindow* Progress() const { return progress_; }

    void Tick(int32_t ms);

  private:
    void Note(const QString& text);

    PracticeHost& host_;
    PracticeController& controller_;
    Texts texts_;
    BlindView blind_;
    Dictation* dictation_;
    ListeningLog log_;
    ProgressStore* store_ = nullptr;
    ProgressWindow* progress_ = nullptr;
};

} // namespace qvl
