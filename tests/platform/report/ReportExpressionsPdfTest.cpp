// A template that computes: report variables, Line# restarting per master row, totals of data
// bands in group footers and footers, a group condition built by a function, money
// formats and a highlight; totals in group conditions, filters, highlights and variables;
// prepared, exported to PDF and read back with poppler.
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

// Totals outside memo texts: a template's bands (and variables) over five rows of "D", with the
// lines its sheet prints in order.
struct TotalsCase {
    const char* label;
    std::string variables;
    std::string bands;
    std::vector<std::string> lines;
};

void PrintTo(const TotalsCase& row, std::ostream* out)
{
    *out << row.label;
}

class ReportTotalsPdfTest : public test_support::UiApplicationTest, public ::testing::WithParamInterface<TotalsCase> {
protected:
    void SetUp() override
    {
        report_test::openTable(rows, {{{"Nazev", FieldType::String, 10}, {"Skupina", FieldType::String, 10}, {"Cena", FieldType::Int32}},
                                      {{Variant("A"), Variant("x"), Variant(std::int64_t{10})},
                                       {Variant("B"), Variant("x"), Variant(std::int64_t{20})},
                                       {Variant("C"), Variant("y"), Variant(std::int64_t{30})},
                                       {Variant("D"), Variant("y"), Variant(std::int64_t{40})},
                                       {Variant("E"), Variant("y"), Variant(std::int64_t{50})}}});
        links.add("D", &rows);
    }

    ClientDataSet rows;
    DataLinks links;
    test_support::TempFolder folder;
};

TEST_P(ReportTotalsPdfTest, PrintsTheTotalsWhereTheyAreRead)
{
    const TotalsCase& row = GetParam();
    const std::string xml = "<?xml version=\"1.0\"?><TfrxReport><Variables>" + row.variables
                            + R"(</Variables><TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="250" LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0">)"
                            + row.bands + "</TfrxReportPage></TfrxReport>";
    const std::string pdf = (folder.path() / "soucty.pdf").string();
    exportPdf(layoutReport(parseTemplate(xml, "soucty.fr3"), links, DateTime()), pdf);
    EXPECT_TRUE(std::regex_search(toolOutput({PDFINFO, pdf}, folder), std::regex(R"(\nPages: +1\n)")));

    std::vector<std::string> printed;
    std::istringstream in(toolOutput({PDFTOTEXT, "-layout", "-enc", "UTF-8", pdf, "-"}, folder));
    for (std::string line; std::getline(in, line);) {
        line = std::regex_replace(line, std::regex(" +"), " ");
        line = std::regex_replace(line, std::regex("^ | $|\f"), "");
        if (!line.empty())
            printed.push_back(line);
    }
    EXPECT_EQ(printed, row.lines);
    for (const std::string& line : printed)
        for (const char* mark : {"[", "]", "<", ">", "SUM", "COUNT", "IIF", "Soucet"})
            EXPECT_EQ(line.find(mark), std::string::npos) << mark << " in " << line;
}

const std::string dataBand = R"(<TfrxMasterData Name="MasterData1" Top="100" Height="20" DataSetName="D")";
const std::string rowMemo = memo(0, 300, "[D.&quot;Nazev&quot;] [D.&quot;Cena&quot;]");
const std::string price = "&lt;D.&quot;Cena&quot;&gt;";
// The running total of the rows printed before the current one, split at 30.
const std::string firstOrFurther = "IIF(SUM(" + price + ", MasterData1, 2) &lt; 30, 'první', 'další')";

