/*
 * Draws a sound's peaks in an overview strip and a zoomed strip, and turns mouse input into seek
 * and mark-drag callbacks. Setters store a value and ask for a repaint; paintEvent then lays
 * spans, marks and position over the peaks. The overview's peaks come from a cached pixmap, which
 * RebuildOverview must redraw when the levels or the size change, while the zoomed peaks are drawn
 * afresh. Both strips share the marks, spans and position, but zoomStart_ moves the zoomed one
 * alone. A drag only reports times: the marks move when the owner calls SetMarks.
 */
#include "Waveform.h"

#include "ErrorGuard.h"
#include "VoiceLevels.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qvl {

namespace {

// Reach to either side of an edge, inclusive: 4 pixels away still grabs it, 5 does not.
constexpr int EdgeGrabPixels = 4;

QColor WaveColor(const QPalette& palette) {
    return palette.color(QPalette::WindowText).lighter(180);
}

} // namespace

Waveform::Waveform(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background first, so paintEvent has to fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over an edge beforehand.
    setMouseTracking(true);
}

void Waveform::SetLevels(std::shared_ptr<const VoiceLevels> levels) {
    // Compares pointers, not contents: new peaks show only when they come in another object.
    if (levels == levels_) {
        return;
    }
    levels_ = std::move(levels);
    float loudest = 0.0F;
    if (levels_) {
        const auto& lo = levels_->CoarseMin.empty() ? levels_->PeakMin : levels_->CoarseMin;
        const auto& hi = levels_->CoarseMax.empty() ? levels_->PeakMax : levels_->CoarseMax;
        for (std::size_t i = 0; i < lo.size() && i < hi.size(); ++i) {
            loudest = std::max({loudest, std::abs(lo[i]), std::abs(hi[i])});
        }
    }
    // A loudest peak of 0.25 gives a scale of 4. At 0.0001 or below the scale stays 1, which
    // avoids dividing by zero and blowing near silence up to full height.
    scale_ = loudest > 1e-4F ? 1.0F / loudest : 1.0F;
    // Has to follow the new scale_, which DrawPeaks bakes into the pixmap.
    RebuildOverview();
    update();
}

void Waveform::SetLengthMs(int32_t lengthMs) {
    if (lengthMs == lengthMs_) {
        return;
    }
    lengthMs_ = lengthMs;
    update();
}

// Levels with a sample rate win over the length that was set. Without them the result is at least
// 1, because OverviewX divides by it.
int32_t Waveform::LengthMs() const {
    if (levels_ && levels_->SampleRate > 0) {
        return levels_->LengthMs();
    }
    return std::max(lengthMs_, 1);
}

void Waveform::SetMarks(int32_t startMs, int32_t endMs) {
    if (startMs == markStart_ && endMs == markEnd_) {
        return;
    }
    markStart_ = startMs;
    markEnd_ = endMs;
    update();
}

void Waveform::SetSpans(std::vector<Span> spans) {
    if (spans == spans_) {
        return;
    }
    spans_ = std::move(spans);
    update(OverviewRect());
}

void Waveform::SetPosition(int32_t ms) {
    if (ms == position_) {
        return;
    }
    const int32_t before = position_;
    position_ = ms;
    const int32_t zoomBefore = zoomStart_;
    // Turn the page before marking strips for repaint, as UpdatePositionStrips places them by the
    // current zoomStart_.
    KeepInZoom(ms);
    if (zoomStart_ != zoomBefore) {
        update(ZoomRect());
    }
    UpdatePositionStrips(before);
    UpdatePositionStrips(ms);
}

void Waveform::FocusOn(int32_t ms) {
    // For 10000 ms the view starts at 7000 and ends at 13000; under 3000 ms it stays at 0 and the
    // time sits left of the centre.
    const int32_t start = std::max(0, ms - ZoomMs / 2);
    if (start != zoomStart_) {
        zoomStart_ = start;
        update(ZoomRect());
    }
}

