#include "tests/support/PdfWords.h"

#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <regex>

namespace test_support {

std::vector<PdfWord> pdfWords(const std::string& pdf, int page)
{
    std::vector<std::string> argv{"pdftotext", "-bbox"};
    if (page > 0)
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    argv.insert(argv.end(), {pdf, "-"});
    const ToolResult result = runTool(argv);
    EXPECT_EQ(result.status, 0) << result.err;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> found;
    for (auto it = std::sregex_iterator(result.out.begin(), result.out.end(), word); it != std::sregex_iterator(); ++it)
        found.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return found;
}

} // namespace test_support
