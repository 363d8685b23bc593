#include "tests/printjob/LentorRun.h"

namespace printjob_test {

printer_test::ToolResult runLentor(const std::vector<std::string>& arguments, const std::string& defaultPrinter)
{
    std::vector<std::string> argv = {LENTOR};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    printer_test::Environment environment;
    environment.unset = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "PRINTER", "LPDEST"};
    if (!defaultPrinter.empty())
        environment.set = {{"PRINTER", defaultPrinter}};
    return printer_test::runTool(argv, environment);
}

} // namespace printjob_test
