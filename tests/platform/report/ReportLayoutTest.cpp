// Laying templates out into prepared pages: band order, page breaks, data bands over their
// datasets, groups, details, child bands, page numbers, and the items a memo becomes.
#include "platform/report/ReportLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/dataset/DataSource.h"
#include "platform/report/DataLinks.h"
#include "platform/report/TemplateLoader.h"
#include "tests/platform/report/ReportTestData.h"

namespace {

using namespace platform;
using Texts = std::vector<std::string>;

// Millimetres in pixels at 96 dpi.
double mm(double value)
{
    return value * 96 / 25.4;
}

// A memo at the band's top left, 20 pixels high, without gaps, showing `text` ('"' is written
// for the template as &#34;).
std::string memo(const std::string& text, const std::string& more = {})
{
    std::string escaped;
    for (char c : text)
        escaped += c == '"' ? std::string("&#34;") : std::string(1, c);
    return R"(<TfrxMemoView Left="0" Top="0" Width="200" Height="20" GapX="0" GapY="0" )" + more + R"( Text=")" + escaped
           + R"("/>)";
}

std::string band(const std::string& kind, double top, double height, const std::string& content,
                 const std::string& attributes = {})
{
    return "<Tfrx" + kind + " Top=\"" + std::to_string(top)
           + "\" Height=\"" + std::to_string(height) + "\" " + attributes + ">" + content + "</Tfrx" + kind + ">";
}

// A template of one page, 100 mm high with margins of 10 mm, holding the bands.
ReportTemplate page(const std::string& bands, const std::string& paper = R"(PaperHeight="100")")
{
    return parseTemplate(R"(<?xml version="1.0"?><TfrxReport><TfrxReportPage PaperWidth="100" )" + paper
                             + R"( LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">)" + bands
                             + "</TfrxReportPage></TfrxReport>",
                         "test.fr3");
}

Texts texts(const PreparedPage& page)
{
    Texts result;
    for (const PageItem& item : page.items)
        if (const auto* run = std::get_if<TextRun>(&item))
            result.push_back(run->text);
    return result;
}

std::vector<Texts> pageTexts(const PreparedReport& report)
{
    std::vector<Texts> result;
    for (const PreparedPage& page : report.pages)
        result.push_back(texts(page));
    return result;
}

const TextRun& run(const PreparedPage& page, const std::string& text)
{
    for (const PageItem& item : page.items)
        if (const auto* r = std::get_if<TextRun>(&item); r && r->text == text)
            return *r;
    throw std::runtime_error("no text " + text);
}

class ReportLayoutTest : public ::testing::Test {
protected:
    PreparedReport layout(const ReportTemplate& t) { return layoutReport(t, links, DateTime()); }

    // A dataset bound as "D" with a text column per name, one row per list of texts.
    void table(const std::vector<std::string>& columns, const std::vector<Texts>& rows)
    {
        DataPacket packet;
        for (const std::string& name : columns)
            packet.fields.push_back({name, FieldType::String, 20});
        for (const Texts& row : rows)
            packet.rows.push_back(std::vector<Variant>(row.begin(), row.end()));
        report_test::openTable(data, packet);
        links.add("D", &data);
    }

    ClientDataSet data;
    DataLinks links;
};

TEST_F(ReportLayoutTest, BandsGoDownThePageInTheirOrder)
{
    // Written out of order; the designer's places do not matter for these kinds.
    const PreparedReport report = layout(page(
        band("ReportSummary", 10, 20, memo("souhrn")) + band("MasterData", 20, 15, memo("řádek"), R"(RowCount="2")")
        + band("PageFooter", 30, 25, memo("pata stránky")) + band("ReportTitle", 40, 30, memo("titul"))
        + band("Footer", 50, 20, memo("pata")) + band("PageHeader", 60, 20, memo("hlavička stránky"))
        + band("Header", 5, 20, memo("hlavička"))));
    ASSERT_EQ(report.pages.size(), 1u);
    const PreparedPage& sheet = report.pages[0];
    EXPECT_DOUBLE_EQ(sheet.width, mm(100));
    EXPECT_DOUBLE_EQ(sheet.height, mm(100));
    EXPECT_EQ(texts(sheet), (Texts{"titul", "hlavička stránky", "hlavička", "řádek", "řádek", "pata", "souhrn", "pata stránky"}));
    const std::vector<std::pair<std::size_t, double>> tops = {
        {0, mm(10)}, {1, mm(10) + 30}, {2, mm(10) + 50}, {3, mm(10) + 70}, {4, mm(10) + 85},
        {5, mm(10) + 100}, {6, mm(10) + 120}, {7, mm(90) - 25}};
    std::vector<double> actual;
    for (const PageItem& item : sheet.items)
        actual.push_back(std::get<TextRun>(item).box.top);
    ASSERT_EQ(actual.size(), tops.size());
    for (const auto& [index, top] : tops) {
        EXPECT_NEAR(actual[index], top, 1e-9) << index;
        EXPECT_NEAR(std::get<TextRun>(sheet.items[index]).box.left, mm(10), 1e-9) << index;
    }
}

