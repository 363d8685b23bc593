#include "tests/printjob/LentorRun.h"

namespace printjob_test {

test_support::ToolResult runLentor(const std::vector<std::string>& arguments, const std::string& defaultPrinter)
{
    std::vector<std::string> argv = {LENTOR};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test_support::Environment environment;
    environment.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST"};
    if (!defaultPrinter.empty())
        environment.set = {{"PRINTER", defaultPrinter}};
    return test_support::runTool(argv, environment);
}

} // namespace printjob_test
