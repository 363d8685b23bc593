// The cost of hostile report expressions: nesting far deeper than the evaluator reads, variables
// that read themselves or each other many times over, and a template with a long chain of them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/report/DataLinks.h"
#include "platform/report/ExpressionEvaluator.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateLoader.h"

namespace {

using namespace platform;

std::string repeated(const std::string& part, std::int64_t times)
{
    std::string result;
    for (std::int64_t i = 0; i < times; ++i)
        result += part;
    return result;
}

void evaluateText(benchmark::State& state, const std::string& text, const std::vector<ReportVariable>& variables)
{
    DataLinks links;
    ExpressionEvaluator evaluator(links, DateTime());
    evaluator.setVariables(variables);
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.expand(text, {}));
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(evaluator.variableEvaluations()), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// 7,000 parentheses (a 14 KB text), 30,000 minus signs, 200,000 `not`.
void BM_ReportDeepParentheses(benchmark::State& state)
{
    evaluateText(state, "[" + repeated("(", state.range(0)) + "1" + repeated(")", state.range(0)) + "]", {});
}
BENCHMARK(BM_ReportDeepParentheses)->Arg(7000)->Unit(benchmark::kMicrosecond);

void BM_ReportDeepMinus(benchmark::State& state)
{
    evaluateText(state, "[" + repeated("-", state.range(0)) + "1]", {});
}
BENCHMARK(BM_ReportDeepMinus)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_ReportDeepNot(benchmark::State& state)
{
    evaluateText(state, "[" + repeated("not ", state.range(0)) + "True]", {});
}
BENCHMARK(BM_ReportDeepNot)->Arg(200000)->Unit(benchmark::kMicrosecond);

// V = V+V+V+V+V+V+V+V: 8^16 evaluations if each reading evaluated it again.
void BM_ReportSelfReadingVariable(benchmark::State& state)
{
    evaluateText(state, "[V]", {{"V", "V+V+V+V+V+V+V+V"}});
}
BENCHMARK(BM_ReportSelfReadingVariable)->Unit(benchmark::kMicrosecond);

// W0 = W1+...+W1 (eight times), ..., W(n-1) = Wn+...+Wn, Wn = 1, within the depth variables are
// read at.
void BM_ReportVariableChain(benchmark::State& state)
{
    std::vector<ReportVariable> variables;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        variables.push_back({"W" + std::to_string(i), repeated("+W" + std::to_string(i + 1), 8).substr(1)});
    variables.push_back({"W" + std::to_string(state.range(0)), "1"});
    evaluateText(state, "[W0]", variables);
}
BENCHMARK(BM_ReportVariableChain)->Arg(8)->Arg(15)->Unit(benchmark::kMicrosecond);

// A template of n variables, each reading the next, laid out.
void BM_ReportTemplateVariableChain(benchmark::State& state)
{
    std::string items;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        items += "<item Name=\"V" + std::to_string(i) + "\" Value=\"V" + std::to_string(i + 1) + " + 1\"/>";
    const std::string xml = "<?xml version=\"1.0\"?><TfrxReport><Variables>" + items
        + R"(</Variables><TfrxReportPage Name="Page1"><TfrxReportTitle Name="ReportTitle1" Top="0" Height="20">)"
          R"(<TfrxMemoView Name="Memo1" Left="0" Top="0" Width="300" Height="20" Text="[V0]"/>)"
          "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    const ReportTemplate report = parseTemplate(xml, "retez.fr3");
    DataLinks links;
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutReport(report, links, DateTime()));
}
BENCHMARK(BM_ReportTemplateVariableChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
