#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A program that could not be started or waited for; the message names the program.
class ProcessError : public std::runtime_error {
public:
    explicit ProcessError(const std::string& message) : std::runtime_error(message) {}
};

// Where a program is found: a name holding "/" as it stands, any other name on PATH.
std::optional<std::string> findProgram(const std::string& name);

// Starts argv[0] with the arguments argv[1..] (no shell, nothing quoted or split), writes
// `input` to its standard input and closes it, and waits for the end. Returns the exit status,
// or 128 + the signal number when a signal ended it. Raises ProcessError when it cannot start.
int runAndWait(const std::vector<std::string>& argv, const std::string& input = {});

// How many processors this process may run on (its affinity mask), at least 1.
unsigned usableProcessors();

// Starts argv[0] in a session of its own and returns at once; the child is reaped when it
// ends, so no zombie remains. Raises ProcessError when it cannot start.
void startDetached(const std::vector<std::string>& argv);

} // namespace platform
