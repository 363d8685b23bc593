#pragma once

#include "tests/support/ToolRun.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace printjob_test {

// Runs the Lentor executable with the arguments, without a display (so that no window can wait
// for a user) and without a default printer of the environment; `defaultPrinter`, when not
// empty, becomes the default printer (PRINTER).
test_support::ToolResult runLentor(const std::vector<std::string>& arguments, const std::string& defaultPrinter = {});

// Runs it the same way under a limit of the size of the files it writes (prlimit), the
// signal of a write beyond it left as the system sets it.
test_support::ToolResult runLentorWithFileSizeLimit(const std::vector<std::string>& arguments, std::size_t bytes);

// Runs it the same way, without a default printer of the environment, on the X server
// `display`, where its dialogs can be seen and answered; `settings` are further variables of
// its environment.
test_support::ToolResult runLentorOnDisplay(const std::vector<std::string>& arguments, const std::string& display,
                                            const std::vector<std::pair<std::string, std::string>>& settings = {});

} // namespace printjob_test
