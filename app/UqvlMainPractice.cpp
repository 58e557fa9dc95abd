/*
 * Gives the study window its practice controls: a strip of sentence buttons, study actions, short
 * seeks, text size and a status line that clears itself. Buttons and RunStudyAction end in the
 * same methods, so a sentence step behaves alike from either. BuildPracticeStrip must run before
 * SetUpPractice, which loads the stored settings into the widgets and connects the signals last.
 * Text size and the Follow box are written back to the settings as soon as they change.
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
#include "WindowFonts.h"

#include <QCheckBox>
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
// Added to the base heights 14 and 16, this range keeps the English text between 8 and 44 and the
// Chinese between 10 and 46.
constexpr int MinTextSizeOffset = -6;
constexpr int MaxTextSizeOffset = 30;
constexpr const char* TextSizeKey = "Practice/TextSize";
constexpr const char* LoopFollowsKey = "Practice/LoopFollows";

constexpr int StripHeight = 22;
constexpr int StatusShownMs = 6000;

constexpr int32_t LongSeekMs = 5000;
constexpr int32_t ShortSeekMs = 1000;

} // namespace

void TFormMain::SetUpPractice() {
    keys_ = new StudyKeys(*this);
    statusTimer_ = new QTimer(this);
    statusTimer_->setSingleShot(true);
    statusTimer_->setInterval(StatusShownMs);
    connect(statusTimer_, &QTimer::timeout, this, [this] { PracticeStatus->clear(); });
    textSizeOffset_ = State.Settings.Int(TextSizeKey, 0, MinTextSizeOffset, MaxTextSizeOffset);
    ApplyTextSize();
    // Restored before ConnectPractice; with toggled already connected, a changed check state would
    // write the setting straight back.
    LoopFollows->setChecked(State.Settings.Bool(LoopFollowsKey, true));
    ConnectPractice();
}

void TFormMain::ConnectPractice() {
    // Wraps an action as a slot that runs inside Guarded, because Qt does not support exceptions
    // leaving a slot. The action is captured by value, since the connections outlive this call.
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
    connect(SentenceLoop, &QPushButton::clicked, this, handler([this] { ToggleSentenceLoop(); }));
    // The slot takes no argument, so Qt drops the new check state and SavePracticeOptions reads it
    // from the box.
    connect(LoopFollows, &QCheckBox::toggled, this, handler([this] { SavePracticeOptions(); }));
}

void TFormMain::SavePracticeOptions() {
    State.Settings.SetBool(LoopFollowsKey, LoopFollows->isChecked());
}

QWidget* TFormMain::BuildPracticeStrip() {
    PracticeStrip = Named(new QWidget, "PracticeStrip");
    PracticeStrip->setFixedHeight(StripHeight);
    auto* row = new QHBoxLayout(PracticeStrip);
    row->setContentsMargins(0, 4, 0, 1);
    row->setSpacing(2);
    const auto button = [row](const char* name, const QString& caption, int width,
                              const QString& hint) {
        auto* b = Named(new QPushButton(caption), name);
        b->setFixedSize(width, 17);
        b->setToolTip(hint);
        // TabFocus excludes focus by click, so using the strip with the mouse leaves the keyboard
        // focus where it was.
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

    PracticeStatus = Named(new QLabel, "PracticeStatus");
    PracticeStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PracticeStatus->setMinimumWidth(0);
    // With its width hint ignored, a long message is cut off instead of widening the strip; the
    // tooltip still shows it whole.
    PracticeStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(PracticeStatus, 1);

    KeyMapButton = Named(new QPushButton(tr("?")), "KeyMapButton");
    KeyMapButton->setFixedSize(17, 17);
    KeyMapButton->setToolTip(tr("Keys (F1)"));
    KeyMapButton->setFocusPolicy(Qt::TabFocus);
    row->addWidget(KeyMapButton);
    return PracticeStrip;
}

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
    default:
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

// Moves by deltaMs but stays between the lesson's marks, then plays. With marks 10000 and 20000, a
// step of 5000 from 18000 gives 23000, which is clamped to 20000.
void TFormMain::SeekWithinLesson(int32_t deltaMs) {
    if (!MediaPlayer1.IsOpen()) {
        ShowPracticeStatus(tr("No voice file is open."));
        return;
    }
    const int32_t first = State.MarkStart;
    // An end mark not above the start counts as unset, and the file's length serves instead. The
    // outer max covers a start mark beyond that length, because std::clamp requires its lower
    // bound not to exceed the upper.
    const int32_t last =
        std::max(first, State.MarkEnd > State.MarkStart ? State.MarkEnd : MediaPlayer1.Length());
    const int32_t target = std::clamp(AddTimes(MediaPlayer1.Position(), deltaMs), first, last);
    MediaPlayer1.SetStartPos(target);
    MediaPlayer1.Play();
    // The caption follows the mode the player reports after Play, not the request, so it reads
    // "Play" if playback did not begin.
    Button7->setText(MediaPlayer1.Mode() == PlayerMode::Playing ? QStringLiteral("Pause")
                                                                : QStringLiteral("Play"));
}

int TFormMain::TextSizeOffset() const {
    return textSizeOffset_;
}

void TFormMain::ChangeTextSize(int steps) {
    const int offset =
        std::clamp(textSizeOffset_ + steps * TextSizeStep, MinTextSizeOffset, MaxTextSizeOffset);
    // At a limit nothing changes: from 30, one step larger gives 32, clamped back to 30, so
    // neither the setting nor the fonts are touched.
    if (offset == textSizeOffset_) {
        return;
    }
    textSizeOffset_ = offset;
    State.Settings.SetInt(TextSizeKey, offset);
    ApplyTextSize();
}

// The one offset goes onto both base heights, so the Chinese text stays 2 larger than the English
// at every size.
void TFormMain::ApplyTextSize() {
    Memo1->setFont(CjkFont(EnglishTextHeight + textSizeOffset_));
    Memo2->setFont(CjkFont(ChineseTextHeight + textSizeOffset_));
}

void TFormMain::ToggleChinesePane() {
    // isHidden tells whether the pane itself was hidden; isVisible would also be false while the
    // whole window is not shown.
    const bool hide = !Memo2->isHidden();
    // Focus moves before hiding, otherwise Qt would pass it to the next widget in the tab order,
    // which need not be the English pane.
    if (hide && Memo2->hasFocus()) {
        Memo1->setFocus(Qt::OtherFocusReason);
    }
    Memo2->setHidden(hide);
}

void TFormMain::ShowKeyMap() {
    // Built on first use and kept as a child of this window, which deletes it. Close only hides
    // the dialog, so the pointer stays valid and later calls show the same one.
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
    // show does nothing for a dialog already open behind other windows; raising and activating it
    // brings it to the front.
    KeyMapWindow->raise();
    KeyMapWindow->activateWindow();
}

void TFormMain::ShowPracticeStatus(const QString& text) {
    PracticeStatus->setText(text);
    PracticeStatus->setToolTip(text);
    // Starting a running timer restarts it, so a second message gets its full 6 seconds instead of
    // the remainder of the first.
    statusTimer_->start();
}

} // namespace qvl
