#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A text that is not a valid number or date, or a value out of range.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
