// The page and band layout of the designer's templates, exported to PDF and read back with
// poppler: page columns with their column headers and footers, endless pages, groups numbering
// their pages anew, subreports side by side at their places, memos as wide as their text and
// overlays under or over the bands. Places are computed from the templates' numbers:
// millimetres and pixels at 96 dpi.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace platform;
using namespace report_test;

using ReportPageLayoutPdfTest = DesignPdfTest;

// Pixels at 96 dpi of millimetres, and points of pixels.
double mm(double value)
{
    return value * 96 / 25.4;
}

double pt(double pixels)
{
    return pixels * 72 / 96;
}

bool inked(Pixel p)
{
    return !whiteish(p);
}

DataPacket numbers(int rows)
{
    DataPacket packet{{{"Cislo", FieldType::Int32}}, {}};
    for (int n = 1; n <= rows; ++n)
        packet.rows.push_back({Variant(std::int64_t{n})});
    return packet;
}

// The words of the sheet with the text, in reading order.
std::vector<Word> find(const std::vector<Word>& sheet, const std::string& text)
{
    std::vector<Word> result;
    for (const Word& w : sheet)
        if (w.text == text)
            result.push_back(w);
    return result;
}

// Whether a word starts where a memo at (left, top) in pixels sets its text, its gaps of 2 and 1
// pixels inside.
::testing::AssertionResult at(const Word& w, double left, double top)
{
    const double x = pt(left + 2);
    const double y = pt(top + 1);
    if (std::abs(w.xMin - x) <= 1.5 && std::abs(w.yMin - y) <= 1.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w.text << " at " << w.xMin << ", " << w.yMin << " pt, expected " << x
                                         << ", " << y;
}

// The one word of the sheet with the text placed as `at` checks.
::testing::AssertionResult wordAt(const std::vector<Word>& sheet, const std::string& text, double left, double top)
{
    const std::vector<Word> found = find(sheet, text);
    if (found.size() != 1)
        return ::testing::AssertionFailure() << found.size() << " words " << text;
    return at(found[0], left, top);
}

// The sheets' sizes in points as pdfinfo gives them.
std::vector<std::pair<double, double>> sheetSizes(const std::string& info)
{
    std::vector<std::pair<double, double>> result;
    const std::regex size(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
    for (std::sregex_iterator it(info.begin(), info.end(), size), end; it != end; ++it)
        result.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    return result;
}

// The page element Page1 of 100 × 100 mm with margins of 10 mm and the further attributes,
// holding the bands.
std::string page(const std::string& attributes, const std::string& bands)
{
    return R"(<TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="100" LeftMargin="10" RightMargin="10"
               TopMargin="10" BottomMargin="10" )"
        + attributes + ">" + bands + "</TfrxReportPage>";
}

std::string memo(const std::string& text, const std::string& more = {})
{
    return R"(<TfrxMemoView Left="0" Top="0" Width="150" Height="20" )" + more + " Text=\"" + text + "\"/>";
}

// Rows flow down the first column and then the second, each column with its header at the top
// and its footer at the bottom; the title, page header, page footer and summary span the page.
TEST_F(ReportPageLayoutPdfTest, PageColumnsTakeTheRowsDownOneColumnThenTheNext)
{
    table(numbers(25));
    const std::string pdf = exportTemplate(
        R"(<TfrxReportPage Name="Page1" PaperWidth="200" PaperHeight="100" LeftMargin="10" RightMargin="10"
            TopMargin="10" BottomMargin="10" Columns="2" ColumnWidth="80" ColumnPositions.Text="0&#13;&#10;90">
          <TfrxReportTitle Name="ReportTitle1" Top="0" Height="30">)"
        + memo("Titul") + R"(</TfrxReportTitle>
          <TfrxPageHeader Name="PageHeader1" Top="40" Height="20">)"
        + memo("Hlavička[Page]") + R"(</TfrxPageHeader>
          <TfrxColumnHeader Name="ColumnHeader1" Top="70" Height="20">)"
        + memo("Sloupec", R"(Frame.Typ="15")") + R"(</TfrxColumnHeader>
          <TfrxMasterData Name="MasterData1" Top="100" Height="20" DataSetName="D">)"
        + memo("R[D.&#34;Cislo&#34;]") + R"(</TfrxMasterData>
          <TfrxReportSummary Name="ReportSummary1" Top="130" Height="20">)"
        + memo("Konec") + R"(</TfrxReportSummary>
          <TfrxColumnFooter Name="ColumnFooter1" Top="160" Height="20">)"
        + memo("Součet") + R"(</TfrxColumnFooter>
          <TfrxPageFooter Name="PageFooter1" Top="190" Height="20">)"
        + memo("Strana[Page]") + R"(</TfrxPageFooter>
        </TfrxReportPage>)");
    ASSERT_EQ(sheets(pdf), 2);
    const std::vector<std::vector<Word>> sheet = words(pdf);
    ASSERT_EQ(sheet.size(), 2u);
    const double left = mm(10);
    const double second = mm(10 + 90);
    // The columns end above the column footer, 20 px above the page footer at 90 mm.
    const double columnFooter = mm(90) - 40;
    // Sheet 1: title, page header, column headers; 9 rows fit a column below them.
    EXPECT_TRUE(wordAt(sheet[0], "Titul", left, mm(10)));
    EXPECT_TRUE(wordAt(sheet[0], "Hlavička1", left, mm(10) + 30));
    const std::vector<Word> headers = find(sheet[0], "Sloupec");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_TRUE(at(headers[0], left, mm(10) + 50));
    EXPECT_TRUE(at(headers[1], second, mm(10) + 50));
    for (int n = 1; n <= 18; ++n)
        EXPECT_TRUE(
            wordAt(sheet[0], "R" + std::to_string(n), n <= 9 ? left : second, mm(10) + 70 + 20 * ((n - 1) % 9)));
    const std::vector<Word> footers = find(sheet[0], "Součet");
    ASSERT_EQ(footers.size(), 2u);
    EXPECT_TRUE(at(footers[0], left, columnFooter));
    EXPECT_TRUE(at(footers[1], second, columnFooter));
    EXPECT_TRUE(wordAt(sheet[0], "Strana1", left, mm(90) - 20));
    // Sheet 2: 7 rows in the first column, the summary below them across the page; the second
    // column is not started.
    EXPECT_TRUE(wordAt(sheet[1], "Hlavička2", left, mm(10)));
    EXPECT_TRUE(wordAt(sheet[1], "Sloupec", left, mm(10) + 20));
    for (int n = 19; n <= 25; ++n)
        EXPECT_TRUE(wordAt(sheet[1], "R" + std::to_string(n), left, mm(10) + 40 + 20 * (n - 19)));
    EXPECT_TRUE(wordAt(sheet[1], "Konec", left, mm(10) + 40 + 140));
    EXPECT_TRUE(wordAt(sheet[1], "Součet", left, columnFooter));
    EXPECT_TRUE(wordAt(sheet[1], "Strana2", left, mm(90) - 20));
    // The column header's frame is drawn in each column.
    const Bitmap ppm = render(pdf, 1);
    const int frameTop = static_cast<int>(mm(10) + 50);
    for (const double column : {left, second}) {
        const int x = static_cast<int>(column + 75);
        EXPECT_GT(count(ppm, x, frameTop - 1, x + 1, frameTop + 2, inked), 0) << column;
        EXPECT_TRUE(near(ppm, x, frameTop - 5, white)) << column;
    }
}

