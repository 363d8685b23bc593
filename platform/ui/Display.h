#pragma once

namespace platform {

// True when a Qt application can be created: QT_QPA_PLATFORM names "offscreen" or "minimal"
// (options after ":" are ignored), or DISPLAY or WAYLAND_DISPLAY is set and not empty.
// Creates nothing and needs no Qt.
bool displayAvailable();

} // namespace platform
