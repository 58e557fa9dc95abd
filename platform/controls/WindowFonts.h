#pragma once
#include <QFont>

class QWidget;

namespace qvl {

// The desktop's own face at a window's pixel height.
QFont UiFont(int pixelSize);
// A Song face for the course's Chinese texts, or what a Linux desktop has instead.
QFont CjkFont(int pixelSize);
// Narrows the window's face until every button, check box and label caption fits the
// width it was placed with: the windows keep their fixed layout on desktops whose face
// is wider than the one the layout was drawn for.
void FitCaptions(QWidget& window);

} // namespace qvl
