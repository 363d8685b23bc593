#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace test_support {

// A rectangle on the X screen, in root-window pixels.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

void PrintTo(const ScreenBox& box, std::ostream* out);

// A top-level window on an X server, read and driven from outside the program that shows it,
// with the X tools (xdotool, xwininfo, xprop). Raises std::runtime_error when a tool fails.
class XWindow {
public:
    // The shown window titled exactly `title`, waiting up to 30 seconds for it.
    static XWindow find(const std::string& display, const std::string& title);

    // The window's client area.
    ScreenBox client() const;
    // The window with the frame that the window manager put around it (_NET_FRAME_EXTENTS);
    // the client area when it has none.
    ScreenBox frame() const;
    // Whether it is the window manager's active window (_NET_ACTIVE_WINDOW).
    bool active() const;
    // Renames the window on the X server behind its program's back (WM_NAME, _NET_WM_NAME).
    void rename(const std::string& title) const;

    const std::string& id() const { return id_; }

private:
    XWindow(std::string display, std::string id) : display_(std::move(display)), id_(std::move(id)) {}

    std::string display_;
    std::string id_;
};

// Types the keys, xdotool's names separated by blanks ("Tab Tab space"), through the X server into the window
// that has the keyboard focus there.
void typeKeys(const std::string& display, const std::string& keys);

// Waits until `done` holds, asking every 50 ms; whether it held before `timeout` passed.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

} // namespace test_support
