#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An XML file that could not be read, or a name or value that XML cannot hold; the message
// names the file, element or attribute.
class XmlError : public std::runtime_error {
public:
    explicit XmlError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
