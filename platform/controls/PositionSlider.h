#pragma once
#include <QSlider>

#include <functional>
#include <vector>

namespace qvl {

// A horizontal slider with a selection span. Min is 0, Max is 10 until set.
// OnChange runs synchronously when a program set changes the stored position, and on
// every user move (drag step, groove click, key, wheel, end of a drag), even one that
// leaves the position where it was. SelStart/SelEnd are stored unclamped and never
// notify; they are painted as a highlighted span (none while both are 0).
// A left click on the groove jumps the handle there and goes on as a drag.
class PositionSlider : public QSlider {
  public:
    explicit PositionSlider(QWidget* parent = nullptr);

    int Min() const;
    int Max() const;
    void SetMax(int max); // ignored below Min; clamps Position (notifying if it moved)
    int Position() const;
    void SetPosition(int position); // clamps; notifies only when the position changed
    int SelStart() const;
    void SetSelStart(int v);
    int SelEnd() const;
    void SetSelEnd(int v);

    // Marks along the groove at these positions (a lesson's sentences); only drawn.
    void SetTicks(std::vector<int> positions);
    const std::vector<int>& Ticks() const;

    std::function<void()> OnChange;

    // A darker shade of the highlight: styles that fill the groove up to the handle
    // use the highlight itself.
    QColor SpanColor() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    bool clickOnly_ = false; // the press jumped the handle, and it has not moved since
    void UserMoved();
    void Notify();
    // Where the handle's centre can travel, in pixels along the groove.
    struct Travel {
        int First;  // the centre's x at the minimum
        int Length; // pixels from the minimum's centre to the maximum's
        bool UpsideDown;
    };
    Travel HandleTravel() const;
    int ValueAtPixel(int pixel) const;
    int SpanPixel(int value) const;

    int selStart_ = 0;
    int selEnd_ = 0;
    std::vector<int> ticks_;
};

} // namespace qvl
