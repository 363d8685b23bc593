#include "tests/printjob/LentorRun.h"

#include "tests/support/LeakOptions.h"

namespace printjob_test {

namespace {

test_support::ToolResult runWithoutDisplay(std::vector<std::string> argv, const std::vector<std::string>& arguments,
                                           const std::string& defaultPrinter)
{
    argv.push_back(LENTOR);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test_support::Environment environment;
    environment.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST"};
    if (!defaultPrinter.empty())
        environment.set = {{"PRINTER", defaultPrinter}};
    return test_support::runTool(argv, environment);
}

} // namespace

test_support::ToolResult runLentor(const std::vector<std::string>& arguments, const std::string& defaultPrinter)
{
    return runWithoutDisplay({}, arguments, defaultPrinter);
}

test_support::ToolResult runLentorWithFileSizeLimit(const std::vector<std::string>& arguments, std::size_t bytes)
{
    return runWithoutDisplay({"prlimit", "--fsize=" + std::to_string(bytes)}, arguments, {});
}

test_support::ToolResult runLentorOnDisplay(const std::vector<std::string>& arguments, const std::string& display,
                                            const std::vector<std::pair<std::string, std::string>>& settings)
{
    std::vector<std::string> argv = {LENTOR};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::string leakOptions = test_support::qtLeakOptions();
    const std::size_t equals = leakOptions.find('=');
    test_support::Environment environment;
    environment.unset = {"WAYLAND_DISPLAY", "PRINTER", "LPDEST"};
    environment.set = {{"DISPLAY", display},
                       {"QT_QPA_PLATFORM", "xcb"},
                       {leakOptions.substr(0, equals), leakOptions.substr(equals + 1)}};
    environment.set.insert(environment.set.end(), settings.begin(), settings.end());
    return test_support::runTool(argv, environment);
}

} // namespace printjob_test
