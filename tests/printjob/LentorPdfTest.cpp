#include "tests/printjob/LentorRun.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TmpfsMount.h"
#include "tests/support/PdfWords.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::runTool;

namespace {

// The grid at 600 units per inch: margins 75, lines 100; the cell and glyph widths of a
// style (10, 12, 17 and 8 characters per inch; round(600 × 0.95) div the same). Bold, italic
// and underlined text has the normal widths.
struct Style {
    int cell;
    int glyph;
};
constexpr Style normal{60, 57};
constexpr Style elite{50, 47};
constexpr Style condensed{35, 33};
constexpr Style wide{75, 71};
constexpr int margin = 75;
constexpr int lineHeight = 100;
constexpr double pointsPerUnit = 72.0 / 600.0;

// A run of one style on a line. "#" is a box-drawing cell: it draws lines, no text, and ends
// the text piece before it. "|" is the vertical-bar symbol: a cell of its own like "#", in
// which the bar is drawn as text.
struct Run {
    Style style;
    std::string text;
};

struct Line {
    int row; // from the top margin of its page
    std::vector<Run> runs;
};

// The two pages of the fixture jobs: a bold heading, Czech letters, a table in box drawing,
// every style mark, a "|" that is text, and bold set at the end of page 1 and still in force
// on page 2.
const std::vector<std::vector<Line>> pages = {
    {{0, {{normal, "Faktura č. 15"}}},
     {1, {{normal, "Odběratel: Žluťoučký kůň, s.r.o."}}},
     {2, {{normal, "##############"}}},
     {3, {{normal, "#Zboží #Cena #"}}},
     {4, {{normal, "##############"}}},
     {5, {{normal, "#Dvířka#150,-#"}}},
     {6, {{normal, "##############"}}},
     {7, {{elite, "Elite"}, {normal, " "}, {condensed, "úzké"}, {normal, " "}, {wide, "široké"}, {normal, " "},
          {normal, "kurzíva"}, {normal, " "}, {normal, "podtržené"}, {normal, " "}, {normal, "tučně"}}},
     {8, {{normal, "Sazba DPH|21"}}}},
    {{0, {{normal, "Strana 2: ŘÍŠE ČŠŽŤĎŇĚŮÚ"}}}, {1, {{normal, "normální"}}}},
};

// The columns (cells from the left margin) of the table's vertical lines, and the rows
// holding only lines, on page 1.
const std::vector<int> boxColumns = {0, 7, 13};
const std::vector<int> boxRows = {2, 4, 6};

// A word at the place the grid gives it: a piece starts where the cells before it end, and
// the characters inside a piece advance by the glyph width.
struct PlacedWord {
    std::string text;
    double x; // points
    int row;
    bool closed = false; // a blank or the end of its piece came after it
};

// The UTF-8 text cut into its characters.
std::vector<std::string> characters(const std::string& utf8)
{
    std::vector<std::string> split;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            split.back() += c;
        else
            split.emplace_back(1, c);
    }
    return split;
}

std::vector<PlacedWord> placedWords(const std::vector<Line>& page)
{
    std::vector<PlacedWord> placed;
    for (const Line& line : page) {
        int pieceStart = margin;
        for (const Run& run : line.runs) {
            int inPiece = 0;
            for (const std::string& ch : characters(run.text)) {
                if (ch == "#" || ch == "|") {
                    if (!placed.empty())
                        placed.back().closed = true;
                    if (ch == "|")
                        placed.push_back({"|", (pieceStart + inPiece * run.style.cell) * pointsPerUnit, line.row});
                    pieceStart += (inPiece + 1) * run.style.cell;
                    inPiece = 0;
                    continue;
                }
                if (ch != " " && (placed.empty() || placed.back().closed))
                    placed.push_back({"", (pieceStart + inPiece * run.style.glyph) * pointsPerUnit, line.row});
                if (ch == " ") {
                    if (!placed.empty())
                        placed.back().closed = true;
                } else {
                    placed.back().text += ch;
                }
                ++inPiece;
            }
            if (!placed.empty())
                placed.back().closed = true;
            pieceStart += inPiece * run.style.cell;
        }
    }
    return placed;
}