// A memo growing with its text that does not fit the column goes on at the top of the next
// column of the sheet.
TEST_F(ReportPageLayoutPdfTest, StretchedBandGoesOnInTheNextColumn)
{
    std::string lines;
    for (int n = 1; n <= 30; ++n)
        lines += (n > 1 ? "&#13;&#10;" : "") + std::string("Ř") + std::to_string(n);
    const std::string pdf = exportTemplate(page(R"(Columns="2")",
                                                R"(
          <TfrxMasterData Name="MasterData1" Top="0" Height="20" RowCount="1" Stretched="True">
            <TfrxMemoView Left="0" Top="0" Width="150" Height="20" StretchMode="smActualHeight" Text=")"
                                                    + lines + R"("/></TfrxMasterData>)"));
    ASSERT_EQ(sheets(pdf), 1);
    const std::vector<Word> sheet = words(pdf)[0];
    ASSERT_EQ(sheet.size(), 30u);
    // The lines by their numbers, each in the first column or the second.
    const double second = mm(10) + mm(80) / 2;
    std::vector<const Word*> line(31, nullptr);
    for (const Word& w : sheet)
        line.at(static_cast<std::size_t>(std::stoi(w.text.substr(std::string("Ř").size())))) = &w;
    int firstOfSecond = 1;
    while (firstOfSecond <= 30 && line[firstOfSecond] && line[firstOfSecond]->xMin < pt(second))
        ++firstOfSecond;
    ASSERT_GT(firstOfSecond, 10);
    ASSERT_LT(firstOfSecond, 30);
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(line[n], nullptr);
        EXPECT_NEAR(line[n]->xMin, pt((n < firstOfSecond ? mm(10) : second) + 2), 1.5);
        EXPECT_LE(line[n]->yMax, pt(mm(90)));
        if (n > 1 && n != firstOfSecond) {
            EXPECT_GT(line[n]->yMin, line[n - 1]->yMin);
        }
    }
    EXPECT_TRUE(at(*line[1], mm(10), mm(10)));
    EXPECT_TRUE(at(*line[firstOfSecond], second, mm(10)));
}

