#pragma once
#include <QObject>
#include <QPointer>

namespace qvl {

class TFormMain;
class TFormSet;
class UserSettings;

// What the learner set in the two windows, kept in their own settings from one run to
// the next: the book and lesson last studied, "Title", "AMT", "Repeat", "Auto", both
// windows' places and sizes, and the splitters. Restores them on creation (before the
// study window is first shown); writes the check boxes when they change and the rest
// when a window is hidden (closed, or its course left for another).
class StudyMemory : public QObject {
  public:
    StudyMemory(TFormMain& formMain, TFormSet& formSet, UserSettings& settings);

    // Writes what is not written as it changes (lesson, places, splitters) now, as a
    // hidden window does: for an end that closes no window.
    void Save();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Restore();
    void SaveEditor();

    QPointer<TFormMain> formMain_;
    QPointer<TFormSet> formSet_;
    UserSettings& settings_;
};

} // namespace qvl
