// The cost of hostile report templates: a declaration that is one long value, an inherited
// template of many memos without a name, a FormatFloat pattern of many exponents.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "platform/report/DisplayFormatter.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateLoader.h"

namespace {

void LongEncodingValue(benchmark::State& state)
{
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"" + std::string(50000, 'A')
        + "\"?><TfrxReport><TfrxReportPage Name=\"Page1\"/></TfrxReport>";
    for (auto _ : state) {
        try {
            platform::parseTemplate(bytes, "Kodovani.fr3");
        } catch (const platform::ReportError&) {
        }
    }
}
BENCHMARK(LongEncodingValue)->Unit(benchmark::kMillisecond);

void UnnamedMemosInherited(benchmark::State& state)
{
    std::string base = "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"T\" Height=\"9\">";
    std::string child = "<inherited ParentReport=\"Zaklad.fr3\"><TfrxReportPage Name=\"Page1\">"
                        "<TfrxReportTitle Name=\"T\">";
    for (int i = 0; i < state.range(0); ++i) {
        base += "<TfrxMemoView Text=\"z\"/>";
        child += "<TfrxMemoView Text=\"d\"/>";
    }
    base += "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
    child += "</TfrxReportTitle></TfrxReportPage></inherited>";
    const platform::TemplateFiles files = [&](const std::string&) -> std::optional<std::string> { return base; };
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::parseTemplate(child, "Dite.fr3", files));
}
BENCHMARK(UnnamedMemosInherited)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void PatternOfManyExponents(benchmark::State& state)
{
    const auto half = static_cast<std::size_t>(state.range(0)) / 2;
    std::string pattern(half, 'x');
    pattern += "0E+0";
    for (std::size_t i = 0; i < half / 2; ++i)
        pattern += "E+";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::formatFloat(pattern, 24.0));
}
BENCHMARK(PatternOfManyExponents)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace
