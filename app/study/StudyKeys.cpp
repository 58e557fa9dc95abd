#include "StudyKeys.h"

#include "ErrorGuard.h"
#include "StudyKeyMap.h"
#include "UqvlMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qvl {

namespace {

bool TakesTyping(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
        return true;
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
        return !rich->isReadOnly();
    }
    return false;
}

} // namespace

StudyKeys::StudyKeys(TFormMain& form) : QObject(&form), form_(form) {
    qApp->installEventFilter(this);
}

bool StudyKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &form_) {
        return false;
    }
    // A key that the focused control did not take travels on to its parents; it was
    // judged already where it started.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus != widget && focus->window() == &form_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool typing = TakesTyping(widget);
    if (!typing && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->click();
            return true;
        }
    }
    const StudyKey* entry = KeyFor(key->key(), key->modifiers(), typing);
    if (entry == nullptr) {
        return false;
    }
    if (!key->isAutoRepeat() || entry->Repeats) {
        Guarded([this, entry] { form_.RunStudyAction(entry->Action); });
    }
    return true;
}

} // namespace qvl