// The zoomed view pages rather than scrolls, so playing repaints only the position.
void Waveform::KeepInZoom(int32_t ms) {
    // Leaving the view at either end turns the page and leaves an eighth of it before the
    // position: reaching 6000 from a start of 0 moves the start to 5250, so the next turn comes at
    // 11250.
    if (ms < zoomStart_ || ms >= zoomStart_ + ZoomMs) {
        zoomStart_ = std::max(0, ms - ZoomMs / 8);
    }
}

void Waveform::UpdatePositionStrips(int32_t ms) {
    const QRect o = OverviewRect();
    // Three pixels cover the one-pixel position line and a neighbour on each side.
    update(QRect(OverviewX(ms) - 1, o.top(), 3, o.height()));
    const QRect z = ZoomRect();
    if (ms >= zoomStart_ && ms <= zoomStart_ + ZoomMs) {
        update(QRect(ZoomX(ms) - 1, z.top(), 3, z.height()));
    }
}

QRect Waveform::OverviewRect() const {
    return {0, 0, width(), OverviewHeight};
}

QRect Waveform::ZoomRect() const {
    // A widget no taller than the overview and the gap gets an empty zoomed strip, which is
    // neither painted nor hit by the mouse.
    const int top = OverviewHeight + StripGap;
    return {0, top, width(), std::max(0, height() - top)};
}

int Waveform::OverviewX(int32_t ms) const {
    // The product needs 64 bits: one hour is 3600000 ms, and times 1000 pixels that exceeds
    // int32_t.
    return static_cast<int>(int64_t{ms} * (width() - 1) / LengthMs());
}

int Waveform::ZoomX(int32_t ms) const {
    // Not clamped, so times outside the view land outside the strip. With a width of 601 and a
    // start of 7000, 10000 ms is at x 300.
    return static_cast<int>(int64_t{ms - zoomStart_} * (width() - 1) / ZoomMs);
}

// The inverse of OverviewX and ZoomX, up to rounding. The pointer is held inside the widget, so a
// drag past the side stops at the strip's end, and the time is held inside the file, because the
// zoomed view can reach beyond its end.
int32_t Waveform::TimeAt(QPoint at, bool zoom) const {
    const int x = std::clamp(at.x(), 0, std::max(0, width() - 1));
    const int span = std::max(1, width() - 1);
    const int64_t ms =
        zoom ? zoomStart_ + int64_t{x} * ZoomMs / span : int64_t{x} * LengthMs() / span;
    return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, LengthMs()));
}

// Finds the nearer mark edge within reach and writes mark only when it returns true. Both marks at
// 0 mean that none are set. At equal distance the start wins. A point in the gap between the
// strips is measured on the overview's scale.
bool Waveform::MarkEdgeAt(QPoint at, Mark& mark) const {
    const bool zoom = ZoomRect().contains(at);
    const auto x = [&](int32_t ms) { return zoom ? ZoomX(ms) : OverviewX(ms); };
    if (markStart_ == 0 && markEnd_ == 0) {
        return false;
    }
    const int toStart = std::abs(at.x() - x(markStart_));
    const int toEnd = std::abs(at.x() - x(markEnd_));
    if (std::min(toStart, toEnd) > EdgeGrabPixels) {
        return false;
    }
    mark = toEnd < toStart ? Mark::End : Mark::Start;
    return true;
}

void Waveform::resizeEvent(QResizeEvent*) {
    RebuildOverview();
}

void Waveform::RebuildOverview() {
    const QRect rect = OverviewRect();
    if (rect.isEmpty()) {
        overview_ = QPixmap();
        return;
    }
    // Sized in device pixels but painted in logical ones: at a ratio of 2 a strip 600 by 36 gets a
    // pixmap of 1200 by 72. The ratio must be set before the painter opens, or the peaks would
    // fill only a part of it.
    overview_ = QPixmap(rect.size() * devicePixelRatioF());
    overview_.setDevicePixelRatio(devicePixelRatioF());
    overview_.fill(palette().color(QPalette::Base));
    if (levels_) {
        QPainter painter(&overview_);
        DrawPeaks(painter, QRect(QPoint(0, 0), rect.size()), 0, levels_->Frames, true);
    }
}