TEST_F(ReportLayoutTest, BandThatDoesNotFitStartsNewSheetWithPageNumbers)
{
    // Room between the page header (ending 10 mm + 20 px) and the footer (from 90 mm - 20 px):
    // 80 mm - 40 px = 262.36 px, so 13 rows of 20 px on a sheet.
    table({"Cislo"}, [] {
        std::vector<Texts> rows;
        for (int i = 1; i <= 30; ++i)
            rows.push_back({std::to_string(i)});
        return rows;
    }());
    const PreparedReport report = layout(page(
        band("PageHeader", 0, 20, memo("Seznam")) + band("MasterData", 30, 20, memo("[D.\"Cislo\"]"), R"(DataSetName="D")")
        + band("PageFooter", 60, 20, memo("Strana [Page] z [TotalPages]"))));
    ASSERT_EQ(report.pages.size(), 3u);
    int row = 1;
    for (std::size_t p = 0; p < 3; ++p) {
        const Texts t = texts(report.pages[p]);
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t.front(), "Seznam");
        EXPECT_EQ(t.back(), "Strana " + std::to_string(p + 1) + " z 3");
        const std::size_t expectedRows = p < 2 ? 13 : 4;
        ASSERT_EQ(t.size(), expectedRows + 2) << p;
        for (std::size_t i = 1; i + 1 < t.size(); ++i)
            EXPECT_EQ(t[i], std::to_string(row++));
        EXPECT_NEAR(run(report.pages[p], "Seznam").box.top, mm(10), 1e-9);
    }
    EXPECT_EQ(data.FieldByName("Cislo").AsString(), "1");
}

TEST_F(ReportLayoutTest, StartNewPagePutsEveryFurtherRowOnItsOwnSheet)
{
    table({"Jmeno"}, {{"Adam"}, {"Bára"}, {"Cyril"}});
    const PreparedReport report = layout(page(
        band("ReportTitle", 0, 20, memo("titul")) + band("PageHeader", 5, 20, memo("hlavička"))
        + band("MasterData", 30, 20, memo("[D.\"Jmeno\"]"), R"(DataSetName="D" StartNewPage="True")")));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"titul", "hlavička", "Adam"}, {"hlavička", "Bára"}, {"hlavička", "Cyril"}}));
}

TEST_F(ReportLayoutTest, BandTallerThanThePageStillPrints)
{
    const PreparedReport report = layout(page(
        band("PageHeader", 0, 20, memo("hlavička")) + band("MasterData", 30, 500, memo("vysoký"), R"(RowCount="2")")));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"hlavička", "vysoký"}, {"hlavička", "vysoký"}}));
}

TEST_F(ReportLayoutTest, EmptyDataSetPrintsNeitherHeaderNorFooter)
{
    table({"Jmeno"}, {});
    const PreparedReport report = layout(page(
        band("Header", 0, 20, memo("hlavička")) + band("MasterData", 10, 20, memo("[D.\"Jmeno\"]"), R"(DataSetName="D" RowCount="5")")
        + band("Footer", 20, 20, memo("pata")) + band("ReportSummary", 30, 20, memo("konec"))));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"konec"}}));
}

TEST_F(ReportLayoutTest, DataBandWithoutLinkedDataSetPrintsRowCountTimes)
{
    const PreparedReport report = layout(page(
        band("MasterData", 10, 20, memo("a"), R"(DataSetName="Nepropojeno" RowCount="2")")
        + band("MasterData", 20, 20, memo("b"), R"(RowCount="1")") + band("MasterData", 30, 20, memo("c"))
        + band("MasterData", 40, 20, memo("d"), R"(RowCount="1" Visible="False")")));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"a", "a", "b"}}));
}

