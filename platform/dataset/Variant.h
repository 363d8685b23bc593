#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/format/Currency.h"
#include "platform/format/DateTime.h"

namespace platform {

// Raw bytes, kept apart from text.
struct Bytes {
    std::string data;

    friend bool operator==(const Bytes&, const Bytes&) = default;
};

// One value of a column: NULL (std::monostate), text (UTF-8), bytes, whole number, boolean,
// double, currency or date-time. Values of Bcd columns are Currency; of Date, Time and
// DateTime columns DateTime.
using Variant = std::variant<std::monostate, std::string, Bytes, std::int64_t, bool, double, Currency, DateTime>;

inline bool isNull(const Variant& value)
{
    return std::holds_alternative<std::monostate>(value);
}

} // namespace platform
