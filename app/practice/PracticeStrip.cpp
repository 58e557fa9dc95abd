#include "PracticeStrip.h"

#include "ListenAndDictate.h"
#include "Dictation.h"
#include "ProgressStore.h"
#include "StoreProblemText.h"

#include "ErrorGuard.h"
#include "Placement.h"
#include "PracticeHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QEvent>

#include <algorithm>

namespace qvl {

namespace {

constexpr int StripHeight = 22;
constexpr int NoteShownMs = 6000;

} // namespace

PracticeStrip::PracticeStrip(PracticeHost& host, UserSettings& settings, QWidget* area)
    : QWidget(area), host_(host),
      controller_(std::make_unique<PracticeController>(host, settings)), settings_(settings) {
    setObjectName(QStringLiteral("PracticeStrip"));
    Build();
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(NoteShownMs);
    connect(noteTimer_, &QTimer::timeout, this, [this] { ShowStatus({}); });
    controller_->OnChanged = [this] { Refresh(); };
    controller_->OnNote = [this](PracticeNote note) { ShowNote(note); };
    Refresh();
    Connect();
}

PracticeStrip::~PracticeStrip() {
    controller_->OnChanged = {};
    controller_->OnNote = {};
}

void PracticeStrip::Build() {
    setFixedHeight(StripHeight);
    // Its row of fixed-size controls is part of the window's least width: narrower, they
    // would lie over each other.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 1);
    row->setSpacing(2);
    const auto button = [row](const char* name, const QString& caption, int width,
                              const QString& hint) {
        auto* b = Named(new QPushButton(caption), name);
        b->setFixedSize(width, 17);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    SentenceBack = button("SentenceBack",
                          //: A 24 px button of the practice strip: to the previous sentence.
                          tr("|◀"), 24,
                          //: The tooltip of "|◀"; the key in brackets stays as it is.
                          tr("Previous sentence (Ctrl+Left)"));
    SentenceRepeat = button("SentenceRepeat",
                            //: A 24 px button: the current sentence again from its start.
                            tr("↺"), 24,
                            //: The tooltip of "↺"; the key in brackets stays as it is.
                            tr("Repeat the sentence from its start (R)"));
    SentenceNext = button("SentenceNext",
                          //: A 24 px button of the practice strip: to the next sentence.
                          tr("▶|"), 24,
                          //: The tooltip of "▶|"; the key in brackets stays as it is.
                          tr("Next sentence (Ctrl+Right)"));
    SentenceLoop = button("SentenceLoop",
                          //: A 38 px toggle button: loops the current sentence while down.
                          tr("Loop"), 38,
                          //: The tooltip of "Loop"; the key in brackets stays as it is.
                          tr("Loop the sentence (L)"));
    SentenceLoop->setCheckable(true);
    //: A check box beside "Loop": the sentence loop moves along with the learner's steps.
    LoopFollows = Named(new QCheckBox(tr("Follow")), "LoopFollows");
    LoopFollows->setFixedSize(58, 17);
    //: The tooltip of "Follow".
    LoopFollows->setToolTip(tr("The sentence loop moves to the sentence you step to"));
    LoopFollows->setFocusPolicy(Qt::TabFocus);
    row->addWidget(LoopFollows);
    row->addSpacing(8);

    //: A check box: shadowing on (hear a sentence, then repeat it aloud in a pause).
    ShadowBox = Named(new QCheckBox(tr("Shadow")), "ShadowBox");
    ShadowBox->setFixedSize(60, 17);
    //: The tooltip of "Shadow"; the key in brackets stays as it is.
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
    //: The last choice of how often each sentence is heard: until the learner steps on.
    passes.append(tr("∞"));
    ShadowPasses = combo("ShadowPasses", passes, 38,
                         //: The tooltip of the box with the number of hearings.
                         tr("How many times each sentence is heard (∞: until you go on)"));
    // The pause after a pass is the sentence's own length times the factor.
    ShadowPause = combo("ShadowPause",
                        {
                            //: Shadowing: no pause after each hearing of a sentence.
                            tr("no pause"),
                            //: Shadowing: a pause half as long as the sentence.
                            tr("pause ×½"),
                            //: Shadowing: a pause as long as the sentence.
                            tr("pause ×1"),
                            //: Shadowing: a pause one and a half times the sentence.
                            tr("pause ×1½"),
                            //: Shadowing: a pause twice as long as the sentence.
                            tr("pause ×2"),
                        },
                        76,
                        //: The tooltip of the box of pause lengths.
                        tr("The pause after each pass, in lengths of the sentence"));
    ShadowLadder = combo("ShadowLadder",
                         {
                             //: Shadowing: every hearing at the chosen speed.
                             tr("one speed"),
                             //: Shadowing: the first hearing at 0.75×, then full speed.
                             tr("0.75→1"),
                             //: Shadowing: hearings at 0.5×, 0.75×, then full speed.
                             tr("0.5→0.75→1"),
                         },
                         86,
                         //: The tooltip of the box of speed ladders.
                         tr("The speeds of the first passes"));
    PassLabel = Named(new QLabel, "PassLabel");
    PassLabel->setFixedSize(30, 17);
    PassLabel->setAlignment(Qt::AlignCenter);
    //: The tooltip of the count "2/3": which hearing of the sentence is playing.
    PassLabel->setToolTip(tr("The pass being heard"));
    row->addWidget(PassLabel);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ShadowBox, ShadowPasses, ShadowPause, ShadowLadder}) {
        w->setFocusPolicy(Qt::TabFocus);
    }
    // Blind, dictation and progress have keys of their own; in a window too narrow for
    // them the boxes step aside rather than widen the window's least size.
    RecordBoxes = Named(new QWidget, "RecordBoxes");
    RecordBoxes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* boxes = new QHBoxLayout(RecordBoxes);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(2);
    boxes->addStretch(1);
    //: A 50 px box of the practice strip: listening without the text in view.
    BlindBox = Named(new QCheckBox(tr("Blind")), "BlindBox");
    BlindBox->setFixedSize(50, 17);
    //: The tooltip of "Blind"; the keys in brackets stay as they are.
    BlindBox->setToolTip(tr("Listen without the text: a bar for each sentence (B; T shows the one heard)"));
    BlindBox->setFocusPolicy(Qt::TabFocus);
    boxes->addWidget(BlindBox);
    const auto recordButton = [boxes](const char* name, const QString& caption, int width,
                                      const QString& hint) {
        auto* b = Named(new QPushButton(caption), name);
        b->setFixedSize(width, 17);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::TabFocus);
        boxes->addWidget(b);
        return b;
    };
    DictationButton = recordButton("DictationButton",
                                   //: A 58 px button of the practice strip: type what you hear.
                                   tr("Dictation"), 58,
                                   //: The tooltip of "Dictation"; the key stays as it is.
                                   tr("Type each sentence you hear and see what you missed (D)"));
    DictationButton->setCheckable(true);
    ProgressButton = recordButton("ProgressButton",
                                  //: A 58 px button of the practice strip: opens the Progress window.
                                  tr("Progress"), 58,
                                  //: The tooltip of "Progress"; the key stays as it is.
                                  tr("What you have done: minutes, scores, sentences due (P)"));
    RecordBoxes->installEventFilter(this);
    row->addWidget(RecordBoxes, 1);

    //: A 17 px button of the practice strip: shows the key map. One character.
    KeyMapButton = Named(new QPushButton(tr("?")), "KeyMapButton");
    KeyMapButton->setFixedSize(17, 17);
    //: The tooltip of "?"; the key in brackets stays as it is.
    KeyMapButton->setToolTip(tr("Keys (F1)"));
    KeyMapButton->setFocusPolicy(Qt::TabFocus);
    row->addWidget(KeyMapButton);

    // A note over the foot of the text area: the strip has no room for a sentence.
    PracticeStatus = Named(new QLabel(parentWidget()), "PracticeStatus");
    PracticeStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    PracticeStatus->setAutoFillBackground(true);
    PracticeStatus->setBackgroundRole(QPalette::ToolTipBase);
    PracticeStatus->setForegroundRole(QPalette::ToolTipText);
    PracticeStatus->setMargin(2);
    PracticeStatus->hide();
}