// Without columns of its own the page is one column: the column header under the page header
// and the column footer above the page footer on every sheet. A group that keeps together, and
// a band that does not fit, go on in the next column; the columns start where the positions
// are missing one beside the other, as wide as the page's width shared.
TEST_F(ReportPageLayoutPdfTest, ColumnHeadersFootersAndGroupsAcrossColumns)
{
    DataPacket packet{{{"Skupina", FieldType::String, 5}, {"Cislo", FieldType::Int32}}, {}};
    for (int n = 1; n <= 12; ++n)
        packet.rows.push_back({Variant(n <= 5 ? "A" : n <= 9 ? "B" : "C"), Variant(std::int64_t{n})});
    table(packet);
    for (const char* columns : {"1", "3"}) {
        SCOPED_TRACE(columns);
        const bool three = std::string(columns) == "3";
        // 100 mm of paper, 10 mm margins: the bands have 302.4 px less 40 px of footers and 20 px
        // of column header; a group of 5 rows (120 px with its header) fits twice.
        const std::string pdf = exportTemplate(
            R"(<TfrxReportPage Name="Page1" PaperWidth="150" PaperHeight="100" LeftMargin="10" RightMargin="20"
                TopMargin="10" BottomMargin="10" Columns=")"
            + std::string(columns) + R"(">
              <TfrxColumnHeader Name="ColumnHeader1" Top="0" Height="20">)"
            + memo("Sloupec") + R"(</TfrxColumnHeader>
              <TfrxGroupHeader Name="GroupHeader1" Top="30" Height="20" Condition="D.&#34;Skupina&#34;" KeepTogether="True">)"
            + memo("S[D.&#34;Skupina&#34;]") + R"(</TfrxGroupHeader>
              <TfrxMasterData Name="MasterData1" Top="60" Height="20" DataSetName="D">)"
            + memo("R[D.&#34;Cislo&#34;]") + R"(</TfrxMasterData>
              <TfrxColumnFooter Name="ColumnFooter1" Top="90" Height="20">)"
            + memo("Pata") + R"(</TfrxColumnFooter>
              <TfrxPageFooter Name="PageFooter1" Top="120" Height="20">)"
            + memo("Strana[Page]") + R"(</TfrxPageFooter>
            </TfrxReportPage>)");
        // Groups A (5 rows) and B (4 rows) fill the first column (220 px of 242.4); group C
        // goes whole to the next one.
        ASSERT_EQ(sheets(pdf), three ? 1 : 2);
        const std::vector<std::vector<Word>> sheet = words(pdf);
        const double left = mm(10);
        const double next = three ? left + mm(120) / 3 : left;
        const std::size_t last = three ? 0 : 1;
        EXPECT_TRUE(wordAt(sheet[0], "SA", left, mm(10) + 20));
        EXPECT_TRUE(wordAt(sheet[0], "R5", left, mm(10) + 120));
        EXPECT_TRUE(wordAt(sheet[0], "SB", left, mm(10) + 140));
        EXPECT_TRUE(wordAt(sheet[0], "R9", left, mm(10) + 220));
        EXPECT_TRUE(wordAt(sheet[last], "SC", next, mm(10) + 20));
        EXPECT_TRUE(wordAt(sheet[last], "R12", next, mm(10) + 80));
        for (std::size_t s = 0; s <= last; ++s) {
            const std::vector<Word> headers = find(sheet[s], "Sloupec");
            const std::vector<Word> footers = find(sheet[s], "Pata");
            ASSERT_EQ(headers.size(), three ? 2u : 1u);
            ASSERT_EQ(footers.size(), headers.size());
            for (std::size_t c = 0; c < headers.size(); ++c) {
                const double x = c == 0 && s == 0 ? left : next;
                EXPECT_TRUE(at(headers[c], x, mm(10)));
                EXPECT_TRUE(at(footers[c], x, mm(90) - 40));
            }
        }
    }
}

