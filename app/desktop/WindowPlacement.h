#pragma once
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace qvl {

// Where windows go on the desktop's screens. Rectangles are window geometries in the
// desktop's device-independent pixels, so every scale factor is handled alike.

// wanted, shrunk to fit area and moved the least distance that puts it inside.
QRect KeptInside(const QRect& wanted, const QRect& area);

// The screen whose available area holds the most of r; null when r is on none.
QScreen* ScreenHolding(const QRect& r);

// The screen the window of rect r belongs on: the one that holds it, else the primary.
QRect AvailableAreaFor(const QRect& r);

// A window of the given size beside the study window (right of it, else left, else
// below, else above), wholly inside area. Where there is no room on any side it lies
// over panes (the study window's text panes, in screen coordinates), at their lower
// right: the lesson list and the listening controls stay in sight.
QRect BesideStudyWindow(const QRect& study, const QSize& size, const QRect& area,
                        const QRect& panes);

// Once the window has its frame: frame and all inside the screen that holds it, the
// window shrunk (within its least size) where the frame made it too large.
void FitFrameOnScreen(QWidget& window);

} // namespace qvl
