#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dataset/Variant.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

// The value written through a display format of the Czech profile (decimal ",", no thousands
// separator, so a grouping "," or "%n" groups nothing):
// - Numeric with "%": one Format specifier among text ("%2.2n Kč", "%.3f", "%5d", "%2.2m"; f,
//   n and m with two decimals by default, m as money "117,50 Kč" (a sign before the number),
//   d only for whole values).
// - Numeric otherwise: a FormatFloat pattern of "0", "#", ".", ",", quoted literals and
//   other characters, in up to three sections "positive;negative;zero"; rounding half away
//   from zero.
// - DateTime: DateTime::format of the pattern.
// Numbers are taken from numeric values and from number texts, dates from date values,
// day numbers and date texts. None when the format is Text or has no pattern, when the
// value does not fit the format, or the pattern is not one of the above (an exponent, a
// second specifier, a width or precision over 255); the value is then shown as it stands.
std::optional<std::string> formatValue(const Variant& value, const DisplayFormat& format);

// The number written by a FormatFloat pattern as above; none when the value is not a number
// or the pattern is not one this formatter writes.
std::optional<std::string> formatFloat(std::string_view pattern, const Variant& value);

} // namespace platform
