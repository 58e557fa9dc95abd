#pragma once
#include "SpeechRuns.h"
#include "Waveform.h"

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace qvl {

struct ProgramState;
class MediaPlayer;
class IntegerField;
class PositionSlider;
class TFormMain;
class TFormPropose;
struct VoiceLevels;

// The "Datum Setting" editor window. Closing it only hides it.
class TFormSet : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TFormSet)

public:
    TFormSet(ProgramState& state, MediaPlayer& player, TFormMain& formMain,
             QWidget* parent = nullptr);
    ~TFormSet() override;

    // Editor window and voice file.
    void FormCreate();
    void ComboBox1Change();
    void TrackBar1Change();
    void Button5Click();   // "Play / Pause"
    void Button6Click();   // "Forward"
    void Button7Click();   // "Next Lesson"

    // Start and end marks. The nudge handlers read the step from the button's Tag.
    void Button3Click();   // "Mark Start"
    void Button4Click();   // "Mark End"
    void BitBtn1Click(QPushButton* sender); // start nudges
    void BitBtn7Click(QPushButton* sender); // end nudges
    void BitBtn3Click();   // "At" (Start)
    void Button9Click();   // "At" (End)
    void BitBtn9Click();   // "Thr"
    void BitBtn10Click();  // "Int" (Start)
    void BitBtn13Click();  // "Int" (End)

    // Committing and saving.
    void BitBtn4Click();   // "Ok"
    void Button1Click();   // "English"
    void Button2Click();   // "Chinese"
    void Button8Click();   // "PrjQVL.ini" (SaveOptions)
    // What "Ok" stores into a lesson of the current book.
    void StoreLesson(int slot, const std::string& voiceFile, int32_t startMs, int32_t endMs);

    // The sound of the chosen voice file: the waveform, snapping and proposed marks.
    void ShowPlayPosition(int32_t ms); // the supervisor's tick in editing mode
    void RefreshWaveform();            // marks, spans and levels as they are now
    void Waveform1Seek(int32_t ms);
    void Waveform1MarkDragged(Waveform::Mark mark, int32_t ms, bool finished);
    void ButtonSnapClick();            // "Snap"
    void ButtonProposeClick();         // "Propose"
    // Stores proposed marks as "Ok" would; for the current lesson the working marks too.
    void ApplyProposal(int slot, const std::string& voiceFile, int32_t startMs, int32_t endMs);
    // Plays a stretch that the supervisor stops at its end, whatever the end mark.
    void PlaySpan(int32_t startMs, int32_t endMs);
    // Where the supervisor stops playback at position ms in editing mode (0: nowhere).
    int32_t EditingStopMs(int32_t ms) const;
    // The chosen voice file's levels once analysed, else null; and its speech runs.
    std::shared_ptr<const VoiceLevels> VoiceFileLevels() const;
    bool VoiceFileOpen() const; // a voice file is open, analysed or not
    const std::vector<MsSpan>& VoiceFileRuns();

    // Reads and writes a group's three fields as one time value.
    int32_t StartFieldsValue() const;
    int32_t EndFieldsValue() const;
    void SetStartFields(int32_t t);
    void SetEndFields(int32_t t);

    static int Tag(const QPushButton* button);

    // The chooser shows names decoded for display; these keep the bytes they stand for.
    std::string VoiceFileText() const;
    void SetVoiceFileText(const std::string& bytes);

    ProgramState& State;
    MediaPlayer& MediaPlayer1;
    TFormMain& FormMain;

    QLabel* Label2 = nullptr;       // lesson heading
    QPushButton* Button6 = nullptr; // "Forward"
    QPushButton* Button7 = nullptr; // "Next Lesson"
    QLabel* Label8 = nullptr;       // playing position
    QLabel* Label7 = nullptr;       // voice file length
    PositionSlider* TrackBar1 = nullptr;
    QGroupBox* GroupBox2 = nullptr; // "Start"
    QLabel* Label1 = nullptr;       // "Voice File Select"
    QComboBox* ComboBox1 = nullptr; // voice-file chooser
    QPushButton* Button3 = nullptr; // "Mark Start"
    QPushButton* BitBtn4 = nullptr; // "Ok"
    QPushButton* Button4 = nullptr; // "Mark End"
    QPushButton* Button5 = nullptr; // "Play / Pause"
    QGroupBox* GroupBox1 = nullptr; // "Save Text"
    QPushButton* Button1 = nullptr; // "English"
    QPushButton* Button2 = nullptr; // "Chinese"
    QCheckBox* CheckBox1 = nullptr; // "Auto"
    QGroupBox* GroupBox4 = nullptr; // "Save Options"
    QPushButton* Button8 = nullptr; // "PrjQVL.ini"
    QGroupBox* GroupBox3 = nullptr; // "End"

    // "Start" group.
    QPushButton* BitBtn1 = nullptr;  // "<<       1 second", Tag -1000
    QPushButton* BitBtn2 = nullptr;  // "1 second       >>", Tag 1000
    QPushButton* BitBtn5 = nullptr;  // "<<  50 ms", Tag -50
    QPushButton* BitBtn6 = nullptr;  // "50 ms  >>", Tag 50
    QPushButton* BitBtn3 = nullptr;  // "At"
    QPushButton* BitBtn10 = nullptr; // "Int"
    IntegerField* SpinEdit1 = nullptr; // minutes
    IntegerField* SpinEdit2 = nullptr; // seconds
    IntegerField* SpinEdit3 = nullptr; // milliseconds
    QLabel* Label3 = nullptr;        // "m"
    QLabel* Label4 = nullptr;        // "s"

    // "End" group.
    QPushButton* BitBtn7 = nullptr;  // Tag -1000
    QPushButton* BitBtn8 = nullptr;  // Tag 1000
    QPushButton* BitBtn11 = nullptr; // Tag -50
    QPushButton* BitBtn12 = nullptr; // Tag 50
    QPushButton* BitBtn9 = nullptr;  // "Thr"
    QPushButton* Button9 = nullptr;  // "At"
    QPushButton* BitBtn13 = nullptr; // "Int"
    IntegerField* SpinEdit4 = nullptr;
    IntegerField* SpinEdit5 = nullptr;
    IntegerField* SpinEdit6 = nullptr;
    QLabel* Label5 = nullptr;        // "m"
    QLabel* Label6 = nullptr;        // "s"

    // The editor opens beside the study window the first time it is shown, unless it was
    // put somewhere before (a place remembered from the last run).
    void PlaceBesideStudyWindow();
    void PlaceAt(const QPoint& topLeft);
    // Below the marks: the waveform and its buttons.
    Waveform* Waveform1 = nullptr;
    QPushButton* ButtonSnap = nullptr;    // "Snap"
    QPushButton* ButtonPropose = nullptr; // "Propose"
    QLabel* LabelStatus = nullptr;
    TFormPropose* FormPropose = nullptr;  // made at the first "Propose"

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildWaveArea();
    void ConnectHandlers();
    int32_t ClampToVoice(int64_t v) const;
    void PlayFromStartMark();
    void PlayEndPreview();
    // A mark, its end of the slider's selection and its group's fields.
    void ShowStartMark(int32_t v);
    void ShowEndMark(int32_t v);
    void PreviewMark(Waveform::Mark mark);

    std::string voiceFileBytes_; // what the program last put into the chooser
    bool placed_ = false;
    std::optional<MsSpan> playingSpan_;
    // The marks the waveform last showed; the one that moved is the one worked on.
    int32_t shownStart_ = 0;
    int32_t shownEnd_ = 0;
    Waveform::Mark working_ = Waveform::Mark::Start;
    std::shared_ptr<const VoiceLevels> runsOf_;
    std::vector<MsSpan> runs_;
};

} // namespace qvl
