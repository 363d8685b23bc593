#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LoadingCase {
    const char* label;
    std::vector<std::string> arguments; // after the job file; "INFO" stands for a PDF-info XML
    int exitCode;
    bool loadsQt;
    bool loadsCups;
    bool loadsXml;
    bool loadsMail;
};

class LentorLoadingTest : public ::testing::TestWithParam<LoadingCase> {};

// What the dynamic loader reports (LD_DEBUG=files) of a run without a display: the PDF is
// written without Qt, and without libcups while no drawing needs the printer's resolution; a
// printer is reached through the desktop module, which brings Qt and CUPS. libxml2 comes only
// with the module that reads a PDF-info XML, GMime only with the mail's.
TEST_P(LentorLoadingTest, LibrariesComeOnlyWithTheModulesThatNeedThem)
{
    const test_support::TempFolder folder;
    const std::string job = (folder.path() / "tisk.txt").string();
    const std::string info = (folder.path() / "InfoPDF.XML").string();
    test_support::writeBytes(job, "AB\r\n");
    test_support::writeBytes(info, "<?xml version=\"1.0\" encoding=\"windows-1250\"?><PDF><soubor>FA1.pdf</soubor>"
                                   "<adresar>" + folder.path().string() + "</adresar></PDF>");
    std::vector<std::string> argv = {LENTOR, job};
    for (const std::string& argument : GetParam().arguments)
        argv.push_back(argument == "INFO" ? info : argument);
    test_support::Environment environment;
    environment.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST"};
    environment.set = {{"LD_DEBUG", "files"}};
    const test_support::ToolResult run = test_support::runTool(argv, environment);
    EXPECT_EQ(run.status, GetParam().exitCode) << run.err;
    const bool module = run.err.find("/" LENTOR_PLOCHA " [0];  dynamically loaded") != std::string::npos;
    const bool qt = run.err.find("file=libQt6Core.so.6 ") != std::string::npos;
    const bool cups = run.err.find("file=libcups.so.2 ") != std::string::npos;
    EXPECT_EQ(module, GetParam().loadsQt);
    EXPECT_EQ(qt, GetParam().loadsQt);
    EXPECT_EQ(cups, GetParam().loadsCups);
    EXPECT_EQ(run.err.find("file=libxml2.so.2 ") != std::string::npos, GetParam().loadsXml);
    EXPECT_EQ(run.err.find("file=libgmime-3.0.so.0 ") != std::string::npos, GetParam().loadsMail);
}

INSTANTIATE_TEST_SUITE_P(Rows, LentorLoadingTest, ::testing::Values(
    LoadingCase{"PdfBesideTheJob", {"PDF", "L", "-P"}, 0, false, false, false, false},
    LoadingCase{"PdfNamedInTheXml", {"PDF", "L", "-X", "INFO"}, 0, false, false, true, false},
    LoadingCase{"PrinterBeyondTheList", {"99", "L"}, 1, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
