#pragma once

// A saved filing checked by xmllint against the authority's published schema.

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "tests/support/ToolRun.h"

namespace kinds_test {

// What xmllint says of the file validated against the schema, without the network: its status
// (0: the schema accepts the file) and its messages, on standard error.
test_support::ToolResult checkSchema(const std::filesystem::path& schema, const std::filesystem::path& file);

// The element and the attribute of each attribute the schema refuses or misses, by xmllint's
// messages. A message of another kind fails the test.
std::set<std::pair<std::string, std::string>> refusedBySchema(const std::string& messages);

} // namespace kinds_test
