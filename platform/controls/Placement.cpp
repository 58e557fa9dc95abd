/*
 * Builds buttons and check boxes as children of the given parent, which owns and deletes them,
 * each named and set at a fixed geometry.
 */
#include "Placement.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVariant>

namespace qvl {

QPushButton* PlacedButton(QWidget* parent, const char* name, const QString& caption, int left,
                          int top, int width, int height, int tag) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(left, top, width, height);
    // A dynamic property, read back by this exact name through property().
    button->setProperty("Tag", tag);
    return button;
}

QCheckBox* PlacedCheckBox(QWidget* parent, const char* name, const QString& caption, int left,
                          int top, int width, int height) {
    auto* box = Named(new QCheckBox(caption, parent), name);
    box->setGeometry(left, top, width, height);
    return box;
}

} // namespace qvl
