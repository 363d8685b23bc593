#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Lentor under a fontconfig configuration of the test's own, whose one font folder the test
// fills and empties between runs, with a cache folder of its own.
class LentorFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(fonts_);
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts_ / "DejaVuSans.ttf");
        test_support::writeBytes(config_,
                                 "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                 "<fontconfig><dir>"
                                     + fonts_.string() + "</dir><cachedir>" + (dir_ / "fccache").string()
                                     + "</cachedir></fontconfig>\n");
        // Made well before the first run, as an installed configuration is.
        const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::last_write_time(fonts_, earlier);
        fs::last_write_time(config_, earlier);
    }

    // The fonts of the PDF that Lentor makes of a line of Czech text.
    std::string fontsOfARun() const
    {
        const std::string job = (dir_ / "tisk.txt").string();
        test_support::writeBytes(job, "Faktura \x9f\xd8\x82\r\n");
        test_support::Environment environment;
        environment.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST", "FONTCONFIG_PATH"};
        environment.set = {{"FONTCONFIG_FILE", config_.string()}, {"XDG_CACHE_HOME", (dir_ / "cache").string()}};
        const test_support::ToolResult run = test_support::runTool({LENTOR, job, "PDF", "L", "-P"}, environment);
        EXPECT_EQ(run.status, 0) << run.err;
        return test_support::runTool({"pdffonts", (dir_ / "tisk.PDF").string()}).out;
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path fonts_ = dir_ / "fonts";
    const fs::path config_ = dir_ / "fonts.conf";
};

// The first run keeps the fonts it found; a font installed afterwards, and then removed, is
// seen by the next run.
TEST_F(LentorFontsTest, TheNextRunSeesAFontInstalledOrRemoved)
{
    const std::string before = fontsOfARun();
    EXPECT_EQ(before.find("LiberationMono"), std::string::npos) << before;
    ASSERT_FALSE(fs::is_empty(dir_ / "cache" / "morvak")) << "the first run keeps no fonts for the next";

    for (const char* face : {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"})
        fs::copy_file(fs::path("/usr/share/fonts/truetype/liberation2") / face, fonts_ / face);
    const std::string installed = fontsOfARun();
    EXPECT_NE(installed.find("+LiberationMono "), std::string::npos) << installed;
    EXPECT_NE(installed.find("yes yes yes"), std::string::npos) << installed;

    fs::remove(fonts_ / "LiberationMono-Regular.ttf");
    fs::remove(fonts_ / "LiberationMono-Bold.ttf");
    const std::string removed = fontsOfARun();
    EXPECT_EQ(removed.find("LiberationMono"), std::string::npos) << removed;
}

} // namespace
