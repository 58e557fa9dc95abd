#include "UqvlSet.h"

#include "ErrorGuard.h"
#include "FileAccess.h"
#include "IntegerField.h"
#include "MediaPlayer.h"
#include "Placement.h"
#include "PositionSlider.h"
#include "ProgramState.h"
#include "TextCodec.h"
#include "TimeValue.h"
#include "UqvlMain.h"
#include "UqvlPropose.h"
#include "VoiceAnalysisHost.h"
#include "ScrollingClient.h"
#include "WindowPlacement.h"
#include "WindowFonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <string>
#include <vector>

namespace qvl {

namespace {

constexpr int ClientWidth = 649;
constexpr int MarksHeight = 190; // every control above keeps its place from the top-left
constexpr int WaveAreaHeight = 128;
constexpr int ClientHeight = MarksHeight + WaveAreaHeight;
constexpr int LengthRightEdge = 640;

// A label as wide as its text, or as the room it was given when width is set.
QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width = 0) {
    auto* label = Named(new QLabel(text, parent), name);
    label->move(left, top);
    label->adjustSize();
    if (width > 0) {
        label->resize(width, label->height());
    }
    return label;
}

IntegerField* PlacedField(QWidget* parent, const char* name, int left, int top, int width,
                          int height) {
    auto* field = Named(new IntegerField(parent), name);
    field->setGeometry(left, top, width, height);
    field->SetText(QStringLiteral("0"));
    return field;
}

QGroupBox* PlacedGroup(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width, int height) {
    auto* group = Named(new QGroupBox(caption, parent), name);
    group->setGeometry(left, top, width, height);
    return group;
}

} // namespace