TEST_F(ReportLayoutTest, GroupHeadersAndFootersFollowTheCondition)
{
    table({"Stredisko", "Jmeno"}, {{"A", "a1"}, {"A", "a2"}, {"B", "b1"}, {"C", "c1"}, {"C", "c2"}});
    const PreparedReport report = layout(page(
        band("Header", 0, 20, memo("hlavička")) + band("GroupHeader", 10, 20, memo("skupina [D.\"Stredisko\"]"), R"(Condition="D.&#34;Stredisko&#34;")")
            + band("MasterData", 20, 20, memo("[D.\"Jmeno\"]"), R"(DataSetName="D")")
            + band("GroupFooter", 30, 20, memo("konec [D.\"Stredisko\"] po [D.\"Jmeno\"]")) + band("Footer", 40, 20, memo("pata")),
        R"(PaperHeight="297")"));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"hlavička", "skupina A", "a1", "a2", "konec A po a2", "skupina B", "b1",
                                                      "konec B po b1", "skupina C", "c1", "c2", "konec C po c2", "pata"}}));
}

TEST_F(ReportLayoutTest, NestedGroupsCloseInnermostFirst)
{
    table({"Rok", "Mesic", "Den"}, {{"2023", "12", "31"}, {"2024", "1", "2"}, {"2024", "1", "3"}, {"2024", "2", "1"}});
    const PreparedReport report = layout(page(
        band("GroupHeader", 10, 20, memo("rok [D.\"Rok\"]"), R"(Condition="&lt;D.&#34;Rok&#34;&gt;")")
            + band("GroupHeader", 20, 20, memo("měsíc [D.\"Mesic\"]"), R"(Condition="[D.&#34;Mesic&#34;]")")
            + band("MasterData", 30, 20, memo("[D.\"Den\"].[D.\"Mesic\"]."), R"(DataSetName="D")")
            + band("GroupFooter", 40, 20, memo("/měsíc [D.\"Mesic\"]")) + band("GroupFooter", 50, 20, memo("/rok [D.\"Rok\"]")),
        R"(PaperHeight="297")"));
    EXPECT_EQ(pageTexts(report),
              (std::vector<Texts>{{"rok 2023", "měsíc 12", "31.12.", "/měsíc 12", "/rok 2023", "rok 2024", "měsíc 1", "2.1.",
                                   "3.1.", "/měsíc 1", "měsíc 2", "1.2.", "/měsíc 2", "/rok 2024"}}));
}

TEST_F(ReportLayoutTest, ConditionThatCannotBeEvaluatedMakesOneGroup)
{
    table({"Jmeno"}, {{"x"}, {"y"}});
    const PreparedReport report = layout(page(
        band("GroupHeader", 10, 20, memo("skupina"), R"x(Condition="IIF(1, 2)")x")
        + band("MasterData", 20, 20, memo("[D.\"Jmeno\"]"), R"(DataSetName="D")") + band("GroupFooter", 30, 20, memo("konec"))));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"skupina", "x", "y", "konec"}}));
}

TEST_F(ReportLayoutTest, DetailBandsPrintTheMasterRowsDetails)
{
    ClientDataSet invoices;
    report_test::openTable(invoices, {{{"Cislo", FieldType::Int32}}, {{Variant(std::int64_t{1})}, {Variant(std::int64_t{2})}, {Variant(std::int64_t{3})}}});
    DataSource source(&invoices);
    ClientDataSet items;
    items.SetIndexFieldNames("Faktura");
    items.SetMasterSource(&source);
    items.SetMasterFields("Cislo");
    report_test::openTable(items, {{{"Faktura", FieldType::Int32}, {"Text", FieldType::String, 10}},
                                   {{Variant(std::int64_t{3}), Variant("3a")}, {Variant(std::int64_t{1}), Variant("1a")},
                                    {Variant(std::int64_t{1}), Variant("1b")}}});
    links.add("Faktury", &invoices);
    links.add("Polozky", &items);
    const PreparedReport report = layout(page(
        band("MasterData", 10, 20, memo("faktura [Faktury.\"Cislo\"]"), R"(DataSetName="Faktury")")
            + band("Header", 20, 20, memo("položky")) + band("DetailData", 30, 20, memo("[Polozky.\"Text\"]"), R"(DataSetName="Polozky")")
            + band("Footer", 40, 20, memo("konec položek")) + band("Footer", 50, 20, memo("konec faktur")),
        R"(PaperHeight="297")"));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"faktura 1", "položky", "1a", "1b", "konec položek", "faktura 2", "faktura 3",
                                                      "položky", "3a", "konec položek", "konec faktur"}}));
}

