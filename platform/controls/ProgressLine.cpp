/*
 * Paints a share of its width as filled, and shows or hides itself according to the progress it is
 * given.
 */
#include "ProgressLine.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qvl {

ProgressLine::ProgressLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ProgressLine::SetProgress(double progress) {
    if (progress < 0.0) {
        // Any negative input is stored as -1.
        progress_ = -1.0;
        hide();
        return;
    }
    progress = std::min(progress, 1.0);
    // A repaint only when the filled part grows by a pixel.
    const bool moved = std::lround(progress * width()) != std::lround(progress_ * width());
    progress_ = progress;
    // Showing paints anyway, so update is needed only when already shown; raise puts the line
    // above siblings added later.
    if (isHidden()) {
        raise();
        show();
    } else if (moved) {
        update();
    }
}

void ProgressLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A negative stored progress counts as nothing filled.
    const int filled = static_cast<int>(std::lround(std::max(progress_, 0.0) * width()));
    painter.fillRect(0, 0, filled, height(), palette().color(QPalette::Highlight));
    painter.fillRect(filled, 0, width() - filled, height(), palette().color(QPalette::Midlight));
}

} // namespace qvl