void PracticeStrip::PlaceSpeedBox(QWidget* bottomStrip) {
    // In the strip's free space after "AMT": every other control keeps its place.
    SpeedBox = Named(new QDoubleSpinBox(bottomStrip), "SpeedBox");
    SpeedBox->setGeometry(624, 6, 62, 19);
    SpeedBox->setRange(MediaPlayer::MinSpeed, MediaPlayer::MaxSpeed);
    SpeedBox->setSingleStep(0.05);
    SpeedBox->setDecimals(2);
    //: The suffix of the speed box, as "1.00×" (times the normal speed).
    SpeedBox->setSuffix(tr("×"));
    //: The tooltip of the speed box beside "AMT".
    SpeedBox->setToolTip(tr("Listening speed"));
    SpeedBox->setAccelerated(false);
    // Keys belong to the study window ([ and ], Space); the arrows and the wheel set it.
    SpeedBox->setFocusPolicy(Qt::NoFocus);
    SpeedBox->setValue(Controller().ShownSpeed());
    connect(SpeedBox, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { Guarded([this, value] { Controller().SetSpeed(value); }); });
}

bool PracticeStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RecordBoxes && event->type() == QEvent::Resize) {
        const int needed = BlindBox->width() + DictationButton->width() + ProgressButton->width() + 4;
        const bool room = RecordBoxes->width() >= needed;
        for (QWidget* w : std::initializer_list<QWidget*>{BlindBox, DictationButton, ProgressButton}) {
            w->setVisible(room);
        }
    }
    return false;
}

