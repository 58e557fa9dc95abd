#pragma once
#include <QObject>

#include <cstdint>

class QDialog;

namespace qvl {

class TFormMain;
enum class StudyAction;

// The study window's keyboard: every key of the map, wherever the focus is in the window,
// before the focused control sees it (so Space pauses instead of pressing the button that
// has the focus, and Left seeks instead of stepping the slider). In fields that take
// typing only the Ctrl forms act. Enter presses the focused button or box, since Space
// no longer does. It also does what only keys do: seeks, the text size, the Chinese
// pane, the key map.
class StudyKeys : public QObject {
  public:
    explicit StudyKeys(TFormMain& form);

    void Run(StudyAction action);
    void PlayPause();
    void SeekWithinLesson(int32_t deltaMs); // stays between the lesson's marks
    void ChangeTextSize(int steps);         // both panes, remembered
    int TextSizeOffset() const { return textSizeOffset_; } // pixels added to the panes'
    void ToggleChinesePane();
    void ShowKeyMap();

    QDialog* KeyMapWindow = nullptr; // made when first asked for

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyTextSize();

    TFormMain& form_;
    int textSizeOffset_ = 0;
};

} // namespace qvl
