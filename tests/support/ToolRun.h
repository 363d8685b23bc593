#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test_support {

// What a finished program left: its exit status (128 + the signal for a killed one) and
// everything it wrote.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Changes to the environment a program is started with.
struct Environment {
    std::vector<std::string> unset;                        // names to remove
    std::vector<std::pair<std::string, std::string>> set;  // names and values to set
};

// Runs argv[0] (found on PATH) with the arguments, without a shell, its input empty, in this
// process's environment changed as asked, and waits for it. Raises std::runtime_error when it
// cannot be started.
ToolResult runTool(const std::vector<std::string>& argv, const Environment& environment = {});

} // namespace test_support
