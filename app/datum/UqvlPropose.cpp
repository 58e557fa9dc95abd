#include "UqvlPropose.h"

#include "ErrorGuard.h"
#include "LessonTable.h"
#include "ProgramState.h"
#include "TextCodec.h"
#include "TimeValue.h"
#include "UqvlSet.h"
#include "VoiceLevels.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qvl {

namespace {

QString TimeText(int32_t ms) {
    return QString::fromLatin1(FormatTime(ms));
}

} // namespace

TFormPropose::TFormPropose(TFormSet& formSet, QWidget* parent)
    : QDialog(parent), formSet_(formSet) {
    setObjectName(QStringLiteral("FormPropose"));
    //: The caption of the window that lists the proposed marks for review.
    setWindowTitle(QCoreApplication::translate("TFormPropose", "Proposed Marks"));
    setModal(false);
    resize(560, 420);

    auto* top = new QHBoxLayout;
    //: The label before the chooser of the first lesson to propose marks for.
    top->addWidget(new QLabel(QCoreApplication::translate("TFormPropose", "From lesson"), this));
    ComboFirst = new QComboBox(this);
    ComboFirst->setObjectName(QStringLiteral("ComboFirst"));
    top->addWidget(ComboFirst, 1);
    //: A button: proposes the marks again, from the chosen lesson on.
    ButtonRun = new QPushButton(QCoreApplication::translate("TFormPropose", "Propose"), this);
    ButtonRun->setObjectName(QStringLiteral("ButtonRun"));
    top->addWidget(ButtonRun);

    TableProposals = new QTableWidget(0, ColumnCount, this);
    TableProposals->setObjectName(QStringLiteral("TableProposals"));
    TableProposals->setHorizontalHeaderLabels(
        //: A column heading of the proposals: the lesson's number, with a tick to keep it.
        {QCoreApplication::translate("TFormPropose", "Lesson"),
         //: A column heading: the proposed start mark.
         QCoreApplication::translate("TFormPropose", "Start"),
         //: A column heading: the proposed end mark.
         QCoreApplication::translate("TFormPropose", "End"),
         //: A column heading: the lesson's title.
         QCoreApplication::translate("TFormPropose", "Title"),
         //: A column heading: how sure the proposal is (a figure).
         QCoreApplication::translate("TFormPropose", "Sure")});
    TableProposals->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableProposals->setSelectionMode(QAbstractItemView::SingleSelection);
    TableProposals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableProposals->verticalHeader()->hide();
    TableProposals->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TableProposals->horizontalHeader()->setSectionResizeMode(ColumnTitle, QHeaderView::Stretch);

    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);

    auto* bottom = new QHBoxLayout;
    //: A button: plays the chosen proposal from its start to its end.
    ButtonPlay = new QPushButton(QCoreApplication::translate("TFormPropose", "Play"), this);
    ButtonPlay->setObjectName(QStringLiteral("ButtonPlay"));
    //: A button: stores the ticked proposals into the lesson table.
    ButtonApply = new QPushButton(QCoreApplication::translate("TFormPropose", "Apply"), this);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    //: A button: closes the review.
    ButtonClose = new QPushButton(QCoreApplication::translate("TFormPropose", "Close"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    bottom->addWidget(ButtonPlay);
    bottom->addStretch(1);
    bottom->addWidget(ButtonApply);
    bottom->addWidget(ButtonClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TableProposals, 1);
    layout->addWidget(LabelSummary);
    layout->addLayout(bottom);

    const auto guarded = [this](void (TFormPropose::*method)()) {
        return [this, method] { Guarded([this, method] { (this->*method)(); }); };
    };
    connect(ButtonRun, &QPushButton::clicked, this, guarded(&TFormPropose::ButtonRunClick));
    connect(ButtonPlay, &QPushButton::clicked, this, guarded(&TFormPropose::ButtonPlayClick));
    connect(ButtonApply, &QPushButton::clicked, this, guarded(&TFormPropose::ButtonApplyClick));
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(TableProposals, &QTableWidget::cellDoubleClicked, this,
            guarded(&TFormPropose::ButtonPlayClick));
}

void TFormPropose::FillLessons() {
    const int book = formSet_.State.CurBook;
    if (book == book_) {
        return;
    }
    book_ = book;
    ComboFirst->clear();
    for (int slot = 0; slot < UsedSlotCount(book); ++slot) {
        ComboFirst->addItem(
            //: An entry of the chooser "From lesson": the lesson's number.
            QCoreApplication::translate("TFormPropose", "Lesson %1").arg(LessonNumber(book, slot)),
            slot);
    }
}

void TFormPropose::SetFirstSlot(int slot) {
    FillLessons();
    ComboFirst->setCurrentIndex(std::max(0, slot));
}

void TFormPropose::ButtonRunClick() {
    FillLessons();
    proposals_.clear();
    voiceFile_ = formSet_.VoiceFileText();
    const std::shared_ptr<const VoiceLevels> levels = formSet_.VoiceFileLevels();
    if (!levels) {
        ShowProposals();
        //: "Propose" before the voice file's pauses are known: it is still being analysed.
        QString why = QCoreApplication::translate(
            "TFormPropose", "The voice file is not analysed yet: propose again once it is.");
        if (!formSet_.VoiceFileOpen()) {
            //: Why "Propose" or "Snap" did nothing: no voice file is open.
            why = QCoreApplication::translate("TFormMain", "No voice file is open.");
        }
        LabelSummary->setText(why);
        return;
    }
    const ProgramState& state = formSet_.State;
    const std::vector<BookLesson> lessons = ReadBookLessons(
        state.CourseDir, state.Table, state.CurBook, std::max(0, ComboFirst->currentIndex()));
    proposals_ = ProposeLessonMarks(levels->Rms10ms, levels->LengthMs(), lessons,
                                    ClaimedSpans(state.Table, voiceFile_, state.CurBook, lessons));
    ShowProposals();
    const int proposed = static_cast<int>(proposals_.size());
    //: After "Propose": how many lessons got proposed marks, and from which voice file.
    LabelSummary->setText(QCoreApplication::translate("TFormPropose", "%n lesson(s) proposed in %1.",
                                                      nullptr, proposed)
                              .arg(DecodeAuto(voiceFile_)));
}

void TFormPropose::ShowProposals() {
    TableProposals->setRowCount(0);
    TableProposals->setRowCount(static_cast<int>(proposals_.size()));
    const int book = formSet_.State.CurBook;
    for (int row = 0; row < static_cast<int>(proposals_.size()); ++row) {
        const LessonProposal& p = proposals_[row];
        auto* lesson = new QTableWidgetItem(QString::number(LessonNumber(book, p.Slot)));
        lesson->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        lesson->setCheckState(Qt::Checked);
        TableProposals->setItem(row, ColumnLesson, lesson);
        TableProposals->setItem(row, ColumnStart, new QTableWidgetItem(TimeText(p.StartMs)));
        TableProposals->setItem(row, ColumnEnd, new QTableWidgetItem(TimeText(p.EndMs)));
        TableProposals->setItem(row, ColumnTitle, new QTableWidgetItem(DecodeAuto(p.Title)));
        TableProposals->setItem(
            row, ColumnSure,
            new QTableWidgetItem(QString::number(std::lround(p.Sure * 100)) + QLatin1String(" %")));
    }
}

void TFormPropose::ButtonPlayClick() {
    const int row = TableProposals->currentRow();
    if (row < 0 || row >= static_cast<int>(proposals_.size())) {
        return;
    }
    formSet_.PlaySpan(proposals_[row].StartMs, proposals_[row].EndMs);
}

void TFormPropose::ButtonApplyClick() {
    int applied = 0;
    for (int row = 0; row < static_cast<int>(proposals_.size()); ++row) {
        if (TableProposals->item(row, ColumnLesson)->checkState() != Qt::Checked) {
            continue;
        }
        const LessonProposal& p = proposals_[row];
        formSet_.ApplyProposal(p.Slot, voiceFile_, p.StartMs, p.EndMs);
        ++applied;
    }
    //: After "Apply": the lessons whose marks went into the lesson table, which the button
    //: "PrjQVL.ini" (a file name, kept as it is) writes to disk.
    LabelSummary->setText(QCoreApplication::translate(
        "TFormPropose", "Marks of %n lesson(s) stored; \"PrjQVL.ini\" writes them.", nullptr,
        applied));
}

} // namespace qvl
