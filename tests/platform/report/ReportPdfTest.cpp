// Prepared reports drawn into PDF files, read back with poppler's pdftotext, pdffonts and
// pdfinfo.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <regex>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "platform/report/DataLinks.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateLoader.h"
#include "platform/report/ReportError.h"
#include "tests/platform/report/PdfTools.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

using namespace platform;
using report_test::pdfPages;
using report_test::Pixel;
using report_test::pixelAt;
using report_test::toolOutput;
using test_support::splitLines;

std::string price(int n)
{
    // n × 12,5 with two decimals.
    const int cents = n * 1250;
    const std::string fraction = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "," + (fraction.size() == 1 ? "0" : "") + fraction;
}

class ReportPdfTest : public test_support::UiApplicationTest, public ::testing::WithParamInterface<const char*> {
protected:
    PreparedReport itemsReport(int rows)
    {
        report_test::itemsTable(items, rows);
        Report report;
        report.addDataSet("Polozky", &items);
        report.loadFromFile(std::string(TEST_FIXTURES "/") + GetParam());
        return report.prepare();
    }

    ClientDataSet items;
    test_support::TempFolder folder;
};

TEST_P(ReportPdfTest, EveryRowInOrderWithPageNumbers)
{
    const std::string pdf = (folder.path() / "polozky.pdf").string();
    exportPdf(itemsReport(60), pdf);

    const std::vector<std::string> pages = pdfPages(pdf, folder);
    // A4 with margins of 10 mm: the title (20 mm) and the page header (10 mm) leave the first
    // sheet room for 23 rows of 10 mm above the page footer (10 mm), the next ones for 25.
    const int firstRow[] = {1, 24, 49, 61};
    ASSERT_EQ(pages.size(), 3u);
    const std::regex row(R"(^\s*(\d+)\s+Položka č\. (\d+) – řeřicha\s+(\d+,\d\d)\s+(\d+)\s*$)");
    const std::regex heading(R"(^\s*Číslo\s+Položka\s+Cena\s+Body\s*$)");
    const std::string title = "Přehled položek – žluťoučký kůň úpěl ďábelské ódy";
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        std::vector<int> numbers;
        int headings = 0;
        int titles = 0;
        int footers = 0;
        for (const std::string& line : splitLines(pages[static_cast<std::size_t>(p)])) {
            std::smatch m;
            if (std::regex_match(line, m, row)) {
                const int n = std::stoi(m[1]);
                EXPECT_EQ(std::stoi(m[2]), n) << line;
                EXPECT_EQ(m[3], price(n)) << line;
                EXPECT_EQ(std::stoi(m[4]), n * n) << line;
                numbers.push_back(n);
            } else if (std::regex_match(line, heading)) {
                ++headings;
            } else if (line.find(title) != std::string::npos) {
                ++titles;
            } else if (line.find("Strana " + std::to_string(p + 1) + "/3") != std::string::npos) {
                ++footers;
            } else {
                EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << "unexpected line: " << line;
            }
        }
        std::vector<int> expected;
        for (int n = firstRow[p]; n < firstRow[p + 1]; ++n)
            expected.push_back(n);
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(headings, 1);
        EXPECT_EQ(titles, p == 0 ? 1 : 0);
        EXPECT_EQ(footers, 1);
    }

    const std::string info = toolOutput({PDFINFO, pdf}, folder);
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+3\n)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\))"))) << info;
}

TEST_P(ReportPdfTest, FontsResolveToInstalledFacesAndAreEmbedded)
{
    const std::string pdf = (folder.path() / "polozky.pdf").string();
    exportPdf(itemsReport(3), pdf);
    const std::string fonts = toolOutput({PDFFONTS, pdf}, folder);
    // Arial and Courier New take their metric twins; every font is embedded.
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    for (const std::string& line : splitLines(fonts)) {
        if (line.starts_with("name") || line.starts_with("---"))
            continue;
        EXPECT_TRUE(std::regex_search(line, std::regex(R"( yes (yes|no) +(yes|no) +\d+ +\d+$)"))) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, ReportPdfTest, ::testing::Values("Polozky.fr3", "PolozkyTecky.fr3"),
                         [](const auto& info) { return std::string(info.param) == "Polozky.fr3" ? "Comma" : "Point"; });

using PagePainterTest = test_support::UiApplicationTest;

TEST_F(PagePainterTest, ReportWithoutPagesGivesOneEmptySheet)
{
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "prazdny.pdf").string();
    exportPdf(PreparedReport{}, pdf);
    const std::vector<std::string> pages = pdfPages(pdf, folder);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].find_first_not_of(" \n"), std::string::npos);
}

