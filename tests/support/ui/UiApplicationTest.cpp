#include "tests/support/ui/UiApplicationTest.h"

#include <cstdlib>
#include <string>

namespace test_support {

std::unique_ptr<platform::UiApplication> UiApplicationTest::application_;

void UiApplicationTest::SetUpTestSuite()
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<platform::UiApplication>(argc, argv);
}

void UiApplicationTest::TearDownTestSuite()
{
    application_.reset();
}

} // namespace test_support
