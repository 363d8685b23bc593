// Templates as the report designer makes them, exported to PDF and read back with poppler:
// objects straight on the page, older text attributes, gradients, stretched bands breaking
// across sheets, filters, columns, page header and footer options, deeper data levels and
// subreports, pictures from a column, HTML in memos, frame styles and turned text.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "platform/report/DataLinks.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateLoader.h"
#include "tests/platform/report/PdfTools.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

using namespace platform;
using report_test::Bitmap;
using report_test::Pixel;
using report_test::toolOutput;

// A word as pdftotext -bbox places it, in points from the page's top left corner.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The non-blank lines of a page's text, trimmed.
std::vector<std::string> textLines(const std::string& page)
{
    std::vector<std::string> result;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos)
            result.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return result;
}

class ReportDesignPdfTest : public test_support::UiApplicationTest {
protected:
    // The template's pages (report page elements) exported to a PDF file; its path.
    std::string exportTemplate(const std::string& pages)
    {
        const ReportTemplate t = parseTemplate("<?xml version=\"1.0\"?><TfrxReport>" + pages + "</TfrxReport>", "navrh.fr3");
        const std::string pdf = (folder.path() / "navrh.pdf").string();
        exportPdf(layoutReport(t, links, DateTime()), pdf);
        return pdf;
    }

    // One page of the size in millimetres without margins, so that a page unit is a pixel of
    // the 96 dpi rendering from the paper's corner.
    std::string exportPage(const std::string& content, int width = 100, int height = 100)
    {
        return exportTemplate("<TfrxReportPage Name=\"Page1\" PaperWidth=\"" + std::to_string(width) + "\" PaperHeight=\""
                              + std::to_string(height)
                              + "\" LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\">" + content
                              + "</TfrxReportPage>");
    }

    std::vector<std::string> pages(const std::string& pdf) { return report_test::pdfPages(pdf, folder); }

    int sheets(const std::string& pdf)
    {
        std::smatch m;
        const std::string info = toolOutput({PDFINFO, pdf}, folder);
        return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
    }

    // Sheet `n` (from 1) rendered at 96 dpi as a PPM.
    Bitmap render(const std::string& pdf, int n = 1)
    {
        const std::string base = (folder.path() / ("list" + std::to_string(n))).string();
        const std::string page = std::to_string(n);
        if (runAndWait({PDFTOPPM, "-r", "96", "-f", page, "-l", page, "-singlefile", pdf, base}) != 0)
            throw std::runtime_error("pdftoppm failed");
        return Bitmap(test_support::readBytes(base + ".ppm"));
    }

    // The words of each sheet with their boxes.
    std::vector<std::vector<Word>> words(const std::string& pdf)
    {
        const std::string html = toolOutput({PDFTOTEXT, "-bbox", "-enc", "UTF-8", pdf, "-"}, folder);
        std::vector<std::vector<Word>> result;
        const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        std::size_t start = 0;
        for (std::size_t at; (at = html.find("<page ", start)) != std::string::npos; start = at + 1) {
            const std::size_t end = html.find("</page>", at);
            const std::string page = html.substr(at, end - at);
            std::vector<Word>& list = result.emplace_back();
            for (std::sregex_iterator it(page.begin(), page.end(), word), last; it != last; ++it)
                list.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
        }
        return result;
    }

    // A dataset bound as "D".
    void table(const DataPacket& packet)
    {
        report_test::openTable(data, packet);
        links.add("D", &data);
    }

    ClientDataSet data;
    DataLinks links;
    test_support::TempFolder folder;
};

