#pragma once

class QWidget;

namespace platform {

// The width of the available area of the window's screen (without panels and docks); 0 when
// the window has no screen.
int availableScreenWidth(const QWidget& window);

// Moves the window, its frame included, to the centre of the available area of its screen;
// a window larger than that area keeps its top left corner on it. A window not yet on the
// screen is centred again when it first appears, with the frame that the window manager gave it.
void centreOnScreen(QWidget& window);

} // namespace platform
