// Lentor's dialogs on a desktop with a window manager (openbox on Xvfb, 1280 x 800), seen and
// answered from outside, through the X server, as a user would.
#include "tests/printjob/LentorRun.h"

#include "tests/platform/printer/CupsQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XWindow.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::ScreenBox;
using test_support::XWindow;

bool centredOnTheScreen(const ScreenBox& frame)
{
    return std::abs(frame.left - (1280 - frame.width) / 2) <= 1 && std::abs(frame.top - (800 - frame.height) / 2) <= 1;
}

class LentorDesktopTest : public ::testing::Test {
protected:
    LentorDesktopTest() { test_support::writeBytes(job_, "Faktura \x9F. 15\r\n"); }

    void start(const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        running_ = std::async(std::launch::async, [arguments, settings, display = display_->name()] {
            return printjob_test::runLentorOnDisplay(arguments, display, settings);
        });
    }

    // Waits for Lentor's end; one still waiting for its user after a minute loses its X server,
    // which ends it.
    test_support::ToolResult finish()
    {
        if (running_.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
            display_.reset();
        return running_.get();
    }

    const std::string& display() const { return display_->name(); }

    const test_support::TempFolder folder_;
    const fs::path job_ = folder_.path() / "tisk.txt";
    // The run goes after the X server, so that a Lentor left waiting ends with it.
    std::future<test_support::ToolResult> running_;
    std::unique_ptr<test_support::XvfbDisplay> display_ =
        std::make_unique<test_support::XvfbDisplay>(test_support::XvfbDisplay::WindowManager::Openbox);
};

// The save-or-mail dialog opens with its frame, title bar included, centred on the screen and
// active; the keyboard reaches "Zrušit", which ends the run with the job kept.
TEST_F(LentorDesktopTest, SaveOrMailDialogIsCentredWithItsFrame)
{
    start({job_.string(), "PDF", "L"});
    const XWindow dialog = XWindow::find(display(), "Uložení PDF souboru");
    ScreenBox frame;
    EXPECT_TRUE(
        test_support::waitUntil([&] { return centredOnTheScreen(frame = dialog.frame()); }, std::chrono::seconds(20)))
        << ::testing::PrintToString(frame);
    EXPECT_GT(frame.height, dialog.client().height) << "no title bar";
    EXPECT_TRUE(test_support::waitUntil([&] { return dialog.active(); }, std::chrono::seconds(20)));
    test_support::typeKeys(display(), "Tab Tab space");
    const test_support::ToolResult result = finish();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(fs::exists(job_));
}

// Whether CUPS has no default printer; skips the test where it has one.
bool noDefaultPrinter()
{
    test_support::Environment english;
    english.set = {{"LC_ALL", "C"}};
    return test_support::runTool({"lpstat", "-d"}, english).out == "no system default destination\n";
}

// With printers but no default one, "-1" opens the print dialog on the first printer of the
// list, and confirming it prints there, the job named after the print job's file.
TEST_F(LentorDesktopTest, PrintDialogWithoutADefaultPrinterOffersTheFirst)
{
    if (!printer_test::cupsRunning())
        GTEST_SKIP() << "cupsd cannot be started here: no printer to choose";
    const printer_test::CupsLock lock;
    if (!noDefaultPrinter())
        GTEST_SKIP() << "this system has a default printer";
    printer_test::CupsQueue first("Avolba_a");
    printer_test::CupsQueue second("Avolba_b");
    ASSERT_EQ(first.number(), 1) << "another queue sorts before the test's own";

    first.pause();
    start({job_.string(), "-1", "L"});
    const XWindow dialog = XWindow::find(display(), "Tisk");
    EXPECT_TRUE(test_support::waitUntil([&] { return dialog.active(); }, std::chrono::seconds(20)));
    test_support::typeKeys(display(), "Return");
    const test_support::ToolResult result = finish();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(job_));
    EXPECT_EQ(first.jobNames(), std::vector<std::string>{"tisk.txt"});
    first.resume();
    EXPECT_TRUE(first.nextDocument()) << "nothing reached " << first.name();
    EXPECT_EQ(second.jobCount(), 0);
}

struct NoPrinterCase {
    const char* label;
    const char* printer;  // argument 2
    bool printers;        // the test's own two queues and no default; else no printer at all
    const char* error;
};

void PrintTo(const NoPrinterCase& row, std::ostream* out) { *out << row.label; }

class LentorNoPrinterTest : public LentorDesktopTest, public ::testing::WithParamInterface<NoPrinterCase> {};

// Without a printer to print on Lentor's error box says why: none installed at all (a CUPS
// that lists none, as the client library finds no scheduler), or none the default. The box is
// answered with Return; the run fails and the job goes, as after any printer error.
TEST_P(LentorNoPrinterTest, ErrorBoxSaysWhyThereIsNoPrinter)
{
    const NoPrinterCase& row = GetParam();
    std::vector<std::pair<std::string, std::string>> settings;
    std::unique_ptr<printer_test::CupsLock> lock;
    std::unique_ptr<printer_test::CupsQueue> first;
    std::unique_ptr<printer_test::CupsQueue> second;
    if (row.printers) {
        if (!printer_test::cupsRunning())
            GTEST_SKIP() << "cupsd cannot be started here: no printers";
        lock = std::make_unique<printer_test::CupsLock>();
        if (!noDefaultPrinter())
            GTEST_SKIP() << "this system has a default printer";
        first = std::make_unique<printer_test::CupsQueue>("Bzadna_a");
        second = std::make_unique<printer_test::CupsQueue>("Bzadna_b");
    } else {
        settings = {{"CUPS_SERVER", (folder_.path() / "no-cupsd.sock").string()}};
    }

    start({job_.string(), row.printer, "L"}, settings);
    const XWindow box = XWindow::find(display(), "Application Error");
    EXPECT_TRUE(test_support::waitUntil([&] { return box.active(); }, std::chrono::seconds(20)));
    test_support::typeKeys(display(), "Return");
    const test_support::ToolResult result = finish();
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(std::string("Application Error: ")), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(row.error), std::string::npos) << result.err;
    if (first) {
        EXPECT_EQ(first->jobCount(), 0);
        EXPECT_EQ(second->jobCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LentorNoPrinterTest, ::testing::Values(
    NoPrinterCase{"ChoiceWithoutAnyPrinter", "-1", false, "Není nainstalována žádná tiskárna"},
    NoPrinterCase{"DefaultWithoutAnyPrinter", "0", false, "Není nainstalována žádná tiskárna"},
    NoPrinterCase{"DefaultAmongPrintersWithoutOne", "0", true, "Není nastavena výchozí tiskárna"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
