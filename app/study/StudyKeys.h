#pragma once
#include <QObject>

namespace qvl {

class TFormMain;

// The study window's keyboard: every key of the map, wherever the focus is in the window,
// before the focused control sees it (so Space pauses instead of pressing the button that
// has the focus, and Left seeks instead of stepping the slider). In fields that take
// typing only the Ctrl forms act. Enter presses the focused button or box, since Space
// no longer does.
class StudyKeys : public QObject {
  public:
    explicit StudyKeys(TFormMain& form);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TFormMain& form_;
};

} // namespace qvl
