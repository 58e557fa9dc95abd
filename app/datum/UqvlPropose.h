#pragma once
#include "LessonProposal.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qvl {

class TFormSet;

// "Proposed Marks": the marks proposed for every lesson the chosen voice file holds,
// from a lesson of the current book on, for review. Each can be played; the ticked
// ones are stored as "Ok" would store them.
class TFormPropose : public QDialog {
  public:
    enum Column { ColumnLesson, ColumnStart, ColumnEnd, ColumnTitle, ColumnSure, ColumnCount };

    TFormPropose(TFormSet& formSet, QWidget* parent);

    void SetFirstSlot(int slot); // the lesson the proposal starts from
    void ButtonRunClick();       // "Propose": proposes again from the chosen lesson
    void ButtonPlayClick();      // "Play": the selected proposal
    void ButtonApplyClick();     // "Apply": the ticked proposals

    const std::vector<LessonProposal>& Proposals() const { return proposals_; }

    QComboBox* ComboFirst = nullptr;
    QPushButton* ButtonRun = nullptr;
    QTableWidget* TableProposals = nullptr; // the lesson column carries the tick
    QPushButton* ButtonPlay = nullptr;
    QPushButton* ButtonApply = nullptr;
    QPushButton* ButtonClose = nullptr;
    QLabel* LabelSummary = nullptr;

  private:
    void FillLessons();
    void ShowProposals();

    TFormSet& formSet_;
    std::vector<LessonProposal> proposals_;
    std::string voiceFile_; // the chooser's text the proposals were made for
    int book_ = -1;
};

} // namespace qvl