// Colours within rounding of the rasteriser.
::testing::AssertionResult near(const Bitmap& ppm, int x, int y, Pixel expected, int tolerance = 8)
{
    const Pixel p = ppm.at(x, y);
    if (std::abs(p.red - expected.red) <= tolerance && std::abs(p.green - expected.green) <= tolerance
        && std::abs(p.blue - expected.blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << p.red << " " << p.green << " " << p.blue;
}

// How many pixels of the rectangle the test accepts.
int count(const Bitmap& ppm, int left, int top, int right, int bottom, bool (*accept)(Pixel))
{
    int result = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            result += accept(ppm.at(x, y));
    return result;
}

bool dark(Pixel p)
{
    return p.red < 110 && p.green < 110 && p.blue < 110;
}

bool whiteish(Pixel p)
{
    return p.red > 235 && p.green > 235 && p.blue > 235;
}

const Pixel white{255, 255, 255};
const Pixel red{255, 0, 0};
const Pixel green{0, 255, 0};
const Pixel blue{0, 0, 255};

DataPacket numbers(int rows)
{
    DataPacket packet{{{"Cislo", FieldType::Int32}}, {}};
    for (int n = 1; n <= rows; ++n)
        packet.rows.push_back({Variant(std::int64_t{n})});
    return packet;
}

TEST_F(ReportDesignPdfTest, ObjectsOutsideBandsPrintOnEverySheetBeneathTheBands)
{
    // 378 px of paper hold 18 rows of 20 px: 30 rows take two sheets.
    table(numbers(30));
    const std::string pdf = exportPage(R"(
        <TfrxShapeView Left="0" Top="0" Width="378" Height="100" Color="16711680" Frame.Width="0"/>
        <TfrxMemoView Left="200" Top="340" Width="170" Height="30" Text="Složenka [Page]/[TotalPages]"/>
        <TfrxMasterData Top="40" Height="20" DataSetName="D">
          <TfrxMemoView Left="0" Top="0" Width="100" Height="20" Color="65280" Text="Řádek [D.&#34;Cislo&#34;]"/>
        </TfrxMasterData>)");
    ASSERT_EQ(sheets(pdf), 2);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 2u);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(text[n - 1].find("Složenka " + std::to_string(n) + "/2"), std::string::npos) << text[n - 1];
        const Bitmap ppm = render(pdf, n);
        EXPECT_TRUE(near(ppm, 90, 10, green));
        EXPECT_TRUE(near(ppm, 200, 10, blue));
        EXPECT_TRUE(near(ppm, 200, 150, white));
    }
    EXPECT_NE(text[0].find("Řádek 18"), std::string::npos);
    EXPECT_NE(text[1].find("Řádek 19"), std::string::npos);
}

TEST_F(ReportDesignPdfTest, OlderTextAttributesPrint)
{
    table({{{"Jmeno", FieldType::String, 20}}, {{Variant("Dvořák")}}});
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="200">
        <TfrxMemoView Top="0" Width="300" Height="20" Memo.Text="Starý zápis [D.&#34;Jmeno&#34;]"/>
        <TfrxMemoView Top="30" Width="300" Height="20" Memo.UTF8="Žluťoučký kůň [D.&#34;Jmeno&#34;]"/>
        <TfrxMemoView Top="60" Width="300" Height="20" Memo.UTF8W="Široký zápis"/>
        <TfrxMemoView Top="90" Width="300" Height="20" Text="Přednost" Memo.Text="Nepoužito"/>
        </TfrxReportTitle>)");
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(textLines(text[0]), (std::vector<std::string>{"Starý zápis Dvořák", "Žluťoučký kůň Dvořák", "Široký zápis", "Přednost"}));
}

TEST_F(ReportDesignPdfTest, GradientsFillUnderWhiteText)
{
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="300">
        <TfrxGradientView Left="0" Top="0" Width="200" Height="60" BeginColor="255" EndColor="16711680" Style="gsHorizontal"/>
        <TfrxMemoView Left="0" Top="0" Width="200" Height="60" Font.Color="16777215" Font.Height="-30" Font.Style="1"
                      HAlign="haCenter" VAlign="vaCenter" Text="Bílý text"/>
        <TfrxGradientView Left="0" Top="80" Width="200" Height="60" BeginColor="65280" EndColor="255" Style="gsElliptic"/>
        <TfrxGradientView Left="0" Top="160" Width="200" Height="100" BeginColor="0" EndColor="16777215" Style="gsVertical"/>
        </TfrxReportTitle>)");
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(textLines(text[0]), std::vector<std::string>{"Bílý text"});
    const Bitmap ppm = render(pdf);
    // Red at the left edge, blue at the right, half of each in the middle.
    EXPECT_TRUE(near(ppm, 1, 3, red, 12));
    EXPECT_TRUE(near(ppm, 198, 3, blue, 12));
    EXPECT_TRUE(near(ppm, 100, 3, {128, 0, 128}, 12));
    // The text is drawn over the gradient, white.
    EXPECT_GT(count(ppm, 0, 0, 200, 60, whiteish), 100);
    EXPECT_TRUE(near(ppm, 100, 110, green));
    EXPECT_TRUE(near(ppm, 199, 139, green));
    // Down the box: black at the top, white at the bottom.
    EXPECT_TRUE(near(ppm, 100, 161, {0, 0, 0}, 12));
    EXPECT_TRUE(near(ppm, 100, 210, {128, 128, 128}, 12));
    EXPECT_TRUE(near(ppm, 100, 258, white, 12));
}

