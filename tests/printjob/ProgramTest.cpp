#include "printjob/Program.h"

#include "platform/printer/RecordingPrinterSystem.h"
#include "printjob/Aplikace.h"
#include "printjob/Chyba.h"
#include "printjob/plocha/PlochaQt.h"
#include "printjob/plocha/formUlozPDF.h"
#include "tests/printjob/Transcript.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <cstdlib>
#include <filesystem>

using namespace lentor;
using printjob_test::transcript;

namespace {

// The desktop linked in, in place of the module beside Lentor.
std::unique_ptr<TPlocha> plochaQt(int& argc, char** argv)
{
    return std::make_unique<TPlochaQt>(argc, argv);
}

struct OutputCase {
    const char* job;
    const char* soubor;
    const char* adresar;
};

class VystupDleVstupuTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(VystupDleVstupuTest, PutsThePdfBesideTheJob)
{
    TPrParamTisku param;
    param.Soubor = GetParam().job;
    VystupDleVstupu(param);
    EXPECT_EQ(param.VystSoubor, GetParam().soubor);
    EXPECT_EQ(param.VystAdresar, GetParam().adresar);
}

INSTANTIATE_TEST_SUITE_P(Rows, VystupDleVstupuTest, ::testing::Values(
    OutputCase{"/tmp/Tisk/ab.txt", "ab.PDF", "/tmp/Tisk/"},
    OutputCase{"/tmp/Tisk/ab", "ab.PDF", "/tmp/Tisk/"},
    OutputCase{"ab.txt", "ab.PDF", ""},
    OutputCase{"/tmp/a.b/c", "c.PDF", "/tmp/a.b/"},
    OutputCase{"/tmp/x.tar.gz", "x.tar.PDF", "/tmp/"},
    OutputCase{"/tmp/.tisk", ".PDF", "/tmp/"},
    OutputCase{"/tmp/Tisk/", ".PDF", "/tmp/Tisk/"}));

// The run in this process on recorded printers "Alfa" (the default) and "Beta", with the
// print dialog answered from a script.
class MainBlockTest : public ::testing::Test {
protected:
    MainBlockTest()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        test_support::writeBytes(job_, "AB\r\n");
    }

    int run(const std::vector<std::string>& arguments) { return HlavniBlok(arguments, application_); }

    bool jobKept() const { return std::filesystem::exists(job_); }

    const test_support::TempFolder folder_;
    const std::string job_ = (folder_.path() / "tisk.txt").string();
    platform::RecordingPrinterSystem printers_{{{"Alfa", "Beta"}, 0, 600, 600, {0, 0, 4800, 6600}}};
    const platform::ScopedPrinterSystem installed_{printers_};
    int argc_ = 1;
    std::string name_ = "Lentor";
    char* argv_[2] = {name_.data(), nullptr};
    TAplikace application_{argc_, argv_, plochaQt};
};

TEST_F(MainBlockTest, ACancelledPrintDialogEndsTheRunWithTheJobKept)
{
    printers_.cancelPrintDialog();
    EXPECT_EQ(run({job_, "-1", "L"}), 0);
    EXPECT_EQ(transcript(printers_.events()), std::vector<std::string>{"D"});
    EXPECT_TRUE(jobKept());
}

TEST_F(MainBlockTest, ThePrinterChosenInTheDialogPrintsWhateverTheArguments)
{
    const std::string xml = (folder_.path() / "InfoPDF.XML").string();
    test_support::writeBytes(xml, "<PDF><soubor>a.pdf</soubor></PDF>");
    printers_.confirmPrintDialog({1, 3});
    EXPECT_EQ(run({job_, "-1", "L", "-X", xml}), 0);
    EXPECT_EQ(transcript(printers_.events()),
              (std::vector<std::string>{"D", "S 1", "B 1", "F 100x57", "T 75,75 AB", "E"}));
    EXPECT_FALSE(jobKept());
}