struct EndlessCase {
    const char* label;
    const char* attributes;
    int sheets;
    // Points of the first sheet.
    double width;
    double height;
};

class EndlessPageTest : public DesignPdfTest, public ::testing::WithParamInterface<EndlessCase> {};

// 40 rows of 20 px and a memo reaching 800 px right on a page of 100 × 100 mm with margins of
// 10 mm: three sheets of 13, 14 and 13 rows, or one sheet as tall or wide as they are.
TEST_P(EndlessPageTest, SheetIsAsLargeAsWhatItHolds)
{
    table(numbers(40));
    const EndlessCase& c = GetParam();
    const std::string pdf = exportTemplate(page(c.attributes,
                                                R"(
          <TfrxReportTitle Name="ReportTitle1" Top="0" Height="20">
            <TfrxMemoView Left="500" Top="0" Width="300" Height="20" Text="Vpravo"/></TfrxReportTitle>
          <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="D">)"
                                                    + memo("R[D.&#34;Cislo&#34;]") + R"(</TfrxMasterData>
          <TfrxPageFooter Name="PageFooter1" Top="80" Height="20">)"
                                                    + memo("Pata") + "</TfrxPageFooter>"));
    ASSERT_EQ(sheets(pdf), c.sheets);
    const std::vector<std::pair<double, double>> sizes =
        sheetSizes(toolOutput({PDFINFO, "-f", "1", "-l", "1", pdf}, folder));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].first, c.width, 0.5);
    EXPECT_NEAR(sizes[0].second, c.height, 0.5);
    const std::vector<std::vector<Word>> sheet = words(pdf);
    // The page footer at the bottom margin, which on an endless page is below the last row.
    const double footer = pt(mm(10)) + c.height - pt(mm(20)) - pt(20);
    const std::vector<Word> feet = find(sheet[0], "Pata");
    ASSERT_EQ(feet.size(), 1u);
    EXPECT_NEAR(feet[0].yMin, footer + pt(1), 1.5);
    if (c.sheets == 1) {
        EXPECT_TRUE(wordAt(sheet[0], "R40", mm(10), mm(10) + 20 + 39 * 20));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EndlessPageTest,
    ::testing::Values(EndlessCase{"Sheets", "", 3, pt(mm(100)), pt(mm(100))},
                      EndlessCase{"Tall", R"(EndlessHeight="True")", 1, pt(mm(100)), pt(mm(20) + 20 + 800 + 20)},
                      EndlessCase{"Wide", R"(EndlessWidth="True")", 3, pt(mm(20) + 800), pt(mm(100))},
                      EndlessCase{"Both", R"(EndlessHeight="True" EndlessWidth="True")", 1, pt(mm(20) + 800),
                                  pt(mm(20) + 20 + 800 + 20)}),
    [](const auto& info) { return std::string(info.param.label); });