// The words of a page's lines, in order, without the box cells.
std::vector<std::vector<std::string>> lineWords(const std::vector<Line>& page)
{
    std::vector<std::vector<std::string>> lines;
    for (const Line& line : page) {
        std::string text;
        for (const Run& run : line.runs)
            text += run.text;
        std::replace(text.begin(), text.end(), '#', ' ');
        // The bar's cell stands apart from the text before it.
        for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', bar + 2))
            text.insert(bar, " ");
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (!words.empty())
            lines.push_back(words);
    }
    return lines;
}

using Word = test_support::PdfWord;

// A greyscale render of one page (binary PGM of pdftoppm).
struct Render {
    int width = 0;
    int height = 0;
    std::string pixels;

    int at(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]); }
    // Whether a pixel of the columns x - 1 to x + 1 on row y is dark.
    bool inkAround(int x, int y) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            if (at(x + dx, y) < 128)
                return true;
        return false;
    }
};

Render render(const std::string& pdf, int dpi, const fs::path& folder)
{
    const std::string prefix = (folder / "render").string();
    const test_support::ToolResult result =
        runTool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", "-gray", pdf, prefix});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string bytes = test_support::readBytes(prefix + ".pgm");
    std::istringstream header(bytes);
    std::string magic;
    int maxValue = 0;
    Render image;
    header >> magic >> image.width >> image.height >> maxValue;
    EXPECT_EQ(magic, "P5");
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    image.pixels = bytes.substr(start);
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width * image.height));
    return image;
}

struct JobCase {
    const char* label;
    const char* fixture;
    const char* letter;
};

void PrintTo(const JobCase& row, std::ostream* out) { *out << row.label; }

// Lentor writes the fixture job with "-P" beside a copy of it.
class PdfJobTest : public ::testing::TestWithParam<JobCase> {
protected:
    void SetUp() override
    {
        fs::copy_file(fs::path(TEST_FIXTURES) / GetParam().fixture, job_);
        const test_support::ToolResult run = printjob_test::runLentor({job_.string(), "PDF", GetParam().letter, "-P"});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(fs::exists(pdf_));
    }

    const test_support::TempFolder folder_;
    const fs::path job_ = folder_.path() / "faktura.txt";
    const std::string pdf_ = (folder_.path() / "faktura.PDF").string();
};

TEST_P(PdfJobTest, IsAValidTwoPageA4Pdf13AndTheJobIsGone)
{
    EXPECT_FALSE(fs::exists(job_));
    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf_});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const std::string info = runTool({"pdfinfo", pdf_}).out;
    EXPECT_NE(info.find("\nPages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nPage size:       595 x 842 pts (A4)\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nPDF version:     1.3\n"), std::string::npos) << info;
}

// Every font is an embedded subset with a ToUnicode map, either a simple TrueType font in
// WinAnsi or a CID TrueType font in Identity-H (the Czech letters); page 2 has a bold face.
TEST_P(PdfJobTest, EmbedsSubsetTrueTypeFonts)
{
    // name, type, encoding, emb, sub, uni, object ID
    static const std::regex row(R"re(([A-Z]{6})\+(\S+)\s+(TrueType|CID TrueType)\s+(\S+)\s+)re"
                                R"re((yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+)re");
    const std::string fonts = runTool({"pdffonts", pdf_}).out;
    std::istringstream lines(fonts);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    bool simple = false;
    bool cid = false;
    for (; std::getline(lines, line);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, row)) << line;
        EXPECT_EQ(m[5], "yes") << line;
        EXPECT_EQ(m[6], "yes") << line;
        EXPECT_EQ(m[7], "yes") << line;
        if (m[3] == "TrueType") {
            EXPECT_EQ(m[4], "WinAnsi") << line;
            simple = true;
        } else {
            EXPECT_EQ(m[4], "Identity-H") << line;
            cid = true;
        }
    }
    EXPECT_TRUE(simple) << fonts;
    EXPECT_TRUE(cid) << fonts;
    const std::string second = runTool({"pdffonts", "-f", "2", "-l", "2", pdf_}).out;
    EXPECT_NE(second.find(",Bold "), std::string::npos) << second;
}

// The "|" of the job, on page 1: its cell from the left margin and its row.
constexpr int barColumn = 9;
constexpr int barRow = 8;

// The "|" characters of a page's lines.
std::size_t bars(const std::vector<Line>& page)
{
    std::size_t count = 0;
    for (const Line& line : page)
        for (const Run& run : line.runs)
            count += static_cast<std::size_t>(std::count(run.text.begin(), run.text.end(), '|'));
    return count;
}