TEST_F(MainBlockTest, TheDialogStoresTheChosenNumberAndCopies)
{
    printers_.confirmPrintDialog({1, 3});
    TPrParamTisku param;
    param.Tiskarna = "-1";
    EXPECT_TRUE(Dialogy(param, {job_, "-1", "L"}, application_));
    EXPECT_EQ(param.Tiskarna, "2");
    EXPECT_EQ(param.Kopie, 3);
}

// Presses a button of the save-or-mail dialog, which must be the modal widget.
void pressInTheSaveOrMailDialog(QWidget& modal, const char* button)
{
    ASSERT_NE(dynamic_cast<TformUlozPDF*>(&modal), nullptr) << modal.metaObject()->className();
    auto* pressed = modal.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(pressed, nullptr) << button;
    pressed->click();
}

TEST_F(MainBlockTest, ACancelledSaveOrMailDialogEndsTheRunWithTheJobKept)
{
    application_.Plocha().Inicializuj();
    test_support::ScriptedDialogs dialogs;
    test_support::ModalAnswer answer([](QWidget& modal) { pressInTheSaveOrMailDialog(modal, "btnZrusit"); });
    EXPECT_EQ(run({job_, "pdf", "L"}), 0);
    EXPECT_TRUE(printers_.events().empty());
    EXPECT_TRUE(jobKept());
}

TEST_F(MainBlockTest, TheSaveOrMailDialogSetsTheTarget)
{
    application_.Plocha().Inicializuj();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave("/tmp/x/a.pdf");
    test_support::ModalAnswer answer([](QWidget& modal) { pressInTheSaveOrMailDialog(modal, "btnUlozitAPoslat"); });
    TPrParamTisku param;
    param.Tiskarna = "Pdf";
    EXPECT_TRUE(Dialogy(param, {job_, "Pdf", "L"}, application_));
    EXPECT_EQ(param.VystSoubor, "a.pdf");
    EXPECT_EQ(param.VystAdresar, "/tmp/x/");
    EXPECT_TRUE(param.IsMail);
}

TEST_F(MainBlockTest, FewerThanThreeArgumentsDoNothing)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {job_}, {job_, "-1"}}) {
        EXPECT_EQ(run(arguments), 0);
        EXPECT_TRUE(printers_.events().empty());
        EXPECT_TRUE(jobKept());
    }
}

std::exception_ptr wrongLetter()
{
    return std::make_exception_ptr(EChyba("Chybne kodovani"));
}

TEST(ErrorReportTest, WithADisplayTheErrorBoxShowsKindAndMessage)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    std::string name = "Lentor";
    char* argv[] = {name.data(), nullptr};
    TAplikace application(argc, argv, plochaQt);
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    ::testing::internal::CaptureStderr();
    application.OznamChybu(wrongLetter());
    EXPECT_TRUE(::testing::internal::GetCapturedStderr().starts_with(
        "Application Error: Výjimka lentor::EChyba: Chybne kodovani\n"));
    EXPECT_EQ(dialogs.calls(), (std::vector<test_support::RecordedDialog>{test_support::RecordedDialog::message(
                                   platform::MessageKind::Error, "Application Error",
                                   "Výjimka lentor::EChyba: Chybne kodovani")}));
}

// No display: the message goes to standard error only (an unscripted box fails the test).
TEST(ErrorReportTest, WithoutADisplayOnlyStandardErrorHasTheMessage)
{
    const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        ::unsetenv(variable);
    int argc = 1;
    std::string name = "Lentor";
    char* argv[] = {name.data(), nullptr};
    TAplikace application(argc, argv, plochaQt);
    test_support::ScriptedDialogs dialogs;
    ::testing::internal::CaptureStderr();
    application.OznamChybu(wrongLetter());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Application Error: Výjimka lentor::EChyba: Chybne kodovani\n");
    EXPECT_TRUE(dialogs.calls().empty());
    if (!platform.empty())
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

} // namespace
