#pragma once

#include <stdexcept>
#include <string>

namespace lentor {

// A failure of the print run itself, with its short Czech message.
class EChyba : public std::runtime_error {
public:
    explicit EChyba(const std::string& Zprava) : std::runtime_error(Zprava) {}
};

} // namespace lentor
