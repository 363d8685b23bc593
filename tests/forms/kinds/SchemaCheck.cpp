#include "tests/forms/kinds/SchemaCheck.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/TestFiles.h"

namespace kinds_test {

test_support::ToolResult checkSchema(const std::filesystem::path& schema, const std::filesystem::path& file)
{
    return test_support::runTool({XMLLINT, "--noout", "--nonet", "--schema", schema.string(), file.string()});
}

std::set<std::pair<std::string, std::string>> refusedBySchema(const std::string& messages)
{
    std::set<std::pair<std::string, std::string>> refused;
    const std::regex attribute(
        "Schemas validity error : Element '([A-Za-z0-9]+)'(, attribute '|: The attribute ')([a-z0-9_]+)'");
    for (const std::string& line : test_support::splitLines(messages)) {
        if (line.find("Schemas validity error") == std::string::npos)
            continue;
        std::smatch match;
        EXPECT_TRUE(std::regex_search(line, match, attribute)) << line;
        if (!match.empty())
            refused.emplace(match[1], match[3]);
    }
    return refused;
}

} // namespace kinds_test