TEST_F(ReportDesignPdfTest, LongMemoInStretchedBandBreaksAcrossSheetsWithNothingCut)
{
    std::string lines;
    for (int n = 1; n <= 60; ++n)
        lines += (n > 1 ? "&#13;&#10;" : "") + std::string("Řádek ") + std::to_string(n);
    const std::string pdf = exportTemplate(R"(<TfrxReportPage PaperWidth="100" PaperHeight="100" LeftMargin="10"
        RightMargin="10" TopMargin="10" BottomMargin="10">
        <TfrxReportTitle Top="0" Height="20"><TfrxMemoView Width="200" Height="20" Text="Úvod"/></TfrxReportTitle>
        <TfrxMasterData Top="40" Height="30" RowCount="1" Stretched="True">
          <TfrxMemoView Left="0" Top="5" Width="280" Height="20" StretchMode="smActualHeight" Frame.Typ="15" Text=")" + lines + R"("/>
        </TfrxMasterData>
        <TfrxReportSummary Top="80" Height="20"><TfrxMemoView Width="200" Height="20" Text="Konec"/></TfrxReportSummary>
        <TfrxPageFooter Top="120" Height="20"><TfrxMemoView Width="200" Height="20" Text="Strana [Page] z [TotalPages]"/></TfrxPageFooter>
        </TfrxReportPage>)");
    const int total = sheets(pdf);
    ASSERT_GE(total, 2);
    const std::vector<std::vector<Word>> sheetWords = words(pdf);
    ASSERT_EQ(sheetWords.size(), static_cast<std::size_t>(total));
    // Points: the body runs from the top margin to the page footer (90 mm less 20 px).
    const double bodyTop = 10 / 25.4 * 72;
    const double footerTop = 90 / 25.4 * 72 - 15;
    std::vector<int> numbers;
    for (int s = 0; s < total; ++s) {
        SCOPED_TRACE("sheet " + std::to_string(s + 1));
        const std::vector<Word>& list = sheetWords[static_cast<std::size_t>(s)];
        const Bitmap ppm = render(pdf, s + 1);
        const Word* lowest = nullptr;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Word& w = list[i];
            if (w.text != "Řádek")
                continue;
            ASSERT_LT(i + 1, list.size());
            numbers.push_back(std::stoi(list[i + 1].text));
            EXPECT_GE(w.yMin, bodyTop);
            EXPECT_LE(w.yMax, footerTop);
            if (!lowest || w.yMax > lowest->yMax)
                lowest = &w;
        }
        ASSERT_NE(lowest, nullptr);
        // The lowest line is drawn, not clipped away: it has ink in its box.
        EXPECT_GT(count(ppm, static_cast<int>(lowest->xMin * 96 / 72), static_cast<int>(lowest->yMin * 96 / 72),
                        static_cast<int>(lowest->xMax * 96 / 72), static_cast<int>(lowest->yMax * 96 / 72), dark),
                  10);
        EXPECT_NE(pages(pdf)[static_cast<std::size_t>(s)].find("Strana " + std::to_string(s + 1) + " z " + std::to_string(total)),
                  std::string::npos);
    }
    std::vector<int> expected;
    for (int n = 1; n <= 60; ++n)
        expected.push_back(n);
    EXPECT_EQ(numbers, expected);
    const std::vector<std::string> text = pages(pdf);
    EXPECT_NE(text.front().find("Úvod"), std::string::npos);
    EXPECT_NE(text.back().find("Konec"), std::string::npos);
    EXPECT_GT(text.back().find("Konec"), text.back().find("Řádek 60"));
}

