// Templates as the report designer makes them, exported to PDF and read back with poppler:
// objects straight on the page, older text attributes, gradients, stretched bands breaking
// across sheets, filters, columns, page header and footer options, deeper data levels and
// subreports, pictures from a column, HTML in memos, frame styles and turned text, frame sides
// of their own, hatched fills and shadows.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace platform;
using report_test::Bitmap;
using report_test::blue;
using report_test::count;
using report_test::dark;
using report_test::green;
using report_test::near;
using report_test::Pixel;
using report_test::red;
using report_test::textLines;
using report_test::toolOutput;
using report_test::white;
using report_test::whiteish;
using report_test::Word;

using ReportDesignPdfTest = report_test::DesignPdfTest;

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

// A memo that grows with its text, or to the band's height as well, breaks across sheets.
TEST_F(ReportDesignPdfTest, LongMemoInStretchedBandBreaksAcrossSheetsWithNothingCut)
{
    std::string lines;
    for (int n = 1; n <= 60; ++n)
        lines += (n > 1 ? "&#13;&#10;" : "") + std::string("Řádek ") + std::to_string(n);
    for (const char* mode : {"smActualHeight", "smMaxHeight"}) {
        SCOPED_TRACE(mode);
        const std::string pdf = exportTemplate(R"(<TfrxReportPage PaperWidth="100" PaperHeight="100" LeftMargin="10"
            RightMargin="10" TopMargin="10" BottomMargin="10">
            <TfrxReportTitle Top="0" Height="20"><TfrxMemoView Width="200" Height="20" Text="Úvod"/></TfrxReportTitle>
            <TfrxMasterData Top="40" Height="30" RowCount="1" Stretched="True">
              <TfrxMemoView Left="0" Top="5" Width="280" Height="20" StretchMode=")"
                                               + std::string(mode) + R"(" Frame.Typ="15" Text=")" + lines + R"("/>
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
          <TfrxSubreport Left="0" Top="20" Width="100" Height="20" Page="Page2"/></TfrxReportTitle>)"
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

// A graphic column as the host's database writes a bitmap: an 8-byte header (1, 0x0100 and the
// bitmap's length) before the file. A header whose length is not that of the bytes after it
// leaves the picture out.
TEST_F(ReportDesignPdfTest, PicturesFromGraphicColumnsWithTheHostsHeader)
{
    table(readPacketFile(TEST_FIXTURES "/obrazky-hlavicka.xml"));
    const std::string pdf = exportPage(R"(<TfrxMasterData Top="0" Height="40" DataSetName="D">
        <TfrxPictureView Left="0" Top="0" Width="40" Height="30" KeepAspectRatio="False" DataSetName="D" DataField="Obrazek"/>
        <TfrxMemoView Left="50" Top="0" Width="200" Height="30" Text="[D.&#34;Nazev&#34;]"/>
        </TfrxMasterData>)");
    EXPECT_EQ(textLines(pages(pdf).at(0)),
              (std::vector<std::string>{"Modrý", "Delší délka", "Kratší délka", "Červený", "Prázdný"}));
    const std::string images = toolOutput({PDFIMAGES, "-list", pdf}, folder);
    const std::regex picture(R"(\n +1 +\d+ image +4 +3 )");
    EXPECT_EQ(std::distance(std::sregex_iterator(images.begin(), images.end(), picture), std::sregex_iterator()), 2) << images;
    const Bitmap ppm = render(pdf);
    const Pixel rows[] = {blue, white, white, red, white};
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(near(ppm, 20, row * 40 + 15, rows[row])) << row;
}

struct SharedPictureCase {
    const char* label;
    // The picture's attributes after its box.
    std::string picture;
};

class SharedPictureTest : public report_test::DesignPdfTest, public ::testing::WithParamInterface<SharedPictureCase> {};

// A picture in the page header of three sheets, from the template or from a column whose rows
// hold the same file, is one image object that every sheet shows.
TEST_P(SharedPictureTest, PictureOnEverySheetIsHeldOnce)
{
    DataPacket packet{{{"Cislo", FieldType::Int32}, {"Obrazek", FieldType::Bytes}}, {}};
    for (int n = 1; n <= 7; ++n)
        packet.rows.push_back({Variant(std::int64_t{n}), Variant(Bytes{bytesOf(bluePng)})});
    table(packet);
    const std::string pdf = exportPage(R"(<TfrxPageHeader Name="PageHeader1" Top="0" Height="40">
        <TfrxPictureView Left="0" Top="0" Width="40" Height="30" KeepAspectRatio="False" )"
                                       + GetParam().picture + R"(/></TfrxPageHeader>
        <TfrxMasterData Name="MasterData1" Top="60" Height="100" DataSetName="D">
        <TfrxMemoView Left="0" Top="0" Width="100" Height="20" Text="[D.&#34;Cislo&#34;]"/></TfrxMasterData>)");
    ASSERT_EQ(sheets(pdf), 3);
    const std::string images = toolOutput({PDFIMAGES, "-list", pdf}, folder);
    // page, num, type, width, height, color, comp, bpc, enc, interp, object ID.
    const std::regex row(R"(\n +(\d+) +\d+ +image +4 +3 +\S+ +\d+ +\d+ +\S+ +\S+ +(\d+) +\d+ )");
    std::vector<std::string> shown;
    std::vector<std::string> objects;
    for (std::sregex_iterator it(images.begin(), images.end(), row), end; it != end; ++it) {
        shown.push_back((*it)[1]);
        objects.push_back((*it)[2]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3"})) << images;
    ASSERT_FALSE(objects.empty()) << images;
    EXPECT_EQ(std::ranges::count(objects, objects.front()), 3) << images;
    for (int sheet = 1; sheet <= 3; ++sheet)
        EXPECT_TRUE(near(render(pdf, sheet), 20, 15, blue)) << sheet;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SharedPictureTest,
    ::testing::Values(SharedPictureCase{"Template", R"(Picture.PropData="0954506E67496D616765)" + bluePng + "\""},
                      SharedPictureCase{"Column", R"(DataSetName="D" DataField="Obrazek")"}),
    [](const auto& info) { return std::string(info.param.label); });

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

// A pixel's expected colour, within the tolerance.
struct ExpectedPixel {
    int x, y;
    Pixel colour;
    int tolerance = 8;
};

void expectColours(const Bitmap& ppm, const std::vector<ExpectedPixel>& pixels)
{
    for (const ExpectedPixel& p : pixels)
        EXPECT_TRUE(near(ppm, p.x, p.y, p.colour, p.tolerance));
}

// A table of text columns in the host's XML data packet form: the columns, then one row of
// attributes per row.
DataPacket textPacket(const std::vector<std::string>& columns, const std::vector<std::string>& rows)
{
    std::string xml = R"(<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)";
    for (const std::string& column : columns)
        xml += R"(<FIELD attrname=")" + column + R"(" fieldtype="string" WIDTH="40"/>)";
    xml += R"(</FIELDS><PARAMS/></METADATA><ROWDATA>)";
    for (const std::string& row : rows)
        xml += "<ROW " + row + "/>";
    return readPacket(xml + "</ROWDATA></DATAPACKET>", "data.xml");
}

// Where along the pixels from (x, y) in steps of (dx, dy) ink starts after paper.
int inkRuns(const Bitmap& ppm, int x, int y, int dx, int dy, int steps, bool (*ink)(Pixel))
{
    int runs = 0;
    bool inside = false;
    for (int i = 0; i < steps; ++i) {
        const bool now = ink(ppm.at(x + i * dx, y + i * dy));
        runs += now && !inside;
        inside = now;
    }
    return runs;
}

bool notWhite(Pixel p)
{
    return p.red < 225 || p.green < 225 || p.blue < 225;
}

// Red ink, also where a thin line covers a pixel only in part.
bool redLine(Pixel p)
{
    return p.red > 200 && p.green < 200 && p.red - p.green > 50 && std::abs(p.green - p.blue) < 30;
}

TEST_F(ReportDesignPdfTest, FrameSidesTakeTheirOwnColourStyleAndWidth)
{
    table(textPacket({"Nazev"}, {R"(Nazev="Rámeček po stranách")", R"(Nazev="Obrázek v rámečku")"}));
    // The memo's box is 20..220 × 20..80 and the picture's 20..120 × 120..180 on the first row.
    const std::string pdf = exportPage(R"(<TfrxMasterData Top="0" Height="190" DataSetName="D">
        <TfrxMemoView Left="20" Top="20" Width="200" Height="60" HAlign="haCenter" VAlign="vaCenter"
          Text="[D.&#34;Nazev&#34;]" Frame.Typ="15" Frame.Width="2" Frame.Color="0"
          Frame.LeftLine.Color="255" Frame.LeftLine.Width="4" Frame.TopLine.Color="65280"
          Frame.RightLine.Color="16711680" Frame.RightLine.Width="6" Frame.BottomLine.Style="fsDash"/>
        <TfrxPictureView Left="20" Top="120" Width="100" Height="60" KeepAspectRatio="False"
          Frame.Typ="15" Frame.Width="3" Frame.Color="255" Picture.PropData=")" + std::string("09") + "54506E67496D616765" + bluePng + R"("/>
        </TfrxMasterData>)",
                                       100, 200);
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(textLines(text[0]), (std::vector<std::string>{"Rámeček po stranách", "Obrázek v rámečku"}));
    const Bitmap ppm = render(pdf);
    expectColours(ppm, {
        // Left: red, 4 px across its line at x 20; right: blue, 6 px across x 220.
        {20, 50, red}, {18, 50, red}, {16, 50, white}, {220, 50, blue}, {222, 50, blue}, {224, 50, white},
        // Top: green in the frame's width of 2.
        {120, 20, green}, {120, 22, white},
        // The picture's frame: red on all four sides around the blue picture, on both rows.
        {20, 150, red}, {120, 150, red}, {70, 120, red}, {70, 180, red}, {70, 150, blue}, {70, 340, blue}, {20, 340, red}});
    // Bottom: black and dashed, the frame's colour and width.
    EXPECT_GT(count(ppm, 30, 80, 210, 81, dark), 40);
    EXPECT_GT(count(ppm, 30, 80, 210, 81, whiteish), 40);
    EXPECT_EQ(count(ppm, 30, 80, 210, 81, reddish), 0);
}

TEST_F(ReportDesignPdfTest, TextAtAnyAngleTurnsAboutTheObjectsCentre)
{
    table(textPacket({"Nazev"}, {R"(Nazev="ŠIKMÝ NÁPIS")"}));
    // The box is 100..300 × 100..200, its centre (200, 150).
    const std::string pdf = exportPage(R"(<TfrxMasterData Top="0" Height="300" DataSetName="D">
        <TfrxMemoView Left="100" Top="100" Width="200" Height="100" Rotation="45" Font.Height="-24"
          HAlign="haCenter" VAlign="vaCenter" Text="[D.&#34;Nazev&#34;]"/>
        <TfrxMemoView Left="100" Top="250" Width="200" Height="30" Text="Vodorovně"/>
        </TfrxMasterData>)");
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("Vodorovně"), std::string::npos) << text[0];
    // pdftotext gives turned text a letter a line, in order.
    std::string letters = toolOutput({PDFTOTEXT, "-raw", "-enc", "UTF-8", pdf, "-"}, folder);
    std::erase_if(letters, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    EXPECT_EQ(letters, "ŠIKMÝNÁPISVodorovně");
    const Bitmap ppm = render(pdf);
    // Turned counter-clockwise, the text runs up to the right through the centre: ink up and
    // right of it and down and left of it, none across the line's other diagonal.
    const auto inkAround = [&](int x, int y) { return count(ppm, x - 10, y - 10, x + 10, y + 10, dark); };
    EXPECT_GT(inkAround(200, 150), 20);
    EXPECT_GT(inkAround(235, 115), 20);
    EXPECT_GT(inkAround(165, 185), 20);
    EXPECT_EQ(inkAround(160, 110), 0);
    EXPECT_EQ(inkAround(240, 190), 0);
    // Unturned it would lie along the middle of the box.
    EXPECT_EQ(count(ppm, 110, 140, 140, 160, dark), 0);
    EXPECT_EQ(count(ppm, 260, 140, 290, 160, dark), 0);
    // The ink is as far up as it is right of the centre, as a line at 45 degrees has it.
    double sumX = 0;
    double sumY = 0;
    int n = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 200; x < 300; ++x)
            if (dark(ppm.at(x, y)) && y < 150) {
                sumX += x - 200;
                sumY += 150 - y;
                ++n;
            }
    ASSERT_GT(n, 50);
    EXPECT_NEAR(sumX / n, sumY / n, 4);
}