TFormSet::TFormSet(ProgramState& state, MediaPlayer& player, TFormMain& formMain, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      State(state), MediaPlayer1(player), FormMain(formMain) {
    setObjectName(QStringLiteral("FormSet"));
    //: The caption of the window where lesson data is prepared (voice file, marks, texts).
    setWindowTitle(tr("Datum Setting"));
    setFont(UiFont(11));
    // Only the study window's closing ends the program, also while the editor is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildLayout();
    // The controls keep their places in a client of the specified size (or larger, when
    // controls were added below), which scrolls on a screen smaller than that.
    QWidget* client = MakeScrollingClient(*this);
    MoveChildrenInto(*this, *client);
    client->setFixedSize(client->childrenRect().united(QRect(0, 0, ClientWidth, ClientHeight)).size());
    QSize size = client->size();
    if (const QScreen* screen = this->screen()) {
        // A scroll bar along one side takes room from the other.
        const QSize area = screen->availableGeometry().size();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        size += QSize(size.height() > area.height() ? bar : 0, size.width() > area.width() ? bar : 0);
        size = size.boundedTo(area);
    }
    setFixedSize(size);
    FitCaptions(*this);
    ConnectHandlers();
    Guarded([this] { FormCreate(); });
}

TFormSet::~TFormSet() = default;

void TFormSet::BuildLayout() {
    Label2 = Named(new QLabel(QStringLiteral("Label2"), this), "Label2");
    Label2->setFont(UiFont(19));
    Label2->setGeometry(8, 8, 476, 24);

    //: A 75 px button that goes to the PREVIOUS lesson (its English name is odd, keep the
    //: meaning "previous lesson").
    Button6 = PlacedButton(this, "Button6", tr("Forward"), 488, 4, 75, 17);
    //: A 73 px button: to the next lesson.
    Button7 = PlacedButton(this, "Button7", tr("Next Lesson"), 568, 4, 73, 17);
    Label8 = Named(new QLabel(this), "Label8");
    Label8->setGeometry(488, 24, 72, 14);
    Label7 = Named(new QLabel(this), "Label7");
    Label7->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label7->setGeometry(LengthRightEdge - 80, 24, 80, 14);

    TrackBar1 = Named(new PositionSlider(this), "TrackBar1");
    TrackBar1->setGeometry(2, 40, 647, 33);
    TrackBar1->setPageStep(500);

    //: The frame holding the lesson's start mark: its nudges and its time fields.
    GroupBox2 = PlacedGroup(this, "GroupBox2", tr("Start"), 8, 80, 193, 105);
    //: An 89 px button: moves the mark 1 second earlier. The blanks spread the text over the
    //: button.
    BitBtn1 = PlacedButton(GroupBox2, "BitBtn1", tr("<<       1 second"), 8, 24, 89, 17,
                           -1000);
    //: An 89 px button: moves the mark 1 second later. The blanks spread the text over the
    //: button.
    BitBtn2 = PlacedButton(GroupBox2, "BitBtn2", tr("1 second       >>"), 96, 24, 89,
                           17, 1000);
    //: A 25 px button: plays from the mark ("Start" frame) or takes the typed end mark ("End"
    //: frame).
    BitBtn3 = PlacedButton(GroupBox2, "BitBtn3", tr("At"), 8, 48, 25, 17);
    //: A 57 px button: moves the mark 50 milliseconds earlier.
    BitBtn5 = PlacedButton(GroupBox2, "BitBtn5", tr("<<  50 ms"), 40, 48, 57, 17, -50);
    //: A 57 px button: moves the mark 50 milliseconds later.
    BitBtn6 = PlacedButton(GroupBox2, "BitBtn6", tr("50 ms  >>"), 96, 48, 57, 17, 50);
    //: A 25 px button: rounds the typed mark down to whole 50 ms steps.
    BitBtn10 = PlacedButton(GroupBox2, "BitBtn10", tr("Int"), 160, 74, 25, 17);
    SpinEdit1 = PlacedField(GroupBox2, "SpinEdit1", 8, 72, 41, 22);
    SpinEdit2 = PlacedField(GroupBox2, "SpinEdit2", 56, 72, 41, 22);
    SpinEdit3 = PlacedField(GroupBox2, "SpinEdit3", 104, 72, 49, 22);
    //: The unit after the minutes field of a mark (minutes), one letter.
    Label3 = PlacedLabel(GroupBox2, "Label3", tr("m"), 48, 80);
    //: The unit after the seconds field of a mark (seconds), one letter.
    Label4 = PlacedLabel(GroupBox2, "Label4", tr("s"), 96, 80);

    //: The label before the chooser of the lesson's voice file (the recording).
    Label1 = PlacedLabel(this, "Label1", tr("Voice File Select"), 208, 92, 86);
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(296, 88, 145, 21);
    //: A 65 px button: the start mark is taken from the playing position.
    Button3 = PlacedButton(this, "Button3", tr("Mark Start"), 208, 120, 65, 17);
    //: A 25 px button: stores the voice file and both marks into the current lesson.
    BitBtn4 = PlacedButton(this, "BitBtn4", tr("Ok"), 276, 120, 25, 17);
    //: A 59 px button: the end mark is taken from the playing position.
    Button4 = PlacedButton(this, "Button4", tr("Mark End"), 304, 120, 59, 17);
    //: A 73 px button: pauses or resumes playback.
    Button5 = PlacedButton(this, "Button5", tr("Play / Pause"), 368, 120, 73, 17);

    //: The frame of the buttons that save the lesson's texts.
    GroupBox1 = PlacedGroup(this, "GroupBox1", tr("Save Text"), 208, 144, 145, 41);
    //: A 41 px button: saves the English text as edited.
    Button1 = PlacedButton(GroupBox1, "Button1", tr("English"), 4, 16, 41, 17);
    //: A 41 px button: saves the Chinese text as edited.
    Button2 = PlacedButton(GroupBox1, "Button2", tr("Chinese"), 44, 16, 41, 17);
    //: A check box: edited texts are saved by themselves on a lesson change or on closing.
    CheckBox1 = PlacedCheckBox(GroupBox1, "CheckBox1", tr("Auto"), 92, 16, 48, 17);

    //: The frame of the button "PrjQVL.ini", which writes the lesson table to its file now.
    GroupBox4 = PlacedGroup(this, "GroupBox4", tr("Save Options"), 360, 144, 81, 41);
    Button8 = PlacedButton(GroupBox4, "Button8", QStringLiteral("PrjQVL.ini"), 8, 16, 65, 17);

    //: The frame holding the lesson's end mark: its nudges and its time fields.
    GroupBox3 = PlacedGroup(this, "GroupBox3", tr("End"), 448, 80, 193, 105);
    BitBtn7 = PlacedButton(GroupBox3, "BitBtn7", tr("<<       1 second"), 8, 24, 89, 17,
                           -1000);
    BitBtn8 = PlacedButton(GroupBox3, "BitBtn8", tr("1 second       >>"), 96, 24, 89,
                           17, 1000);
    //: A 25 px button: copies the end mark's fields into the start mark, so the next lesson
    //: starts where the last one ended. Not "listen".
    BitBtn9 = PlacedButton(GroupBox3, "BitBtn9", tr("Thr"), 8, 48, 25, 17);
    BitBtn11 =
        PlacedButton(GroupBox3, "BitBtn11", tr("<<  50 ms"), 40, 48, 57, 17, -50);
    BitBtn12 = PlacedButton(GroupBox3, "BitBtn12", tr("50 ms  >>"), 96, 48, 57, 17, 50);
    Button9 = PlacedButton(GroupBox3, "Button9", tr("At"), 160, 48, 25, 17);
    BitBtn13 = PlacedButton(GroupBox3, "BitBtn13", tr("Int"), 160, 74, 25, 17);
    SpinEdit4 = PlacedField(GroupBox3, "SpinEdit4", 8, 72, 41, 22);
    SpinEdit5 = PlacedField(GroupBox3, "SpinEdit5", 56, 72, 41, 22);
    SpinEdit6 = PlacedField(GroupBox3, "SpinEdit6", 104, 72, 49, 22);
    Label5 = PlacedLabel(GroupBox3, "Label5", tr("m"), 48, 80);
    Label6 = PlacedLabel(GroupBox3, "Label6", tr("s"), 96, 80);

    BuildWaveArea();

    const std::vector<QWidget*> tabOrder{
        Button1, Button2,  CheckBox1, ComboBox1, TrackBar1, BitBtn1,   BitBtn2,   BitBtn3,
        BitBtn5, BitBtn6,  SpinEdit1, SpinEdit2, SpinEdit3, BitBtn10,  BitBtn7,   BitBtn8,
        BitBtn9, BitBtn11, BitBtn12,  Button9,   SpinEdit4, SpinEdit5, SpinEdit6, BitBtn13,
        Button3, Button4,  Button5,   Button6,   Button7,   Button8,   BitBtn4,
        ButtonSnap, ButtonPropose};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

void TFormSet::BuildWaveArea() {
    Waveform1 = Named(new Waveform(this), "Waveform1");
    Waveform1->setGeometry(2, MarksHeight + 2, 645, 100);
    const int row = MarksHeight + 106;
    ButtonSnap = PlacedButton(this, "ButtonSnap",
                              //: A 49 px button: moves both marks into the pauses just beside
                              //: the lesson's speech.
                              QCoreApplication::translate("TFormSet", "Snap"), 8, row, 49, 17);
    ButtonPropose = PlacedButton(this, "ButtonPropose",
                                 //: A 65 px button: proposes marks for the lessons of the voice
                                 //: file, for review.
                                 QCoreApplication::translate("TFormSet", "Propose"), 60, row, 65,
                                 17);
    LabelStatus = Named(new QLabel(this), "LabelStatus");
    LabelStatus->setGeometry(132, row + 2, 509, 14);
}

void TFormSet::ConnectHandlers() {
    const auto handler = [this](void (TFormSet::*method)()) {
        return [this, method] { Guarded([this, method] { (this->*method)(); }); };
    };
    const auto nudge = [this](void (TFormSet::*method)(QPushButton*), QPushButton* button) {
        connect(button, &QPushButton::clicked, this, [this, method, button] {
            Guarded([this, method, button] { (this->*method)(button); });
        });
    };

    // A pick from the list and every edit of the text by the user; never a program change.
    connect(ComboBox1, &QComboBox::activated, this, handler(&TFormSet::ComboBox1Change));
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            handler(&TFormSet::ComboBox1Change));
    ComboBox1->lineEdit()->installEventFilter(this);
    // The slider guards the user's moves itself; an error from a move the program made
    // ends the handler that made it, as any error raised inside a handler does.
    TrackBar1->OnChange = [this] { TrackBar1Change(); };

    const std::vector<std::pair<QPushButton*, void (TFormSet::*)()>> buttons{
        {Button5, &TFormSet::Button5Click},   {Button6, &TFormSet::Button6Click},
        {Button7, &TFormSet::Button7Click},   {Button3, &TFormSet::Button3Click},
        {Button4, &TFormSet::Button4Click},   {BitBtn3, &TFormSet::BitBtn3Click},
        {Button9, &TFormSet::Button9Click},   {BitBtn9, &TFormSet::BitBtn9Click},
        {BitBtn10, &TFormSet::BitBtn10Click}, {BitBtn13, &TFormSet::BitBtn13Click},
        {BitBtn4, &TFormSet::BitBtn4Click},   {Button1, &TFormSet::Button1Click},
        {Button2, &TFormSet::Button2Click},   {Button8, &TFormSet::Button8Click},
        {ButtonSnap, &TFormSet::ButtonSnapClick}, {ButtonPropose, &TFormSet::ButtonProposeClick}};
    for (const auto& [button, method] : buttons) {
        connect(button, &QPushButton::clicked, this, handler(method));
    }
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn5, BitBtn6}) {
        nudge(&TFormSet::BitBtn1Click, button);
    }
    for (QPushButton* button : {BitBtn7, BitBtn8, BitBtn11, BitBtn12}) {
        nudge(&TFormSet::BitBtn7Click, button);
    }
    // The waveform guards its own mouse handlers.
    Waveform1->OnSeek = [this](int32_t ms) { Waveform1Seek(ms); };
    Waveform1->OnMarkDragged = [this](Waveform::Mark mark, int32_t ms, bool finished) {
        Waveform1MarkDragged(mark, ms, finished);
    };
}

