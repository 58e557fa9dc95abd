#pragma once
#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

namespace qvl {

// The windows keep their controls' names as object names, so a control can be found
// and told apart by the name its handlers carry.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Controls at fixed places. Every button carries an integer "Tag": the shared handlers
// of the editor's nudge buttons read their step from it.
QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int left,
                          int top, int width, int height, int tag = 0);
QCheckBox* PlacedCheckBox(QWidget* parent, const char* name, const QString& caption, int left,
                          int top, int width, int height);

} // namespace qvl