INSTANTIATE_TEST_SUITE_P(Forms, ReportTotalsPdfTest, ::testing::Values(
    // The header reads the condition before its row: rows A and B start at 0 and 10, C at 30.
    TotalsCase{"GroupConditionRunningTotal", "",
               R"(<TfrxGroupHeader Name="GroupHeader1" Top="50" Height="20" Condition=")" + firstOrFurther + "\">"
                   + memo(0, 300, "Od [D.&quot;Nazev&quot;]") + "</TfrxGroupHeader>" + dataBand + ">" + rowMemo
                   + R"(</TfrxMasterData><TfrxGroupFooter Name="GroupFooter1" Top="150" Height="20">)"
                   + memo(0, 300, "[COUNT(MasterData1)] ř. [SUM(" + price + ", MasterData1)]") + "</TfrxGroupFooter>",
               {"Od A", "A 10", "B 20", "2 ř. 30", "Od C", "C 30", "D 40", "E 50", "3 ř. 120"}},
    // The same through a variable, in square brackets.
    TotalsCase{"GroupConditionThroughVariable", R"(<item Name="Cast" Value=")" + firstOrFurther + "\"/>",
               R"(<TfrxGroupHeader Name="GroupHeader1" Top="50" Height="20" Condition="[Cast]">)"
                   + memo(0, 300, "[Cast] od [D.&quot;Nazev&quot;]") + "</TfrxGroupHeader>" + dataBand + ">" + rowMemo
                   + "</TfrxMasterData>",
               {"první od A", "A 10", "B 20", "další od C", "C 30", "D 40", "E 50"}},
    // Without the running flag a header's count is of the rows since it printed last: 0 at A, the
    // group's rows at the following rows, and at the next header the rows of the group before.
    TotalsCase{"GroupConditionCountSinceTheHeader", "",
               R"(<TfrxGroupHeader Name="GroupHeader1" Top="50" Height="20" Condition="COUNT(MasterData1) &gt;= 2">)"
                   + memo(0, 300, "Skupina po [COUNT(MasterData1)]") + "</TfrxGroupHeader>" + dataBand + ">" + rowMemo
                   + R"(</TfrxMasterData><TfrxGroupFooter Name="GroupFooter1" Top="150" Height="20">)"
                   + memo(0, 300, "Konec [D.&quot;Nazev&quot;]") + "</TfrxGroupFooter>",
               {"Skupina po 0", "A 10", "B 20", "Konec B", "Skupina po 2", "C 30", "Konec C", "Skupina po 1", "D 40",
                "E 50", "Konec E"}},
    // The filter reads the running total before the row: A, B and C pass (0, 10, 30), D and E not
    // (60); each group's footer has the group's last printed row.
    TotalsCase{"FilterRunningTotal", "",
               R"(<TfrxGroupHeader Name="GroupHeader1" Top="50" Height="20" Condition="&lt;D.&quot;Skupina&quot;&gt;">)"
                   + memo(0, 300, "Skupina [D.&quot;Skupina&quot;]") + "</TfrxGroupHeader>" + dataBand
                   + " Filter=\"SUM(" + price + ", MasterData1, 2) &lt; 60\">" + rowMemo
                   + R"(</TfrxMasterData><TfrxGroupFooter Name="GroupFooter1" Top="150" Height="20">)"
                   + memo(0, 300, "Konec [D.&quot;Nazev&quot;] po [SUM(" + price + ", MasterData1)]")
                   + R"(</TfrxGroupFooter><TfrxFooter Name="Footer1" Top="200" Height="20">)"
                   + memo(0, 300, "Celkem [COUNT(MasterData1)] ř. [SUM(" + price + ", MasterData1)]") + "</TfrxFooter>",
               {"Skupina x", "A 10", "B 20", "Konec B po 30", "Skupina y", "C 30", "Konec C po 30", "Celkem 3 ř. 60"}},
    // A row that the filter leaves out after the last group's last row: the footer still has
    // that row.
    TotalsCase{"GroupFooterAfterFilteredRows", "",
               R"(<TfrxGroupHeader Name="GroupHeader1" Top="50" Height="20" Condition="&lt;D.&quot;Skupina&quot;&gt;">)"
                   + memo(0, 300, "Skupina [D.&quot;Skupina&quot;]") + "</TfrxGroupHeader>" + dataBand
                   + " Filter=\"" + price + " &lt;&gt; 50\">" + rowMemo
                   + R"(</TfrxMasterData><TfrxGroupFooter Name="GroupFooter1" Top="150" Height="20">)"
                   + memo(0, 300, "Konec [D.&quot;Nazev&quot;] po [SUM(" + price + ", MasterData1)]") + "</TfrxGroupFooter>",
               {"Skupina x", "A 10", "B 20", "Konec B po 30", "Skupina y", "C 30", "D 40", "Konec D po 70"}},
    // Variables naming totals and each other, one with blanks in angle brackets, read in a footer.
    TotalsCase{"VariablesInAFooter",
               "<item Name=\"Soucet\" Value=\"SUM(" + price + ", MasterData1)\"/><item Name=\"Počet řádků\" Value=\"COUNT(MasterData1)\"/>"
                   "<item Name=\"Prumer\" Value=\"&lt;Soucet&gt; / &lt;Počet řádků&gt;\"/><item Name=\"Nejvic\" Value=\"MAX(" + price
                   + ", MasterData1)\"/>",
               dataBand + ">" + rowMemo + R"(</TfrxMasterData><TfrxFooter Name="Footer1" Top="200" Height="20">)"
                   + memo(0, 370, "Celkem [Soucet] za [&lt;Počet řádků&gt;] ř., průměr [Prumer], nejvíc [Nejvic]") + "</TfrxFooter>",
               {"A 10", "B 20", "C 30", "D 40", "E 50", "Celkem 150 za 5 ř., průměr 30, nejvíc 50"}},
    // Aggregates that name no data band: a group footer's over the group's rows, a footer's over
    // its data band's.
    TotalsCase{"GroupFooterAndFooterWithoutBand", "",
               R"(<TfrxGroupHeader Name="GroupHeader1" Top="50" Height="20" Condition="&lt;D.&quot;Skupina&quot;&gt;">)"
                   + memo(0, 300, "Skupina [D.&quot;Skupina&quot;]") + "</TfrxGroupHeader>" + dataBand + ">" + rowMemo
                   + R"(</TfrxMasterData><TfrxGroupFooter Name="GroupFooter1" Top="150" Height="20">)"
                   + memo(0, 300, "[Count] ř. [Sum(" + price + ")] [Max(" + price + ")]")
                   + R"(</TfrxGroupFooter><TfrxFooter Name="Footer1" Top="200" Height="20">)"
                   + memo(0, 300, "Celkem [COUNT()] ř. [Avg(" + price + ")] [Min(" + price + " * 2)]") + "</TfrxFooter>",
               {"Skupina x", "A 10", "B 20", "2 ř. 30 20", "Skupina y", "C 30", "D 40", "E 50", "3 ř. 120 50",
                "Celkem 5 ř. 30 20"}},
    // A detail band's footer counts the detail's rows of each master row, the master's footer the
    // master's rows; the summary the report's master rows.
    TotalsCase{"DetailFooterAndSummaryWithoutBand", "",
               R"(<TfrxMasterData Name="MasterData1" Top="20" Height="20" RowCount="2">)" + memo(0, 300, "Hlavní [Line#]")
                   + R"(</TfrxMasterData><TfrxDetailData Name="DetailData1" Top="50" Height="20" DataSetName="D">)"
                   + rowMemo + R"(</TfrxDetailData><TfrxFooter Name="Footer1" Top="80" Height="20">)"
                   + memo(0, 300, "[Count] položek [Sum(" + price + ")]")
                   + R"(</TfrxFooter><TfrxFooter Name="Footer2" Top="110" Height="20">)" + memo(0, 300, "[Count] hlavních")
                   + R"(</TfrxFooter><TfrxReportSummary Name="ReportSummary1" Top="140" Height="20">)"
                   + memo(0, 300, "Souhrn [Count]") + "</TfrxReportSummary>",
               {"Hlavní 1", "A 10", "B 20", "C 30", "D 40", "E 50", "5 položek 150", "Hlavní 2", "A 10", "B 20", "C 30",
                "D 40", "E 50", "5 položek 150", "2 hlavních", "Souhrn 2"}}));

