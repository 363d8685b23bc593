// A template that computes: report variables, Line# restarting per master row, totals of data
// bands in group footers and footers, a group condition built by a function, money
// formats and a highlight; prepared, exported to PDF and read back with poppler.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <regex>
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
using report_test::Pixel;
using report_test::toolOutput;

// A memo 20 pixels high without gaps; `text` is written as it would be in the XML.
std::string memo(double left, double width, const std::string& text, const std::string& more = {})
{
    return "<TfrxMemoView Left=\"" + std::to_string(left) + "\" Top=\"0\" Width=\"" + std::to_string(width)
           + R"(" Height="20" GapX="0" GapY="0" )" + more + " Text=\"" + text + "\"/>";
}

const std::string moneyFormat = R"(DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2m")";
const std::string cena = "&lt;Polozky.&quot;Cena&quot;&gt;";

const std::string invoice = R"x(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport ScriptText.Text="begin end.">
  <Variables>
    <item Name=" Faktura"/>
    <item Name="Dodavatel" Value="'Žluťoučký kůň'"/>
    <item Name="Splatnost" Value="EncodeDate(2024, 3, 15)"/>
    <item Name="Sazba" Value="21"/>
    <item Name="CopyName0" Value="'Originál'"/>
  </Variables>
  <TfrxReportPage Name="Page1" PaperWidth="150" PaperHeight="200" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="20">)x"
    + memo(0, 500, "Dodavatel: [Dodavatel], splatnost [Splatnost], DPH [&lt;Sazba&gt; + 0] %, [CopyName#]") + R"x(
    </TfrxReportTitle>
    <TfrxGroupHeader Name="GroupHeader1" Top="30" Height="20" Condition="Copy(&lt;Polozky.&quot;Skupina&quot;&gt;, 1, 1)">)x"
    + memo(0, 300, "Skupina [Polozky.&quot;Skupina&quot;]") + R"x(
    </TfrxGroupHeader>
    <TfrxMasterData Name="MasterData1" Top="60" Height="20" DataSetName="Polozky">)x"
    + memo(0, 250, "[Line#]. [UpperCase(&lt;Polozky.&quot;Nazev&quot;&gt;)]")
    + R"x(<TfrxMemoView Left="300" Top="0" Width="120" Height="20" GapX="0" GapY="0" )x" + moneyFormat
    + R"x( Text="[Polozky.&quot;Cena&quot;]"><Highlights><item Condition="Value &gt; 25" Font.Color="255" Font.Height="-13" Font.Name="Arial" Font.Style="1" Fill.BackColor="65535"/></Highlights></TfrxMemoView>
    </TfrxMasterData>
    <TfrxDetailData Name="DetailData1" Top="90" Height="20" DataSetName="Poznamky">)x"
    + memo(40, 300, "[LINE#]) [Poznamky.&quot;Text&quot;]") + R"x(
    </TfrxDetailData>
    <TfrxFooter Name="Footer2" Top="115" Height="20">)x"
    + memo(40, 300, "[COUNT(DetailData1)] poznámky") + R"x(
    </TfrxFooter>
    <TfrxGroupFooter Name="GroupFooter1" Top="140" Height="20">)x"
    + memo(0, 150, "Součet [Polozky.&quot;Skupina&quot;]:") + memo(150, 120, "[SUM(" + cena + ", MasterData1)]", moneyFormat)
    + memo(270, 100, "[COUNT(MasterData1)] ks") + memo(370, 150, "[SUM(" + cena + ", MasterData1, 2)]", moneyFormat) + R"x(
    </TfrxGroupFooter>
    <TfrxFooter Name="Footer1" Top="170" Height="20">)x"
    + memo(0, 150, "Celkem:") + memo(150, 120, "[SUM(" + cena + ", MasterData1)]", moneyFormat)
    + memo(270, 250, "[AVG(" + cena + ", MasterData1)] / [MIN(" + cena + ", MasterData1)] / [MAX(" + cena + ", MasterData1)]", moneyFormat)
    + R"x(
    </TfrxFooter>
  </TfrxReportPage>
</TfrxReport>)x";