void TFormSet::PlaceBesideStudyWindow() {
    const QRect study = FormMain.frameGeometry();
    const QRect panes(FormMain.Panel7->mapToGlobal(QPoint(0, 0)), FormMain.Panel7->size());
    const QRect frame = frameGeometry();
    const QRect spot = BesideStudyWindow(study, frame.size(), AvailableAreaFor(study), panes);
    move(spot.topLeft());
    placed_ = true;
}

void TFormSet::PlaceAt(const QPoint& topLeft) {
    move(topLeft);
    placed_ = true;
}

void TFormSet::showEvent(QShowEvent* event) {
    if (!placed_) {
        PlaceBesideStudyWindow();
    }
    QWidget::showEvent(event);
    FitFrameOnScreen(*this);
    Guarded([this] { RefreshWaveform(); });
}

void TFormSet::closeEvent(QCloseEvent* event) {
    // The window and its state live for the whole run; closing only hides it, and the
    // review of proposed marks with it.
    if (FormPropose != nullptr) {
        FormPropose->hide();
    }
    hide();
    event->accept();
}

bool TFormSet::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the chooser's text would report the text as picked again, reopening the
    // file and playing it from the start; every edit has opened it already.
    if (watched == ComboBox1->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::string TFormSet::VoiceFileText() const {
    const QString text = ComboBox1->currentText();
    if (text == DecodeAuto(voiceFileBytes_)) {
        return voiceFileBytes_;
    }
    const int entry = ComboBox1->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0) {
        return ComboBox1->itemData(entry).toByteArray().toStdString();
    }
    // Typed by the user: names on this system are UTF-8.
    return EncodeText(text, TextEncoding::Utf8);
}