// What reads the current row after a print (a filing saved after it) reads the row it read
// before: the plain dataset on its second row, the master on its last and the detail on the
// second row of that master.
TEST_F(ReportLayoutTest, DataSetsStayOnTheirRows)
{
    table({"Text"}, {{"a"}, {"b"}, {"c"}});
    data.Next();
    ClientDataSet invoices;
    report_test::openTable(invoices, {{{"Cislo", FieldType::Int32}}, {{Variant(std::int64_t{1})}, {Variant(std::int64_t{2})}}});
    DataSource source(&invoices);
    ClientDataSet items;
    items.SetIndexFieldNames("Faktura");
    items.SetMasterSource(&source);
    items.SetMasterFields("Cislo");
    report_test::openTable(items, {{{"Faktura", FieldType::Int32}, {"Text", FieldType::String, 10}},
                                   {{Variant(std::int64_t{2}), Variant("2a")}, {Variant(std::int64_t{1}), Variant("1a")},
                                    {Variant(std::int64_t{2}), Variant("2b")}, {Variant(std::int64_t{2}), Variant("2c")}}});
    links.add("Faktury", &invoices);
    links.add("Polozky", &items);
    invoices.Last();
    items.Next();
    const PreparedReport report = layout(page(
        band("MasterData", 10, 20, memo("[D.\"Text\"]"), R"(DataSetName="D")")
            + band("MasterData", 30, 20, memo("faktura [Faktury.\"Cislo\"]"), R"(DataSetName="Faktury")")
            + band("DetailData", 50, 20, memo("[Polozky.\"Text\"]"), R"(DataSetName="Polozky")"),
        R"(PaperHeight="297")"));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"a", "b", "c", "faktura 1", "1a", "faktura 2", "2a", "2b", "2c"}}));
    EXPECT_EQ(data.FieldByName("Text").AsString(), "b");
    EXPECT_FALSE(data.Eof());
    EXPECT_EQ(invoices.FieldByName("Cislo").AsString(), "2");
    EXPECT_EQ(items.FieldByName("Text").AsString(), "2b");
}

TEST_F(ReportLayoutTest, ChildBandFollowsItsParentAndMayBreak)
{
    // Rows of 100 px with a child of 100 px: 80 mm = 302.4 px holds a row, its child and one
    // more row; the second child goes to the next sheet.
    const PreparedReport report = layout(page(
        band("MasterData", 10, 100, memo("řádek"), R"(RowCount="2" Child="Pokracovani")")
        + band("Child", 20, 100, memo("pokračování"), R"(Name="Pokracovani")")));
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"řádek", "pokračování", "řádek"}, {"pokračování"}}));
}