// A highlight whose condition reads the running count with the row: from the third row on (the
// running totals 60, 100 and 150) the total is filled yellow and printed red.
TEST_F(ReportExpressionsPdfTest, HighlightReadsTheTotal)
{
    ClientDataSet prices;
    report_test::openTable(prices, {{{"Cena", FieldType::Int32}}, {{Variant(std::int64_t{10})}, {Variant(std::int64_t{20})},
                                                                   {Variant(std::int64_t{30})}, {Variant(std::int64_t{40})},
                                                                   {Variant(std::int64_t{50})}}});
    links.add("D", &prices);
    const std::string xml = R"(<?xml version="1.0"?><TfrxReport><TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="100" LeftMargin="0" RightMargin="0" TopMargin="0" BottomMargin="0">
        <TfrxMasterData Name="MasterData1" Top="0" Height="20" DataSetName="D">)"
                            + memo(0, 200, "Řádek za [D.&quot;Cena&quot;]")
                            + R"(<TfrxMemoView Left="200" Top="0" Width="100" Height="20" GapX="0" GapY="0" Text="[SUM()" + price
                            + R"(, MasterData1, 2)]"><Highlights><item Condition="COUNT(MasterData1, 2) &gt;= 3" Font.Color="255" Fill.BackColor="65535"/></Highlights></TfrxMemoView>
        </TfrxMasterData></TfrxReportPage></TfrxReport>)";
    const PreparedReport prepared = layoutReport(parseTemplate(xml, "zvyrazneni.fr3"), links, DateTime());
    std::vector<std::string> red;
    for (const PageItem& item : prepared.pages.at(0).items)
        if (const auto* run = std::get_if<TextRun>(&item); run != nullptr && run->font.color == Color{255, 0, 0})
            red.push_back(run->text);
    EXPECT_EQ(red, (std::vector<std::string>{"60", "100", "150"}));

    const std::string pdf = (folder.path() / "zvyrazneni.pdf").string();
    exportPdf(prepared, pdf);
    const std::string text = toolOutput({PDFTOTEXT, "-layout", "-enc", "UTF-8", pdf, "-"}, folder);
    for (const char* line : {R"(Řádek za 10 +10\s)", R"(Řádek za 20 +30\s)", R"(Řádek za 30 +60\s)", R"(Řádek za 40 +100\s)",
                             R"(Řádek za 50 +150\s)"})
        EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << " in\n" << text;
    EXPECT_EQ(text.find("SUM"), std::string::npos) << text;

    // At 96 dpi a pixel is a page unit: row n (from 0) runs from 20n down, the total 200 across.
    const std::string base = (folder.path() / "zvyrazneni").string();
    ASSERT_EQ(runAndWait({PDFTOPPM, "-r", "96", "-singlefile", pdf, base}), 0);
    const report_test::Bitmap ppm(test_support::readBytes(base + ".ppm"));
    for (int n = 0; n < 5; ++n) {
        const Pixel p = ppm.at(295, 20 * n + 2);
        EXPECT_EQ(p.red > 240 && p.green > 240 && p.blue < 30, n >= 2) << n << ": " << p.red << " " << p.green << " " << p.blue;
    }
}

} // namespace
