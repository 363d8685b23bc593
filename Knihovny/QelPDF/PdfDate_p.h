#pragma once

#include <chrono>
#include <string>

namespace qelpdf {

// A time in UTC split into its calendar fields.
struct TCivilTime {
    int year;
    unsigned month, day;
    long hour, minute, second;
};

// Raises EPdfInvalidValue with the caller's name for a year outside 1 to 9999.
TCivilTime SplitUtc(std::chrono::sys_seconds DateTime, const std::string& caller);

} // namespace qelpdf