// An endless page taller than a PDF page's 14,400 units (2,000 rows of 20 px) keeps its size in
// user units: the media box times the user unit is the page's size, and the rows are in their
// places scaled by it.
TEST_F(ReportPageLayoutPdfTest, TallEndlessPageKeepsItsSizeInUserUnits)
{
    table(numbers(2000));
    const std::string pdf = exportTemplate(page(R"(EndlessHeight="True")",
                                                R"(
          <TfrxReportTitle Name="ReportTitle1" Top="0" Height="20">)"
                                                    + memo("Titul") + R"(</TfrxReportTitle>
          <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="D">)"
                                                    + memo("R[D.&#34;Cislo&#34;]") + R"(</TfrxMasterData>
          <TfrxPageFooter Name="PageFooter1" Top="80" Height="20">)"
                                                    + memo("Pata") + "</TfrxPageFooter>"));
    EXPECT_EQ(platform::runAndWait({QPDF, "--check", pdf}), 0);
    // The page's user unit as qpdf normalises the file.
    const std::string qdf = (folder.path() / "qdf.pdf").string();
    ASSERT_EQ(platform::runAndWait({QPDF, "--qdf", "--object-streams=disable", pdf, qdf}), 0);
    const std::string normalised = test_support::readBytes(qdf);
    std::smatch unit;
    ASSERT_TRUE(std::regex_search(normalised, unit, std::regex(R"(/UserUnit ([\d.]+))")));
    const double scale = std::stod(unit[1]);
    const std::string info = toolOutput({PDFINFO, "-f", "1", "-l", "1", pdf}, folder);
    EXPECT_NE(info.find("PDF version:     1.6"), std::string::npos) << info;
    const std::vector<std::pair<double, double>> sizes = sheetSizes(info);
    ASSERT_EQ(sizes.size(), 1u) << info;
    EXPECT_LE(sizes[0].second, 14400) << info;
    EXPECT_NEAR(sizes[0].first * scale, pt(mm(100)), 0.5) << info;
    EXPECT_NEAR(sizes[0].second * scale, pt(mm(20) + 20 + 2000 * 20 + 20), 0.5) << info;
    const std::vector<std::vector<Word>> sheet = words(pdf);
    ASSERT_EQ(sheet.size(), 1u);
    for (const auto& [text, top] : {std::pair{"Titul", mm(10)},
                                    {"R1", mm(10) + 20},
                                    {"R2000", mm(10) + 20 + 1999 * 20},
                                    {"Pata", mm(10) + 20 + 2000 * 20}}) {
        const std::vector<Word> found = find(sheet[0], text);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_NEAR(found[0].yMin * scale, pt(top + 1), 1.5 * scale) << text;
        EXPECT_NEAR(found[0].xMin * scale, pt(mm(10) + 2), 1.5 * scale) << text;
    }
}

