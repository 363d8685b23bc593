#include "tests/support/ui/ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::MessageKind;
using platform::SaveFileRequest;
using test_support::RecordedDialog;
using test_support::ScriptedDialogs;

const SaveFileRequest xmlRequest{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsEveryDialog)
{
    ScriptedDialogs scripted;
    scripted.acceptSave("/home/jan/priznani.xml");
    scripted.acceptMessage();
    scripted.cancelSave();
    scripted.acceptException();
    scripted.acceptMessage();

    platform::DialogService& dialogs = platform::dialogs();
    EXPECT_EQ(dialogs.saveFileName(xmlRequest), "/home/jan/priznani.xml");
    dialogs.showMessage(MessageKind::Information, "Tiskový formulář", "HOTOVO");
    EXPECT_EQ(dialogs.saveFileName(xmlRequest), std::nullopt);
    dialogs.showException("Darvel", "Chybne kodovani", "Zásobník volání:\n");
    dialogs.showMessage(MessageKind::Error, "Application Error", "Program vyžaduje 1 parametr");

    EXPECT_EQ(scripted.calls(), (std::vector<RecordedDialog>{
        RecordedDialog::saveFile(xmlRequest),
        RecordedDialog::message(MessageKind::Information, "Tiskový formulář", "HOTOVO"),
        RecordedDialog::saveFile(xmlRequest),
        RecordedDialog::exception("Darvel", "Chybne kodovani", "Zásobník volání:\n"),
        RecordedDialog::message(MessageKind::Error, "Application Error", "Program vyžaduje 1 parametr")}));
}

TEST(ScriptedDialogsTest, IsInUseWhileItLives)
{
    platform::DialogService* const before = &platform::dialogs();
    {
        ScriptedDialogs outer;
        EXPECT_EQ(&platform::dialogs(), &outer);
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&platform::dialogs(), &inner);
        }
        EXPECT_EQ(&platform::dialogs(), &outer);
    }
    EXPECT_EQ(&platform::dialogs(), before);
}

struct MisuseCase {
    const char* label;
    std::function<void(ScriptedDialogs&)> script;
    std::function<void()> dialogs;
    const char* failure;
};

void PrintTo(const MisuseCase& row, std::ostream* out) { *out << row.label; }

class ScriptedDialogsMisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(ScriptedDialogsMisuseTest, FailsTheTest)
{
    const MisuseCase& row = GetParam();
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            ScriptedDialogs scripted;
            row.script(scripted);
            row.dialogs();
        },
        row.failure);
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptedDialogsMisuseTest, ::testing::Values(
    MisuseCase{"UnscriptedMessage", [](ScriptedDialogs&) {},
               [] { platform::dialogs().showMessage(MessageKind::Information, "Tiskový formulář", "HOTOVO"); },
               "unscripted message box (information) \"Tiskový formulář\": \"HOTOVO\""},
    MisuseCase{"UnscriptedSaveIsCancelled", [](ScriptedDialogs&) {},
               [] { EXPECT_EQ(platform::dialogs().saveFileName(xmlRequest), std::nullopt); },
               "unscripted save dialog \"Uložení formuláře ve formátu XML\""},
    MisuseCase{"UnscriptedException", [](ScriptedDialogs&) {},
               [] { platform::dialogs().showException("Darvel", "Chybne kodovani", ""); },
               "unscripted exception dialog \"Darvel\": \"Chybne kodovani\""},
    MisuseCase{"AnswerOfAnotherType", [](ScriptedDialogs& scripted) { scripted.acceptSave("/tmp/a.xml"); },
               [] {
                   platform::dialogs().showException("Darvel", "Chybne kodovani", "");
                   EXPECT_EQ(platform::dialogs().saveFileName(xmlRequest), "/tmp/a.xml");
               },
               "exception dialog \"Darvel\": \"Chybne kodovani\" came where the script answers: save dialog"},
    MisuseCase{"MessageTakesNoExceptionAnswer", [](ScriptedDialogs& scripted) { scripted.acceptException(); },
               [] {
                   platform::dialogs().showMessage(MessageKind::Information, "Tiskový formulář", "HOTOVO");
                   platform::dialogs().showException("Darvel", "Chybne kodovani", "");
               },
               "came where the script answers: exception dialog"},
    MisuseCase{"AnswerLeftUnused", [](ScriptedDialogs& scripted) { scripted.acceptMessage(); }, [] {},
               "scripted answer left unused: message box"},
    MisuseCase{"OffTheUiThread", [](ScriptedDialogs& scripted) { scripted.acceptMessage(); },
               [] {
                   std::thread([] {
                       platform::dialogs().showMessage(MessageKind::Information, "Tiskový formulář", "HOTOVO");
                   }).join();
               },
               "asked for off the user-interface thread"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
