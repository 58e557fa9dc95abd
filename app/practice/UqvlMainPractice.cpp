/*
 * Wires up the study window's practice controls: builds the strip, restores and saves its options,
 * and routes button clicks and key actions to one shared set of methods. The strip has to be built
 * and placed in its parent before SetUpPractice runs, because that fills its controls and hangs
 * the note on the strip's parent. The combo boxes themselves hold the shadowing options:
 * ShadowOptions reads them back whenever they are needed, and the settings store is only their
 * saved copy. Actions that cannot run report through ShowPracticeStatus, whose note a timer takes
 * away again.
 */
#include "UqvlMain.h"

#include "ErrorGuard.h"
#include "MediaPlayer.h"
#include "Placement.h"
#include "ProgramState.h"
#include "StudyKeyMap.h"
#include "StudyKeys.h"
#include "TextPane.h"
#include "TimeValue.h"
#include "VoiceAnalysisHost.h"
#include "WindowFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qvl {

namespace {

constexpr int EnglishTextHeight = 14;
constexpr int ChineseTextHeight = 16;
constexpr int TextSizeStep = 2;
// The offset is added to both base heights, so the English text ranges from 8 to 44 and the
// Chinese from 10 to 46. Zero must stay within the range, as it is the default.
constexpr int MinTextSizeOffset = -6;
constexpr int MaxTextSizeOffset = 30;
constexpr const char* TextSizeKey = "Practice/TextSize";
constexpr const char* LoopFollowsKey = "Practice/LoopFollows";
constexpr const char* PassesKey = "Practice/Passes";     // 0: until told
constexpr const char* PauseKey = "Practice/PauseHalves"; // halves of the sentence's length
constexpr const char* LadderKey = "Practice/Ladder";

// Must equal the row's margins plus the controls' height in BuildPracticeStrip: 4 above, 17 for a
// control, 1 below.
constexpr int StripHeight = 22;
constexpr int StatusShownMs = 6000;

constexpr int32_t LongSeekMs = 5000;
constexpr int32_t ShortSeekMs = 1000;

} // namespace

// Signals are connected last on purpose. LoopFollows saves all the practice options when it
// toggles, so if it were connected before setChecked, it would write the combo boxes' initial
// entries over the stored ones before LoadShadowOptions had read them.
void TFormMain::SetUpPractice() {
    keys_ = new StudyKeys(*this);
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(StatusShownMs);
    connect(statusTimer_, &QTimer::timeout, this, [this] { ShowPracticeStatus({}); });
    textSizeOffset_ = State.Settings.Int(TextSizeKey, 0, MinTextSizeOffset, MaxTextSizeOffset);
    ApplyTextSize();
    LoopFollows->setChecked(State.Settings.Bool(LoopFollowsKey, true));
    LoadShadowOptions();
    BuildStatusNote();
    ConnectPractice();
}

void TFormMain::ConnectPractice() {
    // Wraps an action so that it runs inside Guarded. The action is captured by value in both
    // lambdas, since the connection outlives this function's locals.
    const auto handler = [this](auto action) {
        return [this, action] { Guarded([action] { action(); }); };
    };
    connect(KeyMapButton, &QPushButton::clicked, this, handler([this] { ShowKeyMap(); }));
    connect(SentenceBack, &QPushButton::clicked, this,
            handler([this] { StepSentence(SentenceStep::Previous); }));
    connect(SentenceRepeat, &QPushButton::clicked, this,
            handler([this] { StepSentence(SentenceStep::Repeat); }));
    connect(SentenceNext, &QPushButton::clicked, this,
            handler([this] { StepSentence(SentenceStep::Next); }));
    // The button is checkable, so a click has already flipped it when the handler runs.
    // ToggleSentenceLoop therefore sets the checked state itself on each of its paths.
    connect(SentenceLoop, &QPushButton::clicked, this, handler([this] { ToggleSentenceLoop(); }));
    connect(LoopFollows, &QCheckBox::toggled, this, handler([this] { SavePracticeOptions(); }));
    // Connected to clicked, not toggled, so the setChecked calls here and in ToggleShadowing do
    // not call the handler again.
    connect(ShadowBox, &QCheckBox::clicked, this, handler([this] {
                // The box shows the drill's state; the action decides it.
                const bool wanted = ShadowBox->isChecked();
                // A click on the cleared box gives wanted = true. The box is first put back to
                // cleared, then ToggleShadowing ticks it if the drill can start; when no sentences
                // are known it stays cleared and a note says why.
                ShadowBox->setChecked(Shadowing());
                if (wanted != Shadowing()) {
                    ToggleShadowing();
                }
            }));
    // Without an analysis host there is no signal to wait for, and levels can then come only
    // through a direct call of SetVoiceLevels.
    if (State.Analysis != nullptr) {
        connect(State.Analysis, &VoiceAnalysisHost::LevelsReady, this,
                handler([this] { SetVoiceLevels(State.Analysis->Levels()); }));
    }
    for (QComboBox* c : {ShadowPasses, ShadowPause, ShadowLadder}) {
        // The activated signal comes from the user's choice alone, so SetShadowOptions can set the
        // indexes without saving them again.
        connect(c, &QComboBox::activated, this, handler([this] { ShadowOptionsChanged(); }));
    }
}

