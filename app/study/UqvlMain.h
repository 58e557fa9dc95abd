#pragma once
#include "MediaPlayer.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTimer;
class QFrame;

namespace qvl {

struct ProgramState;
class PositionSlider;
class ProgressLine;
class TextPane;
class TFormSet;
class StudyKeys;
class NoCourseNotice;
class PracticeHost;
class PracticeStrip;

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
    // AutoSaveTexts for one pane and the path of its text.
    void AutoSavePane(TextPane& pane, const std::string& dataPath);

    // Lesson selection and texts.
    void ListBox1Click();  // SelectLesson
    // The lesson studied got new marks ("Ok", "Apply"): its length, slider and loop follow
    // them at once, and playback goes on where it is.
    void TakeStoredMarks();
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
    void ShowPlayState();  // Button7's caption after the player's mode
    void TrackBar1Change();
    // Playback from there, the pause button saying what it does now.
    void PlayFrom(int32_t ms);

    // Where the player's feed ends what it plays: the shadowing drill's span while it
    // holds a sentence, else what the tick's rules give (the end mark, "Repeat", the
    // loop, the editor). Again whenever one of them may have changed; only a change of
    // the answer reaches the player, so a drill's passes are not started over.
    void UpdateSpan();

    // Shows " (no sound output)" in the caption while the player has no sound server.
    void UpdateCaption();
    // The folder holds no course: says so and offers to open another.
    void ShowNoCourse();
    // With no course open, says so in the practice note and is true: there is nothing to
    // play or pause, which is no error to put in a box.
    bool SayNoCourse();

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
    QPushButton* Button1 = nullptr; // "Set"
    QPushButton* Button2 = nullptr; // "Exit"
    QTimer* Timer1 = nullptr;
    QSplitter* Splitter1 = nullptr; // between the two panes
    QSplitter* Splitter2 = nullptr; // between the column and the text area
    QFrame* Panel7 = nullptr;       // the bevel around the two panes

    // Shown in place of the panes when the folder holds no course.
    NoCourseNotice* CourseNotice = nullptr;
    // What "Open course folder…" (and Ctrl+O) runs; set by whoever opens courses.
    std::function<void()> OpenCourseFolder;
    // The entry the first show selects in the chooser's book: the lesson last studied.
    int StartRow = 0;

    // Practice, between the text panes and the bottom strip (and the speed box in it).
    PracticeStrip* Practice = nullptr;
    // The keyboard, and the actions only keys have (seeks, text size, the key map).
    StudyKeys* Keys = nullptr;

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
    QWidget* BuildBottomStrip();
    void ApplyBook(int row); // the chooser's book, with that entry selected
    void ListRowChanged();
    void ListItemClicked(int row);

    QWidget* client_ = nullptr; // everything inside the window, scrolling on tiny screens
    bool shown_ = false;
    std::optional<std::optional<PlaySpan>> span_; // what the player was last told
    bool selectingFromProgram_ = false;
    int rowAtPress_ = -1;
    std::unique_ptr<PracticeHost> practiceHost_; // what practice sees of the window
};

} // namespace qvl