TEST_F(ReportDesignPdfTest, FilteredRowsGoSideBySideInColumns)
{
    DataPacket packet{{{"Jmeno", FieldType::String, 20}, {"Aktivni", FieldType::Boolean}}, {}};
    for (const auto& [name, active] : std::vector<std::pair<const char*, bool>>{
             {"Adam", true}, {"Bára", false}, {"Cyril", true}, {"Dana", true}, {"Emil", false}, {"Filip", true}})
        packet.rows.push_back({Variant(name), Variant(active)});
    table(packet);
    const std::string pdf = exportPage(R"(
        <TfrxMasterData Top="0" Height="30" DataSetName="D" Filter="&lt;D.&#34;Aktivni&#34;&gt;" Columns="3"
                        ColumnWidth="100" ColumnGap="20">
          <TfrxMemoView Left="0" Top="0" Width="100" Height="30" Color="65280" Text="[D.&#34;Jmeno&#34;]"/>
        </TfrxMasterData>
        <TfrxReportSummary Top="50" Height="20"><TfrxMemoView Width="100" Height="20" Text="Konec"/></TfrxReportSummary>)",
                                       120);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    const std::vector<std::string> rows = textLines(text[0]);
    ASSERT_EQ(rows.size(), 3u) << text[0];
    EXPECT_TRUE(std::regex_match(rows[0], std::regex("Adam +Cyril +Dana"))) << rows[0];
    EXPECT_EQ(rows[1], "Filip");
    EXPECT_EQ(rows[2], "Konec");
    const Bitmap ppm = render(pdf);
    for (int column = 0; column < 3; ++column) {
        EXPECT_TRUE(near(ppm, column * 120 + 95, 25, green)) << column;
        EXPECT_TRUE(near(ppm, column * 120 + 110, 15, white)) << column;
    }
    EXPECT_TRUE(near(ppm, 95, 55, green));
    EXPECT_TRUE(near(ppm, 215, 55, white));
}

TEST_F(ReportDesignPdfTest, PageHeaderAndFooterLeaveOutFirstAndLastSheet)
{
    const std::string pdf = exportPage(R"(
        <TfrxPageHeader Top="0" Height="20" PrintOnFirstPage="False"><TfrxMemoView Width="200" Height="20" Text="Hlavička [Page]"/></TfrxPageHeader>
        <TfrxMasterData Top="40" Height="20" RowCount="3" StartNewPage="True"><TfrxMemoView Width="200" Height="20" Text="Řádek"/></TfrxMasterData>
        <TfrxMasterData Top="60" Height="20" RowCount="3" Vertical="True"><TfrxMemoView Width="200" Height="20" Text="Svisle"/></TfrxMasterData>
        <TfrxPageFooter Top="90" Height="20" PrintOnLastPage="False"><TfrxMemoView Width="200" Height="20" Text="Pata [Page]"/></TfrxPageFooter>)");
    EXPECT_EQ(sheets(pdf), 3);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(textLines(text[0]), (std::vector<std::string>{"Řádek", "Pata 1"}));
    EXPECT_EQ(textLines(text[1]), (std::vector<std::string>{"Hlavička 2", "Řádek", "Pata 2"}));
    EXPECT_EQ(textLines(text[2]), (std::vector<std::string>{"Hlavička 3", "Řádek"}));
}

