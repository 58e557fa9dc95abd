#include "UqvlMain.h"

#include "CourseFolder.h"
#include "ErrorGuard.h"
#include "LessonLabels.h"
#include "MediaPlayer.h"
#include "NoCourseNotice.h"
#include "OptionsReportText.h"
#include "Placement.h"
#include "PositionSlider.h"
#include "PracticeLink.h"
#include "PracticeStrip.h"
#include "ListenAndDictate.h"
#include "ProgressStore.h"
#include "ProgramState.h"
#include "ProgressLine.h"
#include "QuestionBox.h"
#include "SaveOptions.h"
#include "StudyKeys.h"
#include "TextCodec.h"
#include "TextPane.h"
#include "UqvlSet.h"
#include "VoiceAnalysisHost.h"
#include "ScrollingClient.h"
#include "ShrinkingRow.h"
#include "WindowFonts.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace qvl {

namespace {

constexpr int WindowWidth = 806;
constexpr int WindowHeight = 560;
constexpr int ColumnWidth = 153;
constexpr int ColumnSplitterWidth = 5;
constexpr int PaneSplitterHeight = 3;
constexpr int EnglishPaneHeight = 346;
constexpr int ChooserMargins = 16; // 8 px on either side
constexpr int LeastSliderWidth = 36; // still a handle and some groove to aim at
constexpr int AnalysisLineHeight = 2; // within the strip's free 4 px above the slider

//: The study window's caption: the program's title ("Quorvel" is the course's name).
const char* const MainCaption = QT_TRANSLATE_NOOP("TFormMain", "Quorvel English Learning");

QWidget* BorderlessPanel(const char* name) {
    return Named(new QWidget, name);
}

int BookIndex(const QComboBox& chooser) {
    // A typed text selects the entry it spells; any other text selects none.
    return chooser.findText(chooser.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QString LabelOf(const ProgramState& state, int slot, bool titles) {
    const int book = state.CurBook;
    return LessonListLabel(state.Table.At(book, slot), book, slot, titles);
}

} // namespace

TFormMain::TFormMain(ProgramState& state, MediaPlayer& player, QWidget* parent)
    : QWidget(parent), State(state), MediaPlayer1(player),
      practiceHost_(std::make_unique<PracticeLink>(*this)) {
    setObjectName(QStringLiteral("FormMain"));
    setFont(UiFont(11));
    BuildLayout();
    FitCaptions(*this);
    ConnectHandlers();
    Keys = new StudyKeys(*this);
    Practice->OnKeyMap = [this] { Keys->ShowKeyMap(); };
    Practice->Controller().RestoreSpeed();
    UpdateCaption();
    // Centred on its screen, and no larger than the screen at any scale. Its least size
    // shows every control; a screen smaller still makes the window scroll.
    const QScreen* screen = this->screen();
    const QRect area =
        screen != nullptr ? screen->availableGeometry() : QRect(0, 0, WindowWidth, WindowHeight);
    setMinimumSize(client_->minimumSizeHint().boundedTo(area.size()));
    setGeometry(KeptInside(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(WindowWidth, WindowHeight), area),
        area));
    Timer1->start();
}

TFormMain::~TFormMain() {
    MediaPlayer1.SetPoster({});
    // Practice holds the link to this window, which goes before the window's children.
    delete Practice;
    Practice = nullptr;
}

void TFormMain::SetFormSet(TFormSet* formSet) {
    FormSet = formSet;
    if (FormSet != nullptr) {
        FormSet->installEventFilter(this); // shown or hidden: the end mark's rule changes
    }
}

void TFormMain::BuildLayout() {
    client_ = MakeScrollingClient(*this);
    auto* root = new QVBoxLayout(client_);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Splitter2 = Named(new QSplitter(Qt::Horizontal, client_), "Splitter2");
    Splitter2->setHandleWidth(ColumnSplitterWidth);
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(BuildColumn());
    Splitter2->addWidget(BuildTextArea());
    // The column keeps its width when the window is resized; the text area takes the rest.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({ColumnWidth, WindowWidth - ColumnWidth - ColumnSplitterWidth});
    root->addWidget(Splitter2, 1);
    root->addWidget(BuildBottomStrip());

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(50);
}

QWidget* TFormMain::BuildColumn() {
    Panel3 = Named(new QFrame, "Panel3");
    auto* column = new QVBoxLayout(Panel3);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel4 = BorderlessPanel("Panel4");
    Panel4->setFixedHeight(33);
    ComboBox1 = Named(new QComboBox(Panel4), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setFont(CjkFont(13));
    for (int book = 1; book <= 4; ++book) {
        ComboBox1->addItem(QStringLiteral("Quorvel英语%1").arg(book));
    }
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setGeometry(8, 6, ColumnWidth - ChooserMargins, ComboBox1->sizeHint().height());
    column->addWidget(Panel4);

    auto* listHolder = new QWidget;
    auto* listMargins = new QVBoxLayout(listHolder);
    listMargins->setContentsMargins(9, 0, 3, 0);
    ListBox1 = Named(new QListWidget, "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    ListBox1->setUniformItemSizes(true);
    listMargins->addWidget(ListBox1);
    column->addWidget(listHolder, 1);

    Panel5 = BorderlessPanel("Panel5");
    Panel5->setFixedHeight(33);
    auto* panel5Row = new QHBoxLayout(Panel5);
    panel5Row->setContentsMargins(0, 0, 0, 0);
    panel5Row->setSpacing(0);
    auto* panel5Left = new QWidget;
    //: A check box under the lesson list: the list shows the lessons' titles instead of their
    //: numbers.
    CheckBox2 = PlacedCheckBox(panel5Left, "CheckBox2", tr("Title"), 8, 8, 57, 17);
    panel5Row->addWidget(panel5Left, 1);
    auto* times = BorderlessPanel("Panel6");
    times->setFixedWidth(94);
    // Empty until a lesson is chosen and heard: a control's name is nothing to read.
    Label1 = Named(new QLabel(times), "Label1");
    Label2 = Named(new QLabel(times), "Label2");
    for (QLabel* label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    Label1->setGeometry(0, 3, 90, 14);
    Label2->setGeometry(0, 16, 90, 14);
    panel5Row->addWidget(times);
    column->addWidget(Panel5);
    return Panel3;
}

QWidget* TFormMain::BuildTextArea() {
    auto* area = BorderlessPanel("Panel2");
    auto* margins = new QVBoxLayout(area);
    margins->setContentsMargins(3, 9, 9, 9);

    auto* bevel = Panel7 = Named(new QFrame, "Panel7");
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inside = new QVBoxLayout(bevel);
    inside->setContentsMargins(bevel->frameWidth(), bevel->frameWidth(), bevel->frameWidth(),
                               bevel->frameWidth());
    margins->setSpacing(0);
    margins->addWidget(bevel, 1);

    Splitter1 = Named(new QSplitter(Qt::Vertical), "Splitter1");
    Splitter1->setHandleWidth(PaneSplitterHeight);
    Splitter1->setChildrenCollapsible(false);
    Memo1 = Named(new TextPane, "Memo1");
    Memo1->setFont(CjkFont(14));
    Memo2 = Named(new TextPane, "Memo2");
    Memo2->setFont(CjkFont(16));
    for (TextPane* pane : {Memo1, Memo2}) {
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A lesson text holds no tabs of its own; Tab takes the keyboard elsewhere.
        pane->setTabChangesFocus(true);
    }
    Splitter1->addWidget(Memo1);
    Splitter1->addWidget(Memo2);
    // The English pane keeps its height; the Chinese pane takes what the window adds.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({EnglishPaneHeight, WindowHeight - EnglishPaneHeight});
    inside->addWidget(Splitter1);
    // The strip's height comes out of the panes: everything outside the text area keeps
    // its place.
    Practice = new PracticeStrip(*practiceHost_, State.Settings, area);
    Practice->AttachTexts(
        Memo1, Memo2,
        [this] { return LessonPlace{State.CourseDir, State.CurBook, ListBox1->currentRow() + 1}; },
        State.Progress);
    margins->addWidget(Practice->Study().DictationRow());
    margins->addWidget(Practice);
    CourseNotice = new NoCourseNotice;
    margins->addWidget(CourseNotice);
    return area;
}

QWidget* TFormMain::BuildBottomStrip() {
    Panel1 = BorderlessPanel("Panel1");
    Panel1->setFixedHeight(30);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* controls = new QWidget;
    TrackBar1 = Named(new PositionSlider(controls), "TrackBar1");
    TrackBar1->setGeometry(2, 4, 246, 22);
    TrackBar1->setPageStep(0);
    TrackBar1->setTickPosition(QSlider::NoTicks);
    //: A 37 px button: the loop's start is taken from the playing position.
    Button3 = PlacedButton(controls, "Button3", tr("Start"), 248, 8, 37, 17);
    //: A 37 px button: the loop's end is taken from the playing position.
    Button4 = PlacedButton(controls, "Button4", tr("End"), 284, 8, 37, 17);
    //: A 37 px button: shows and switches on the loop (the whole lesson when none was taken).
    BitBtn1 = PlacedButton(controls, "BitBtn1", tr("Select"), 320, 8, 37, 17);
    //: A 33 px button: to the previous lesson of the list.
    Button6 = PlacedButton(controls, "Button6", tr("Back"), 368, 8, 33, 17);
    //: A 33 px button: to the next lesson of the list.
    Button8 = PlacedButton(controls, "Button8", tr("Next"), 400, 8, 33, 17);
    //: A check box: a lesson that reaches its end starts again instead of going on to the next.
    CheckBox1 = PlacedCheckBox(controls, "CheckBox1", tr("Repeat"), 448, 8, 54, 17);
    CheckBox1->setToolTip(QStringLiteral("重复"));
    Button7 = PlacedButton(controls, "Button7", tr("Pause"), 504, 8, 33, 17);
    //: A 49 px check box: lessons chosen later are shown reflowed (broken lines joined). A
    //: short abbreviation.
    CheckAMET = PlacedCheckBox(controls, "CheckAMET", tr("AMT"), 568, 8, 49, 17);
    Practice->PlaceSpeedBox(controls);
    // On a narrow screen the slider gives up width before any button goes out of sight.
    new ShrinkingRow(*controls, *TrackBar1, LeastSliderWidth);
    row->addWidget(controls, 1);

    auto* right = BorderlessPanel("Panel8");
    right->setFixedWidth(93);
    //: A 33 px button: opens the window "Datum Setting", where lesson data is prepared.
    Button1 = PlacedButton(right, "Button1", tr("Set"), 8, 7, 33, 17);
    Button1->setToolTip(QStringLiteral("设置"));
    //: A 33 px button: saves and ends the program.
    Button2 = PlacedButton(right, "Button2", tr("Exit"), 48, 7, 33, 17);
    Button2->setToolTip(QStringLiteral("退出"));
    row->addWidget(right);
    // Space belongs to play/pause wherever the focus is; a click on a button leaves the
    // focus where it was, and Tab still reaches every button and box.
    for (QAbstractButton* button : Panel1->findChildren<QAbstractButton*>()) {
        button->setFocusPolicy(Qt::TabFocus);
    }

    AnalysisLine = Named(new ProgressLine(Panel1), "AnalysisLine");
    AnalysisLine->setAccessibleName(
        //: The name a screen reader gives the thin progress line above the slider.
        tr("Analysing the voice file"));
    AnalysisLine->setGeometry(0, 0, Panel1->width(), AnalysisLineHeight);
    Panel1->installEventFilter(this);
    return Panel1;
}

void TFormMain::ConnectHandlers() {
    const auto handler = [this](void (TFormMain::*method)()) {
        return [this, method] { Guarded([this, method] { (this->*method)(); }); };
    };

    // A pick from the list and every edit of the text by the user; never a program change.
    connect(ComboBox1, &QComboBox::activated, this, handler(&TFormMain::ComboBox1Change));
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            handler(&TFormMain::ComboBox1Change));

    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListRowChanged(); });
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListItemClicked(ListBox1->row(item)); });
    ListBox1->viewport()->installEventFilter(this);
    Panel4->installEventFilter(this);

    connect(CheckBox2, &QCheckBox::clicked, this, handler(&TFormMain::CheckBox2Click));
    connect(Button1, &QPushButton::clicked, this, handler(&TFormMain::Button1Click));
    connect(Button2, &QPushButton::clicked, this, handler(&TFormMain::Button2Click));
    connect(Button3, &QPushButton::clicked, this, handler(&TFormMain::Button3Click));
    connect(Button4, &QPushButton::clicked, this, handler(&TFormMain::Button4Click));
    connect(BitBtn1, &QPushButton::clicked, this, handler(&TFormMain::BitBtn1Click));
    connect(Button6, &QPushButton::clicked, this, handler(&TFormMain::Button6Click));
    connect(Button8, &QPushButton::clicked, this, handler(&TFormMain::Button8Click));
    connect(Button7, &QPushButton::clicked, this, handler(&TFormMain::Button7Click));
    // The slider guards the user's moves itself; an error from a move the program made
    // ends the handler that made it, as any error raised inside a handler does.
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    connect(Timer1, &QTimer::timeout, this, handler(&TFormMain::Timer1Timer));

    const auto openCourse = [this] {
        Guarded([this] {
            if (OpenCourseFolder) {
                OpenCourseFolder();
            }
        });
    };
    connect(CourseNotice->OpenButton, &QPushButton::clicked, this, openCourse);
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, openCourse);
    if (State.Analysis != nullptr) {
        connect(State.Analysis, &VoiceAnalysisHost::ProgressChanged, this,
                [this](double progress) { AnalysisLine->SetProgress(progress); });
        connect(State.Analysis, &VoiceAnalysisHost::LevelsReady, this, [this] {
            Guarded([this] { Practice->Controller().SetVoiceLevels(State.Analysis->Levels()); });
        });
    }

    // Every play, stop and pause a handler asks for reaches the output once, after it,
    // with the span its rules give by then.
    MediaPlayer1.SetPoster([this](std::function<void()> commit) {
        QTimer::singleShot(0, this, [this, commit = std::move(commit)] {
            Guarded([this, &commit] {
                UpdateSpan();
                commit();
            });
        });
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { Guarded([this] { UpdateSpan(); }); });
}

