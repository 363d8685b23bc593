#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LoadingCase {
    const char* label;
    std::vector<std::string> arguments; // after the job file
    int exitCode;
    bool loadsQt;
};

class LentorLoadingTest : public ::testing::TestWithParam<LoadingCase> {};

// What the dynamic loader reports (LD_DEBUG=files) of a run without a display: the PDF is
// written without Qt; a printer is reached through the desktop module, which brings Qt.
TEST_P(LentorLoadingTest, QtComesOnlyWithTheDesktopModule)
{
    const test_support::TempFolder folder;
    const std::string job = (folder.path() / "tisk.txt").string();
    test_support::writeBytes(job, "AB\r\n");
    std::vector<std::string> argv = {LENTOR, job};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    test_support::Environment environment;
    environment.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST"};
    environment.set = {{"LD_DEBUG", "files"}};
    const test_support::ToolResult run = test_support::runTool(argv, environment);
    EXPECT_EQ(run.status, GetParam().exitCode) << run.err;
    const bool module = run.err.find("/" LENTOR_PLOCHA " [0];  dynamically loaded") != std::string::npos;
    const bool qt = run.err.find("file=libQt6Core.so.6 ") != std::string::npos;
    EXPECT_EQ(module, GetParam().loadsQt);
    EXPECT_EQ(qt, GetParam().loadsQt);
}

INSTANTIATE_TEST_SUITE_P(Rows, LentorLoadingTest, ::testing::Values(
    LoadingCase{"PdfBesideTheJob", {"PDF", "L", "-P"}, 0, false},
    LoadingCase{"PrinterBeyondTheList", {"99", "L"}, 1, true}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
