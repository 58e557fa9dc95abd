/*
 * Paints an opaque sheet over a scroll area and swallows the input meant for what lies beneath.
 * One event filter watches both the pane and its viewport: it keeps the cover at the pane's size
 * at all times and stops input only while covering. The setters store state and ask for a repaint;
 * paintEvent works out the whole layout anew each time.
 */
#include "TextCover.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace qvl {
namespace {

constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int MinBar = 12;

bool ReachesTheText(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TextCover::TextCover(QAbstractScrollArea* pane) : QWidget(pane), pane_(pane) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // Keys go to the pane, mouse and drop events to its viewport, so both need the filter.
    pane_->installEventFilter(this);
    pane_->viewport()->installEventFilter(this);
    // An explicit hide keeps Qt from showing the cover together with the pane.
    hide();
}

void TextCover::Cover(bool on) {
    if (on == Covering()) {
        return;
    }
    if (on) {
        setGeometry(pane_->rect());
        raise();
        show();
    } else {
        hide();
    }
}

void TextCover::SetSentences(std::vector<int> lengths) {
    lengths_ = std::move(lengths);
    // The old index means nothing in the new list, so the caller must light a bar again.
    lit_ = -1;
    update();
}

void TextCover::SetLit(int sentence) {
    if (sentence != lit_) {
        lit_ = sentence;
        update();
    }
}

void TextCover::ShowText(const QString& text) {
    if (text != text_) {
        text_ = text;
        update();
    }
}

bool TextCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pane_ && event->type() == QEvent::Resize) {
        setGeometry(pane_->rect());
    }
    // True stops the event. A resize is not in the list and still reaches the pane.
    return Covering() && ReachesTheText(event->type());
}

void TextCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = pane_->palette();
    painter.fillRect(rect(), colours.color(QPalette::Active, QPalette::Base));
    painter.setFont(pane_->font());
    const QRect inside = rect().adjusted(Margin, Margin, -Margin, -Margin);
    int top = inside.top();
    if (!text_.isEmpty()) {
        QRect used;
        painter.setPen(colours.color(QPalette::Active, QPalette::Text));
        painter.drawText(inside, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_, &used);
        top = used.bottom() + Gap * 2;
    }
    // The bars flow like the lines of a text: the longest sentence fills a third of a line.
    const int longest = lengths_.empty() ? 1 : std::max(1, *std::max_element(lengths_.begin(), lengths_.end()));
    const int lineHeight = painter.fontMetrics().height();
    const int barHeight = std::max(4, lineHeight / 2);
    // With 300 pixels inside and a longest sentence of 50, the scale is 100 / 50 = 2: a length of
    // 20 gives a bar of 40 pixels, and a length of 3 gives 6, raised to MinBar.
    const double scale = std::max(inside.width() / 3.0, 1.0 * MinBar) / longest;
    int x = inside.left();
    painter.setPen(Qt::NoPen);
    for (std::size_t k = 0; k < lengths_.size(); ++k) {
        const int width = std::min(inside.width(), std::max(MinBar, static_cast<int>(lengths_[k] * scale)));
        // A bar at the start of a line never wraps, so no line stays empty. With inside running
        // from 8 to 307, bars of 100 start at 8 and 114; the third would end at 320 and wraps.
        if (x > inside.left() && x + width > inside.right()) {
            x = inside.left();
            top += lineHeight + Gap;
        }
        const bool lit = static_cast<int>(k) == lit_;
        painter.setBrush(colours.color(QPalette::Active, lit ? QPalette::Highlight : QPalette::Mid));
        painter.drawRoundedRect(QRect(x, top + (lineHeight - barHeight) / 2, width, barHeight), 3, 3);
        x += width + Gap;
    }
}

} // namespace qvl