// Writes the four options together, whichever of them changed. Whether shadowing is on is not
// among them, so it is not remembered.
void TFormMain::SavePracticeOptions() {
    State.Settings.SetBool(LoopFollowsKey, LoopFollows->isChecked());
    const DrillOptions options = ShadowOptions();
    State.Settings.SetInt(PassesKey, options.Passes);
    State.Settings.SetInt(PauseKey, options.PauseHalves);
    State.Settings.SetInt(LadderKey, options.Ladder);
}

// Turns list positions into options. Entry 0 of the passes list is "1", so index 2 means 3 passes,
// while index MaxPasses, the "∞" entry, becomes 0. The pause index is already the count of half
// lengths: index 3, "pause 1½", is 3 halves.
DrillOptions TFormMain::ShadowOptions() const {
    DrillOptions options;
    // The last entry is "until told".
    options.Passes = ShadowPasses->currentIndex() == DrillOptions::MaxPasses
                         ? 0
                         : ShadowPasses->currentIndex() + 1;
    options.PauseHalves = ShadowPause->currentIndex();
    options.Ladder = ShadowLadder->currentIndex();
    return options;
}

// The inverse of ShadowOptions, and the two must change together: 3 passes select index 2, and 0
// selects the "∞" entry at index MaxPasses.
void TFormMain::SetShadowOptions(const DrillOptions& options) {
    ShadowPasses->setCurrentIndex(options.Passes == 0 ? DrillOptions::MaxPasses
                                                      : options.Passes - 1);
    ShadowPause->setCurrentIndex(options.PauseHalves);
    ShadowLadder->setCurrentIndex(options.Ladder);
}

void TFormMain::LoadShadowOptions() {
    const DrillOptions defaults;
    DrillOptions options;
    options.Passes = State.Settings.Int(PassesKey, defaults.Passes, 0, DrillOptions::MaxPasses);
    options.PauseHalves =
        State.Settings.Int(PauseKey, defaults.PauseHalves, 0, DrillOptions::MaxPauseHalves);
    // The upper bound comes from DrillLadders() while the box's captions are written out in
    // BuildPracticeStrip, so both have to list the same ladders in the same order.
    options.Ladder = State.Settings.Int(LadderKey, defaults.Ladder, 0,
                                        static_cast<int>(DrillLadders().size()) - 1);
    SetShadowOptions(options);
}

