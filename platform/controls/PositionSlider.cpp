#include "PositionSlider.h"

#include "ErrorGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <utility>

namespace qvl {

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 10);
    setValue(0);
    setTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt applies the action's position only after actionTriggered; take it now so the
    // handler reads the new position. Program sets never pass through here.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        setValue(sliderPosition());
        clickOnly_ = false;
        UserMoved();
    });
    // The end of a drag notifies even when the handle came back where it started. A
    // click on the groove is one move, told at the press: a second notice at its release
    // would seek to the same place again.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (!std::exchange(clickOnly_, false))
            UserMoved();
    });
}

int PositionSlider::Min() const {
    return minimum();
}

int PositionSlider::Max() const {
    return maximum();
}

void PositionSlider::SetMax(int max) {
    if (max < minimum())
        return;
    const int before = value();
    setMaximum(max);
    if (value() != before)
        Notify();
}

int PositionSlider::Position() const {
    return value();
}

void PositionSlider::SetPosition(int position) {
    const int clamped = std::clamp(position, minimum(), maximum());
    if (clamped == value())
        return;
    setValue(clamped);
    Notify();
}

int PositionSlider::SelStart() const {
    return selStart_;
}

void PositionSlider::SetSelStart(int v) {
    selStart_ = v;
    update();
}

int PositionSlider::SelEnd() const {
    return selEnd_;
}

void PositionSlider::SetSelEnd(int v) {
    selEnd_ = v;
    update();
}

void PositionSlider::SetTicks(std::vector<int> positions) {
    if (positions != ticks_) {
        ticks_ = std::move(positions);
        update();
    }
}

const std::vector<int>& PositionSlider::Ticks() const {
    return ticks_;
}

void PositionSlider::Notify() {
    if (OnChange)
        OnChange();
}

void PositionSlider::UserMoved() {
    // A user move comes straight from the event loop: its failure ends here as a box.
    Guarded([this] { Notify(); });
}

PositionSlider::Travel PositionSlider::HandleTravel() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    return {groove.x() + handle.width() / 2, groove.width() - handle.width(), opt.upsideDown};
}

int PositionSlider::ValueAtPixel(int pixel) const {
    const Travel travel = HandleTravel();
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pixel - travel.First,
                                           travel.Length, travel.UpsideDown);
}

// The x of the handle's centre when the slider stands at value.
int PositionSlider::SpanPixel(int value) const {
    const Travel travel = HandleTravel();
    const int clamped = std::clamp(value, minimum(), maximum());
    return travel.First + QStyle::sliderPositionFromValue(minimum(), maximum(), clamped,
                                                          travel.Length, travel.UpsideDown);
}

void PositionSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && maximum() > minimum()) {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QStyle::SubControl hit = style()->hitTestComplexControl(
            QStyle::CC_Slider, &opt, event->position().toPoint(), this);
        if (hit != QStyle::SC_SliderHandle) {
            setSliderPosition(ValueAtPixel(event->position().toPoint().x()));
            clickOnly_ = true;
        }
    }
    // With the handle now under the pointer Qt takes the press as the start of a drag.
    QSlider::mousePressEvent(event);
}

QColor PositionSlider::SpanColor() const {
    return palette().color(QPalette::Highlight).darker(150);
}

void PositionSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);

    // The span lies between the groove and the handle, so the handle stays on top.
    opt.subControls = QStyle::SC_SliderGroove;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);

    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    if (!ticks_.empty()) {
        // Above the groove, clear of the span's end ticks below it.
        painter.setPen(palette().color(QPalette::WindowText));
        const int bottom = groove.top() - 1;
        for (const int tick : ticks_) {
            const int x = SpanPixel(tick);
            painter.drawLine(x, bottom - 2, x, bottom);
        }
    }
    if (selStart_ != 0 || selEnd_ != 0) {
        const int a = SpanPixel(selStart_);
        const int b = SpanPixel(selEnd_);
        const int left = std::min(a, b);
        const int width = std::max(std::abs(b - a), 2);
        // Taller than the groove, so that it stands out over any fill.
        const int height = std::min(groove.height(), 6) + 4;
        const QRect span(left, groove.center().y() - height / 2 + 1, width, height);
        painter.fillRect(span, SpanColor());
        // End ticks below the groove mark the span even where the handle hides it.
        painter.setPen(palette().color(QPalette::WindowText));
        const int tickTop = groove.bottom() + 2;
        painter.drawLine(a, tickTop, a, tickTop + 3);
        painter.drawLine(b, tickTop, b, tickTop + 3);
    }

    opt.subControls = QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        opt.subControls |= QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);
}

} // namespace qvl
