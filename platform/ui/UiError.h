#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The user interface cannot be used: no display, no application, or a call from a thread
// other than the user-interface thread.
class UiError : public std::runtime_error {
public:
    explicit UiError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