// Returns the strip without a parent; the caller must place it. The controls belong to the strip
// through its layout, and the order in which they are added is their order from left to right.
QWidget* TFormMain::BuildPracticeStrip() {
    PracticeStrip = Named(new QWidget, "PracticeStrip");
    PracticeStrip->setFixedHeight(StripHeight);
    // Its row of fixed-size controls is part of the window's least width: narrower, they
    // would lie over each other.
    auto* row = new QHBoxLayout(PracticeStrip);
    row->setContentsMargins(0, 4, 0, 1);
    row->setSpacing(2);
    const auto button = [row](const char* name, const QString& caption, int width,
                              const QString& hint) {
        auto* b = Named(new QPushButton(caption), name);
        b->setFixedSize(width, 17);
        b->setToolTip(hint);
        // Tab focus only: a mouse click on the button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    SentenceBack = button("SentenceBack", tr("|◀"), 24, tr("Previous sentence (Ctrl+Left)"));
    SentenceRepeat =
        button("SentenceRepeat", tr("↺"), 24, tr("Repeat the sentence from its start (R)"));
    SentenceNext = button("SentenceNext", tr("▶|"), 24, tr("Next sentence (Ctrl+Right)"));
    SentenceLoop = button("SentenceLoop", tr("Loop"), 38, tr("Loop the sentence (L)"));
    SentenceLoop->setCheckable(true);
    LoopFollows = Named(new QCheckBox(tr("Follow")), "LoopFollows");
    LoopFollows->setFixedSize(58, 17);
    LoopFollows->setToolTip(tr("The sentence loop moves to the sentence you step to"));
    LoopFollows->setFocusPolicy(Qt::TabFocus);
    row->addWidget(LoopFollows);
    row->addSpacing(8);

    ShadowBox = Named(new QCheckBox(tr("Shadow")), "ShadowBox");
    ShadowBox->setFixedSize(60, 17);
    ShadowBox->setToolTip(tr("Shadowing: each sentence, then a pause to say it after (S)"));
    row->addWidget(ShadowBox);
    const auto combo = [row](const char* name, const QStringList& items, int width,
                             const QString& hint) {
        auto* c = Named(new QComboBox, name);
        c->addItems(items);
        c->setFixedSize(width, 17);
        c->setToolTip(hint);
        row->addWidget(c);
        return c;
    };
    QStringList passes;
    for (int n = 1; n <= DrillOptions::MaxPasses; ++n) {
        passes.append(QString::number(n));
    }
    // Has to be the last entry, at index MaxPasses, because ShadowOptions and SetShadowOptions
    // recognise "until told" by that position.
    passes.append(tr("∞"));
    ShadowPasses = combo("ShadowPasses", passes, 38,
                         tr("How many times each sentence is heard (∞: until you go on)"));
    // The entries run in half-length steps from zero, as their index is used directly as
    // PauseHalves. An entry put in between would shift the meaning of saved settings.
    ShadowPause =
        combo("ShadowPause",
              {tr("no pause"), tr("pause ½"), tr("pause 1"), tr("pause 1½"), tr("pause 2")}, 76,
              tr("The pause after each pass, in lengths of the sentence"));
    ShadowLadder = combo("ShadowLadder", {tr("one speed"), tr("0.75→1"), tr("0.5→0.75→1")}, 86,
                         tr("The speeds of the first passes"));
    PassLabel = Named(new QLabel, "PassLabel");
    PassLabel->setFixedSize(30, 17);
    PassLabel->setAlignment(Qt::AlignCenter);
    PassLabel->setToolTip(tr("The pass being heard"));
    row->addWidget(PassLabel);
    // The list's type is spelled out because the pointers are of different widget classes and
    // would not deduce to a common one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ShadowBox, ShadowPasses, ShadowPause, ShadowLadder}) {
        w->setFocusPolicy(Qt::TabFocus);
    }
    // The stretch takes up the spare width and so pushes the key map button to the right end.
    row->addStretch(1);

    KeyMapButton = Named(new QPushButton(tr("?")), "KeyMapButton");
    KeyMapButton->setFixedSize(17, 17);
    KeyMapButton->setToolTip(tr("Keys (F1)"));
    KeyMapButton->setFocusPolicy(Qt::TabFocus);
    row->addWidget(KeyMapButton);
    return PracticeStrip;
}

// The keys call the same methods as the strip's buttons, so both follow the same rules and show
// the same notes. The switch has no default, which lets a compiler warn when a new StudyAction has
// no case.
void TFormMain::RunStudyAction(StudyAction action) {
    switch (action) {
    case StudyAction::PlayPause:
        PlayPauseKey();
        break;
    case StudyAction::Back5s:
        SeekWithinLesson(-LongSeekMs);
        break;
    case StudyAction::Forward5s:
        SeekWithinLesson(LongSeekMs);
        break;
    case StudyAction::Back1s:
        SeekWithinLesson(-ShortSeekMs);
        break;
    case StudyAction::Forward1s:
        SeekWithinLesson(ShortSeekMs);
        break;
    case StudyAction::PreviousLesson:
        Button6Click();
        break;
    case StudyAction::NextLesson:
        Button8Click();
        break;
    case StudyAction::TextLarger:
        ChangeTextSize(1);
        break;
    case StudyAction::TextSmaller:
        ChangeTextSize(-1);
        break;
    case StudyAction::ChinesePane:
        ToggleChinesePane();
        break;
    case StudyAction::KeyMap:
        ShowKeyMap();
        break;
    case StudyAction::PreviousSentence:
        StepSentence(SentenceStep::Previous);
        break;
    case StudyAction::NextSentence:
        StepSentence(SentenceStep::Next);
        break;
    case StudyAction::RepeatSentence:
        StepSentence(SentenceStep::Repeat);
        break;
    case StudyAction::LoopSentence:
        ToggleSentenceLoop();
        break;
    case StudyAction::Shadowing:
        ToggleShadowing();
        break;
    case StudyAction::SpeedDown:
        SpeedDown();
        break;
    case StudyAction::SpeedUp:
        SpeedUp();
        break;
    case StudyAction::SpeedReset:
        ResetSpeed();
        break;
    }
}

void TFormMain::PlayPauseKey() {
    // The button raises the player's error with no file open; a key only says so.
    if (!MediaPlayer1.IsOpen()) {
        ShowPracticeStatus(tr("No voice file is open."));
        return;
    }
    Button7Click();
}