TEST_F(ReportLayoutTest, TemplatePagesFollowEachOtherAndCountOn)
{
    const PreparedReport report = layoutReport(parseTemplate(R"(<TfrxReport>
        <TfrxReportPage PaperWidth="210" PaperHeight="297">
          <TfrxPageFooter Height="20"><TfrxMemoView Width="99" Height="20" Text="[Page]/[TotalPages#]"/></TfrxPageFooter>
          <TfrxReportTitle Height="20"><TfrxMemoView Width="99" Height="20" Text="první"/></TfrxReportTitle>
        </TfrxReportPage>
        <TfrxReportPage PaperWidth="297" PaperHeight="210" Orientation="poLandscape">
          <TfrxReportTitle Height="20"><TfrxMemoView Width="99" Height="20" Text="druhá [Page#]"/></TfrxReportTitle>
        </TfrxReportPage></TfrxReport>)", "dva.fr3"), links, DateTime());
    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_EQ(pageTexts(report), (std::vector<Texts>{{"první", "1/2"}, {"druhá 2"}}));
    EXPECT_DOUBLE_EQ(report.pages[1].width, mm(297));
    EXPECT_DOUBLE_EQ(report.pages[1].height, mm(210));
}

TEST_F(ReportLayoutTest, EmptyTemplateGivesNoPages)
{
    EXPECT_TRUE(layoutReport(ReportTemplate{}, links, DateTime()).pages.empty());
}

TEST_F(ReportLayoutTest, MemoBecomesFillTextAndFrameLines)
{
    table({"Nazev", "Castka"}, {{"Dvořák", "1234,5"}});
    const PreparedReport report = layout(page(band("ReportTitle", 0, 40,
        R"(<TfrxMemoView Left="10" Top="5" Width="100" Height="30" GapX="3" GapY="2" Color="255" Frame.Typ="9" Frame.Width="2"
              Frame.Color="16711680" Font.Name="Courier New" Font.Height="-12" HAlign="haRight" VAlign="vaBottom" WordWrap="False"
              DataSetName="D" DataField="Castka" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Text="nepoužito"/>
           <TfrxMemoView Left="0" Top="0" Width="50" Height="10" AllowExpressions="False" Text="[D.&#34;Nazev&#34;]"/>
           <TfrxMemoView Left="0" Top="0" Width="50" Height="10" DataSetName="D" DataField="Chybi" Text="[D.&#34;Nazev&#34;]"/>
           <TfrxMemoView Left="0" Top="0" Width="50" Height="10" Text=""/>)")));
    const std::vector<PageItem>& items = report.pages.at(0).items;
    ASSERT_EQ(items.size(), 6u);
    const double x = mm(10) + 10;
    const double y = mm(10) + 5;
    const auto& fill = std::get<PageShape>(items[0]);
    EXPECT_EQ(fill.box, (PageRect{x, y, 100, 30}));
    EXPECT_EQ(fill.fill, (Color{255, 0, 0}));
    EXPECT_EQ(fill.penWidth, 0);
    const auto& text = std::get<TextRun>(items[1]);
    EXPECT_EQ(text.text, "1234,50");
    EXPECT_EQ(text.box, (PageRect{x + 3, y + 2, 94, 26}));
    EXPECT_EQ(text.font, (ReportFont{"Courier New", 12, false, false, false, false, {}}));
    EXPECT_EQ(text.hAlign, HAlign::Right);
    EXPECT_EQ(text.vAlign, VAlign::Bottom);
    EXPECT_FALSE(text.wordWrap);
    // Frame.Typ 9: left and bottom.
    const auto& left = std::get<PageLine>(items[2]);
    EXPECT_EQ(left.from, (PagePoint{x, y}));
    EXPECT_EQ(left.to, (PagePoint{x, y + 30}));
    EXPECT_EQ(left.width, 2);
    EXPECT_EQ(left.color, (Color{0, 0, 255}));
    const auto& bottom = std::get<PageLine>(items[3]);
    EXPECT_EQ(bottom.from, (PagePoint{x, y + 30}));
    EXPECT_EQ(bottom.to, (PagePoint{x + 100, y + 30}));
    EXPECT_EQ(std::get<TextRun>(items[4]).text, "[D.\"Nazev\"]");
    EXPECT_EQ(std::get<TextRun>(items[5]).text, "Dvořák");
}

struct LineCase {
    const char* attributes;
    PagePoint to;  // from the line's start at the band's origin
};

class LineLayoutTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineLayoutTest, RunsAlongItsBoxOrAcross)
{
    DataLinks links;
    const PreparedReport report = layoutReport(
        page(band("ReportTitle", 0, 40, std::string("<TfrxLineView ") + GetParam().attributes + "/>")), links, DateTime());
    const auto& line = std::get<PageLine>(report.pages.at(0).items.at(0));
    EXPECT_EQ(line.from, (PagePoint{mm(10), mm(10)}));
    EXPECT_EQ(line.to, (PagePoint{mm(10) + GetParam().to.x, mm(10) + GetParam().to.y}));
}

INSTANTIATE_TEST_SUITE_P(Lines, LineLayoutTest, ::testing::Values(
    LineCase{R"(Width="100" Height="0")", {100, 0}},
    LineCase{R"(Width="0" Height="30")", {0, 30}},
    LineCase{R"(Width="100" Height="2")", {100, 0}},
    LineCase{R"(Width="100" Height="30" Diagonal="True")", {100, 30}},
    LineCase{R"(Width="-50" Height="30" Diagonal="True")", {-50, 30}}));

TEST_F(ReportLayoutTest, EveryRowRunsTheCalculation)
{
    ClientDataSet items;
    report_test::itemsTable(items, 40);
    links.add("Polozky", &items);
    const PreparedReport report = layout(page(
        band("MasterData", 10, 10, memo("[Polozky.\"Cislo\"]²=[Polozky.\"Body\"]"), R"(DataSetName="Polozky")"),
        R"(PaperHeight="1000")"));
    Texts expected;
    for (int n = 1; n <= 40; ++n)
        expected.push_back(std::to_string(n) + "²=" + std::to_string(n * n));
    EXPECT_EQ(pageTexts(report), std::vector<Texts>{expected});
}

} // namespace