// Each column shows the lowest and highest sample of its frames, from the coarse level
// where a column spans enough of it.
void Waveform::DrawPeaks(QPainter& painter, const QRect& rect, int64_t firstFrame, int64_t frames,
                         bool allowCoarse) const {
    if (!levels_ || frames <= 0 || rect.width() <= 0) {
        return;
    }
    const int64_t perColumn = std::max<int64_t>(1, frames / rect.width());
    // Coarse peaks serve only where a column spans at least two of their blocks; with fewer,
    // neighbouring columns would repeat the same block.
    const bool coarse =
        allowCoarse && perColumn >= 2 * VoiceLevels::CoarseFrames && !levels_->CoarseMin.empty();
    const std::vector<float>& lo = coarse ? levels_->CoarseMin : levels_->PeakMin;
    const std::vector<float>& hi = coarse ? levels_->CoarseMax : levels_->PeakMax;
    const int64_t unit = coarse ? VoiceLevels::CoarseFrames : VoiceLevels::PeakFrames;
    const int64_t count = static_cast<int64_t>(std::min(lo.size(), hi.size()));
    const float half = rect.height() / 2.0F;
    const float mid = rect.top() + half;
    painter.setPen(WaveColor(palette()));
    for (int x = 0; x < rect.width(); ++x) {
        // Multiplying before dividing keeps rounding from adding up across the columns. Each
        // column takes at least one block: with 300 blocks over 600 columns, columns 0 and 1 both
        // show block 0.
        const int64_t from = (firstFrame + frames * x / rect.width()) / unit;
        const int64_t to =
            std::max(from + 1, (firstFrame + frames * (x + 1) / rect.width()) / unit);
        // The zoomed view may run past the end of the sound; those columns stay blank.
        if (from >= count || from < 0) {
            continue;
        }
        // Starting both at zero makes each line touch the middle, even where all samples lie on
        // one side of it.
        float low = 0.0F, high = 0.0F;
        for (int64_t i = from; i < std::min(to, count); ++i) {
            low = std::min(low, lo[i]);
            high = std::max(high, hi[i]);
        }
        // Widget y grows downwards, so the highest sample gives the top. Scaled values beyond 1
        // are cut at the strip's edge.
        const int top = static_cast<int>(mid - std::min(1.0F, high * scale_) * half);
        const int bottom = static_cast<int>(mid - std::max(-1.0F, low * scale_) * half);
        painter.drawLine(rect.left() + x, top, rect.left() + x, std::max(top, bottom));
    }
}

void Waveform::DrawOverlays(QPainter& painter, const QRect& rect, int32_t fromMs,
                            int32_t toMs) const {
    const auto x = [&](int32_t ms) {
        return rect.left() + static_cast<int>(int64_t{ms - fromMs} * (rect.width() - 1) /
                                              std::max(1, toMs - fromMs));
    };
    const QColor highlight = palette().color(QPalette::Highlight);
    painter.setFont(font());
    for (const Span& span : spans_) {
        // A span partly in view is kept whole; the clip set by paintEvent cuts what lies outside
        // the strip.
        if (span.EndMs < fromMs || span.StartMs > toMs) {
            continue;
        }
        const QRect band(QPoint(x(span.StartMs), rect.top()), QPoint(x(span.EndMs), rect.bottom()));
        painter.fillRect(band, QColor(128, 128, 128, 60));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(band.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, span.Label);
    }
    if (markStart_ != 0 || markEnd_ != 0) {
        QColor band = highlight;
        band.setAlpha(70);
        const int a = x(markStart_), b = x(markEnd_);
        // The band is ordered by min and max because the marks may stand in either order, and a
        // QRect with swapped corners is not valid to fill.
        painter.fillRect(
            QRect(QPoint(std::min(a, b), rect.top()), QPoint(std::max(a, b), rect.bottom())), band);
        painter.setPen(QPen(highlight.darker(130), 2));
        painter.drawLine(a, rect.top(), a, rect.bottom());
        painter.drawLine(b, rect.top(), b, rect.bottom());
    }
    if (position_ >= fromMs && position_ <= toMs) {
        painter.setPen(QPen(QColor(200, 30, 30), 1));
        painter.drawLine(x(position_), rect.top(), x(position_), rect.bottom());
    }
}

