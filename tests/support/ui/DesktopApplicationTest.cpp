#include "tests/support/ui/DesktopApplicationTest.h"

#include <cstdlib>

namespace test_support {

std::unique_ptr<XvfbDisplay> DesktopApplicationTest::display_;

void DesktopApplicationTest::SetUpTestSuite()
{
    display_ = std::make_unique<XvfbDisplay>(XvfbDisplay::WindowManager::Openbox);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("DISPLAY", display_->name().c_str(), 1);
    UiApplicationTest::SetUpTestSuite();
}

void DesktopApplicationTest::TearDownTestSuite()
{
    UiApplicationTest::TearDownTestSuite();
    display_.reset();
}

} // namespace test_support