// Each group starts a new sheet and counts its own sheets in Page and TotalPages, while Page#
// and TotalPages# count the report's.
TEST_F(ReportPageLayoutPdfTest, GroupThatResetsPageNumbersCountsItsOwnSheets)
{
    DataPacket packet{{{"Skupina", FieldType::String, 5}, {"Cislo", FieldType::Int32}}, {}};
    for (int n = 1; n <= 9; ++n)
        packet.rows.push_back({Variant(n <= 3 ? "A" : n <= 8 ? "B" : "C"), Variant(std::int64_t{n})});
    table(packet);
    // 302.4 px less the 20 px footer: a header of 20 px and two rows of 100 px, or two rows.
    const std::string pdf = exportPage(R"(
        <TfrxGroupHeader Name="GroupHeader1" Top="0" Height="20" Condition="D.&#34;Skupina&#34;" StartNewPage="True"
                         ResetPageNumbers="True">)"
                                           + memo("S[D.&#34;Skupina&#34;]") + R"(</TfrxGroupHeader>
        <TfrxMasterData Name="MasterData1" Top="30" Height="100" DataSetName="D">)"
                                           + memo("R[D.&#34;Cislo&#34;]") + R"(</TfrxMasterData>
        <TfrxPageFooter Name="PageFooter1" Top="140" Height="20">)"
                                           + memo("[Page#]/[TotalPages#] [Page]/[TotalPages]") + R"(</TfrxPageFooter>)",
                                       100, 80);
    ASSERT_EQ(sheets(pdf), 6);
    const std::vector<std::string> text = pages(pdf);
    const std::vector<std::string> expected = {"1/6 1/2", "2/6 2/2", "3/6 1/3", "4/6 2/3", "5/6 3/3", "6/6 1/1"};
    ASSERT_EQ(text.size(), expected.size());
    for (std::size_t s = 0; s < text.size(); ++s)
        EXPECT_EQ(textLines(text[s]).back(), expected[s]) << s;
    EXPECT_NE(text[2].find("SB"), std::string::npos);
    EXPECT_NE(text[5].find("SC"), std::string::npos);
}

struct FirstRowCase {
    const char* band;
};

class FirstRowTest : public DesignPdfTest, public ::testing::WithParamInterface<FirstRowCase> {};

// A band printed before the data band, at the top margin, shows the first row's value; the rows
// follow below it.
TEST_P(FirstRowTest, BandAboveTheDataReadsTheFirstRow)
{
    table(DataPacket{{{"A", FieldType::String, 10}}, {{Variant("prvni")}, {Variant("druhy")}}});
    const std::string band = GetParam().band;
    const std::string pdf = exportTemplate(page("",
                                                "<Tfrx" + band + R"( Name="Nad" Top="0" Height="20">)"
                                                    + memo("Nad[D.&#34;A&#34;]") + "</Tfrx" + band + R"(>
          <TfrxMasterData Name="MasterData1" Top="40" Height="20" DataSetName="D">)"
                                                    + memo("R[D.&#34;A&#34;]") + R"(</TfrxMasterData>
          <TfrxPageFooter Name="PageFooter1" Top="80" Height="20">)"
                                                    + memo("[Page]/[TotalPages]") + "</TfrxPageFooter>"));
    const std::vector<std::vector<Word>> sheet = words(pdf);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_TRUE(wordAt(sheet[0], "Nadprvni", mm(10), mm(10)));
    EXPECT_TRUE(wordAt(sheet[0], "Rprvni", mm(10), mm(10) + 20));
    EXPECT_TRUE(wordAt(sheet[0], "Rdruhy", mm(10), mm(10) + 40));
}

INSTANTIATE_TEST_SUITE_P(Bands, FirstRowTest,
                         ::testing::Values(FirstRowCase{"ReportTitle"}, FirstRowCase{"PageHeader"},
                                           FirstRowCase{"ColumnHeader"}),
                         [](const auto& info) { return std::string(info.param.band); });