TEST_F(PagePainterTest, PrinterTakesTheChosenPagesInTheirSizes)
{
    test_support::TempFolder folder;
    PreparedReport report;
    const double a4Width = 210 * pageUnitsPerMm;
    const double a4Height = 297 * pageUnitsPerMm;
    for (int p = 1; p <= 3; ++p) {
        PreparedPage page{p == 3 ? a4Height : a4Width, p == 3 ? a4Width : a4Height, {}};
        page.items.push_back(TextRun{{50, 50, 400, 30}, "Stránka číslo " + std::to_string(p), {}, HAlign::Left, VAlign::Top, true});
        report.pages.push_back(page);
    }
    const std::string pdf = (folder.path() / "tisk.pdf").string();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setFullPage(true);
        paintPages(printer, report, 1, 2);
    }
    const std::vector<std::string> pages = pdfPages(pdf, folder);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Stránka číslo 2"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Stránka číslo 3"), std::string::npos) << pages[1];
    const std::string info = toolOutput({PDFINFO, "-f", "1", "-l", "2", pdf}, folder);
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +1 size:\s+595(\.\d+)? x 84[12](\.\d+)? pts)"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +2 size:\s+84[12](\.\d+)? x 595(\.\d+)? pts)"))) << info;
}

TEST_F(PagePainterTest, DrawsFillsShapesLinesAndPictures)
{
    // A 4 × 3 red PNG after its class name "TPngImage".
    const std::string png = "0954506E67496D61676589504E470D0A1A0A0000000D49484452000000040000000308020000003B963991"
                            "0000001049444154789C63F8CFC000470C383900F5310BF5357BFB820000000049454E44AE426082";
    const ReportTemplate t = parseTemplate(R"(<TfrxReport><TfrxReportPage PaperWidth="60" PaperHeight="60"
        LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0"><TfrxReportTitle Height="200">
          <TfrxMemoView Left="10" Top="10" Width="50" Height="30" Color="65280" Text=""/>
          <TfrxPictureView Left="100" Top="10" Width="40" Height="30" KeepAspectRatio="False" Picture.PropData=")" + png + R"("/>
          <TfrxShapeView Left="10" Top="100" Width="60" Height="60" Shape="skEllipse" Color="16711680" Frame.Width="3"/>
          <TfrxLineView Left="100" Top="120" Width="80" Height="0" Frame.Width="6"/>
        </TfrxReportTitle></TfrxReportPage></TfrxReport>)", "kresby.fr3");
    DataLinks links;
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "kresby.pdf").string();
    exportPdf(layoutReport(t, links, DateTime()), pdf);
    const std::string images = toolOutput({PDFIMAGES, "-list", pdf}, folder);
    EXPECT_TRUE(std::regex_search(images, std::regex(R"(\n +1 +0 image +4 +3 )"))) << images;

    // At 96 dpi a pixel of the bitmap is a page unit.
    const std::string base = (folder.path() / "kresby").string();
    ASSERT_EQ(runAndWait({PDFTOPPM, "-r", "96", "-singlefile", pdf, base}), 0);
    const std::string ppm = test_support::readBytes(base + ".ppm");
    // Colours within rounding of the rasteriser.
    const auto near = [&](int x, int y, Pixel expected) -> ::testing::AssertionResult {
        const Pixel p = pixelAt(ppm, x, y);
        if (std::abs(p.red - expected.red) <= 8 && std::abs(p.green - expected.green) <= 8
            && std::abs(p.blue - expected.blue) <= 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << p.red << " " << p.green << " " << p.blue;
    };
    const Pixel white{255, 255, 255};
    const Pixel black{0, 0, 0};
    EXPECT_TRUE(near(5, 5, white));
    EXPECT_TRUE(near(35, 25, {0, 255, 0}));
    EXPECT_TRUE(near(120, 25, {255, 0, 0}));
    EXPECT_TRUE(near(40, 130, {0, 0, 255}));
    // The ellipse's outline is black; its box's corner is outside it.
    EXPECT_TRUE(near(40, 100, black));
    EXPECT_TRUE(near(12, 102, white));
    EXPECT_TRUE(near(140, 120, black));
    EXPECT_TRUE(near(140, 126, white));
}

TEST(PagePainterWithoutApplicationTest, PdfNeedsTheApplication)
{
    EXPECT_THROW(pdfDocument(PreparedReport{}), ReportError);
}

} // namespace
