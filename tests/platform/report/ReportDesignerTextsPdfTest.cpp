// Texts as the report designer writes them, exported to PDF and read back with poppler:
// aggregates that name no data band in footers, group footers and the report summary; the
// designer's functions, inline display formats and the Czech names of months and days.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace platform;
using report_test::Bitmap;
using report_test::count;
using report_test::dark;
using report_test::Word;

using ReportDesignerTextsPdfTest = report_test::DesignPdfTest;

// A memo without gaps as the designer writes it, 20 pixels high; `more` holds further attributes.
std::string memo(double left, double top, double width, const std::string& text, const std::string& more = {})
{
    return "<TfrxMemoView Left=\"" + std::to_string(left) + "\" Top=\"" + std::to_string(top) + "\" Width=\""
        + std::to_string(width) + "\" Height=\"20\" GapX=\"0\" GapY=\"0\" " + more + " Text=\"" + text + "\"/>";
}

// Whether the n-th word (from 0) of the sheet with the text lies within the box in pixels (a
// pixel is three quarters of a point).
::testing::AssertionResult within(const std::vector<Word>& words, const std::string& text, int n, double left,
                                  double top, double right, double bottom)
{
    const auto found = std::ranges::find_if(words, [&](const Word& w) { return w.text == text && n-- == 0; });
    if (found == words.end())
        return ::testing::AssertionFailure() << "no word " << text;
    const Word& w = *found;
    if (w.xMin >= left * 0.75 - 0.5 && w.xMax <= right * 0.75 + 0.5 && w.yMin >= top * 0.75 - 0.5
        && w.yMax <= bottom * 0.75 + 0.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w.text << " at " << w.xMin / 0.75 << "," << w.yMin / 0.75 << " to "
                                         << w.xMax / 0.75 << "," << w.yMax / 0.75;
}

const std::string mnozstvi = "&#60;Polozky.&#34;Mnozstvi&#34;&#62;";
const std::string cena = "&#60;Polozky.&#34;Cena&#34;&#62;";

TEST_F(ReportDesignerTextsPdfTest, AggregatesWithoutBandTakeTheRowsOfTheirDataBand)
{
    report_test::openTable(
        data,
        {{{"Skupina", FieldType::String, 10},
          {"Nazev", FieldType::String, 10},
          {"Mnozstvi", FieldType::Int32},
          {"Cena", FieldType::Currency}},
         {{Variant("Auta"), Variant("Škoda"), Variant(std::int64_t{2}), Variant(Currency::fromUnits(1000000))},
          {Variant("Auta"), Variant("Tatra"), Variant(std::int64_t{1}), Variant(Currency::fromUnits(2505000))},
          {Variant("Byty"), Variant("Byt"), Variant(std::int64_t{3}), Variant(Currency::fromUnits(102500))}}});
    links.add("Polozky", &data);
    const std::string number = R"(DisplayFormat.FormatStr="%2.2n" DisplayFormat.Kind="fkNumeric" HAlign="haRight")";
    const std::string pdf = exportPage(
        R"(<TfrxGroupHeader Name="GroupHeader1" Left="0" Top="0" Width="566.9" Height="20" Condition="Polozky.&#34;Skupina&#34;">)"
            + memo(0, 0, 200, "[Polozky.&#34;Skupina&#34;]")
            + R"(</TfrxGroupHeader><TfrxMasterData Name="MasterData1" Left="0" Top="40" Width="566.9" Height="20" DataSet="Polozky" DataSetName="Polozky" RowCount="0">)"
            + memo(0, 0, 200, "[Polozky.&#34;Nazev&#34;]") + memo(300, 0, 250, "[Sum(" + cena + ")]")
            + R"(</TfrxMasterData><TfrxGroupFooter Name="GroupFooter1" Left="0" Top="80" Width="566.9" Height="20">)"
            + memo(0, 0, 150, "Skupina:") + memo(150, 0, 150, "[Sum(" + mnozstvi + "*" + cena + ")]", number)
            + memo(320, 0, 150, "[Count] ks")
            + R"(</TfrxGroupFooter><TfrxFooter Name="Footer1" Left="0" Top="120" Width="566.9" Height="20">)"
            + memo(0, 0, 150, "Celkem:") + memo(150, 0, 150, "[SUM(" + mnozstvi + " * " + cena + ")]", number)
            + memo(320, 0, 250, "[Avg(" + cena + ")]/[Min(" + cena + ")]/[Max(" + cena + ")]/[Count()]")
            + R"(</TfrxFooter><TfrxReportSummary Name="ReportSummary1" Left="0" Top="160" Width="566.9" Height="20">)"
            + memo(0, 0, 300, "Souhrn [Sum(" + mnozstvi + ")] ks, [COUNT] řádků") + "</TfrxReportSummary>",
        150, 200);
    ASSERT_EQ(sheets(pdf), 1);
    const std::vector<Word> list = words(pdf).at(0);
    // The group footers at 60 and 120 px, the footer at 140, the summary at 160; the totals
    // right-aligned in their memos from 150 to 300 px.
    EXPECT_TRUE(within(list, "450,50", 0, 250, 60, 300, 80));
    EXPECT_TRUE(within(list, "2", 0, 320, 60, 340, 80));
    EXPECT_TRUE(within(list, "30,75", 0, 250, 120, 300, 140));
    EXPECT_TRUE(within(list, "1", 0, 320, 120, 340, 140));
    EXPECT_TRUE(within(list, "481,25", 0, 250, 140, 300, 160));
    EXPECT_TRUE(within(list, "120,25/10,25/250,5/3", 0, 320, 140, 570, 160));
    EXPECT_TRUE(within(list, "6", 0, 0, 160, 150, 180));
    EXPECT_TRUE(within(list, "3", 0, 0, 160, 150, 180));
    // In the data band an aggregate has no rows: it stays as it stands, and the report goes on.
    const std::string text = pages(pdf).at(0);
    std::size_t raw = 0;
    for (std::size_t at = text.find("[Sum(<Polozky.\"Cena\">)]"); at != std::string::npos;
         at = text.find("[Sum(<Polozky.\"Cena\">)]", at + 1))
        ++raw;
    EXPECT_EQ(raw, 3u) << text;
    EXPECT_EQ(text.find("[Count"), std::string::npos) << text;
    EXPECT_EQ(text.find("COUNT"), std::string::npos) << text;
    // The right-aligned total of the footer is drawn at its place.
    const Bitmap ppm = render(pdf);
    EXPECT_GT(count(ppm, 250, 140, 300, 160, dark), 20);
    EXPECT_EQ(count(ppm, 150, 140, 240, 160, dark), 0);
}

TEST_F(ReportDesignerTextsPdfTest, FunctionsAndInlineFormatsPrintTheirValues)
{
    // 1 January 2016 was a Friday.
    table({{{"Datum", FieldType::Date},
            {"Cena", FieldType::Float},
            {"Pocet", FieldType::Int32},
            {"Kod", FieldType::String, 10},
            {"Zaplaceno", FieldType::Boolean}},
           {{Variant(DateTime::encodeDate(2016, 1, 1)), Variant(1234.5), Variant(std::int64_t{3}), Variant("x12"),
             Variant(true)}}});
    const std::string d = "&#60;D.&#34;";
    const std::string e = "&#34;&#62;";
    const std::string pdf = exportPage(
        R"(<TfrxReportTitle Name="ReportTitle1" Left="0" Top="0" Width="566.9" Height="180">)"
        + memo(0, 20, 500, "[FormatDateTime('dddd d. mmmm yyyy', " + d + "Datum" + e + ")]")
        + memo(0, 40, 500, "[D.&#34;Datum&#34;]",
               R"(DisplayFormat.FormatStr="MMMM yyyy" DisplayFormat.Kind="fkDateTime")")
        + memo(0, 60, 500,
               "[D.&#34;Datum&#34; #ddd.mm.yyyy] [D.&#34;Cena&#34; #n%2,2n] [D.&#34;Cena&#34; #n#,##0.00] "
               "[D.&#34;Zaplaceno&#34; #bNe,Ano]")
        + memo(0, 80, 500,
               "[Format('%d ks, %.1f %%', [" + d + "Pocet" + e + ", " + d + "Cena" + e + "])] [FormatFloat('0.00E+00', "
                   + d + "Cena" + e + ")]")
        + memo(0, 100, 500,
               "[UpperCase(Copy(" + d + "Kod" + e + ", 1, 1))][Length(" + d + "Kod" + e + ")][Pos('1', " + d + "Kod" + e
                   + ")] [IntToStr(StrToInt(Copy(" + d + "Kod" + e
                   + ", 2, 2)) * 2)] [FloatToStr(StrToFloat('2,5'))] [LowerCase('ABC')] [Trim('  t  ')] [DateToStr(" + d
                   + "Datum" + e + ")] [TimeToStr(0.5)]")
        // A format that does not fit its value shows the value; an error shows the expression.
        + memo(0, 120, 500,
               "[FormatDateTime('ddd mmm', " + d + "Datum" + e + ")] [Date #b,] [StrToInt(" + d + "Kod" + e + ")]")
        + memo(150, 140, 200, "[D.&#34;Cena&#34; #n%2,2m]", R"(HAlign="haRight")")
        + memo(0, 160, 500, "[D.&#34;Zaplaceno&#34;]", R"(DisplayFormat.FormatStr="Ne,Ano" DisplayFormat.Kind="fkBoolean")")
        + "</TfrxReportTitle>");
    const std::vector<std::string> lines = report_test::textLines(pages(pdf).at(0));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"pátek 1. leden 2016", "leden 2016", "01.01.2016 1234,50 1234,50 Ano",
                                        "3 ks, 1234,5 % 1,23E+03", "X32 24 2,5 abc t 01.01.2016 12:00:00",
                                        "pá led 30.12.1899 [StrToInt(<D.\"Kod\">)]", "1234,50 Kč", "Ano"}));
    const std::vector<Word> list = words(pdf).at(0);
    EXPECT_TRUE(within(list, "pátek", 0, 0, 20, 60, 40));
    EXPECT_TRUE(within(list, "leden", 1, 0, 40, 60, 60));
    EXPECT_TRUE(within(list, "Ano", 0, 150, 60, 300, 80));
    EXPECT_TRUE(within(list, "1,23E+03", 0, 80, 80, 250, 100));
    // A right-aligned memo puts the formatted value at its right edge.
    EXPECT_TRUE(within(list, "Kč", 0, 320, 140, 350, 160));
}

} // namespace
