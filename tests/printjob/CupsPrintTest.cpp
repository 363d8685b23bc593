#include "tests/printjob/LentorRun.h"

#include "tests/platform/printer/CupsQueue.h"
#include "tests/support/ToolRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;
using test_support::runTool;

namespace {

struct Word {
    double xMin, yMin, xMax;
    std::string text;
};

std::vector<Word> words(const std::string& pdf)
{
    const std::string text = runTool({"pdftotext", "-bbox", pdf, "-"}).out;
    static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<Word> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    return found;
}

const Word& find(const std::vector<Word>& words, const std::string& text)
{
    const auto found = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
    if (found == words.end())
        throw std::runtime_error("no word " + text);
    return *found;
}

// A real print through CUPS: Lentor prints the job on a raw queue whose socket device is a
// listener of the test; the document that reaches it is what the printer would get.
TEST(CupsPrintTest, TheCzechJobReachesThePrinterPageByPage)
{
    if (!printer_test::cupsRunning())
        GTEST_SKIP() << "cupsd cannot be started here (scripts/start-cups failed): no real print";
    const printer_test::CupsLock lock;
    printer_test::CupsQueue queue("lentor_tisk");
    const test_support::TempFolder folder;
    const fs::path job = folder.path() / "faktura.txt";
    fs::copy_file(TEST_FIXTURES "/faktura852.txt", job);

    queue.pause();
    const test_support::ToolResult run = printjob_test::runLentor({job.string(), std::to_string(queue.number()), "L"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The job is named after the print job's file in the queue.
    EXPECT_EQ(queue.jobNames(), std::vector<std::string>{"faktura.txt"});
    queue.resume();
    EXPECT_FALSE(fs::exists(job));
    const std::optional<std::string> document = queue.nextDocument();
    ASSERT_TRUE(document) << "nothing reached the printer";
    const std::string pdf = (folder.path() / "captured.pdf").string();
    test_support::writeBytes(pdf, *document);

    // Two form feeds: three pages.
    EXPECT_NE(runTool({"pdfinfo", pdf}).out.find("\nPages:           3\n"), std::string::npos);

    // The text is there page by page, in order.
    const std::string text = runTool({"pdftotext", "-layout", pdf, "-"}).out;
    const std::vector<std::vector<std::string>> pages = {
        {"Faktura č. 2024/15", "Odběratel: Žluťoučký kůň, s.r.o.", "Položka", "Cena", "Dvířka", "150,-",
         "Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {"Strana 2: ŘÍŠE ČŠŽŤĎŇĚŮÚ", "kurzíva", "úzké", "široké"},
        {"Strana 3"}};
    std::size_t pageStart = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::size_t pageEnd = std::min(text.find('\f', pageStart), text.size());
        const std::string pageText = text.substr(pageStart, pageEnd - pageStart);
        std::size_t at = 0;
        for (const std::string& expected : pages[page]) {
            const std::size_t found = pageText.find(expected, at);
            EXPECT_NE(found, std::string::npos) << "page " << page + 1 << ": \"" << expected << "\" missing or out of order in\n"
                                                << pageText;
            at = found == std::string::npos ? at : found + expected.size();
        }
        pageStart = pageEnd + 1;
    }

    // The grid: one line is 12 points, one cell 1/10 inch (7.2 points); a character's
    // glyph advances 0.95 of the cell; the lines start at the same margin.
    const std::vector<Word> found = words(pdf);
    const Word& title = find(found, "Faktura");
    const Word& buyer = find(found, "Odběratel:");
    const Word& table = find(found, "Položka");
    EXPECT_NEAR(buyer.yMin - title.yMin, 12.0, 0.02);
    EXPECT_NEAR(table.yMin - title.yMin, 36.0, 0.02);
    EXPECT_NEAR(buyer.xMin, title.xMin, 0.02);
    EXPECT_NEAR(table.xMin - title.xMin, 7.2, 0.02);
    EXPECT_NEAR((buyer.xMax - buyer.xMin) / 10, 0.95 * 7.2, 0.01);

    const std::string fonts = runTool({"pdffonts", pdf}).out;
    for (const char* face : {"\nLiberationMono ", "\nLiberationMono-Bold ", "\nLiberationMono-Italic "})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << " not in\n" << fonts;
}

} // namespace
