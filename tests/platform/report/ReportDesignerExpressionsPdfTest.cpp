// Expressions of templates as the report designer writes them, exported to PDF and read back
// with pdftotext -bbox: variables declared for the host to set, the designer's function
// library, other memos' texts and aggregates with a number or nothing for their band.
#include "platform/report/PagePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/report/DesignPdfTest.h"

namespace {

using namespace platform;
using report_test::Word;

using ReportDesignerExpressionsPdfTest = report_test::DesignPdfTest;

// A named memo without gaps as the designer writes it, 20 pixels high.
std::string memo(const std::string& name, double left, double top, double width, const std::string& text)
{
    return "<TfrxMemoView Name=\"" + name + "\" Left=\"" + std::to_string(left) + "\" Top=\"" + std::to_string(top)
        + "\" Width=\"" + std::to_string(width) + "\" Height=\"20\" GapX=\"0\" GapY=\"0\" Text=\"" + text + "\"/>";
}

// The text of a word as pdftotext -bbox writes it in HTML.
std::string unescaped(std::string text)
{
    static const std::pair<std::string, std::string> entities[] = {
        {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, entity.size(), character);
    return text;
}

// The pages' top margin, 10 mm, in pixels.
constexpr double margin = 10 / 25.4 * 96;

// The words of the sheet whose middles lie in the strip from `top` to `bottom` pixels below the
// top margin (a pixel is three quarters of a point), left to right.
std::vector<std::string> wordsIn(const std::vector<Word>& words, double top, double bottom)
{
    std::vector<Word> strip;
    for (const Word& w : words) {
        const double middle = (w.yMin + w.yMax) / 2 / 0.75 - margin;
        if (middle >= top && middle < bottom)
            strip.push_back(w);
    }
    std::ranges::sort(strip, {}, &Word::xMin);
    std::vector<std::string> result;
    for (const Word& w : strip)
        result.push_back(unescaped(w.text));
    return result;
}

// The left edge in pixels of the first word with the text; -1 when there is none.
double leftOf(const std::vector<Word>& words, const std::string& text)
{
    const auto found = std::ranges::find(words, text, &Word::text);
    return found == words.end() ? -1 : found->xMin / 0.75;
}

// A page 150 by 100 mm with a top margin.
std::string page(const std::string& bands)
{
    return R"(<TfrxReportPage Name="Page1" PaperWidth="150" PaperHeight="100" LeftMargin="0" RightMargin="0" TopMargin="10" BottomMargin="0">)"
        + bands + "</TfrxReportPage>";
}

const std::string bandStart = R"(<TfrxReportTitle Name="ReportTitle1" Left="0" Top="0" Width="566.9" Height="200">)";

TEST_F(ReportDesignerExpressionsPdfTest, DeclaredVariablesWithoutValuePrintEmpty)
{
    // The host would set Cislo and Empresa; Titulo and Radek read them.
    const std::string pdf = exportTemplate(
        R"(<Variables><item Name=" Hlavicka"/><item Name="Cislo"/><item Name="Empresa" Value=""/>)"
        R"(<item Name="Titulo" Value="&#39;Faktura &#39; + &#60;Cislo&#62;"/><item Name="Radek" Value="Empresa"/>)"
        R"(<item Name="Mena" Value="&#39;CZK&#39;"/></Variables>)"
        + page(bandStart + memo("Memo1", 0, 0, 500, "Číslo: [Cislo] / [Empresa] / [Titulo] / [Radek] / [Mena]")
               + memo("Memo2", 0, 20, 500, "Neznámá: [Neznama]") + memo("Memo3", 100, 40, 200, "[&#60;Cislo&#62;]konec")
               + "</TfrxReportTitle>"));
    const std::vector<Word> list = words(pdf).at(0);
    EXPECT_EQ(wordsIn(list, 0, 20), (std::vector<std::string>{"Číslo:", "/", "/", "/", "/", "CZK"}));
    // A name declared nowhere stays as it stands.
    EXPECT_EQ(wordsIn(list, 20, 40), (std::vector<std::string>{"Neznámá:", "[Neznama]"}));
    // The empty value leaves the rest of the text at the memo's left edge.
    EXPECT_EQ(wordsIn(list, 40, 60), (std::vector<std::string>{"konec"}));
    EXPECT_NEAR(leftOf(list, "konec"), 100, 1);
}

TEST_F(ReportDesignerExpressionsPdfTest, TheFunctionLibraryPrintsItsValues)
{
    // 29 February 2024 was a Thursday.
    table({{{"Datum", FieldType::Date}, {"Kod", FieldType::String, 20}, {"Jmeno", FieldType::String, 20}},
           {{Variant(DateTime::encodeDate(2024, 2, 29)), Variant("12345678901"), Variant("jan NOVÁK")}}});
    const std::string datum = "&#60;D.&#34;Datum&#34;&#62;";
    const std::string pdf = exportTemplate(
        page(bandStart
             + memo("Memo1", 0, 0, 500,
                    "[DayOf(" + datum + ")]/[MonthOf(" + datum + ")]/[YearOf(" + datum + ")] [DayOfWeek(" + datum
                        + ")] [IncMonth(" + datum + ", 12)] [" + datum + " + 1] [DaysInMonth(2023, 2)]")
             + memo("Memo2", 0, 20, 500,
                    "[FormatMaskText(&#39;000\\.000\\.000\\-00;0;_&#39;, &#60;D.&#34;Kod&#34;&#62;)] "
                    "[QuotedStr(&#39;a&#39;)] [NameCase(&#60;D.&#34;Jmeno&#34;&#62;)]")
             + memo("Memo3", 0, 40, 500,
                    "[Abs(-2.5)] [Int(7.9)] [Frac(7.25)] [Trunc(-7.9)] [Sqrt(16)] [Round(Pi * 100)] [MaxOf(3, 2)] "
                    "[Chr(382)] [Ord(&#39;A&#39;)] [ValidInt(&#39;x&#39;)]")
             + memo("Memo4", 0, 60, 500,
                    "[DateTimeToStr(StrToDate(&#39;1.3.2024&#39;) + 0.5)] [TimeToStr(EncodeTime(8, 5, 0, 0))]")
             + "</TfrxReportTitle>"));
    const std::vector<Word> list = words(pdf).at(0);
    EXPECT_EQ(wordsIn(list, 0, 20), (std::vector<std::string>{"29/2/2024", "5", "28.02.2025", "01.03.2024", "28"}));
    EXPECT_EQ(wordsIn(list, 20, 40), (std::vector<std::string>{"123.456.789-01", "'a'", "Jan", "Novák"}));
    EXPECT_EQ(wordsIn(list, 40, 60),
              (std::vector<std::string>{"2,5", "7", "0,25", "-7", "4", "314", "3", "ž", "65", "False"}));
    EXPECT_EQ(wordsIn(list, 60, 80), (std::vector<std::string>{"01.03.2024", "12:00:00", "8:05:00"}));
}

TEST_F(ReportDesignerExpressionsPdfTest, MemosPrintOtherMemosTexts)
{
    table({{{"Nazev", FieldType::String, 10}}, {{Variant("první")}, {Variant("druhý")}}});
    const std::string pdf = exportTemplate(page(
        R"(<TfrxPageHeader Name="PageHeader1" Left="0" Top="0" Width="566.9" Height="20">)"
        + memo("Popisek", 0, 0, 100, "Zboží") + memo("Kopie", 200, 0, 200, "[Popisek.Text]:")
        + R"(</TfrxPageHeader><TfrxMasterData Name="MasterData1" Left="0" Top="40" Width="566.9" Height="20" DataSet="D" DataSetName="D">)"
        + memo("Radek", 0, 0, 150, "[Popisek.Text] [D.&#34;Nazev&#34;]") + memo("Opis", 200, 0, 200, "([RADEK.TEXT])")
        + "</TfrxMasterData>"));
    const std::vector<Word> list = words(pdf).at(0);
    EXPECT_EQ(wordsIn(list, 0, 20), (std::vector<std::string>{"Zboží", "Zboží:"}));
    // The text a memo was laid out with in its row.
    EXPECT_EQ(wordsIn(list, 20, 40), (std::vector<std::string>{"Zboží", "první", "(Zboží", "první)"}));
    EXPECT_EQ(wordsIn(list, 40, 60), (std::vector<std::string>{"Zboží", "druhý", "(Zboží", "druhý)"}));
    EXPECT_NEAR(leftOf(list, "(Zboží"), 200, 1);
}

TEST_F(ReportDesignerExpressionsPdfTest, AggregatesWithANumberOrNothingForTheBand)
{
    table({{{"Cena", FieldType::Int32}},
           {{Variant(std::int64_t{10})}, {Variant(std::int64_t{25})}, {Variant(std::int64_t{7})}}});
    const std::string cena = "&#60;D.&#34;Cena&#34;&#62;";
    const std::string pdf = exportTemplate(page(
        R"(<TfrxMasterData Name="MasterData1" Left="0" Top="0" Width="566.9" Height="20" DataSet="D" DataSetName="D">)"
        + memo("Memo1", 0, 0, 150, "[D.&#34;Cena&#34;]")
        + R"(</TfrxMasterData><TfrxFooter Name="Footer1" Left="0" Top="40" Width="566.9" Height="20">)"
        + memo("Memo2", 0, 0, 500,
               "[SUM(" + cena + ",0,0)] [COUNT(MasterData1,)] [MAX(" + cena + ", MasterData1,)] [SUM(" + cena + ", 0)]")
        + "</TfrxFooter>"));
    const std::vector<Word> list = words(pdf).at(0);
    EXPECT_EQ(wordsIn(list, 0, 20), std::vector<std::string>{"10"});
    EXPECT_EQ(wordsIn(list, 40, 60), std::vector<std::string>{"7"});
    EXPECT_EQ(wordsIn(list, 60, 80), (std::vector<std::string>{"42", "3", "25", "42"}));
}

} // namespace
