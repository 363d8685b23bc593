#include "printjob/TiskDokumentu.h"

#include "platform/files/Files.h"
#include "platform/printer/RecordingPrinterSystem.h"
#include "printjob/Chyba.h"
#include "tests/support/ToolRun.h"
#include "tests/printjob/Transcript.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Cp895Table.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace lentor;
using namespace std::string_literals;
using printjob_test::transcript;

namespace {

// What the device was asked to do after the document was begun on the first printer and its
// normal font selected, at 600 units per inch.
const std::vector<std::string> start = {"S 0", "B 0", "F 100x57"};

class DriverTest : public ::testing::Test {
protected:
    // Prints the job with that encoding letter on the recorded printer; gives the events after
    // `start`, and what the run raised ("" when nothing).
    std::pair<std::vector<std::string>, std::string> print(const std::string& job, char letter)
    {
        test_support::writeBytes(jobPath_, job);
        TPrParamTisku param;
        param.Soubor = jobPath_;
        param.Tiskarna = "1";
        param.Kodovani = letter;
        std::string error;
        try {
            TTiskDokumentu driver(param);
            driver.Tisk();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        std::vector<std::string> lines = transcript(printers_.events());
        EXPECT_TRUE(lines.size() >= start.size() && std::equal(start.begin(), start.end(), lines.begin()));
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(start.size(), lines.size())));
        return {lines, error};
    }

    const test_support::TempFolder folder_;
    const std::string jobPath_ = (folder_.path() / "tisk.txt").string();
    platform::RecordingPrinterSystem printers_{{{"Alfa"}, 0, 600, 600, {0, 0, 4800, 6600}}};
    const platform::ScopedPrinterSystem installed_{printers_};
};

struct JobCase {
    const char* label;
    char letter;
    std::string job;
    std::vector<std::string> drawn;
};

void PrintTo(const JobCase& row, std::ostream* out) { *out << row.label; }

class JobTest : public DriverTest, public ::testing::WithParamInterface<JobCase> {};

