#pragma once
#include "PracticeController.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qvl {

class ListenAndDictate;
class PracticeHost;
class ProgressStore;
class UserSettings;
struct LessonPlace;

// The practice strip between the text panes and the bottom strip: sentence steps, the
// sentence loop, the shadowing drill's options and pass counter, the key map button;
// the speed box in the bottom strip; a note over the text area's foot when an action did
// nothing. A face over the practice controller, which it owns.
class PracticeStrip : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(PracticeStrip)

  public:
    // Made inside the text area, which the note lies over.
    PracticeStrip(PracticeHost& host, UserSettings& settings, QWidget* area);
    ~PracticeStrip() override;

    PracticeController& Controller() { return *controller_; }
    const PracticeController& Controller() const { return *controller_; }

    // Blind, dictation and the record, once the text panes exist; the dictation line goes
    // under them, in the text area's column before the strip.
    void AttachTexts(QPlainTextEdit* english, QPlainTextEdit* chinese,
                     std::function<LessonPlace()> lesson, ProgressStore* store);
    ListenAndDictate& Study() { return *study_; }

    // The speed box, at its place in the bottom strip.
    void PlaceSpeedBox(QWidget* bottomStrip);
    // Each listening tick, at the position heard.
    void Tick(int32_t ms);
    // Why an action did nothing, over the text area's foot; gone after a while.
    void ShowNote(PracticeNote note);
    void ShowStatus(const QString& text);

    // What the key map button runs: the keys are the study window's.
    std::function<void()> OnKeyMap;

    QPushButton* SentenceBack = nullptr;
    QPushButton* SentenceRepeat = nullptr;
    QPushButton* SentenceNext = nullptr;
    QPushButton* SentenceLoop = nullptr; // checked while the sentence loop is on
    QCheckBox* LoopFollows = nullptr;    // the sentence loop follows the learner's steps
    QCheckBox* ShadowBox = nullptr;
    QComboBox* ShadowPasses = nullptr;   // 1 to 9, or until told
    QComboBox* ShadowPause = nullptr;    // 0 to 2 sentence lengths, in halves
    QComboBox* ShadowLadder = nullptr;
    QLabel* PassLabel = nullptr;         // "2/3" while a drill plays
    QWidget* RecordBoxes = nullptr;        // holds the three below, where there is room
    QCheckBox* BlindBox = nullptr;         // the panes show bars instead of the text
    QPushButton* DictationButton = nullptr; // checked while dictating
    QPushButton* ProgressButton = nullptr;
    QPushButton* KeyMapButton = nullptr; // "?"
    QLabel* PracticeStatus = nullptr;    // the note
    QDoubleSpinBox* SpeedBox = nullptr;  // "1.00×"

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Connect();
    void Refresh(); // the controls show the controller's state
    DrillOptions ShownOptions() const;
    QString PassText() const;
    void PlaceNote();

    PracticeHost& host_;
    std::unique_ptr<PracticeController> controller_;
    std::unique_ptr<ListenAndDictate> study_;
    UserSettings& settings_;
    QTimer* noteTimer_ = nullptr;
};

} // namespace qvl