TEST_F(ReportDesignPdfTest, DeeperDataLevelsAndSubreportsPrintInPlace)
{
    const auto level = [](const char* kind, int top, const char* text) {
        return "<Tfrx" + std::string(kind) + " Top=\"" + std::to_string(top) + "\" Height=\"15\" RowCount=\"1\">"
               + "<TfrxMemoView Width=\"200\" Height=\"15\" Text=\"" + text + "\"/></Tfrx" + kind + ">";
    };
    const std::string pdf = exportTemplate(R"(<TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="297">
        <TfrxReportTitle Top="0" Height="20"><TfrxMemoView Width="200" Height="20" Text="Titul"/>
          <TfrxSubreport Left="0" Top="0" Width="100" Height="20" Page="Page2"/></TfrxReportTitle>)"
        + std::string(R"(<TfrxMasterData Top="30" Height="15" RowCount="2"><TfrxMemoView Width="200" Height="15" Text="Úroveň 1"/></TfrxMasterData>)")
        + level("DetailData", 50, "Úroveň 2") + level("SubdetailData", 70, "Úroveň 3") + level("DataBand4", 90, "Úroveň 4")
        + level("DataBand5", 110, "Úroveň 5") + level("DataBand6", 130, "Úroveň 6") + R"(</TfrxReportPage>
        <TfrxReportPage Name="Page2" PaperWidth="100" PaperHeight="297">
          <TfrxMasterData Top="0" Height="15" RowCount="2"><TfrxMemoView Width="200" Height="15" Text="Podsestava"/></TfrxMasterData>
        </TfrxReportPage>)");
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    std::vector<std::string> expected = {"Titul", "Podsestava", "Podsestava"};
    for (int row = 0; row < 2; ++row)
        for (int n = 1; n <= 6; ++n)
            expected.push_back("Úroveň " + std::to_string(n));
    EXPECT_EQ(textLines(text[0]), expected);
}

// 4 × 3 PNG files of one colour.
const std::string bluePng = "89504E470D0A1A0A0000000D49484452000000040000000308020000003B9639910000000F49444154789C636060F8"
                            "8F84707100DD490BF537F6A34F0000000049454E44AE426082";
const std::string redPng = "89504E470D0A1A0A0000000D49484452000000040000000308020000003B9639910000001049444154789C63F8CF"
                           "C000470C383900F5310BF5357BFB820000000049454E44AE426082";

std::string bytesOf(const std::string& hex)
{
    std::string result;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        result += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return result;
}

TEST_F(ReportDesignPdfTest, PicturesComeFromTheColumn)
{
    // The file itself, the file as a picture streams it (after its class name), and bytes
    // that are no image.
    table({{{"Obrazek", FieldType::Bytes}},
           {{Variant(Bytes{bytesOf(bluePng)})}, {Variant(Bytes{"\x09TPngImage" + bytesOf(redPng)})}, {Variant(Bytes{"nic"})}}});
    const std::string pdf = exportPage(R"(<TfrxMasterData Top="0" Height="40" DataSetName="D">
        <TfrxPictureView Left="0" Top="0" Width="40" Height="30" KeepAspectRatio="False" DataSetName="D" DataField="Obrazek"/>
        </TfrxMasterData>)");
    const std::string images = toolOutput({PDFIMAGES, "-list", pdf}, folder);
    EXPECT_TRUE(std::regex_search(images, std::regex(R"(\n +1 +1 image +4 +3 )"))) << images;
    EXPECT_FALSE(std::regex_search(images, std::regex(R"(\n +1 +2 image)"))) << images;
    const Bitmap ppm = render(pdf);
    EXPECT_TRUE(near(ppm, 20, 15, blue));
    EXPECT_TRUE(near(ppm, 20, 55, red));
    EXPECT_TRUE(near(ppm, 20, 95, white));
}

bool reddish(Pixel p)
{
    return p.red > 200 && p.green < 90 && p.blue < 90;
}

TEST_F(ReportDesignPdfTest, HtmlTagsInMemosSetTheTextAndDoNotPrint)
{
    table({{{"Jmeno", FieldType::String, 20}}, {{Variant("Dvořák")}}});
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="200">
        <TfrxMemoView Left="0" Top="0" Width="370" Height="40" AllowHTMLTags="True" Font.Height="-16"
          Text="&lt;b&gt;Tučně&lt;/b&gt; a &lt;font color=&#34;#FF0000&#34;&gt;červeně&lt;/font&gt; H&lt;sub&gt;2&lt;/sub&gt;O x&lt;SUP&gt;3&lt;/SUP&gt; &lt;i&gt;&lt;u&gt;[D.&#34;Jmeno&#34;]&lt;/u&gt;&lt;/i&gt; 1 &lt; 2 &lt;p&gt;"/>
        <TfrxMemoView Left="0" Top="60" Width="370" Height="40" Font.Height="-16" Text="&lt;b&gt;bez značek&lt;/b&gt;"/>
        </TfrxReportTitle>)");
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    const std::vector<std::string> rows = textLines(text[0]);
    ASSERT_GE(rows.size(), 2u) << text[0];
    // pdftotext may set the lowered and raised digits on lines of their own.
    const std::string all = text[0];
    EXPECT_NE(all.find("Tučně a červeně H"), std::string::npos) << all;
    EXPECT_NE(all.find("Dvořák 1 < 2 <p>"), std::string::npos) << all;
    // Without AllowHTMLTags the tags are text.
    const std::size_t plain = all.find("<b>bez značek</b>");
    ASSERT_NE(plain, std::string::npos) << all;
    const std::string tagged = all.substr(0, plain);
    for (const char* markUp : {"<b>", "</b>", "font", "sub>", "sup>", "SUP>", "<i>", "<u>", "[D."})
        EXPECT_EQ(tagged.find(markUp), std::string::npos) << markUp << " in " << tagged;
    const std::string fonts = toolOutput({PDFFONTS, pdf}, folder);
    EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Italic"), std::string::npos) << fonts;
    const Bitmap ppm = render(pdf);
    EXPECT_GT(count(ppm, 0, 0, 370, 40, reddish), 20);
    EXPECT_EQ(count(ppm, 0, 60, 370, 100, reddish), 0);
}