// Two subreports of one band print side by side from their places in it; the longer breaks to
// the next sheet in its own place, and what follows goes on below it.
TEST_F(ReportPageLayoutPdfTest, SubreportsPrintSideBySideAtTheirPlaces)
{
    const auto subreport = [](const char* name, int rows, const char* text) {
        return R"(<TfrxReportPage Name=")" + std::string(name) + R"(" PaperWidth="210" PaperHeight="297">
            <TfrxMasterData Name="MasterData)"
            + name + R"(" Top="0" Height="20" RowCount=")" + std::to_string(rows) + R"(">)"
            + memo(std::string(text) + "[Line]") + "</TfrxMasterData></TfrxReportPage>";
    };
    const std::string pdf =
        exportTemplate(page({},
                            R"(
          <TfrxReportTitle Name="ReportTitle1" Top="0" Height="30">)"
                                + memo("Titul") + R"(
            <TfrxSubreport Name="Subreport1" Left="0" Top="20" Width="150" Height="10" Page="Page2"/>
            <TfrxSubreport Name="Subreport2" Left="160" Top="20" Width="150" Height="10" Page="Page3"/>
          </TfrxReportTitle>
          <TfrxMasterData Name="MasterData1" Top="50" Height="20" RowCount="1">)"
                                + memo("Řádek") + R"(
            <TfrxSubreport Name="Subreport3" Left="120" Top="0" Width="150" Height="20" Page="Page4"/>
          </TfrxMasterData>
          <TfrxReportSummary Name="ReportSummary1" Top="80" Height="20">)"
                                + memo("Konec") + "</TfrxReportSummary>")
                       + subreport("Page2", 3, "A") + subreport("Page3", 20, "B") + subreport("Page4", 2, "C"));
    ASSERT_EQ(sheets(pdf), 2);
    const std::vector<std::vector<Word>> sheet = words(pdf);
    const double left = mm(10);
    const double top = mm(10) + 20;
    EXPECT_TRUE(wordAt(sheet[0], "Titul", left, mm(10)));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(wordAt(sheet[0], "A" + std::to_string(n), left, top + 20 * (n - 1)));
    // 14 rows of 20 px fit below the subreports' top (90 mm less 10 mm and 20 px).
    for (int n = 1; n <= 14; ++n)
        EXPECT_TRUE(wordAt(sheet[0], "B" + std::to_string(n), left + 160, top + 20 * (n - 1)));
    for (int n = 15; n <= 20; ++n)
        EXPECT_TRUE(wordAt(sheet[1], "B" + std::to_string(n), left + 160, mm(10) + 20 * (n - 15)));
    // The data band beside its own subreport, then the summary.
    const double row = mm(10) + 120;
    EXPECT_TRUE(wordAt(sheet[1], "Řádek", left, row));
    EXPECT_TRUE(wordAt(sheet[1], "C1", left + 120, row));
    EXPECT_TRUE(wordAt(sheet[1], "C2", left + 120, row + 20));
    EXPECT_TRUE(wordAt(sheet[1], "Konec", left, row + 40));
}

struct AutoWidthCase {
    const char* align;
    // Where the text's left edge, right edge or centre stays, in pixels.
    double anchor;
};

class AutoWidthTest : public DesignPdfTest, public ::testing::WithParamInterface<AutoWidthCase> {};