// The text of every line, in its words, and no character of the box drawing: the only "|"
// are those of the job.
TEST_P(PdfJobTest, HoldsEveryLineOfText)
{
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string number = std::to_string(page + 1);
        const std::string text = runTool({"pdftotext", "-layout", "-f", number, "-l", number, pdf_, "-"}).out;
        std::istringstream in(text);
        std::vector<std::vector<std::string>> found;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::vector<std::string> split;
            for (std::string word; words >> word;)
                split.push_back(word);
            if (!split.empty() && split != std::vector<std::string>{"\f"})
                found.push_back(split);
        }
        EXPECT_EQ(found, lineWords(pages[page])) << text;
        EXPECT_EQ(text.find("\xE2\x94"), std::string::npos) << text; // U+2500 to U+253F
        EXPECT_EQ(text.find("\xE2\x95"), std::string::npos) << text; // U+2540 to U+257F
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')), bars(pages[page])) << text;
    }
}

// Each word starts where the grid puts it, and its box lies in its line's 12-point cell.
TEST_P(PdfJobTest, PlacesTheWordsOnTheGrid)
{
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::vector<Word> found = test_support::pdfWords(pdf_, static_cast<int>(page + 1));
        const std::vector<PlacedWord> expected = placedWords(pages[page]);
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            const double top = (margin + expected[i].row * lineHeight) * pointsPerUnit;
            EXPECT_EQ(found[i].text, expected[i].text);
            EXPECT_NEAR(found[i].xMin, expected[i].x, 0.25) << expected[i].text;
            EXPECT_GE(found[i].yMin, top) << expected[i].text;
            EXPECT_LE(found[i].yMax, top + lineHeight * pointsPerUnit) << expected[i].text;
        }
    }
}

// At 150 dpi (4 units a pixel) the vertical lines run through the middle of their cells over
// the table's text rows, and the horizontal lines through the middle of their rows from the
// first line's column to the last one's.
TEST_P(PdfJobTest, DrawsTheBoxLinesInTheirColumns)
{
    const Render image = render(pdf_, 150, folder_.path());
    ASSERT_EQ(image.width, 1240);
    const auto pixel = [](int units) { return units / 4; };
    const auto cellMiddle = [](int column) { return margin + column * normal.cell + normal.cell / 2; };
    for (const int column : boxColumns) {
        for (int y = pixel(margin + 3 * lineHeight); y < pixel(margin + 4 * lineHeight); ++y)
            EXPECT_TRUE(image.inkAround(pixel(cellMiddle(column)), y)) << "column " << column << " pixel row " << y;
    }
    for (const int row : boxRows) {
        const int y = pixel(margin + row * lineHeight + lineHeight / 2);
        for (int x = pixel(cellMiddle(boxColumns.front())); x <= pixel(cellMiddle(boxColumns.back())); ++x)
            EXPECT_TRUE(image.at(x, y) < 128 || image.at(x, y - 1) < 128 || image.at(x, y + 1) < 128)
                << "row " << row << " pixel " << x;
        EXPECT_GT(image.at(pixel(cellMiddle(boxColumns.back()) + normal.cell), y), 200) << "row " << row;
    }
}