TEST_F(ReportDesignPdfTest, FrameStylesAndTurnedText)
{
    const std::string pdf = exportPage(R"(<TfrxReportTitle Height="370">
        <TfrxMemoView Left="10" Top="20" Width="200" Height="30" Frame.Typ="4" Frame.Width="2" Frame.Style="fsDot" Text=""/>
        <TfrxMemoView Left="10" Top="60" Width="200" Height="30" Frame.Typ="4" Frame.Width="2" Frame.Style="fsDash" Text=""/>
        <TfrxMemoView Left="10" Top="100" Width="200" Height="30" Frame.Typ="4" Frame.Width="2" Frame.Style="fsDouble" Text=""/>
        <TfrxMemoView Left="10" Top="140" Width="200" Height="30" Frame.Typ="4" Frame.Width="2" Text=""/>
        <TfrxMemoView Left="300" Top="20" Width="30" Height="200" Rotation="90" Font.Height="-20" Text="OTOČENÝ"/>
        <TfrxMemoView Left="340" Top="20" Width="30" Height="200" Rotation="270" Font.Height="-20" Text="OTOČENÝ"/>
        <TfrxMemoView Left="150" Top="250" Width="200" Height="60" Rotation="180" Font.Height="-20" Text="DOLŮ"/>
        </TfrxReportTitle>)",
                                       100, 100);
    const Bitmap ppm = render(pdf);
    const auto along = [&](int y, bool (*accept)(Pixel)) { return count(ppm, 14, y, 206, y + 1, accept); };
    // Solid: ink all along; dotted and dashed: ink and gaps.
    EXPECT_EQ(along(140, whiteish), 0);
    for (int y : {20, 60}) {
        EXPECT_GT(along(y, dark), 20) << y;
        EXPECT_GT(along(y, whiteish), 20) << y;
    }
    // Double: two lines with a gap between them, where a single line would be.
    EXPECT_GT(along(98, dark), 180);
    EXPECT_EQ(along(100, dark), 0);
    EXPECT_GT(along(102, dark), 180);
    // A quarter turn counter-clockwise starts the text at the box's bottom, clockwise at its
    // top; upside down at its bottom right.
    EXPECT_GT(count(ppm, 300, 130, 330, 220, dark), 30);
    EXPECT_EQ(count(ppm, 300, 20, 330, 100, dark), 0);
    EXPECT_GT(count(ppm, 340, 20, 370, 110, dark), 30);
    EXPECT_EQ(count(ppm, 340, 140, 370, 220, dark), 0);
    EXPECT_GT(count(ppm, 250, 280, 350, 310, dark), 30);
    EXPECT_EQ(count(ppm, 150, 250, 250, 280, dark), 0);
}

