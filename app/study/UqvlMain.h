#pragma once
#include <QCoreApplication>
#include <QWidget>

#include <optional>

#include "ListeningSpan.h"
#include "MediaPlayer.h"
#include "SentenceSteps.h"
#include "ShadowDrill.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTimer;
class QFrame;
class QDialog;
class QDoubleSpinBox;

namespace qvl {

struct ProgramState;
class MediaPlayer;
class PositionSlider;
class ProgressLine;
class TextPane;
class TFormSet;
class StudyKeys;
struct VoiceLevels;
enum class StudyAction;

// The study window "Quorvel English Learning".
class TFormMain : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TFormMain)

public:
    TFormMain(ProgramState& state, MediaPlayer& player, QWidget* parent = nullptr);
    ~TFormMain() override;

    void SetFormSet(TFormSet* formSet); // the editor exists before the first show

    // Start-up, lesson list and shutdown.
    void FormShow();
    void ComboBox1Change();
    void CheckBox2Click(); // BuildLessonList
    // The one entry again, from the lesson table as it is now; the selection stays.
    void RefreshListLabel(int slot);
    void Button1Click();   // "Set"
    void Button2Click();   // "Exit"
    void Panel4Resize();
    bool FormClose();      // false keeps the window open
    // Ending by a signal or with the desktop session: saves what a close would save,
    // asking nothing and showing no box; what cannot be saved stays as it is on disk,
    // and why is written to the standard error.
    void SaveWithoutQuestions();

    // Lesson selection and texts.
    void ListBox1Click();  // SelectLesson
    void Button6Click();   // "Back"
    void Button8Click();   // "Next"
    void AutoSaveTexts();
    void SyncTitle();
    void ReflowEnglish();
    void ReflowChinese();

    // Playback supervisor and listening controls.
    void Timer1Timer();
    void Button3Click();   // "Start"
    void Button4Click();   // "End"
    void BitBtn1Click();   // "Select"/"Clear"
    void Button7Click();   // "Pause"/"Play"
    void TrackBar1Change();

    // Where the player's feed ends what it plays: the shadowing drill's span while it
    // holds a sentence, else what the tick's rules give (the end mark, "Repeat", the
    // loop, the editor). Again whenever one of them may have changed; only a change of
    // the answer reaches the player, so a drill's passes are not started over.
    void UpdateSpan();
    // The shadowing drill's span while it holds a sentence.
    bool PracticeSpan(PlaySpan& span) const;

    // Listening speed, 0.5 to 1.5 in steps of 0.05 (a value between steps goes to the
    // nearest), shown in SpeedBox and remembered as "Listening/Speed".
    void SetSpeed(double speed);
    void SpeedUp();    // + 0.05
    void SpeedDown();  // - 0.05
    void ResetSpeed(); // 1.00
    double Speed() const;

    // Shows " (no sound output)" in the caption while the player has no sound server.
    void UpdateCaption();
    // The folder holds no course: says so and offers to open another.
    void ShowNoCourse();

    // Practice: the keyboard's actions and the small comforts around the panes.
    void RunStudyAction(StudyAction action);
    void PlayPauseKey();
    void SeekWithinLesson(int32_t deltaMs); // stays between the lesson's marks
    void ChangeTextSize(int steps);         // both panes, remembered
    int TextSizeOffset() const;             // pixels added to the panes' own heights
    void ToggleChinesePane();
    void ShowKeyMap();
    // Why an action did nothing, in the practice strip; gone after a while.
    void ShowPracticeStatus(const QString& text);

    // Sentences: from the open voice file's levels, inside the lesson's marks. The
    // program's analysis hands them in when they are ready (and tests without it).
    void SetVoiceLevels(std::shared_ptr<const VoiceLevels> levels);
    void UpdateSentences();
    const std::vector<MsSpan>& Sentences() const;
    void StepSentence(SentenceStep step); // from the start of the sentence it goes to
    void ToggleSentenceLoop();
    bool SentenceLoopOn() const; // the A-B loop is the sentence the loop last took
    // Shadowing: each sentence drilled as the strip's options say.
    void ToggleShadowing();
    bool Shadowing() const;
    DrillOptions ShadowOptions() const;
    void SetShadowOptions(const DrillOptions& options);
    void ShadowOptionsChanged();

    ProgramState& State;
    MediaPlayer& MediaPlayer1;
    TFormSet* FormSet = nullptr;

    QFrame* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QWidget* Panel5 = nullptr;
    QCheckBox* CheckBox2 = nullptr; // "Title"
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TextPane* Memo1 = nullptr;
    TextPane* Memo2 = nullptr;
    QWidget* Panel1 = nullptr;
    PositionSlider* TrackBar1 = nullptr;
    QPushButton* Button3 = nullptr; // "Start"
    QPushButton* Button4 = nullptr; // "End"
    QPushButton* BitBtn1 = nullptr; // "Select"
    QPushButton* Button6 = nullptr; // "Back"
    QPushButton* Button8 = nullptr; // "Next"
    QCheckBox* CheckBox1 = nullptr; // "Repeat"
    QPushButton* Button7 = nullptr; // "Pause"
    QCheckBox* CheckAMET = nullptr; // "AMT"
    QDoubleSpinBox* SpeedBox = nullptr; // "1.00×"
    QPushButton* Button1 = nullptr; // "Set"
    QPushButton* Button2 = nullptr; // "Exit"
    QTimer* Timer1 = nullptr;
    QSplitter* Splitter1 = nullptr; // between the two panes
    QSplitter* Splitter2 = nullptr; // between the column and the text area
    QFrame* Panel7 = nullptr;       // the bevel around the two panes

    // Shown in place of the panes when the folder holds no course.
    QWidget* CourseNotice = nullptr;
    QLabel* CourseNoticeText = nullptr;
    QPushButton* OpenCourseButton = nullptr; // "Open course folder…"
    // What "Open course folder…" (and Ctrl+O) runs; set by whoever opens courses.
    std::function<void()> OpenCourseFolder;
    // The entry the first show selects in the chooser's book: the lesson last studied.
    int StartRow = 0;

    // The practice strip between the text panes and the bottom strip.
    QWidget* PracticeStrip = nullptr;
    QLabel* PracticeStatus = nullptr; // a note over the text area's foot while shown
    QPushButton* KeyMapButton = nullptr; // "?"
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
    QDialog* KeyMapWindow = nullptr;     // made when first asked for

    // Over the top edge of the bottom strip, outside its layout: how far the analysis
    // of the voice file has come, while it runs.
    ProgressLine* AnalysisLine = nullptr;

    // Sets the list's selection without running ListBox1Click (-1: none).
    void SelectListRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void ConnectHandlers();
    QWidget* BuildColumn();
    QWidget* BuildTextArea();
    QWidget* BuildCourseNotice();
    QWidget* BuildBottomStrip();
    QWidget* BuildPracticeStrip();
    void SetUpPractice();
    void ConnectPractice();
    void SavePracticeOptions();
    void LoadShadowOptions();
    void BuildStatusNote();
    void PlaceStatusNote();
    QString SentencesMissingReason() const;
    void GoToSentence(int index);
    void SetLoopToSentence(int index);
    void PracticeTick(int32_t p); // each listening tick
    void DrillChanged();          // the drill's span is due again
    QString PassText() const;
    void BuildSpeedBox(QWidget* strip);
    void ConnectSpeed();
    void ApplyTextSize();
    int BookIndex() const;
    QString LabelOf(int slot, bool titles) const;
    void ApplyBook(int row); // the chooser's book, with that entry selected
    void ListRowChanged();
    void ListItemClicked(int row);
    // AutoSaveTexts for one pane and the path of its text.
    void AutoSavePane(TextPane& pane, const std::string& dataPath);
    // At close with "Auto" off: offers to save each pane with unsaved edits; false when
    // the user cancels.
    bool OfferToSaveTexts();
    // AutoSaveTexts, trying each pane whatever became of the other; the errors.
    std::vector<std::string> AutoSaveEachText();
    // At close with "Auto" on: a pane that cannot be saved asks whether to close all the
    // same; false keeps the window open.
    bool AutoSaveTextsAtClose();

    QWidget* client_ = nullptr; // everything inside the window, scrolling on tiny screens
    bool shown_ = false;
    std::optional<std::optional<PlaySpan>> span_; // what the player was last told
    bool selectingFromProgram_ = false;
    int rowAtPress_ = -1;
    int textSizeOffset_ = 0;
    StudyKeys* keys_ = nullptr;
    std::shared_ptr<const VoiceLevels> levels_;
    std::vector<MsSpan> sentences_;
    MsSpan sentenceMarks_;                   // the marks the sentences were found within
    int loopSentence_ = -1;
    bool shadowing_ = false;
    ShadowDrill drill_;
    QTimer* statusTimer_ = nullptr;
};

} // namespace qvl