// At 150 dpi the "|" is a vertical stroke through the middle of its glyph cell over most of its
// line's height.
TEST_P(PdfJobTest, DrawsTheBarOfTheJob)
{
    const Render image = render(pdf_, 150, folder_.path());
    const int x = (margin + barColumn * normal.cell + normal.glyph / 2) / 4;
    const int top = (margin + barRow * lineHeight) / 4;
    int inked = 0;
    for (int y = top; y < top + lineHeight / 4; ++y)
        inked += image.inkAround(x, y);
    EXPECT_GE(inked, lineHeight / 4 / 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, PdfJobTest, ::testing::Values(
    JobCase{"Latin2", "pdf852.txt", "L"},
    JobCase{"Kamenicky", "pdf895.txt", "K"}),
    [](const auto& info) { return std::string(info.param.label); });

struct PagesCase {
    const char* label;
    std::string job;
    std::vector<std::string> pageTexts; // pdftotext of each page, page breaks dropped
};

void PrintTo(const PagesCase& row, std::ostream* out) { *out << row.label; }

class PdfPagesTest : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PdfPagesTest, PagesFollowTheFormFeeds)
{
    const test_support::TempFolder folder;
    const fs::path job = folder.path() / "tisk";
    test_support::writeBytes(job, GetParam().job);
    const test_support::ToolResult run = printjob_test::runLentor({job.string(), "pdf", "L", "-p"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = (folder.path() / "tisk.PDF").string();
    const std::string info = runTool({"pdfinfo", pdf}).out;
    EXPECT_NE(info.find("\nPages:           " + std::to_string(GetParam().pageTexts.size()) + "\n"), std::string::npos)
        << info;
    for (std::size_t page = 0; page < GetParam().pageTexts.size(); ++page) {
        const std::string number = std::to_string(page + 1);
        std::string text = runTool({"pdftotext", "-f", number, "-l", number, pdf, "-"}).out;
        std::erase(text, '\f');
        EXPECT_EQ(text, GetParam().pageTexts[page]) << "page " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PdfPagesTest, ::testing::Values(
    PagesCase{"EmptyJobGivesOneEmptyPage", "", {""}},
    PagesCase{"FormFeedFirstGivesAnEmptyFirstPage", "\x0C" "AB\r\n", {"", "AB\n\n"}},
    PagesCase{"TextBeforeTheFormFeedIsDropped", "AB\r\nCD\x0C" "EF\r\n", {"AB\n\n", "EF\n\n"}}),
    [](const auto& info) { return std::string(info.param.label); });

// No page starts without a form feed: lines past the 69th lie below page 1's bottom edge.
TEST(PdfPageBreakTest, EightyLinesStayOnOnePage)
{
    const test_support::TempFolder folder;
    std::string job;
    for (int line = 1; line <= 80; ++line)
        job += "R" + std::string(line < 10 ? "0" : "") + std::to_string(line) + "\r\n";
    test_support::writeBytes(folder.path() / "tisk.txt", job);
    const test_support::ToolResult run =
        printjob_test::runLentor({(folder.path() / "tisk.txt").string(), "PDF", "L", "-P"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pdf = (folder.path() / "tisk.PDF").string();
    EXPECT_NE(runTool({"pdfinfo", pdf}).out.find("\nPages:           1\n"), std::string::npos);
    const std::string text = runTool({"pdftotext", pdf, "-"}).out;
    EXPECT_NE(text.find("R01\n"), std::string::npos) << text;
    EXPECT_NE(text.find("R69\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("R71"), std::string::npos) << text;
    EXPECT_EQ(text.find("R80"), std::string::npos) << text;
}

// Lentor writes the job's bytes with "-P" under the encoding letter; the PDF beside it.
std::string printedPdf(const test_support::TempFolder& folder, const std::string& job, const char* letter)
{
    const fs::path path = folder.path() / "tisk.txt";
    test_support::writeBytes(path, job);
    const test_support::ToolResult run = printjob_test::runLentor({path.string(), "PDF", letter, "-P"});
    EXPECT_EQ(run.status, 0) << run.err;
    return (folder.path() / "tisk.PDF").string();
}

class ControlBytePdfTest : public ::testing::TestWithParam<const char*> {};

// A NUL inside a piece loses nothing, and every control byte that is text takes one cell: the
// characters after it stand at their grid places (page 2, after a form feed, holds the text).
TEST_P(ControlBytePdfTest, KeepsEveryCharacterAtItsGridPlace)
{
    const std::string consumed = "\x01\x02\x04\x05\x0A\x0C\x0D\x11\x13\x17\x1A";
    std::string job = "\x0C" "AB" + std::string(1, '\0') + "CD\x0C" "EF\r\n";
    std::vector<PlacedWord> expected = {{"AB", margin * pointsPerUnit, 0},
                                        {"CD", (margin + 3 * normal.glyph) * pointsPerUnit, 0},
                                        {"EF", (margin + 6 * normal.glyph) * pointsPerUnit, 0}};
    for (int byte = 0, row = 1; byte < 0x20; ++byte) {
        if (consumed.find(static_cast<char>(byte)) != std::string::npos)
            continue;
        job += std::string("A") + static_cast<char>(byte) + "B\r\n";
        expected.push_back({"A", margin * pointsPerUnit, row});
        expected.push_back({"B", (margin + 2 * normal.glyph) * pointsPerUnit, row});
        ++row;
    }
    const test_support::TempFolder folder;
    const std::string pdf = printedPdf(folder, job, GetParam());
    const std::vector<Word> found = test_support::pdfWords(pdf, 2);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        const double top = (margin + expected[i].row * lineHeight) * pointsPerUnit;
        EXPECT_EQ(found[i].text, expected[i].text) << "row " << expected[i].row;
        EXPECT_NEAR(found[i].xMin, expected[i].x, 0.25) << "row " << expected[i].row << " " << expected[i].text;
        EXPECT_GE(found[i].yMin, top) << "row " << expected[i].row;
        EXPECT_LE(found[i].yMax, top + lineHeight * pointsPerUnit) << "row " << expected[i].row;
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, ControlBytePdfTest, ::testing::Values("L", "K"),
                         [](const auto& info) { return std::string(info.param); });

// The object numbers of the fonts pdffonts lists, each with its type; every one must be an
// embedded subset with a ToUnicode map.
std::vector<std::pair<std::string, std::string>> embeddedFonts(const std::string& pdf)
{
    static const std::regex row(R"re([A-Z]{6}\+\S+\s+(TrueType|CID TrueType)\s+\S+\s+yes\s+yes\s+yes\s+(\d+)\s+0)re");
    const test_support::ToolResult fonts = runTool({"pdffonts", pdf});
    EXPECT_EQ(fonts.status, 0) << fonts.err;
    EXPECT_EQ(fonts.err, "");
    std::istringstream lines(fonts.out);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::vector<std::pair<std::string, std::string>> found;
    for (; std::getline(lines, line);) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, row)) << line;
        if (!m.empty())
            found.emplace_back(m[2], m[1]);
    }
    return found;
}

struct OddFontCase {
    const char* label;
    const char* letter;
    std::string job;
};

void PrintTo(const OddFontCase& row, std::ostream* out) { *out << row.label; }

class OddFontTest : public ::testing::TestWithParam<OddFontCase> {};

// A job whose text is only control bytes, or only a letter outside Windows-1252, still gives
// fonts with their required entries and a ToUnicode map, whose embedded subsets have a
// character map: pdffonts, qpdf and mupdf read them without a word of complaint.
TEST_P(OddFontTest, WritesCompleteFonts)
{
    const test_support::TempFolder folder;
    const std::string pdf = printedPdf(folder, GetParam().job, GetParam().letter);
    const test_support::ToolResult check = runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const auto fonts = embeddedFonts(pdf);
    EXPECT_FALSE(fonts.empty());
    for (const auto& [number, type] : fonts) {
        const std::string dict = runTool({"qpdf", "--show-object=" + number, pdf}).out;
        const std::vector<std::string> keys = type == "TrueType"
            ? std::vector<std::string>{"/FirstChar ", "/LastChar ", "/Widths ", "/FontDescriptor ", "/ToUnicode "}
            : std::vector<std::string>{"/DescendantFonts ", "/Encoding /Identity-H", "/ToUnicode "};
        for (const std::string& key : keys)
            EXPECT_NE(dict.find(key), std::string::npos) << number << " " << key << " in " << dict;
    }
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"mutool", "draw", "-q", "-o", "/dev/null", pdf}, {"mutool", "info", pdf}}) {
        const test_support::ToolResult result = runTool(command);
        EXPECT_EQ(result.status, 0) << command[1];
        // This mupdf is built without colour management and says so whenever it draws.
        EXPECT_EQ(std::regex_replace(result.err, std::regex("warning: ICC support is not available\n"), ""), "")
            << command[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OddFontTest, ::testing::Values(
    OddFontCase{"OnlyControlBytesUnderL", "L", "\x03\x09\x1B\r\n"},
    OddFontCase{"OnlyControlBytesUnderK", "K", std::string(1, '\0') + "\x0B\x1F\r\n"},
    OddFontCase{"OnlyCcaronUnderL", "L", "\xAC\r\n"},
    OddFontCase{"OnlyCcaronUnderK", "K", "\x80\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A disk that fills up while the PDF is written, at several points of the file (which takes
// about 230 KB): Lentor ends with 1 naming the file and the system's cause, and leaves the
// earlier PDF as it was and nothing beside it.
TEST(PdfFullDiskTest, NamesTheFileAndTheCauseAndKeepsTheEarlierPdf)
{
    const test_support::TempFolder folder;
    const fs::path disk = folder.path() / "disk";
    fs::create_directory(disk);
    std::string job;
    for (int page = 0; page < 600; ++page)
        job += std::string(page == 0 ? "" : "\f") + "Strana " + std::to_string(page) + " faktura " +
               std::to_string(page * 7919) + "\r\n";
    const fs::path xml = folder.path() / "InfoPDF.XML";
    test_support::writeBytes(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PDF><soubor>FA 15.pdf</soubor><adresar>" +
                                      disk.string() + "/</adresar></PDF>");
    const std::string pdf = (disk / "FA 15.pdf").string();
    for (const char* size : {"32k", "96k", "160k"}) {
        const test_support::TmpfsMount mounted(disk, std::string("size=") + size);
        if (!mounted.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        test_support::writeBytes(pdf, "earlier PDF");
        test_support::writeBytes(folder.path() / "tisk.txt", job);
        const test_support::ToolResult run =
            printjob_test::runLentor({(folder.path() / "tisk.txt").string(), "PDF", "L", "-X", xml.string()});
        EXPECT_EQ(run.status, 1) << size;
        EXPECT_NE(run.err.find("PDF soubor " + pdf + " nelze uložit: Soubor " + pdf +
                               " nelze zapsat: na disku není dost místa"),
                  std::string::npos)
            << size << ": " << run.err;
        EXPECT_EQ(test_support::readBytes(pdf), "earlier PDF") << size;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(disk))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"FA 15.pdf"}) << size;
    }
}

// Under a limit of the size of the files it may write (here 32 KB against about 230 KB)
// Lentor is not ended by the signal: the write fails and Lentor ends with 1 naming the file
// and the cause, the earlier PDF kept and nothing left beside it.
TEST(PdfFileSizeLimitTest, NamesTheFileAndTheCauseAndKeepsTheEarlierPdf)
{
    const test_support::TempFolder folder;
    std::string job;
    for (int page = 0; page < 600; ++page)
        job += std::string(page == 0 ? "" : "\f") + "Strana " + std::to_string(page) + " faktura "
            + std::to_string(page * 7919) + "\r\n";
    const fs::path path = folder.path() / "tisk.txt";
    const std::string pdf = (folder.path() / "tisk.PDF").string();
    test_support::writeBytes(pdf, "earlier PDF");
    test_support::writeBytes(path, job);
    const test_support::ToolResult run =
        printjob_test::runLentorWithFileSizeLimit({path.string(), "PDF", "L", "-P"}, 32768);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err,
              "Application Error: Výjimka lentor::EChyba: PDF soubor " + pdf + " nelze uložit: Soubor " + pdf
                  + " nelze zapsat: soubor je příliš velký\n");
    EXPECT_EQ(test_support::readBytes(pdf), "earlier PDF");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"tisk.PDF"});
}

// The text of the page as Ghostscript's text extraction reads it, which, unlike Poppler's,
// takes text outside the page too.
std::string extractedText(const std::string& pdf)
{
    const test_support::ToolResult r =
        runTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", pdf});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

// Nothing that lies outside the page reaches the PDF: of 80 rows the 70 that begin above
// the bottom edge (7017 units: the 70th at 75 + 69 × 100), of a line of 200 characters the
// 86 whose glyphs (57 units each) begin left of the right edge (4958 units, from 75), of a
// line of condensed text (33 units) the first 148, and no vertical bar below the bottom.
TEST(PdfOffThePageTest, TextOutsideThePageIsLeftOut)
{
    const test_support::TempFolder folder;
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += static_cast<char>('A' + i % 26);
    std::string job = wide + "\r\n\x05" + wide + "\x05\r\n";
    for (int line = 3; line <= 80; ++line)
        job += "R" + std::to_string(line) + "|\r\n";
    const std::string pdf = printedPdf(folder, job, "L");
    EXPECT_EQ(runTool({"qpdf", "--check", pdf}).status, 0);
    EXPECT_NE(runTool({"pdfinfo", pdf}).out.find("\nPages:           1\n"), std::string::npos);
    const std::string text = extractedText(pdf);
    std::istringstream lines(text);
    std::vector<std::string> words;
    for (std::string word; lines >> word;)
        words.push_back(word);
    ASSERT_GE(words.size(), 2u) << text;
    EXPECT_EQ(words[0], wide.substr(0, 86));
    EXPECT_EQ(words[1], wide.substr(0, 148));
    EXPECT_NE(text.find("R70"), std::string::npos) << text;
    for (const char* gone : {"R71", "R80"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 68) << text;
}

} // namespace
