#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure of the report engine: a template that cannot be read, a data link that cannot be
// made, a report that cannot be drawn or exported.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
