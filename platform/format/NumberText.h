#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/format/FormatSettings.h"

namespace platform {

std::string intToStr(std::int64_t value);

// Decimal digits with the separator before each group of three from the right ("1 234 567").
std::string groupedDigits(std::string_view digits, std::string_view separator);

// General float format with 15 significant digits: fixed notation while the value has at most
// 15 integer digits and is not below 0.0001, scientific otherwise ("1E20", "1,5E-7").
std::string floatToStr(double value, const FormatSettings& settings = regionalSettings());

// A 32-bit whole number: optional sign, then decimal digits or hexadecimal digits after "$",
// "0x" or "0X" (hexadecimal up to FFFFFFFF, read as two's complement). Nothing else is allowed,
// not even blanks. Raises ConvertError naming the text.
std::int32_t strToInt(std::string_view text);

// As strToInt, giving the default for a text that is not such a number.
std::int32_t strToIntDef(std::string_view text, std::int32_t defaultValue);

// A 64-bit whole number written as for strToInt (hexadecimal up to FFFFFFFFFFFFFFFF). Raises
// ConvertError naming the text.
std::int64_t strToInt64(std::string_view text);

// A number in the settings' notation: optional sign, digits with at most one decimal separator
// (at least one digit), optional exponent "E" or "e" with optional sign and digits; blanks
// around allowed, nothing else (no grouping). Raises ConvertError naming the text when it is
// not such a number or lies beyond the range of double.
double strToFloat(std::string_view text, const FormatSettings& settings = regionalSettings());

} // namespace platform
