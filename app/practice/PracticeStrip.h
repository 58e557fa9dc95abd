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
class QPushButton;
class QTimer;

namespace qvl {

class PracticeHost;
class UserSettings;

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
    QPushButton* KeyMapButton = nullptr; // "?"
    QLabel* PracticeStatus = nullptr;    // the note
    QDoubleSpinBox* SpeedBox = nullptr;  // "1.00×"

  private:
    void Build();
    void Connect();
    void Refresh(); // the controls show the controller's state
    DrillOptions ShownOptions() const;
    QString PassText() const;
    void PlaceNote();

    PracticeHost& host_;
    std::unique_ptr<PracticeController> controller_;
    QTimer* noteTimer_ = nullptr;
};

} // namespace qvl
