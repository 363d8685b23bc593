// Hostile expressions: nesting deep enough to exhaust the stack, variables that read each other
// many times over or make texts without end. The evaluator refuses them, leaving the texts as
// they stand, and a report that holds them is laid out.
#include "platform/report/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/DataLinks.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateLoader.h"

namespace {

using namespace platform;

std::string repeated(const std::string& part, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += part;
    return result;
}

struct DeepCase {
    const char* label;
    std::string expression;
    // The value of the same form nested 100 times, which is read.
    std::string shallow;
    const char* shallowValue;
};

void PrintTo(const DeepCase& row, std::ostream* out)
{
    *out << row.label;
}

class DeepExpressionTest : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepExpressionTest, IsRefusedAndTheTextStays)
{
    DataLinks links;
    const ExpressionEvaluator evaluator(links, DateTime());
    const DeepCase& row = GetParam();
    EXPECT_FALSE(evaluator.evaluate(row.expression));
    EXPECT_FALSE(evaluator.holds(row.expression, Variant(true)));
    const std::string text = "před [" + row.expression + "] po [1 + 1]";
    EXPECT_EQ(evaluator.expand(text, {}), "před [" + row.expression + "] po 2");

    const std::optional<ExpressionValue> shallow = evaluator.evaluate(row.shallow);
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->text, row.shallowValue);
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, DeepExpressionTest,
    ::testing::Values(DeepCase{"Parentheses", repeated("(", 7000) + "1" + repeated(")", 7000),
                               repeated("(", 100) + "1" + repeated(")", 100), "1"},
                      DeepCase{"UnaryMinus", repeated("-", 30000) + "1", repeated("-", 101) + "1", "-1"},
                      DeepCase{"Not", repeated("not ", 200000) + "True", repeated("not ", 101) + "True", "False"},
                      DeepCase{"Calls", repeated("Trim(", 5000) + "'a'" + repeated(")", 5000),
                               repeated("Trim(", 100) + "'a'" + repeated(")", 100), "a"},
                      DeepCase{"FormatLists", repeated("Format('%s', [", 5000) + "'a'" + repeated("])", 5000),
                               repeated("Format('%s', [", 30) + "'a'" + repeated("])", 30), "a"}));

// Variables that read themselves or each other over and over: each variable is evaluated once
// for each depth at which the text reads it.
TEST(ExpressionVariablesTest, EachIsEvaluatedOnceForEachDepth)
{
    DataLinks links;
    ExpressionEvaluator evaluator(links, DateTime());
    std::vector<ReportVariable> variables = {{"V", "V+V+V+V+V+V+V+V"}};
    // W0 = W1+...+W1 (eight times), ..., W8 = W9+...+W9, W9 = 1: W0 is 8^9.
    for (int i = 0; i < 9; ++i)
        variables.push_back({"W" + std::to_string(i), repeated("+W" + std::to_string(i + 1), 8).substr(1)});
    variables.push_back({"W9", "1"});
    evaluator.setVariables(variables);

    EXPECT_EQ(evaluator.expand("[V]", {}), "[V]");
    // Once at each of the 16 depths a variable may be read at.
    EXPECT_LE(evaluator.variableEvaluations(), 16u);

    const std::uint64_t before = evaluator.variableEvaluations();
    EXPECT_EQ(evaluator.expand("[W0] [W0 - W1]", {}), "134217728 117440512");
    // W0 to W9 at the depths from 0, and W1 to W9 again one depth higher for the second
    // expression's W1.
    EXPECT_LE(evaluator.variableEvaluations() - before, 10u + 9u);
}

// A text made eight times longer in each of a chain of variables would be 8^12 bytes: refused at
// its limit, with the text left as it stands, while a long text within the limit is made.
TEST(ExpressionVariablesTest, TextsGrowOnlyToTheirLimit)
{
    DataLinks links;
    ExpressionEvaluator evaluator(links, DateTime());
    std::vector<ReportVariable> variables = {{"T0", "'x'"}};
    for (int i = 1; i <= 12; ++i)
        variables.push_back({"T" + std::to_string(i), repeated("+T" + std::to_string(i - 1), 8).substr(1)});
    evaluator.setVariables(variables);
    EXPECT_EQ(evaluator.expand("a [Length(T6)] b [T12]", {}), "a 262144 b [T12]");
    EXPECT_EQ(evaluator.expand("[Length(T7)]", {}), "2097152");
}

// A chain of 30,000 variables, each reading the next, in a template: the report is laid out
// and the chain, deeper than a variable is read, prints as it stands.
TEST(ExpressionVariablesTest, LongChainsInATemplateAreLaidOut)
{
    std::string items;
    const int length = 30000;
    for (int i = 0; i < length; ++i)
        items += "<item Name=\"V" + std::to_string(i) + "\" Value=\"V" + std::to_string(i + 1) + " + 1\"/>";
    items += "<item Name=\"V" + std::to_string(length) + "\" Value=\"0\"/><item Name=\"K\" Value=\"V29990\"/>";
    const std::string xml = "<?xml version=\"1.0\"?><TfrxReport><Variables>" + items
        + R"(</Variables><TfrxReportPage Name="Page1"><TfrxReportTitle Name="ReportTitle1" Top="0" Height="20">)"
          R"(<TfrxMemoView Name="Memo1" Left="0" Top="0" Width="300" Height="20" Text="[V0] [K]"/>)"
          "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    DataLinks links;
    const PreparedReport prepared = layoutReport(parseTemplate(xml, "retez.fr3"), links, DateTime());
    std::vector<std::string> texts;
    for (const PageItem& item : prepared.pages.at(0).items)
        if (const auto* run = std::get_if<TextRun>(&item))
            texts.push_back(run->text);
    // K reads V29990 to V30000: 11 variables, within the depth.
    EXPECT_EQ(texts, std::vector<std::string>{"[V0] 10"});
}

} // namespace
