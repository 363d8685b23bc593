#pragma once

#include "tests/support/XvfbDisplay.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <memory>
#include <string>

namespace test_support {

// A fixture whose test suite runs its UiApplication on an X server of its own with openbox
// (1280 x 800), so that windows are framed, placed and activated as on a user's desktop.
class DesktopApplicationTest : public UiApplicationTest {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The value for DISPLAY.
    static const std::string& display() { return display_->name(); }

private:
    static std::unique_ptr<XvfbDisplay> display_;
};

} // namespace test_support
