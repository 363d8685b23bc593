#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace test_support {

// A real X server of the test's own (Xvfb, 24 bits). Without a window manager (1024x768 unless
// told) nothing activates the windows it shows: the setting of a desktop that keeps the focus
// where it is. With openbox (1280x800 unless told) windows are framed, placed and activated as
// on a user's desktop; the constructor returns once openbox manages the screen. Raises
// std::runtime_error when Xvfb or openbox cannot be started.
class XvfbDisplay {
public:
    enum class WindowManager { None, Openbox };

    struct ScreenSize {
        int width = 0;
        int height = 0;
    };

    explicit XvfbDisplay(WindowManager windowManager = WindowManager::None);
    XvfbDisplay(WindowManager windowManager, ScreenSize screen);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The value for DISPLAY, ":<number>".
    const std::string& name() const { return name_; }

private:
    void startServer(const std::string& screen);
    void startOpenbox();
    // Shows a window of its own for a moment: whether the window manager showed it.
    bool probeShown() const;
    // This process's environment, DISPLAY naming this server.
    std::vector<std::string> environment() const;
    // Starts a program on this server, its output dropped.
    pid_t spawnClient(std::vector<std::string> arguments) const;
    void stop();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string name_;
};

} // namespace test_support
