#pragma once

#include <functional>

class QWidget;

namespace platform {

// Runs `action` when the window is first exposed: on the screen, and under a window manager
// framed, so that its frame and title bar are known. The actions of one window run in the order
// they were given, before the window is first painted. Nothing runs for a window that has been
// exposed already.
void onFirstExposure(QWidget& window, std::function<void()> action);

} // namespace platform