class ReportExpressionsPdfTest : public test_support::UiApplicationTest {
protected:
    void SetUp() override
    {
        report_test::openTable(items, {{{"Nazev", FieldType::String, 20}, {"Skupina", FieldType::String, 20}, {"Cena", FieldType::Currency}},
                                       {{Variant("Škoda"), Variant("Auta"), Variant(Currency::fromUnits(100000))},
                                        {Variant("Tatra"), Variant("Auta"), Variant(Currency::fromUnits(205000))},
                                        {Variant("Byt 2+1"), Variant("Byty"), Variant(Currency::fromUnits(300000))}}});
        report_test::openTable(notes, {{{"Text", FieldType::String, 20}}, {{Variant("první")}, {Variant("druhá")}}});
        links.add("Polozky", &items);
        links.add("Poznamky", &notes);
    }

    ClientDataSet items;
    ClientDataSet notes;
    DataLinks links;
    test_support::TempFolder folder;
};

TEST_F(ReportExpressionsPdfTest, PrintsComputedValues)
{
    const PreparedReport prepared = layoutReport(parseTemplate(invoice, "faktura.fr3"), links, DateTime());

    // The highlight turns the price over 25 red and bold; the others keep the memo's font.
    int highlighted = 0;
    for (const PageItem& item : prepared.pages.at(0).items) {
        const auto* run = std::get_if<TextRun>(&item);
        if (run == nullptr || run->text.find(" Kč") == std::string::npos || run->box.left < 300)
            continue;
        const bool over = run->text == "30,00 Kč";
        EXPECT_EQ(run->font.color, over ? (Color{255, 0, 0}) : Color()) << run->text;
        EXPECT_EQ(run->font.bold, over) << run->text;
        highlighted += over;
    }
    EXPECT_EQ(highlighted, 1);

    const std::string pdf = (folder.path() / "faktura.pdf").string();
    exportPdf(prepared, pdf);
    EXPECT_TRUE(std::regex_search(toolOutput({PDFINFO, pdf}, folder), std::regex(R"(\nPages: +1\n)")));

    const std::string text = toolOutput({PDFTOTEXT, "-layout", "-enc", "UTF-8", pdf, "-"}, folder);
    // pdftotext keeps the order of the lines; blanks between memos vary with their places.
    const std::vector<std::string> expected = {
        R"(Dodavatel: Žluťoučký kůň, splatnost 15\.03\.2024, DPH 21 %, Originál)",
        R"(Skupina Auta)",
        R"(1\. ŠKODA +10,00 Kč)",
        R"(1\) první)",
        R"(2\) druhá)",
        R"(2 poznámky)",
        R"(2\. TATRA +20,50 Kč)",
        R"(1\) první)",
        R"(2\) druhá)",
        R"(2 poznámky)",
        R"(Součet Auta: +30,50 Kč +2 ks +30,50 Kč)",
        R"(Skupina Byty)",
        R"(3\. BYT 2\+1 +30,00 Kč)",
        R"(1\) první)",
        R"(2\) druhá)",
        R"(2 poznámky)",
        R"(Součet Byty: +30,00 Kč +1 ks +60,50 Kč)",
        R"(Celkem: +60,50 Kč +20,17 Kč / 10,00 Kč / 30,00 Kč)",
    };
    std::string pattern;
    for (const std::string& line : expected)
        pattern += "\\s*" + line + "\\s*\n";
    EXPECT_TRUE(std::regex_search(text, std::regex(pattern))) << text;
    for (const char* mark : {"[", "]", "<", ">", "SUM", "COUNT", "Line", "LINE", "CopyName"})
        EXPECT_EQ(text.find(mark), std::string::npos) << mark << " in\n" << text;

    // The highlighted price is filled yellow; the others are not filled. At 96 dpi a pixel of
    // the bitmap is a page unit: the rows of the master band start 77.8 (1), 157.8 (2) and 277.8
    // (3) units down, the price memo 337.8 units across.
    const std::string base = (folder.path() / "faktura").string();
    ASSERT_EQ(runAndWait({PDFTOPPM, "-r", "96", "-singlefile", pdf, base}), 0);
    const std::string ppm = test_support::readBytes(base + ".ppm");
    const auto colour = [&](int x, int y) {
        const Pixel p = report_test::pixelAt(ppm, x, y);
        return std::to_string(p.red / 16) + " " + std::to_string(p.green / 16) + " " + std::to_string(p.blue / 16);
    };
    EXPECT_EQ(colour(450, 295), "15 15 0");
    EXPECT_EQ(colour(450, 95), "15 15 15");
    EXPECT_EQ(colour(450, 175), "15 15 15");
}

} // namespace
