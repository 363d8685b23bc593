#pragma once

#include "platform/ui/UiApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_support {

// A fixture whose test suite runs with a UiApplication named programName (the offscreen
// platform unless QT_QPA_PLATFORM says otherwise).
class UiApplicationTest : public ::testing::Test {
public:
    static constexpr const char* programName = "morvak_ui_test";

    static void SetUpTestSuite();
    static void TearDownTestSuite();

private:
    static std::unique_ptr<platform::UiApplication> application_;
};

} // namespace test_support
