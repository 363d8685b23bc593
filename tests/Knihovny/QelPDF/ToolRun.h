#pragma once

#include <string>
#include <vector>

namespace qelpdf_test {

// What a finished program left: its exit status and everything it wrote.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs argv[0] (found on PATH) with the arguments, without a shell, and waits for it.
// Raises std::runtime_error when it cannot be started.
ToolResult runTool(const std::vector<std::string>& argv);

} // namespace qelpdf_test