void Waveform::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const QRect o = OverviewRect();
    if (event->rect().intersects(o)) {
        // Clipping to the strip keeps bands and labels from running into the other one, and to the
        // exposed part keeps a moving position cheap.
        painter.setClipRect(event->rect() & o);
        painter.drawPixmap(o.topLeft(), overview_);
        DrawOverlays(painter, o, 0, LengthMs());
    }
    const QRect z = ZoomRect();
    if (event->rect().intersects(z)) {
        painter.setClipRect(event->rect() & z);
        painter.fillRect(z, palette().color(QPalette::Base));
        if (levels_ && levels_->SampleRate > 0) {
            // At 8000 samples a second a start of 7000 ms is frame 56000, and the view covers
            // 48000 frames.
            const int64_t first = int64_t{zoomStart_} * levels_->SampleRate / 1000;
            const int64_t frames = int64_t{ZoomMs} * levels_->SampleRate / 1000;
            DrawPeaks(painter, z, first, frames, false);
        }
        DrawOverlays(painter, z, zoomStart_, zoomStart_ + ZoomMs);
        // Seconds along the zoomed view's foot.
        painter.setPen(palette().color(QPalette::WindowText));
        // Rounds up to the first whole second in view: 5250 gives 6000, while 7000 stays.
        for (int32_t s = (zoomStart_ + 999) / 1000 * 1000; s <= zoomStart_ + ZoomMs; s += 1000) {
            const int tx = ZoomX(s);
            painter.drawLine(tx, z.bottom() - 3, tx, z.bottom());
            painter.drawText(tx + 2, z.bottom() - 2,
                             //: A time mark on the waveform's scale: %1 seconds.
                             QCoreApplication::translate("Waveform", "%1 s").arg(s / 1000));
        }
    }
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws a rectangle one pixel wider and taller than its size, hence the
    // adjustment.
    painter.drawRect(o.adjusted(0, 0, -1, -1));
    painter.drawRect(z.adjusted(0, 0, -1, -1));
}

void Waveform::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    Mark mark;
    const bool zoom = ZoomRect().contains(at);
    // An edge within reach takes the press, so it does not seek. Nothing is reported yet; a
    // release without a move still sends one finished report.
    if (MarkEdgeAt(at, mark)) {
        dragging_ = true;
        dragInZoom_ = zoom;
        dragged_ = mark;
        return;
    }
    const int32_t ms = TimeAt(at, zoom);
    Guarded([&] {
        if (OnSeek) {
            OnSeek(ms);
        }
    });
}

void Waveform::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (!dragging_) {
        Mark mark;
        setCursor(MarkEdgeAt(at, mark) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    // The strip the drag began in keeps its scale, wherever the pointer goes; a drag in
    // the overview takes the zoomed view along.
    const int32_t ms = TimeAt(at, dragInZoom_);
    if (!dragInZoom_) {
        // Moves the view before the callback runs, so a handler that reads ZoomStartMs gets the
        // new start.
        FocusOn(ms);
    }
    Guarded([&] {
        if (OnMarkDragged) {
            OnMarkDragged(dragged_, ms, false);
        }
    });
}

void Waveform::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go of another button leaves the drag running.
    if (!dragging_ || event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = false;
    const int32_t ms = TimeAt(event->position().toPoint(), dragInZoom_);
    Guarded([&] {
        if (OnMarkDragged) {
            OnMarkDragged(dragged_, ms, true);
        }
    });
}

} // namespace qvl