void TFormMain::UpdateCaption() {
    QString caption = tr(MainCaption);
    if (MediaPlayer1.SilentOutput()) {
        //: Added to the study window's caption while no sound server can be reached: the
        //: lesson plays silently. Begins with a space in English.
        caption += tr(" (no sound output)");
    }
    if (windowTitle() != caption) {
        setWindowTitle(caption);
    }
}

void TFormMain::SelectListRow(int row) {
    selectingFromProgram_ = true;
    const auto done = qScopeGuard([this] { selectingFromProgram_ = false; });
    ListBox1->setCurrentRow(row);
}

void TFormMain::ListRowChanged() {
    if (!selectingFromProgram_) {
        Guarded([this] { ListBox1Click(); });
    }
}

void TFormMain::ListItemClicked(int row) {
    // A click that moved the selection has already run the selection on the press;
    // a click on the entry that was selected before runs it again, as a restart.
    if (row == rowAtPress_) {
        Guarded([this] { ListBox1Click(); });
    }
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel4 && event->type() == QEvent::Resize) {
        Guarded([this] { Panel4Resize(); });
    } else if (watched == Panel1 && event->type() == QEvent::Resize) {
        AnalysisLine->resize(Panel1->width(), AnalysisLineHeight);
    } else if (watched == FormSet && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        Guarded([this] { UpdateSpan(); });
    } else if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonPress) {
        rowAtPress_ = ListBox1->currentRow();
    }
    return QWidget::eventFilter(watched, event);
}

void TFormMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitFrameOnScreen(*this);
    if (!shown_) {
        shown_ = true;
        Guarded([this] { FormShow(); });
        // The list, not the editable book chooser: keys then steer the lesson.
        ListBox1->setFocus(Qt::OtherFocusReason);
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // An error on the way out keeps the window open, like a "No" to the question.
    bool close = false;
    Guarded([this, &close] { close = FormClose(); });
    if (close) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TFormMain::FormShow() {
    if (!HoldsCourse(State.CourseDir)) {
        ShowNoCourse();
        return;
    }

    const OptionsLoadReport report = State.Options.Load(State.Table);
    if (!report.Ok()) {
        // What was read is in the table; the book is applied all the same.
        ErrorBox::Show(OptionsReportText(report, State.Options.Path()));
    }
    ApplyBook(StartRow);
}

void TFormMain::ShowNoCourse() {
    Panel7->hide();
    Practice->hide();
    CourseNotice->ShowFor(State.CourseDir);
    Label1->clear();
    Label2->clear();
    FormSet->Label2->clear();
}

bool TFormMain::SayNoCourse() {
    if (HoldsCourse(State.CourseDir)) {
        return false;
    }
    Practice->ShowNote(PracticeNote::NoCourse);
    return true;
}

void TFormMain::ComboBox1Change() {
    ApplyBook(0);
}

void TFormMain::ApplyBook(int row) {
    const int index = BookIndex(*ComboBox1);
    if (index < 0) {
        return;
    }
    if (index != ComboBox1->currentIndex()) {
        ComboBox1->setCurrentIndex(index);
    }
    State.CurBook = static_cast<uint8_t>(index);
    CheckBox2Click();
    SelectListRow(row < ListBox1->count() ? row : 0);
    ListBox1Click();
}

void TFormMain::CheckBox2Click() {
    State.Updating = true;
    const auto done = qScopeGuard([this] { State.Updating = false; });
    const int remembered = ListBox1->currentRow();
    const bool titles = CheckBox2->isChecked();
    const int book = State.CurBook;

    selectingFromProgram_ = true;
    const auto selected = qScopeGuard([this] { selectingFromProgram_ = false; });
    ListBox1->clear();
    for (int slot = 0; slot < UsedSlotCount(book); ++slot) {
        ListBox1->addItem(LabelOf(State, slot, titles));
    }
    ListBox1->setCurrentRow(remembered < ListBox1->count() ? remembered : -1);
}

void TFormMain::RefreshListLabel(int slot) {
    if (QListWidgetItem* item = ListBox1->item(slot)) {
        item->setText(LabelOf(State, slot, CheckBox2->isChecked()));
    }
}

void TFormMain::Button1Click() {
    FormSet->show();
    FormSet->raise();
    FormSet->activateWindow();
}

void TFormMain::Button2Click() {
    close();
}

void TFormMain::Panel4Resize() {
    ComboBox1->resize(Panel4->width() - ChooserMargins, ComboBox1->height());
}

} // namespace qvl
