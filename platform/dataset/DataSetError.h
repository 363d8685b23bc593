#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure of the dataset engine: a file that cannot be read or is damaged, a missing field,
// an operation the dataset's state does not allow, a value that does not convert.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