void PracticeStrip::AttachTexts(QPlainTextEdit* english, QPlainTextEdit* chinese,
                                std::function<LessonPlace()> lesson, ProgressStore* store) {
    study_ = std::make_unique<ListenAndDictate>(host_, *controller_, settings_,
                                                ListenAndDictate::Texts{english, chinese},
                                                parentWidget());
    study_->Lesson = std::move(lesson);
    study_->SetStore(store);
    study_->OnNote = [this](const QString& text) { ShowStatus(text); };
    study_->OnChanged = [this] {
        BlindBox->setChecked(study_->Blind().On());
        DictationButton->setChecked(study_->Dictating().Active());
    };
    study_->OnChanged();
    if (store != nullptr && store->Problem() != StoreProblem::None) {
        ShowStatus(StoreProblemText(store->Problem(), store->Detail()));
    }
    const auto handler = [](auto action) {
        return [action] { Guarded([action] { action(); }); };
    };
    connect(BlindBox, &QCheckBox::clicked, this, handler([this] { study_->ToggleBlind(); }));
    connect(DictationButton, &QPushButton::clicked, this,
            handler([this] { study_->ToggleDictation(); study_->OnChanged(); }));
    connect(ProgressButton, &QPushButton::clicked, this, handler([this] { study_->ShowProgress(); }));
}

void PracticeStrip::Connect() {
    PracticeController& c = Controller();
    const auto handler = [](auto action) {
        return [action] { Guarded([action] { action(); }); };
    };
    connect(KeyMapButton, &QPushButton::clicked, this, handler([this] {
                if (OnKeyMap) {
                    OnKeyMap();
                }
            }));
    connect(SentenceBack, &QPushButton::clicked, this,
            handler([&c] { c.StepSentence(SentenceStep::Previous); }));
    connect(SentenceRepeat, &QPushButton::clicked, this,
            handler([&c] { c.StepSentence(SentenceStep::Repeat); }));
    connect(SentenceNext, &QPushButton::clicked, this,
            handler([&c] { c.StepSentence(SentenceStep::Next); }));
    connect(SentenceLoop, &QPushButton::clicked, this, handler([&c] { c.ToggleSentenceLoop(); }));
    connect(LoopFollows, &QCheckBox::toggled, this,
            handler([this, &c] { c.SetLoopFollows(LoopFollows->isChecked()); }));
    connect(ShadowBox, &QCheckBox::clicked, this, handler([this, &c] {
                // The box shows the drill's state; the action decides it.
                const bool wanted = ShadowBox->isChecked();
                ShadowBox->setChecked(c.Shadowing());
                if (wanted != c.Shadowing()) {
                    c.ToggleShadowing();
                }
            }));
    for (QComboBox* box : {ShadowPasses, ShadowPause, ShadowLadder}) {
        connect(box, &QComboBox::activated, this,
                handler([this, &c] { c.SetOptions(ShownOptions()); }));
    }
}

DrillOptions PracticeStrip::ShownOptions() const {
    DrillOptions options;
    // The last entry is "until told".
    options.Passes = ShadowPasses->currentIndex() == DrillOptions::MaxPasses
                         ? 0
                         : ShadowPasses->currentIndex() + 1;
    options.PauseHalves = ShadowPause->currentIndex();
    options.Ladder = ShadowLadder->currentIndex();
    return options;
}

void PracticeStrip::Refresh() {
    const PracticeController& c = Controller();
    const DrillOptions& options = c.Options();
    ShadowPasses->setCurrentIndex(options.Passes == 0 ? DrillOptions::MaxPasses
                                                      : options.Passes - 1);
    ShadowPause->setCurrentIndex(options.PauseHalves);
    ShadowLadder->setCurrentIndex(options.Ladder);
    {
        const QSignalBlocker quiet(LoopFollows);
        LoopFollows->setChecked(c.LoopFollows());
    }
    ShadowBox->setChecked(c.Shadowing());
    if (!c.Shadowing()) {
        PassLabel->clear();
    }
    SentenceLoop->setChecked(c.SentenceLoopOn());
    if (SpeedBox != nullptr && SpeedBox->value() != c.ShownSpeed()) {
        const QSignalBlocker quiet(SpeedBox);
        SpeedBox->setValue(c.ShownSpeed());
    }
}

