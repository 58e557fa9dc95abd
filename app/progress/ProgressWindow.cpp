#include "ProgressWindow.h"

#include "BarChart.h"
#include "CalendarDay.h"
#include "ProgressStore.h"
#include "StoreProblemText.h"

#include <QLabel>
#include <QVBoxLayout>

#include <ctime>

namespace qvl {

ProgressWindow::ProgressWindow(ProgressStore* store, std::string course, QWidget* parent)
    : QDialog(parent), store_(store), course_(std::move(course)) {
    setObjectName(QStringLiteral("ProgressWindow"));
    //: The caption of the window with the learner's progress.
    setWindowTitle(tr("Progress"));
    auto* layout = new QVBoxLayout(this);
    Note = new QLabel;
    Note->setWordWrap(true);
    Due = new QLabel;
    Studied = new QLabel;
    Minutes = new BarChart;
    Minutes->setObjectName(QStringLiteral("Minutes"));
    //: The title of a bar chart: minutes listened on each of the last 30 days.
    Minutes->SetTitle(tr("Minutes listened, last 30 days"));
    Scores = new BarChart;
    Scores->setObjectName(QStringLiteral("Scores"));
    //: The title of a bar chart: each lesson's dictation score in percent.
    Scores->SetTitle(tr("Dictation scores per lesson (%)"));
    layout->addWidget(Note);
    layout->addWidget(Due);
    layout->addWidget(Studied);
    layout->addWidget(Minutes, 1);
    layout->addWidget(Scores, 1);
    resize(560, 480);
}

void ProgressWindow::Refresh() { Refresh(LocalDay(std::time(nullptr))); }

void ProgressWindow::Refresh(int64_t today) {
    const int64_t first = today - Days + 1;
    std::vector<DayListening> days;
    std::vector<LessonScores> lessons;
    std::size_t due = 0;
    if (store_ != nullptr) {
        days = store_->Listening(course_, first, today);
        lessons = store_->DictationScores(course_);
        due = store_->DueReviews(course_, today).size();
    }
    Note->setText(store_ != nullptr ? StoreProblemText(store_->Problem(), store_->Detail())
                                    : QString());
    Note->setVisible(!Note->text().isEmpty());

    std::vector<BarChart::Bar> minutes;
    std::size_t next = 0;
    for (int64_t day = first; day <= today; ++day) {
        const CivilDate date = DateOfDay(day);
        double value = 0.0;
        if (next < days.size() && days[next].Day == day) {
            value = static_cast<double>(days[next++].ListenedMs) / 60000.0;
        }
        minutes.push_back({QStringLiteral("%1/%2").arg(date.Month).arg(date.Day), value});
    }
    Minutes->SetBars(std::move(minutes));

    std::vector<BarChart::Bar> scores;
    for (const LessonScores& lesson : lessons) {
        scores.push_back({QStringLiteral("%1-%2").arg(lesson.Book).arg(lesson.Lesson),
                          lesson.MeanPercent});
    }
    Scores->SetBars(std::move(scores), 100.0);

    //: How many sentences the review schedule asks to practise today.
    Due->setText(tr("%n sentence(s) due for review today", nullptr, static_cast<int>(due)));
    //: On how many of the last 30 days the learner studied.
    Studied->setText(tr("Days studied in the last 30 days: %1").arg(days.size()));
}

} // namespace qvl