TEST_F(ReportDesignPdfTest, HatchedFillsDrawTheirLines)
{
    struct Case {
        const char* name;
        const char* attributes;
        // Ink runs down the box's middle, across it, along its falling and its rising diagonal.
        bool down, across, falling, rising;
    };
    const std::vector<Case> cases{
        {"horizontal", R"(Color="255" BrushStyle="bsHorizontal")", true, false, true, true},
        {"vertical", R"(Color="255" BrushStyle="bsVertical")", false, true, true, true},
        {"falling diagonal", R"(Color="255" BrushStyle="bsFDiagonal")", true, true, false, true},
        {"rising diagonal", R"(Color="255" BrushStyle="bsBDiagonal")", true, true, true, false},
        {"cross", R"(Color="255" BrushStyle="bsCross")", true, true, true, true},
        {"diagonal cross", R"(Color="255" BrushStyle="bsDiagCross")", true, true, true, true},
    };
    std::string memos;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // 80 px boxes, 100 px apart.
        memos += "<TfrxMemoView Left=\"" + std::to_string(10 + 100 * (i % 3)) + "\" Top=\"" + std::to_string(10 + 100 * (i / 3))
                 + "\" Width=\"80\" Height=\"80\" " + cases[i].attributes + " Text=\"\"/>";
    }
    table(textPacket({"Nazev"}, {R"(Nazev="Šrafy")"}));
    const std::string pdf = exportPage(R"(<TfrxReportTitle Top="0" Height="210">)" + memos + R"(</TfrxReportTitle>
        <TfrxMasterData Top="220" Height="20" DataSetName="D"><TfrxMemoView Width="200" Height="20" Text="[D.&#34;Nazev&#34;]"/></TfrxMasterData>
        <TfrxReportSummary Top="250" Height="120">
          <TfrxMemoView Left="10" Top="0" Width="80" Height="80" Fill.BackColor="65535" Fill.Style="bsCross" Fill.ForeColor="16711680" Text=""/>
          <TfrxShapeView Left="110" Top="0" Width="80" Height="80" Shape="skEllipse" Color="255" BrushStyle="bsCross" Frame.Width="0"/>
        </TfrxReportSummary>)");
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(textLines(text[0]), std::vector<std::string>{"Šrafy"});
    const Bitmap ppm = render(pdf);
    // Lines 8 px apart cross 78 px at least nine times; a run along them crosses none.
    const auto lined = [](int runs) {
        EXPECT_TRUE(runs >= 9 || runs <= 1) << runs;
        return runs >= 9;
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const int left = 10 + 100 * static_cast<int>(i % 3);
        const int top = 10 + 100 * static_cast<int>(i / 3);
        EXPECT_EQ(lined(inkRuns(ppm, left + 41, top + 1, 0, 1, 78, redLine)), c.down);
        EXPECT_EQ(lined(inkRuns(ppm, left + 1, top + 41, 1, 0, 78, redLine)), c.across);
        EXPECT_EQ(lined(inkRuns(ppm, left + 1, top + 1, 1, 1, 78, redLine)), c.falling);
        EXPECT_EQ(lined(inkRuns(ppm, left + 1, top + 78, 1, -1, 78, redLine)), c.rising);
        // Nothing is filled between the lines.
        EXPECT_GT(count(ppm, left, top, left + 80, top + 80, whiteish), 1500);
        EXPECT_TRUE(near(ppm, left + 95, top + 40, white));
    }
    // The newer fill in the summary, below the title and the row: blue lines over yellow.
    const int top = 230;
    const auto blueLine = [](Pixel p) { return p.blue > 150 && p.red < 200 && p.green < 200; };
    EXPECT_TRUE(lined(inkRuns(ppm, 51, top + 1, 0, 1, 78, blueLine)));
    EXPECT_TRUE(lined(inkRuns(ppm, 11, top + 41, 1, 0, 78, blueLine)));
    EXPECT_TRUE(near(ppm, 16, top + 8, {255, 255, 0}));
    // The ellipse's hatch stays within it: its box's corners stay white.
    EXPECT_TRUE(lined(inkRuns(ppm, 151, top + 1, 0, 1, 78, redLine)));
    EXPECT_EQ(count(ppm, 110, top, 120, top + 10, notWhite), 0);
    EXPECT_EQ(count(ppm, 180, top + 70, 190, top + 80, notWhite), 0);
}