void TFormSet::SetVoiceFileText(const std::string& bytes) {
    voiceFileBytes_ = bytes;
    ComboBox1->setEditText(DecodeAuto(bytes));
}

void TFormSet::FormCreate() {
    std::vector<std::string> names = ListVoiceFiles(State.CourseDir);
    // The chooser's list keeps itself sorted as the user reads it, ignoring case.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return DecodeAuto(a).compare(DecodeAuto(b), Qt::CaseInsensitive) < 0;
    });
    for (const std::string& name : names) {
        ComboBox1->addItem(DecodeAuto(name), QByteArray::fromStdString(name));
    }
    // Filling the list must not put a name into the text: nothing is chosen yet.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    Label7->clear();
    Label8->clear();
}

void TFormSet::ComboBox1Change() {
    MediaPlayer1.FileName = ResolvePath(State.CourseDir, VoiceFileText());
    try {
        MediaPlayer1.Open();
    } catch (...) {
        // The previous file is closed all the same.
        if (State.Analysis != nullptr) {
            State.Analysis->FileClosed();
        }
        throw;
    }
    if (State.Analysis != nullptr) {
        State.Analysis->FileOpened(MediaPlayer1.FileName);
    }
    FormMain.UpdateCaption();
    MediaPlayer1.Play();
    State.VoiceLength = MediaPlayer1.Length();
    Label7->setText(QString::fromLatin1(FormatTime(State.VoiceLength)));
    TrackBar1->SetMax(TimeToSliderPos(State.VoiceLength));
}

void TFormSet::TrackBar1Change() {
    if (State.Updating) {
        return;
    }
    MediaPlayer1.SetStartPos(SliderPosToTime(TrackBar1->Position()));
    MediaPlayer1.Play();
}

void TFormSet::Button5Click() {
    if (FormMain.SayNoCourse()) {
        return;
    }
    MediaPlayer1.PauseToggle();
}

void TFormSet::Button6Click() {
    // "Forward" steps back, like the study window's "Back" that it runs.
    FormMain.Button6Click();
    if (State.MarkStart > 0) {
        MediaPlayer1.SetStartPos(State.MarkStart);
        TrackBar1->SetPosition(TimeToSliderPos(State.MarkStart));
    }
}

void TFormSet::Button7Click() {
    FormMain.Button8Click();
    if (State.MarkStart > 0) {
        MediaPlayer1.SetStartPos(State.MarkStart);
        TrackBar1->SetPosition(TimeToSliderPos(State.MarkStart));
    }
}

} // namespace qvl