// A row with its child band stays on one sheet where it fits one; a row taller than a sheet
// breaks where it stands. The sheet is about 378 px high.
TEST_F(ReportDesignPdfTest, KeptRowsStartANewSheetWhereTheyFitOne)
{
    struct Case {
        const char* name;
        const char* bands;
        std::vector<std::vector<std::string>> sheets;
    };
    const std::vector<Case> cases{
        {"fitting", R"(
            <TfrxMasterData Name="MasterData1" Top="0" Height="100" RowCount="3" KeepTogether="True" Child="Podpis">
              <TfrxMemoView Width="200" Height="20" Text="Řádek [Line#]"/></TfrxMasterData>
            <TfrxChild Name="Podpis" Top="120" Height="100"><TfrxMemoView Width="200" Height="20" Text="Podpis [Line#]"/></TfrxChild>)",
         {{"Řádek 1", "Podpis 1"}, {"Řádek 2", "Podpis 2"}, {"Řádek 3", "Podpis 3"}}},
        {"taller than a sheet", R"(
            <TfrxReportTitle Top="0" Height="100"><TfrxMemoView Width="200" Height="20" Text="Úvod"/></TfrxReportTitle>
            <TfrxMasterData Name="MasterData1" Top="120" Height="150" RowCount="1" KeepTogether="True" Child="Podpis">
              <TfrxMemoView Width="200" Height="20" Text="Řádek [Line#]"/></TfrxMasterData>
            <TfrxChild Name="Podpis" Top="300" Height="250"><TfrxMemoView Width="200" Height="20" Text="Podpis [Line#]"/></TfrxChild>)",
         {{"Úvod", "Řádek 1"}, {"Podpis 1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = exportPage(c.bands);
        EXPECT_EQ(sheets(pdf), static_cast<int>(c.sheets.size()));
        const std::vector<std::string> text = pages(pdf);
        ASSERT_EQ(text.size(), c.sheets.size());
        for (std::size_t n = 0; n < text.size(); ++n)
            EXPECT_EQ(textLines(text[n]), c.sheets[n]) << "sheet " << n + 1;
    }
}

// A kept group goes whole to the next sheet; its rows are counted once, in the totals of the
// group, of the sheet it prints on and of the report.
TEST_F(ReportDesignPdfTest, KeptGroupGoesWholeToTheNextSheet)
{
    DataPacket packet{{{"Skupina", FieldType::String, 10}, {"Castka", FieldType::Int32}}, {}};
    for (const auto& [group, amount] : std::vector<std::pair<const char*, int>>{{"A", 100}, {"A", 20}, {"B", 1}, {"B", 2}, {"B", 3}})
        packet.rows.push_back({Variant(group), Variant(std::int64_t{amount})});
    table(packet);
    const std::string sum = "SUM(&lt;D.&#34;Castka&#34;&gt;, MasterData1)";
    // Group A takes 160 px, group B 200 px of the 338 px above the page footer.
    const std::string pdf = exportPage(R"(
        <TfrxGroupHeader Name="GroupHeader1" Top="0" Height="40" KeepTogether="True" Condition="D.&#34;Skupina&#34;">
          <TfrxMemoView Width="200" Height="20" Text="Skupina [D.&#34;Skupina&#34;]"/></TfrxGroupHeader>
        <TfrxMasterData Name="MasterData1" Top="50" Height="40" DataSetName="D">
          <TfrxMemoView Width="200" Height="20" Text="[Line#]. [D.&#34;Castka&#34;]"/></TfrxMasterData>
        <TfrxGroupFooter Name="GroupFooter1" Top="100" Height="40">
          <TfrxMemoView Width="200" Height="20" Text="Součet [D.&#34;Skupina&#34;] [)" + sum + R"(]"/></TfrxGroupFooter>
        <TfrxReportSummary Top="150" Height="40"><TfrxMemoView Width="200" Height="20" Text="Vše [)" + sum + R"(]"/></TfrxReportSummary>
        <TfrxPageFooter Top="200" Height="40"><TfrxMemoView Width="200" Height="20" Text="Strana [Page] [)" + sum + R"(]"/></TfrxPageFooter>)");
    EXPECT_EQ(sheets(pdf), 2);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(textLines(text[0]), (std::vector<std::string>{"Skupina A", "1. 100", "2. 20", "Součet A 120", "Strana 1 120"}));
    EXPECT_EQ(textLines(text[1]),
              (std::vector<std::string>{"Skupina B", "3. 1", "4. 2", "5. 3", "Součet B 6", "Vše 126", "Strana 2 6"}));
}

} // namespace
