#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Bytes that are not an enhanced metafile, or a metafile used out of order.
class MetafileError : public std::runtime_error {
public:
    explicit MetafileError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
