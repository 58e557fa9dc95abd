/*
 * Keeps the number only as the line edit's text: Value converts it at each call, and SetValue and
 * stepBy write text back. Typing is filtered by character, not by form, so the text may be no
 * number at all while it is edited, and callers of Value then get 0.
 */
#include "IntegerField.h"

#include "IntConv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <limits>

namespace qvl {

IntegerField::IntegerField(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setText(QStringLiteral("0"));
    // The validator refuses foreign characters, typed, pasted or dropped alike; say so.
    connect(lineEdit(), &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

int32_t IntegerField::Value() const {
    return TryStrToInt(Text().toStdString()).value_or(0);
}

void IntegerField::SetValue(int32_t v) {
    SetText(QString::number(v));
}

QString IntegerField::Text() const {
    return lineEdit()->text();
}

void IntegerField::SetText(const QString& text) {
    lineEdit()->setText(text);
}

void IntegerField::stepBy(int steps) {
    // The sum is taken in 64 bits, so a step past the end cannot overflow: 2147483647 plus 1 is
    // clamped back to 2147483647. Text that does not convert steps from 0.
    const int64_t next =
        std::clamp<int64_t>(int64_t{Value()} + steps, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max());
    SetValue(static_cast<int32_t>(next));
    selectAll();
}

QAbstractSpinBox::StepEnabled IntegerField::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    // Both arrows stay enabled even at the ends of the range, where stepBy clamps.
    return StepUpEnabled | StepDownEnabled;
}

bool IntegerField::IsAllowedChar(QChar c) const {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
           locale().decimalPoint().contains(c);
}

QValidator::State IntegerField::validate(QString& input, int&) const {
    const bool allAllowed =
        std::all_of(input.cbegin(), input.cend(), [this](QChar c) { return IsAllowedChar(c); });
    // Never Intermediate: an empty text or "1+-" is Acceptable, so the base class has nothing to
    // correct.
    return allAllowed ? QValidator::Acceptable : QValidator::Invalid;
}

void IntegerField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QApplication::beep();
        // Accepting the event keeps Enter from reaching the parent, where a dialog would press its
        // default button.
        event->accept();
        return;
    }
    // The base class steps by 10 on these; the field steps only by 1.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

// The base class measures its range, which this field has not; fit any 32-bit value.
QSize IntegerField::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics(font());
    // The longest text a 32-bit value can have, with its sign.
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("-2147483648"));
    QStyleOptionSpinBox opt;
    initStyleOption(&opt);
    const QSize content(textWidth + 4, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, this);
}

} // namespace qvl
