#pragma once
#include "DictationRun.h"
#include "MediaPlayer.h"
#include "ProgressStore.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace qvl {

class PracticeController;
class PracticeHost;

// Dictation, in a row under the text panes: the sentence being heard plays once, then the
// line under the panes waits for it typed; Enter compares it word by word and shows what
// was right, wrong, missing and extra, with the score. At a pass Enter goes on to the next
// sentence; below it the line stays for another try (Ctrl+R hears the sentence again, Tab
// puts in the next word not right, counted as a hint). The lesson ends with its score.
// Every check is kept in the progress store and puts the sentence under review; the
// lesson's text files are never touched.
class Dictation : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(Dictation)

  public:
    Dictation(PracticeHost& host, PracticeController& controller, QWidget* parent);

    // What dictation needs of the window: where the learner is and what the lesson says.
    std::function<LessonPlace()> Lesson;
    std::function<std::string()> EnglishText; // UTF-8, as shown
    ProgressStore* Store = nullptr;
    std::function<void(const QString&)> OnNote;
    std::function<void()> OnChanged;

    bool Active() const { return active_; }
    void Toggle();
    void Replay();
    // The words of sentence k of the lesson as the text gives them, if it does.
    QString SentenceWords(int sentence) const;
    // The sentence heard is hard: it comes under review as forgotten.
    void MarkHard(int sentence);
    // While a sentence is dictated the player stops at its end.
    bool HeldSpan(PlaySpan& span) const;
    void Tick(int32_t ms);

    QLineEdit* Line = nullptr;
    QLabel* Marks = nullptr;
    QLabel* Score = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Start();
    void Stop();
    void PlayCurrent();
    void Enter();
    void Hint();
    void Keep(const DictationCheck& check);
    void Schedule(int sentence, const MsSpan& span, const std::string& text, RecallGrade grade);
    void ShowCheck(const DictationCheck& check, const std::string& typed);
    void Note(const QString& text);

    PracticeHost& host_;
    PracticeController& controller_;
    bool active_ = false;
    bool passed_ = false;
    DictationRun run_;
    LessonPlace lesson_;
};

} // namespace qvl