TEST_P(JobTest, DrawsThePiecesStylesAndSymbols)
{
    const auto [drawn, error] = print(GetParam().job, GetParam().letter);
    EXPECT_EQ(error, "");
    EXPECT_EQ(drawn, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Rows, JobTest, ::testing::Values(
    JobCase{"LineEnds", 'L', "AB\r\nCD\nEF", {"T 75,75 AB", "T 75,175 CD", "T 75,275 EF", "E"}},
    JobCase{"EmptyLineAdvances", 'L', "AB\r\n\r\nCD\r\n", {"T 75,75 AB", "T 75,275 CD", "E"}},
    JobCase{"LoneCrDisappears", 'L', "AB\rCD\n", {"T 75,75 ABCD", "E"}},
    JobCase{"EofMidFile", 'L', "AB\r\nCD\x1A" "EF\r\n", {"T 75,75 AB", "T 75,175 CD", "E"}},
    JobCase{"EmptyFileIsOneEmptyPage", 'X', "", {"E"}},
    JobCase{"FormFeedDropsTheTextBeforeIt", 'L', "AB\r\nCD\x0C" "EF\r\nGH",
            {"T 75,75 AB", "P", "T 75,75 EF", "T 75,175 GH", "E"}},
    JobCase{"SecondFormFeedIsABlank", 'L', "AB\x0C" "CD\x0C" "EF", {"P", "T 75,75 CD EF", "E"}},
    JobCase{"FormFeedFirstGivesAnEmptyFirstPage", 'L', "\x0C" "AB", {"P", "T 75,75 AB", "E"}},
    JobCase{"BoldMarkToggles", 'L', "\x02" "AB\x02" "CD", {"F 100x57 bold", "T 75,75 AB", "F 100x57", "T 195,75 CD", "E"}},
    JobCase{"UnderlineReplacesBold", 'K', "\x04" "A\x13" "B\x13" "C",
            {"F 100x57 bold", "T 75,75 A", "F 100x57 underline", "T 135,75 B", "F 100x57", "T 195,75 C", "E"}},
    JobCase{"StyleStaysOnTheNextLineAndPage", 'L', "\x05" "AB\r\nCD\r\n\x0C" "EF",
            {"F 100x33", "T 75,75 AB", "T 75,175 CD", "P", "T 75,75 EF", "E"}},
    JobCase{"BarIsABoxCode", 'L', "A|B", {"T 75,75 A", "T 135,75 |", "T 195,75 B", "E"}},
    JobCase{"TabIsOneBlankCell", 'L', "A\tB\x02" "C", {"T 75,75 A B", "F 100x57 bold", "T 255,75 C", "E"}},
    JobCase{"NulKeepsTheRestOfThePieceUnderL", 'L', "AB\0CD\x02" "E"s,
            {"T 75,75 AB CD", "F 100x57 bold", "T 375,75 E", "E"}},
    JobCase{"NulKeepsTheRestOfThePieceUnderK", 'K', "AB\0CD\r\n"s, {"T 75,75 AB CD", "E"}},
    // The page's clipping rectangle ends at 4800, inside the 79th cell: beyond it nothing can show.
    JobCase{"SymbolsBeyondTheRightEdgeDrawNothing", 'L', std::string(78, 'A') + "\xC4\xC4|B\xB3",
            {"T 75,75 " + std::string(78, 'A'), "L 4755,125-4815,125", "E"}},
    JobCase{"MixedCodesAreLettersUnderL", 'L', "\xB5\xD6\xBE", {"T 75,75 ÁÍż", "E"}},
    JobCase{"MixedCodesAreLinesUnderK", 'K', "\xB5\xD6",
            {"L 75,125-105,125", "L 105,75-105,175", "L 165,125-195,125", "L 165,175-165,125", "E"}},
    JobCase{"DoubleLinesComeOutSingle", 'L', "\xC9\xCD\xBB\r\n\xBA",
            {"L 105,125-135,125", "L 105,175-105,125", "L 135,125-195,125", "L 195,125-225,125",
             "L 225,175-225,125", "L 105,175-105,275", "E"}},
    JobCase{"FrameWithTextInside", 'L', "\xDA\xC4\xBF\r\n\xB3" "A\xB3\r\n\xC0\xC4\xD9",
            {"L 105,125-135,125", "L 105,175-105,125", "L 135,125-195,125", "L 195,125-225,125",
             "L 225,175-225,125", "L 105,175-105,275", "T 135,175 A", "L 225,175-225,275", "L 105,325-135,325",
             "L 105,325-105,275", "L 135,325-195,325", "L 195,325-225,325", "L 225,325-225,275", "E"}},
    JobCase{"MarkAtTheEndOfTheLine", 'L', "AB\x17\r\nCD", {"T 75,75 AB", "F 100x57 italic", "T 75,175 CD", "E"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Every byte below 0x20 that the reader takes as text (not a line end, the end of the file, a
// page's form feed or a font mark) stands for a blank in its cell, under both letters: one line
// "A", the byte, "B" for each.
class ControlByteTest : public DriverTest, public ::testing::WithParamInterface<char> {};

TEST_P(ControlByteTest, EachControlByteIsABlankCell)
{
    const std::string consumed = "\x01\x02\x04\x05\x0A\x0C\x0D\x11\x13\x17\x1A";
    // A form feed after the first one of its line is text.
    std::string job = "\x0C" "A\x0C" "B\r\n";
    std::vector<std::string> expected = {"P", "T 75,75 A B"};
    for (int byte = 0; byte < 0x20; ++byte) {
        if (consumed.find(static_cast<char>(byte)) != std::string::npos)
            continue;
        job += std::string("A") + static_cast<char>(byte) + "B\r\n";
        expected.push_back("T 75," + std::to_string(75 + 100 * static_cast<int>(expected.size() - 1)) + " A B");
    }
    expected.push_back("E");
    EXPECT_EQ(print(job, GetParam()).first, expected);
}

INSTANTIATE_TEST_SUITE_P(Letters, ControlByteTest, ::testing::Values('L', 'K'),
                         [](const auto& info) { return std::string(1, info.param); });

struct FailureCase {
    const char* label;
    char letter;
    std::string job;
    const char* error;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.label; }

class FailureTest : public DriverTest, public ::testing::WithParamInterface<FailureCase> {};

// The document was begun; nothing of the line is drawn and the document is not ended.
TEST_P(FailureTest, FailsAtTheFirstLineWithTheDocumentOpen)
{
    const auto [drawn, error] = print(GetParam().job, GetParam().letter);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(drawn, std::vector<std::string>{});
    EXPECT_TRUE(printers_.printing());
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureTest, ::testing::Values(
    FailureCase{"WrongLetter", 'X', "AB\r\n", "Chybne kodovani"},
    FailureCase{"LowerCaseLetter", 'l', "AB", "Chybne kodovani"},
    FailureCase{"NoLetter", '\0', "AB", "Chybne kodovani"},
    FailureCase{"WrongLetterOnAnEmptyLine", 'k', "\r\n", "Chybne kodovani"},
    FailureCase{"WrongLetterBeforeAMark", 'X', "\x02" "AB", "Chybne kodovani"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DriverTest, AMissingJobFailsAfterTheDocumentWasBegun)
{
    TPrParamTisku param;
    param.Soubor = (folder_.path() / "chybi.txt").string();
    param.Tiskarna = "1";
    param.Kodovani = 'L';
    TTiskDokumentu driver(param);
    EXPECT_THROW(driver.Tisk(), platform::FileError);
    EXPECT_EQ(transcript(printers_.events()), start);
    EXPECT_TRUE(printers_.printing());
}

// "PDF" in any letter case writes the PDF of the run's target and uses no printer; a failure
// of the job leaves no PDF.
TEST_F(DriverTest, PdfOutputWritesThePdfAndNoPrinterIsUsed)
{
    const std::string pdf = (folder_.path() / "tisk.PDF").string();
    for (const char letter : {'L', 'X'}) {
        test_support::writeBytes(jobPath_, "AB");
        TPrParamTisku param;
        param.Soubor = jobPath_;
        param.Tiskarna = "pdf";
        param.Kodovani = letter;
        param.VystSoubor = "tisk.PDF";
        param.VystAdresar = folder_.path().string() + "/";
        TTiskDokumentu driver(param);
        if (letter == 'L') {
            driver.Tisk();
            EXPECT_EQ(test_support::runTool({"pdftotext", pdf, "-"}).out, "AB\n\n\f");
            std::filesystem::remove(pdf);
        } else {
            EXPECT_THROW(driver.Tisk(), EChyba);
            EXPECT_FALSE(std::filesystem::exists(pdf));
        }
    }
    EXPECT_TRUE(printers_.events().empty());
}

// The PDF is written while the job prints; a job that fails on the way leaves the PDF of an
// earlier run as it was and nothing beside it.
TEST_F(DriverTest, AFailedJobLeavesTheFormerPdfAsItWas)
{
    const std::string pdf = (folder_.path() / "tisk.PDF").string();
    test_support::writeBytes(pdf, "earlier PDF");
    TPrParamTisku param;
    param.Soubor = (folder_.path() / "chybi.txt").string();
    param.Tiskarna = "PDF";
    param.Kodovani = 'L';
    param.VystSoubor = "tisk.PDF";
    param.VystAdresar = folder_.path().string() + "/";
    TTiskDokumentu driver(param);
    EXPECT_THROW(driver.Tisk(), platform::FileError);
    EXPECT_EQ(test_support::readBytes(pdf), "earlier PDF");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tisk.PDF"}));
}

// The run that prints the job file to tisk.PDF beside it.
TPrParamTisku pdfParam(const std::string& job)
{
    TPrParamTisku param;
    param.Soubor = job;
    param.Tiskarna = "PDF";
    param.Kodovani = 'L';
    param.VystSoubor = "tisk.PDF";
    param.VystAdresar = std::filesystem::path(job).parent_path().string() + "/";
    return param;
}

// A job of that many pages, each holding one line.
std::string pagesJob(int pages)
{
    std::string job;
    for (int page = 0; page < pages; ++page)
        job += std::string(page == 0 ? "" : "\f") + "Strana " + std::to_string(page) + " faktura " +
               std::to_string(page * 7919) + "\r\n";
    return job;
}

// A PDF that runs out of room while the pages are written (here a file size limit of 20 KB
// against about 76 KB for 200 pages) fails the print with the file's name, and the PDF of an
// earlier run stays as it was.
TEST_F(DriverTest, APdfThatCannotBeWrittenFailsThePrintAndKeepsTheFormerPdf)
{
    const std::string pdf = (folder_.path() / "tisk.PDF").string();
    test_support::writeBytes(pdf, "earlier PDF");
    test_support::writeBytes(jobPath_, pagesJob(200));
    const TPrParamTisku param = pdfParam(jobPath_);
    TTiskDokumentu driver(param);
    try {
        const test_support::FileSizeLimit limit(20000);
        driver.Tisk();
        FAIL() << "the print did not fail";
    } catch (const EChyba& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("PDF soubor " + pdf + " nelze uložit: ")) << error.what();
    }
    EXPECT_EQ(test_support::readBytes(pdf), "earlier PDF");
}

// A write that fails anywhere in the file, from its first bytes to its last ones written at
// the end, names the file and the system's cause; the earlier PDF stays and nothing is left
// beside it. The file size limit stops the file at a quarter, a half, three quarters of its
// size and one byte short of it.
TEST_F(DriverTest, AWriteFailingAnywhereNamesTheFileAndTheCause)
{
    const std::string pdf = (folder_.path() / "tisk.PDF").string();
    const TPrParamTisku param = pdfParam(jobPath_);
    test_support::writeBytes(jobPath_, pagesJob(600));
    TTiskDokumentu(param).Tisk();
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(pdf));
    ASSERT_GT(size, 3u * 65536u) << "the file is written in several pieces";
    for (const rlim_t limit : {size / 4, size / 2, size / 4 * 3, size - 1}) {
        test_support::writeBytes(pdf, "earlier PDF");
        std::string error;
        try {
            TTiskDokumentu driver(param);
            const test_support::FileSizeLimit limited(limit);
            driver.Tisk();
        } catch (const EChyba& failure) {
            error = failure.what();
        }
        EXPECT_EQ(error, "PDF soubor " + pdf + " nelze uložit: Soubor " + pdf + " nelze zapsat: soubor je příliš velký")
            << "limit " << limit << " of " << size;
        EXPECT_EQ(test_support::readBytes(pdf), "earlier PDF");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"tisk.PDF", "tisk.txt"}));
    }
}

// Czech letters in both code pages: 852 bytes as iconv makes them, 895 bytes from the
// published Kamenický table.
const std::u32string czech = U"Příliš žluťoučký kůň úpěl ďábelské ódy. ŘÍŠE ČŠŽŤĎŇĚŮÚ";

std::string cp852(const test_support::TempFolder& folder)
{
    const std::string in = (folder.path() / "utf8.txt").string();
    const std::string out = (folder.path() / "cp852.txt").string();
    test_support::writeBytes(in, "Příliš žluťoučký kůň úpěl ďábelské ódy. ŘÍŠE ČŠŽŤĎŇĚŮÚ");
    const auto result = test_support::runTool({"iconv", "-f", "UTF-8", "-t", "CP852", "-o", out, in});
    EXPECT_EQ(result.status, 0) << result.err;
    return test_support::readBytes(out);
}

std::string cp895()
{
    std::map<char32_t, char> table;
    for (const test_support::Cp895Row& row : test_support::cp895Table())
        table.emplace(row.codePoint, static_cast<char>(row.byte));
    std::string bytes;
    for (const char32_t ch : czech)
        bytes += table.at(ch);
    return bytes;
}

TEST_F(DriverTest, DecodesCzechLettersOfBothCodePages)
{
    const std::string expected = "T 75,75 Příliš žluťoučký kůň úpěl ďábelské ódy. ŘÍŠE ČŠŽŤĎŇĚŮÚ";
    const std::string latin2 = cp852(folder_);
    ASSERT_EQ(latin2.size(), czech.size());
    EXPECT_EQ(print(latin2, 'L').first, (std::vector<std::string>{expected, "E"}));

    platform::RecordingPrinterSystem kamenicky({{"Alfa"}, 0, 600, 600, {0, 0, 4800, 6600}});
    const platform::ScopedPrinterSystem installed(kamenicky);
    test_support::writeBytes(jobPath_, cp895());
    TPrParamTisku param;
    param.Soubor = jobPath_;
    param.Tiskarna = "1";
    param.Kodovani = 'K';
    TTiskDokumentu driver(param);
    driver.Tisk();
    EXPECT_EQ(transcript(kamenicky.events()), (std::vector<std::string>{"S 0", "B 0", "F 100x57", expected, "E"}));
}

} // namespace
