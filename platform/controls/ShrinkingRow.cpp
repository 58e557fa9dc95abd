/*
 * Records the row's geometry once, at construction, and on each resize places the controls anew
 * from that record, so repeated resizes add up no error. The controls must therefore stand at
 * their natural places before this object is made.
 */
#include "ShrinkingRow.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace qvl {

ShrinkingRow::ShrinkingRow(QWidget& row, QWidget& shrinking, int leastWidth)
    : QObject(&row), row_(row), shrinking_(shrinking), shrinkingPlace_(shrinking.geometry()) {
    for (QWidget* child : row.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        naturalWidth_ = std::max(naturalWidth_, child->geometry().right() + 1);
        if (child != &shrinking && child->x() >= shrinkingPlace_.right()) {
            right_.push_back({child, child->geometry()});
        }
    }
    slack_ = std::max(0, shrinkingPlace_.width() - leastWidth);
    row.setMinimumWidth(naturalWidth_ - slack_);
    row.installEventFilter(this);
}

bool ShrinkingRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &row_ && event->type() == QEvent::Resize) {
        Arrange();
    }
    return QObject::eventFilter(watched, event);
}

void ShrinkingRow::Arrange() {
    // With a natural width of 400 and a slack of 90, a row 350 wide gives -50, one 290 wide -90,
    // and one 500 wide 0.
    const int shift = std::clamp(row_.width() - naturalWidth_, -slack_, 0);
    QRect place = shrinkingPlace_;
    place.setWidth(place.width() + shift);
    shrinking_.setGeometry(place);
    for (const Placed& p : right_) {
        p.Widget->move(p.Place.topLeft() + QPoint(shift, 0));
    }
}

} // namespace qvl
