#pragma once
#include <QWidget>

namespace qvl {

// A line a few pixels high that fills from the left as work goes on; hidden while
// there is none. It lies over its parent's other children and takes no part in any
// layout, so showing it moves or resizes no control; it lets the mouse through.
class ProgressLine : public QWidget {
  public:
    explicit ProgressLine(QWidget* parent);

    // 0..1 shows that share; below 0 hides the line.
    void SetProgress(double progress);
    double ShownProgress() const { return progress_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double progress_ = -1.0;
};

} // namespace qvl