// Moves by deltaMs but stays inside the lesson. With marks at 10000 and 60000 and the position at
// 12000, going back 5000 gives 7000, which is held at 10000. Playback is asked for afterwards even
// if the player was paused.
void TFormMain::SeekWithinLesson(int32_t deltaMs) {
    if (!MediaPlayer1.IsOpen()) {
        ShowPracticeStatus(tr("No voice file is open."));
        return;
    }
    const int32_t first = State.MarkStart;
    // An end mark not beyond the start mark means the lesson has none, and the file's length is
    // used. The outer max keeps last from falling below first, which std::clamp requires.
    const int32_t last =
        std::max(first, State.MarkEnd > State.MarkStart ? State.MarkEnd : MediaPlayer1.Length());
    const int32_t target = std::clamp(AddTimes(MediaPlayer1.Position(), deltaMs), first, last);
    MediaPlayer1.SetStartPos(target);
    MediaPlayer1.Play();
    // The caption is taken from the mode the player reports after the call, not assumed, so it
    // still reads "Play" if playing did not begin.
    Button7->setText(MediaPlayer1.Mode() == PlayerMode::Playing ? tr("Pause")
                                                                : tr("Play"));
}

int TFormMain::TextSizeOffset() const {
    return textSizeOffset_;
}

// One step changes the offset by 2. At a limit the clamped offset equals the old one, and the
// method returns without touching the settings or the fonts.
void TFormMain::ChangeTextSize(int steps) {
    const int offset =
        std::clamp(textSizeOffset_ + steps * TextSizeStep, MinTextSizeOffset, MaxTextSizeOffset);
    if (offset == textSizeOffset_) {
        return;
    }
    textSizeOffset_ = offset;
    State.Settings.SetInt(TextSizeKey, offset);
    ApplyTextSize();
}

void TFormMain::ApplyTextSize() {
    Memo1->setFont(CjkFont(EnglishTextHeight + textSizeOffset_));
    Memo2->setFont(CjkFont(ChineseTextHeight + textSizeOffset_));
}

void TFormMain::ToggleChinesePane() {
    // isHidden tells whether the pane itself was hidden. isVisible would also be false while its
    // window is not shown, and the toggle would then go the wrong way.
    const bool hide = !Memo2->isHidden();
    // The focus is handed to the English pane before hiding; otherwise Qt would pass it to
    // whichever widget comes next in the focus chain.
    if (hide && Memo2->hasFocus()) {
        Memo1->setFocus(Qt::OtherFocusReason);
    }
    Memo2->setHidden(hide);
}

// The window is made on first use and kept: Close merely hides it, and the main window owns it. It
// is not modal, so it may already be open behind others, which is why it is raised and activated
// as well as shown.
void TFormMain::ShowKeyMap() {
    if (KeyMapWindow == nullptr) {
        KeyMapWindow = Named(new QDialog(this), "KeyMapWindow");
        KeyMapWindow->setWindowTitle(tr("Keys"));
        auto* column = new QVBoxLayout(KeyMapWindow);
        auto* table = Named(new QLabel(KeyMapTable()), "KeyMapTable");
        table->setTextFormat(Qt::RichText);
        column->addWidget(table);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, KeyMapWindow, &QDialog::hide);
        column->addWidget(buttons);
    }
    KeyMapWindow->show();
    KeyMapWindow->raise();
    KeyMapWindow->activateWindow();
}

void TFormMain::BuildStatusNote() {
    // A note over the foot of the text area: the strip has no room for a sentence.
    PracticeStatus = Named(new QLabel(PracticeStrip->parentWidget()), "PracticeStatus");
    PracticeStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A label paints no background of its own by default, and the text beneath would show through
    // the note.
    PracticeStatus->setAutoFillBackground(true);
    PracticeStatus->setBackgroundRole(QPalette::ToolTipBase);
    PracticeStatus->setForegroundRole(QPalette::ToolTipText);
    PracticeStatus->setMargin(2);
    PracticeStatus->hide();
}

// The note and the strip share a parent, so the strip's geometry can be used as it is. The note
// ends 2 pixels above the strip: with the strip's top at 400 and a note 20 high, its top is 378. A
// long text is cut to the strip's width.
void TFormMain::PlaceStatusNote() {
    const QRect strip = PracticeStrip->geometry();
    const int width = std::min(PracticeStatus->sizeHint().width(), strip.width());
    const int height = PracticeStatus->sizeHint().height();
    PracticeStatus->setGeometry(strip.left(), strip.top() - height - 2, width, height);
}

void TFormMain::ShowPracticeStatus(const QString& text) {
    PracticeStatus->setText(text);
    if (text.isEmpty()) {
        PracticeStatus->hide();
        return;
    }
    // Placed after setText, since the size hint depends on the text, and raised because the note
    // lies over sibling widgets.
    PlaceStatusNote();
    PracticeStatus->show();
    PracticeStatus->raise();
    // Starting a running timer begins its interval anew, so a second message also gets its full 6
    // seconds.
    statusTimer_->start();
}

} // namespace qvl
