#pragma once
#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;

namespace qvl {

class BarChart;
class ProgressStore;

// What the learner has done with a course: the minutes listened on each of the last 30
// days, the dictation scores of each lesson, and how many sentences are due for review.
// Read from the store when shown; a store that cannot be read shows why.
class ProgressWindow : public QDialog {
  public:
    static constexpr int Days = 30;

    ProgressWindow(ProgressStore* store, std::string course, QWidget* parent);

    // Reads the store again, for the day given (the learner's today by default).
    void Refresh(int64_t today);
    void Refresh();

    BarChart* Minutes = nullptr;
    BarChart* Scores = nullptr;
    QLabel* Due = nullptr;
    QLabel* Studied = nullptr;
    QLabel* Note = nullptr;

  private:
    ProgressStore* store_;
    std::string course_;
};

} // namespace qvl
