/*
 * Works out where windows go so that they stay on a screen and, where possible, off the study
 * window. KeptInside does the basic step of shrinking and sliding a rectangle; the other
 * placements build on it, with the area taken from the screen that holds the window. Apart from
 * FitFrameOnScreen, which resizes a widget, the functions just compute.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qvl {

namespace {

int Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

} // namespace

QRect KeptInside(const QRect& wanted, const QRect& area) {
    // Shrinking first keeps the upper limits below from falling under the lower ones, which clamp
    // requires. In an area of 1920x1080 at 0,0, a window of 400x300 at 1800,100 moves to 1520,100.
    const QSize size = wanted.size().boundedTo(area.size());
    const int left =
        std::clamp(wanted.left(), area.left(), area.left() + area.width() - size.width());
    const int top =
        std::clamp(wanted.top(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(left, top), size};
}

QScreen* ScreenHolding(const QRect& r) {
    QScreen* best = nullptr;
    int bestOverlap = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const int overlap = Overlap(r, screen->availableGeometry());
        // Strictly greater: on a tie the screen listed first wins, and a rectangle that touches no
        // screen leaves null.
        if (overlap > bestOverlap) {
            best = screen;
            bestOverlap = overlap;
        }
    }
    return best;
}

QRect AvailableAreaFor(const QRect& r) {
    if (const QScreen* screen = ScreenHolding(r)) {
        return screen->availableGeometry();
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no screen at all r is its own area, so fitting into it changes nothing.
    return primary != nullptr ? primary->availableGeometry() : r;
}

QRect BesideStudyWindow(const QRect& study, const QSize& size, const QRect& area,
                        const QRect& panes) {
    const QRect sides[] = {
        {QPoint(study.right() + 1, study.top()), size},
        {QPoint(study.left() - size.width(), study.top()), size},
        {QPoint(study.left(), study.bottom() + 1), size},
        {QPoint(study.left(), study.top() - size.height()), size},
    };
    for (const QRect& side : sides) {
        // Sliding along the side it touches is fine; crossing into the study window not.
        const QRect slid = KeptInside(side, area);
        // A window 300 wide beside a study window ending at 1699 would slide from 1700 to 1620 on
        // a screen of 1920 and cover it, so the next side is tried. A changed size means that area
        // itself is too small.
        if (slid.size() == size && !slid.intersects(study)) {
            return slid;
        }
    }
    // Lines up the right edges, unless the window is wider than the panes; then it begins at their
    // left.
    const int left = std::max(panes.left(), panes.right() + 1 - size.width());
    return KeptInside(QRect(QPoint(left, panes.bottom() + 1 - size.height()), size), area);
}

void FitFrameOnScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect area = AvailableAreaFor(frame);
    if (area.contains(frame)) {
        return;
    }
    const QRect client = window.geometry();
    // setGeometry places the window without its frame, so the frame's thickness is taken off the
    // fitted rectangle again.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect fitted = KeptInside(frame, area).marginsRemoved(margins);
    // A fixed size has to be set anew, and a larger minimum lowered, or the limits would hold
    // setGeometry back.
    if (window.minimumSize() == window.maximumSize()) {
        window.setFixedSize(fitted.size());
    } else {
        window.setMinimumSize(window.minimumSize().boundedTo(fitted.size()));
    }
    window.setGeometry(fitted);
}

} // namespace qvl
