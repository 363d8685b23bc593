// Highlights and report variables as templates write them, and a memo's look when its
// highlight's condition holds.
#include "platform/report/MemoHighlight.h"

#include <gtest/gtest.h>

#include "platform/report/DataLinks.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/TemplateLoader.h"
#include "tests/platform/report/ReportTestData.h"

namespace {

using namespace platform;

// The template of one memo in a report title, with the memo's attributes and content.
ReportTemplate memoTemplate(const std::string& attributes, const std::string& content = {})
{
    return parseTemplate(R"x(<TfrxReport><Variables><item Name=" Kategorie"/><item Name="Sazba" Value="21"/>
        <item Name="Splatnost" Value="EncodeDate(2024, 3, 15)"/><item Name="Prazdna"/></Variables>
        <TfrxReportPage><TfrxReportTitle Height="40"><TfrxMemoView Name="Cena" Width="100" Height="20" Color="16777215" )x"
                             + attributes + ">" + content + "</TfrxMemoView></TfrxReportTitle></TfrxReportPage></TfrxReport>",
                         "zvyrazneni.fr3");
}

const MemoObject& onlyMemo(const ReportTemplate& t)
{
    return std::get<MemoObject>(t.pages.at(0).bands.at(0).objects.at(0));
}

TEST(ReportVariablesTest, ReadsNamesAndExpressionsWithoutCategories)
{
    const ReportTemplate t = memoTemplate("Text=\"\"");
    ASSERT_EQ(t.variables.size(), 3u);
    EXPECT_EQ(t.variables[0].name, "Sazba");
    EXPECT_EQ(t.variables[0].expression, "21");
    EXPECT_EQ(t.variables[1].name, "Splatnost");
    EXPECT_EQ(t.variables[1].expression, "EncodeDate(2024, 3, 15)");
    EXPECT_EQ(t.variables[2].name, "Prazdna");
    EXPECT_EQ(t.variables[2].expression, "");
}

struct HighlightCase {
    const char* label;
    const char* attributes;
    const char* content;
    std::int64_t price;
    // The memo's look: the font's colour and whether it is bold, and the fill.
    Color font;
    bool bold;
    std::optional<Color> fill;
};

void PrintTo(const HighlightCase& row, std::ostream* out)
{
    *out << row.label;
}

class MemoHighlightTest : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(MemoHighlightTest, AppliesWhatHolds)
{
    const HighlightCase& row = GetParam();
    ClientDataSet items;
    report_test::openTable(items, {{{"Cena", FieldType::Int32}}, {{Variant(row.price)}}});
    DataLinks links;
    links.add("Polozky", &items);
    const ReportTemplate t = memoTemplate(row.attributes, row.content);
    ExpressionEvaluator evaluator(links, DateTime());
    evaluator.setVariables(t.variables);
    const MemoObject look = highlighted(onlyMemo(t), evaluator);
    EXPECT_EQ(look.font.color, row.font);
    EXPECT_EQ(look.font.bold, row.bold);
    EXPECT_EQ(look.fill, row.fill);
}

constexpr Color black{};
constexpr Color white{255, 255, 255};
constexpr Color red{255, 0, 0};
constexpr Color blue{0, 0, 255};
constexpr Color yellow{255, 255, 0};

const char* const items = R"(<Highlights><item Condition="Value &gt; 100" Font.Color="16711680" Font.Style="1" Fill.BackColor="65535"/>
    <item Condition="Value &gt; 1000" ApplyFill="False" Font.Color="255" Font.Style="0"/></Highlights>)";

INSTANTIATE_TEST_SUITE_P(Forms, MemoHighlightTest, ::testing::Values(
    HighlightCase{"ItemHolds", R"(Text="[Polozky.&quot;Cena&quot;]")", items, 150, blue, true, yellow},
    HighlightCase{"ItemDoesNotHold", R"(Text="[Polozky.&quot;Cena&quot;]")", items, 100, black, false, white},
    HighlightCase{"LaterItemOverFontOnly", R"(Text="[Polozky.&quot;Cena&quot;]")", items, 1500, red, false, yellow},
    HighlightCase{"ValueOfDataField", R"(DataSetName="Polozky" DataField="Cena" Text="")", items, 150, blue, true, yellow},
    HighlightCase{"ValueOfLastExpression", R"(Text="[Sazba] % z [Polozky.&quot;Cena&quot;]")", items, 150, blue, true, yellow},
    HighlightCase{"ConditionOnColumn", R"(Text="x" Highlight.Condition="&lt;Polozky.&quot;Cena&quot;&gt; &lt; 0" Highlight.Font.Style="1")", "", -5, red, true, std::nullopt},
    HighlightCase{"OlderAttributes", R"(Text="[Polozky.&quot;Cena&quot;]" Highlight.Condition="Value = 7" Highlight.Font.Color="16711680" Highlight.Color="65535")", "", 7, blue, false, yellow},
    HighlightCase{"ConditionOddNumber", R"(Text="[Polozky.&quot;Cena&quot;]" Highlight.Condition="Value mod 2")", "", 7, red, false, std::nullopt},
    HighlightCase{"ConditionZero", R"(Text="[Polozky.&quot;Cena&quot;]" Highlight.Condition="Value mod 2")", "", 8, black, false, white},
    HighlightCase{"ConditionText", R"(Text="[Polozky.&quot;Cena&quot;]" Highlight.Condition="'abc'")", "", 7, black, false, white},
    HighlightCase{"ConditionUnreadable", R"(Text="[Polozky.&quot;Cena&quot;]" Highlight.Condition="Value &gt;")", "", 7, black, false, white},
    HighlightCase{"NoCondition", R"(Text="[Polozky.&quot;Cena&quot;]" Highlight.Font.Color="255")", "", 7, black, false, white}));

} // namespace
