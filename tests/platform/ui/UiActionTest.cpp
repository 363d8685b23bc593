#include "platform/ui/UiAction.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::MessageKind;
using test_support::RecordedDialog;

class SaveFailure : public std::runtime_error {
public:
    SaveFailure() : std::runtime_error("Soubor /data/priznani.xml nelze zapsat") {}
};

class UiActionTest : public test_support::UiApplicationTest {
protected:
    void TearDown() override { platform::setExceptionHandler({}); }
};

TEST_F(UiActionTest, HandsTheExceptionToTheHandlerAndGoesOn)
{
    std::vector<std::string> handled;
    platform::setExceptionHandler([&](std::exception_ptr exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const SaveFailure& failure) {
            handled.push_back(failure.what());
        }
    });
    bool afterThrow = false;
    platform::runUiAction([&] {
        throw SaveFailure();
        afterThrow = true;
    });
    platform::runUiAction([] {});
    EXPECT_EQ(handled, (std::vector<std::string>{"Soubor /data/priznani.xml nelze zapsat"}));
    EXPECT_FALSE(afterThrow);
}

TEST_F(UiActionTest, ByDefaultShowsTheMessageInAnErrorBox)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    dialogs.acceptMessage();
    platform::runUiAction([] { throw SaveFailure(); });
    platform::runUiAction([] { throw 42; });
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{
        RecordedDialog::message(MessageKind::Error, programName, "Soubor /data/priznani.xml nelze zapsat"),
        RecordedDialog::message(MessageKind::Error, programName, "Neznámá chyba")}));
}

TEST_F(UiActionTest, ActionThatSucceedsShowsNothing)
{
    test_support::ScriptedDialogs dialogs;
    bool ran = false;
    platform::runUiAction([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.calls().empty());
}

} // namespace