// A hatched box far larger than the sheet draws its lines only on the sheet.
TEST_F(ReportDesignPdfTest, HatchOfAHugeBoxStaysOnTheSheet)
{
    table(textPacket({"Nazev"}, {R"(Nazev="Obří šrafy")"}));
    const std::string pdf = exportPage(R"(<TfrxReportTitle Top="0" Height="100">
        <TfrxShapeView Left="0" Top="20" Width="1e9" Height="1e9" Color="255" BrushStyle="bsDiagCross" Frame.Width="0"/>
        </TfrxReportTitle>
        <TfrxMasterData Top="120" Height="20" DataSetName="D"><TfrxMemoView Width="200" Height="20" Text="[D.&#34;Nazev&#34;]"/></TfrxMasterData>)");
    EXPECT_EQ(sheets(pdf), 1);
    EXPECT_LT(std::filesystem::file_size(pdf), 200000u);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("Obří šrafy"), std::string::npos) << text[0];
    const Bitmap ppm = render(pdf);
    EXPECT_GE(inkRuns(ppm, 1, 300, 1, 0, 370, redLine), 40);
    EXPECT_GE(inkRuns(ppm, 200, 21, 0, 1, 350, redLine), 40);
}

TEST_F(ReportDesignPdfTest, DropShadowFillsTheStripsAtTheRightAndBottom)
{
    table(textPacket({"Nazev"}, {R"(Nazev="Se stínem")"}));
    // The first box is 20..220 × 20..80 with a blue shadow 6 px wide, the second 20..220 ×
    // 120..180 with the designer's default shadow, black and 4 px wide.
    const std::string pdf = exportPage(R"(<TfrxMasterData Top="0" Height="200" DataSetName="D">
        <TfrxMemoView Left="20" Top="20" Width="200" Height="60" Color="65535" Frame.Typ="15" Frame.Color="255"
          Frame.DropShadow="True" Frame.ShadowWidth="6" Frame.ShadowColor="16711680" Text="[D.&#34;Nazev&#34;]"/>
        <TfrxMemoView Left="20" Top="120" Width="200" Height="60" Frame.DropShadow="True" Text="Výchozí stín"/>
        </TfrxMasterData>)");
    EXPECT_EQ(sheets(pdf), 1);
    const std::vector<std::string> text = pages(pdf);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(textLines(text[0]), (std::vector<std::string>{"Se stínem", "Výchozí stín"}));
    const Bitmap ppm = render(pdf);
    const Pixel yellow{255, 255, 0};
    const Pixel black{0, 0, 0};
    expectColours(ppm, {
        // The object keeps 20..214 × 20..74: its fill, and its red frame at the shadow's edge.
        {100, 60, yellow}, {210, 70, yellow}, {214, 50, red, 100}, {100, 74, red, 100},
        // The shadow: the object's box moved 6 px right and down, where the object leaves it.
        {217, 50, blue}, {219, 78, blue}, {100, 77, blue}, {28, 78, blue},
        {217, 23, white}, {23, 78, white}, {222, 50, white}, {100, 82, white},
        // The default: black strips of 4 px; no frame, no fill.
        {218, 150, black}, {100, 178, black}, {215, 150, white}, {100, 175, white}, {218, 122, white}, {22, 178, white}});
}

} // namespace