QString PracticeStrip::PassText() const {
    const int pass = Controller().Pass();
    if (pass <= 0) {
        return {};
    }
    const int passes = Controller().Options().Passes;
    if (passes == 0) {
        //: Shadowing: the hearing now playing (%1), of as many as the learner wants.
        return tr("%1/∞").arg(pass);
    }
    //: Shadowing: the hearing now playing (%1) of how many (%2), as "2/3".
    return tr("%1/%2").arg(pass).arg(passes);
}

void PracticeStrip::Tick(int32_t ms) {
    PracticeController& c = Controller();
    c.Tick(ms);
    if (study_) {
        study_->Tick(ms);
    }
    if (c.Shadowing()) {
        // A pause keeps the pass it interrupted on show.
        const QString pass = PassText();
        if (host_.Playing() && PassLabel->text() != pass) {
            PassLabel->setText(pass);
        }
    }
    // "Start", "End", "Select" and a new lesson change the loop behind the button's back.
    const bool looping = c.SentenceLoopOn();
    if (SentenceLoop->isChecked() != looping) {
        SentenceLoop->setChecked(looping);
    }
}

void PracticeStrip::ShowNote(PracticeNote note) {
    switch (note) {
    case PracticeNote::NoCourse:
        //: The practice note after "Play", "Pause" or Space in a folder that holds no course.
        ShowStatus(tr("No course is open: open your course folder first (Ctrl+O)."));
        return;
    case PracticeNote::NoMarks:
        //: The practice note on choosing a lesson without start and end marks: it plays
        //: from the start of its voice file. "Propose" and "Set" are buttons' names.
        ShowStatus(tr("This lesson has no marks yet, so it plays from the start of its voice "
                      "file. \"Propose\" in Datum Setting (\"Set\") can find them."));
        return;
    case PracticeNote::NoVoiceFile:
        //: The practice note when an action needs sound and no voice file is open.
        ShowStatus(tr("No voice file is open."));
        return;
    case PracticeNote::StillAnalysing:
        //: The practice note after a sentence step while the voice file's pauses are still being found.
        ShowStatus(tr("The sentences are not known yet: the voice file is still being analysed."));
        return;
    case PracticeNote::NoSentences:
        //: The practice note after a sentence step in a lesson where no speech was found.
        ShowStatus(tr("No sentences were found in this lesson."));
        return;
    case PracticeNote::FirstSentence:
        //: The practice note after "|◀" on the lesson's first sentence: none before it.
        ShowStatus(tr("This is the lesson's first sentence."));
        return;
    case PracticeNote::LastSentence:
        //: The practice note after "▶|" on the lesson's last sentence: none after it.
        ShowStatus(tr("This is the lesson's last sentence."));
        return;
    case PracticeNote::PausesNoText:
        //: The practice note when a lesson is chosen whose English text is missing or empty:
        //: its sentences are found from the recording's pauses only.
        ShowStatus(tr("The sentences come from the pauses alone: the lesson has no English text."));
        return;
    case PracticeNote::PausesNoFit:
        //: The practice note when a lesson's English text is far longer or shorter than its
        //: recording: its sentences are found from the recording's pauses only.
        ShowStatus(tr("The sentences come from the pauses alone: the English text does not fit "
                      "the sound."));
        return;
    }
}

void PracticeStrip::PlaceNote() {
    // Above the dictation row while it shows, so the note hides none of its words.
    const QWidget* row = study_ ? study_->DictationRow() : nullptr;
    QRect strip = row != nullptr && row->isVisible() ? row->geometry() : geometry();
    if (isHidden()) {
        // With no course the strip is not shown: the note sits at the foot of the area.
        const QRect area = parentWidget()->rect();
        strip = QRect(area.left() + 8, area.bottom() - 8, area.width() - 16, 0);
    }
    const int width = std::min(PracticeStatus->sizeHint().width(), strip.width());
    const int height = PracticeStatus->sizeHint().height();
    PracticeStatus->setGeometry(strip.left(), strip.top() - height - 2, width, height);
}

void PracticeStrip::ShowStatus(const QString& text) {
    PracticeStatus->setText(text);
    if (text.isEmpty()) {
        PracticeStatus->hide();
        return;
    }
    PlaceNote();
    PracticeStatus->show();
    PracticeStatus->raise();
    noteTimer_->start();
}

} // namespace qvl
