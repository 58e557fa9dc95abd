#pragma once
#include <QObject>
#include <QRect>

#include <vector>

class QWidget;

namespace qvl {

// A row of controls at fixed places in which one control (a slider) gives up width
// when the row is narrower than its natural width: the controls right of it move left
// by as much, down to the slider's least width. At the natural width or wider every
// control keeps its place. The row's minimum width follows from its controls.
class ShrinkingRow : public QObject {
  public:
    ShrinkingRow(QWidget& row, QWidget& shrinking, int leastWidth);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Arrange();

    struct Placed {
        QWidget* Widget;
        QRect Place;
    };
    QWidget& row_;
    QWidget& shrinking_;
    QRect shrinkingPlace_;
    std::vector<Placed> right_; // the controls right of the shrinking one
    int naturalWidth_ = 0;
    int slack_ = 0;
};

} // namespace qvl
