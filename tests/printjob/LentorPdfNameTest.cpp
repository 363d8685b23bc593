#include "tests/printjob/LentorRun.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

struct NameCase {
    const char* label;
    const char* soubor;   // the XML text of "soubor"; "@dir" stands for the test folder
    const char* adresar;  // likewise
    const char* written;  // the PDF's path below the test folder; "" when it must be refused
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.label; }

// Lentor run on a PDF-info XML whose "soubor" comes from invoice data: beside the output folder
// "out" lies "other/victim.txt", which no name may reach.
class PdfNameTest : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        fs::create_directory(dir_ / "out");
        fs::create_directory(dir_ / "other");
        writeBytes(victim_, victimBytes_);
        writeBytes(job_, "Faktura \x9F. 15\r\n");
        const auto resolve = [this](const char* text) { return std::regex_replace(text, std::regex("@dir"), dir_.string()); };
        writeBytes(xml_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PDF><soubor>" + resolve(GetParam().soubor)
                             + "</soubor><adresar>" + resolve(GetParam().adresar) + "</adresar></PDF>");
    }

    // Every file and folder below the test folder, sorted.
    std::vector<std::string> tree() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            names.push_back(fs::relative(entry.path(), dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path job_ = dir_ / "tisk.txt";
    const fs::path xml_ = dir_ / "InfoPDF.XML";
    const fs::path victim_ = dir_ / "other" / "victim.txt";
    const std::string victimBytes_ = "účetní data\n";
};

TEST_P(PdfNameTest, OnlyABareFileNameIsWrittenIntoTheFolder)
{
    const NameCase& row = GetParam();
    const test_support::ToolResult result = printjob_test::runLentor({job_.string(), "PDF", "L", "-X", xml_.string()});

    std::vector<std::string> expected = {"InfoPDF.XML", "other", "other/victim.txt", "out"};
    if (std::string(row.written).empty()) {
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("Application Error: "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("Název PDF souboru "), std::string::npos) << result.err;
        EXPECT_TRUE(fs::exists(job_)) << "the job file went although nothing was printed";
        expected.push_back("tisk.txt");
    } else {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(test_support::runTool({"pdftotext", (dir_ / row.written).string(), "-"}).out, "Faktura č. 15\n\n\f");
        expected.push_back(row.written);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tree(), expected);
    EXPECT_EQ(readBytes(victim_), victimBytes_);
}

INSTANTIATE_TEST_SUITE_P(Rows, PdfNameTest, ::testing::Values(
    NameCase{"BackslashParent", "..\\other\\victim.txt", "@dir/out/", ""},
    NameCase{"SlashParent", "../other/victim.txt", "@dir/out/", ""},
    NameCase{"BackslashParentPdf", "..\\x.pdf", "@dir/out/", ""},
    NameCase{"SlashParentPdf", "../x.pdf", "@dir/out/", ""},
    NameCase{"AbsoluteWithoutFolder", "@dir/other/victim.txt", "", ""},
    NameCase{"Absolute", "/abs/x.pdf", "@dir/out/", ""},
    NameCase{"SubfolderName", "sub/x.pdf", "@dir/out/", ""},
    NameCase{"DriveAndBackslash", "C:\\x.pdf", "@dir/out/", ""},
    NameCase{"DriveOnly", "C:x.pdf", "@dir/out/", ""},
    NameCase{"Dot", ".", "@dir/out/", ""},
    NameCase{"DotDot", "..", "@dir/out/", ""},
    NameCase{"Tab", "FA&#9;1.pdf", "@dir/out/", ""},
    NameCase{"LineFeed", "FA&#10;1.pdf", "@dir/out/", ""},
    NameCase{"Delete", "FA&#127;1.pdf", "@dir/out/", ""},
    NameCase{"C1Control", "FA&#133;1.pdf", "@dir/out/", ""},
    NameCase{"Plain", "FA2024-11.pdf", "@dir/out/", "out/FA2024-11.pdf"},
    NameCase{"CzechLettersAndBlanks", "Faktura č. 15 – říjen.pdf", "@dir/out/", "out/Faktura č. 15 – říjen.pdf"},
    NameCase{"DotsInsideTheName", "FA..15.pdf", "@dir/out", "out/FA..15.pdf"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
