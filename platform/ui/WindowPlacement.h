#pragma once

#include <functional>

class QWidget;

namespace platform {

// The width of the available area of the window's screen (without panels and docks); 0 when
// the window has no screen.
int availableScreenWidth(const QWidget& window);

// Moves the window, its frame included, to the centre of the available area of its screen;
// a window larger than that area keeps its top left corner on it. A window not yet on the
// screen is centred again when it first appears, with the frame that the window manager gave it.
void centreOnScreen(QWidget& window);

// Calls `act` once the window is first exposed: shown on the screen and, under a window
// manager, framed, with its frame known (within the exposure's event, before the window is
// painted); at once when it is exposed already.
void whenFirstExposed(QWidget& window, std::function<void()> act);

} // namespace platform
