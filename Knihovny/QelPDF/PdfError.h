#pragma once

#include <stdexcept>
#include <string>

namespace qelpdf {

// An operation called out of order; the message names the operation.
class EPdfInvalidOperation : public std::runtime_error {
public:
    explicit EPdfInvalidOperation(const std::string& message) : std::runtime_error(message) {}
};

// A value out of range; the message names the setter.
class EPdfInvalidValue : public std::runtime_error {
public:
    explicit EPdfInvalidValue(const std::string& message) : std::runtime_error(message) {}
};

} // namespace qelpdf
