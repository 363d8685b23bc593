#include "platform/ui/UiApplication.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UiError.h"
#include "platform/ui/UiThread.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr std::array displayVariables = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// Clears the variables that tell where windows go, and puts them back afterwards.
class DisplayEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < displayVariables.size(); ++i) {
            if (const char* value = std::getenv(displayVariables[i]))
                saved_[i] = value;
            ::unsetenv(displayVariables[i]);
        }
    }

    void TearDown() override
    {
        for (std::size_t i = 0; i < displayVariables.size(); ++i) {
            if (saved_[i])
                ::setenv(displayVariables[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(displayVariables[i]);
        }
    }

    static void set(const char* variable, const char* value)
    {
        if (value != nullptr)
            ::setenv(variable, value, 1);
    }

private:
    std::array<std::optional<std::string>, displayVariables.size()> saved_;
};

struct DisplayCase {
    const char* label;
    const char* platform; // QT_QPA_PLATFORM; nullptr: not set
    const char* display;
    const char* wayland;
    bool available;
};

void PrintTo(const DisplayCase& row, std::ostream* out) { *out << row.label; }

class DisplayAvailableTest : public DisplayEnvironmentTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayAvailableTest, FollowsTheEnvironment)
{
    set("QT_QPA_PLATFORM", GetParam().platform);
    set("DISPLAY", GetParam().display);
    set("WAYLAND_DISPLAY", GetParam().wayland);
    EXPECT_EQ(platform::displayAvailable(), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayAvailableTest, ::testing::Values(
    DisplayCase{"Offscreen", "offscreen", nullptr, nullptr, true},
    DisplayCase{"Minimal", "minimal", nullptr, nullptr, true},
    DisplayCase{"OffscreenWithOptions", "offscreen:fontengine=freetype", nullptr, nullptr, true},
    DisplayCase{"X11Display", nullptr, ":0", nullptr, true},
    DisplayCase{"WaylandDisplay", nullptr, nullptr, "wayland-0", true},
    DisplayCase{"XcbWithDisplay", "xcb", ":0", nullptr, true},
    DisplayCase{"XcbWithoutDisplay", "xcb", nullptr, nullptr, false},
    DisplayCase{"OffscreenAsPrefixOnly", "offscreenx", nullptr, nullptr, false},
    DisplayCase{"EmptyDisplays", "", "", "", false},
    DisplayCase{"NothingSet", nullptr, nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DisplayEnvironmentTest, NoApplicationStartsWithoutADisplay)
{
    int argc = 1;
    char name[] = "morvak_ui_test";
    char* argv[] = {name, nullptr};
    try {
        platform::UiApplication application(argc, argv);
        ADD_FAILURE() << "started without a display";
    } catch (const platform::UiError& error) {
        EXPECT_STREQ(error.what(), "Grafické prostředí není k dispozici");
    }
}

TEST_F(DisplayEnvironmentTest, ApplicationRunsItsLoopAndEndsWithTheObject)
{
    set("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "morvak_ui_test";
    char* argv[] = {name, nullptr};
    {
        platform::UiApplication application(argc, argv);
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
        EXPECT_EQ(application.run(), 3);
    }
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

using SecondApplicationTest = test_support::UiApplicationTest;

TEST_F(SecondApplicationTest, IsRefused)
{
    int argc = 1;
    char name[] = "second";
    char* argv[] = {name, nullptr};
    try {
        platform::UiApplication application(argc, argv);
        ADD_FAILURE() << "a second application started";
    } catch (const platform::UiError& error) {
        EXPECT_STREQ(error.what(), "Uživatelské rozhraní už je spuštěno");
    }
}

struct UiCallCase {
    const char* label;
    std::function<void()> call;
};

void PrintTo(const UiCallCase& row, std::ostream* out) { *out << row.label; }

class WithoutApplicationTest : public ::testing::TestWithParam<UiCallCase> {};

TEST_P(WithoutApplicationTest, FailsWithUiError)
{
    try {
        GetParam().call();
        ADD_FAILURE() << "no failure";
    } catch (const platform::UiError& error) {
        EXPECT_STREQ(error.what(), "Uživatelské rozhraní není spuštěno");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WithoutApplicationTest, ::testing::Values(
    UiCallCase{"SetClipboard", [] { platform::setClipboardText("C:/data"); }},
    UiCallCase{"ReadClipboard", [] { platform::clipboardText(); }},
    UiCallCase{"RunOnUiThread", [] { platform::runOnUiThread([] { ADD_FAILURE() << "the step ran"; }); }},
    UiCallCase{"MessageBox", [] { platform::dialogs().showMessage(platform::MessageKind::Information, "T", "HOTOVO"); }},
    UiCallCase{"SaveDialog", [] { platform::dialogs().saveFileName({"Uložení", "Format XML (*.xml)|*.xml", "xml"}); }},
    UiCallCase{"ExceptionDialog", [] { platform::dialogs().showException("T", "Chyba", "podrobnosti"); }}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
