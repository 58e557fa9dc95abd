/*
 * Stores a title, bars and a requested top value, and draws them all anew from that state at each
 * paint. The setters only store and ask for a repaint, so layout is worked out in paintEvent
 * alone: first the scale and the plot area, then the axes, then bars and labels sharing equal
 * slots across the width.
 */
#include "BarChart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qvl {

BarChart::BarChart(QWidget* parent) : QWidget(parent) {}

void BarChart::SetTitle(const QString& title) {
    title_ = title;
    update();
}

void BarChart::SetBars(std::vector<Bar> bars, double topValue) {
    bars_ = std::move(bars);
    top_ = topValue;
    update();
}

QSize BarChart::sizeHint() const { return {520, 200}; }

QSize BarChart::minimumSizeHint() const { return {240, 120}; }

void BarChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QRect(6, 2, width() - 12, line), Qt::AlignLeft | Qt::AlignVCenter, title_);

    // The requested top is only a lower bound: a bar above it raises the scale, so no bar leaves
    // the plot.
    double top = top_;
    for (const Bar& bar : bars_) {
        top = std::max(top, bar.Value);
    }
    // One decimal only for a fractional top below 10: 2.5 gives "2.5", 3 gives "3", 12.3 gives
    // "12".
    const QString topText = QString::number(top, 'f', top < 10.0 && top != std::floor(top) ? 1 : 0);
    const int axis = metrics.horizontalAdvance(topText) + 10;
    const QRect plot(axis, line + 8, width() - axis - 8, height() - 2 * line - 16);
    if (plot.width() <= 0 || plot.height() <= 0) {
        return;
    }
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QRect(0, plot.top() - line / 2, axis - 4, line), Qt::AlignRight | Qt::AlignVCenter, topText);
    painter.drawText(QRect(0, plot.bottom() - line / 2, axis - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("0"));
    // Both divisions below depend on this: the slot divides by the bar count, the height by top.
    if (bars_.empty() || top <= 0.0) {
        return;
    }
    const double slot = static_cast<double>(plot.width()) / static_cast<double>(bars_.size());
    // Labels of every k-th bar, so that none overlaps the next.
    int widest = 1;
    for (const Bar& bar : bars_) {
        widest = std::max(widest, metrics.horizontalAdvance(bar.Label) + 6);
    }
    // With slots of 20 pixels and a widest label of 50, ceil(2.5) = 3, so bars 0, 3 and 6 are
    // labelled.
    const int every = std::max(1, static_cast<int>(std::ceil(widest / slot)));
    const QColor fill = colours.color(QPalette::Highlight);
    for (std::size_t k = 0; k < bars_.size(); ++k) {
        const double left = plot.left() + slot * static_cast<double>(k);
        const int h = static_cast<int>(std::lround(bars_[k].Value / top * plot.height()));
        // At least one pixel, so crowded bars do not vanish.
        const int w = std::max(1, static_cast<int>(slot * 0.7));
        if (h > 0) {
            painter.fillRect(QRect(static_cast<int>(left + slot * 0.15), plot.bottom() - h, w, h), fill);
        }
        if (static_cast<int>(k) % every == 0) {
            // The label's box spans as many slots as lie between labels, centred on its own bar.
            painter.drawText(QRectF(left - slot * every / 2.0 + slot / 2.0, plot.bottom() + 4, slot * every, line),
                             Qt::AlignHCenter | Qt::AlignTop, bars_[k].Label);
        }
    }
}

} // namespace qvl
