#pragma once

class QWidget;

namespace qvl {

// A window's client area inside a frameless scroll area that fills the window. Where
// the screen is smaller than the client's minimum, the window fits the screen and its
// client scrolls, so every control can still be reached; elsewhere no scroll bar shows
// and nothing moves. The window must have no layout of its own yet.
QWidget* MakeScrollingClient(QWidget& window);

// Moves the window's own child widgets into client, keeping their places, whether they
// show, and the order Tab visits them in.
void MoveChildrenInto(QWidget& window, QWidget& client);

} // namespace qvl
