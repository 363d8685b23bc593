#pragma once

#include <string>
#include <sys/types.h>

namespace test_support {

// A real X server of the test's own (Xvfb, 1024x768, 24 bits), with no window manager, so that
// nothing activates the windows it shows: the setting of a desktop that keeps the focus where
// it is. Raises std::runtime_error when Xvfb cannot be started.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // The value for DISPLAY, ":<number>".
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace test_support