// A memo 20 px wide at 100 px becomes as wide as its text on one line: from its left edge, to
// its right edge or about its centre; its frame goes round the text.
TEST_P(AutoWidthTest, MemoIsAsWideAsItsText)
{
    const AutoWidthCase& c = GetParam();
    const std::string pdf = exportPage(R"(<TfrxReportTitle Name="ReportTitle1" Top="0" Height="100">
        <TfrxMemoView Name="Memo1" Left="100" Top="40" Width="20" Height="20" AutoWidth="True" Frame.Typ="15"
                      HAlign=")" + std::string(c.align)
                                           + R"(" Text="Široký text memo"/></TfrxReportTitle>)",
                                       150, 50);
    const std::vector<std::vector<Word>> sheet = words(pdf);
    ASSERT_EQ(sheet.size(), 1u);
    ASSERT_EQ(sheet[0].size(), 3u);
    const Word& first = sheet[0][0];
    const Word& last = sheet[0][2];
    // One line.
    EXPECT_NEAR(first.yMin, last.yMin, 0.5);
    EXPECT_NEAR(first.yMin, pt(41), 1.5);
    const double textLeft = first.xMin * 96 / 72;
    const double textRight = last.xMax * 96 / 72;
    const std::string align = c.align;
    if (align == "haLeft")
        EXPECT_NEAR(textLeft, c.anchor + 2, 2);
    else if (align == "haRight")
        EXPECT_NEAR(textRight, c.anchor - 2, 2);
    else
        EXPECT_NEAR((textLeft + textRight) / 2, c.anchor, 2);
    // The frame's sides stand 2 px outside the text, with nothing drawn beyond them.
    const Bitmap ppm = render(pdf);
    int frameLeft = -1;
    int frameRight = -1;
    for (int x = 0; x < 566; ++x) {
        if (inked(ppm.at(x, 50))) {
            if (frameLeft < 0)
                frameLeft = x;
            frameRight = x;
        }
    }
    EXPECT_NEAR(frameLeft, textLeft - 2, 2.5);
    EXPECT_NEAR(frameRight, textRight + 2, 2.5);
    EXPECT_GT(count(ppm, frameLeft + 2, 39, frameRight - 1, 42, inked), (frameRight - frameLeft) * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Alignments, AutoWidthTest,
                         ::testing::Values(AutoWidthCase{"haLeft", 100}, AutoWidthCase{"haRight", 120},
                                           AutoWidthCase{"haCenter", 110}),
                         [](const auto& info) { return std::string(info.param.align); });

struct OverlayCase {
    const char* label;
    const char* printOnTop;
    // The colour where a row's green memo lies on the overlay's red box.
    Pixel row;
};

class OverlayTest : public DesignPdfTest, public ::testing::WithParamInterface<OverlayCase> {};

// The overlay prints on every sheet from the top margin, under the bands or over them.
TEST_P(OverlayTest, OverlayPrintsOnEverySheet)
{
    // 15 rows of 20 px a sheet.
    table(numbers(40));
    const OverlayCase& c = GetParam();
    const std::string pdf = exportTemplate(page({},
                                                R"(
          <TfrxOverlay Name="Overlay1" Top="0" Height="300" PrintOnTop=")"
                                                    + std::string(c.printOnTop) + R"(">
            <TfrxShapeView Left="100" Top="0" Width="100" Height="300" Color="255" Frame.Width="0"/>
            <TfrxMemoView Left="200" Top="250" Width="100" Height="20" Text="Podklad[Page]"/>
          </TfrxOverlay>
          <TfrxMasterData Name="MasterData1" Top="320" Height="20" DataSetName="D">
            <TfrxMemoView Left="0" Top="0" Width="150" Height="20" Color="65280" Text="R[D.&#34;Cislo&#34;]"/>
          </TfrxMasterData>)"));
    ASSERT_EQ(sheets(pdf), 3);
    const std::vector<std::vector<Word>> sheet = words(pdf);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(
            wordAt(sheet[static_cast<std::size_t>(s)], "Podklad" + std::to_string(s + 1), mm(10) + 200, mm(10) + 250));
        const Bitmap ppm = render(pdf, s + 1);
        const int x = static_cast<int>(mm(10)) + 130;
        EXPECT_TRUE(near(ppm, x, static_cast<int>(mm(10)) + 10, c.row));
        EXPECT_TRUE(near(ppm, x + 50, static_cast<int>(mm(10)) + 10, red));
        EXPECT_TRUE(near(ppm, x - 60, static_cast<int>(mm(10)) + 10, green));
    }
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayTest,
                         ::testing::Values(OverlayCase{"Under", "False", green}, OverlayCase{"Over", "True", red}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
