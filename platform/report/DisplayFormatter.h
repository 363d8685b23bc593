#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/Variant.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

// The value written through a display format of the Czech profile (decimal ",", no thousands
// separator, so a grouping "," or "%n" groups nothing):
// - Numeric with "%": Format (formatText) of the number ("%2.2n Kč", "%.3f", "%5d", "%2.2m",
//   "," also before the precision: "%2,2n"), d, u and x only for whole values.
// - Numeric otherwise: FormatFloat (formatFloat).
// - DateTime: DateTime::format of the pattern.
// - Boolean: the texts for False and True, separated by "," ("Ne,Ano").
// Numbers are taken from numeric values and from number texts, dates from date values,
// day numbers and date texts. None when the format is Text or has no pattern, when the
// value does not fit the format, or the pattern is not one of the above (a second specifier, a
// width or precision over 255); the value is then shown as it stands.
std::optional<std::string> formatValue(const Variant& value, const DisplayFormat& format);

// The number written by a FormatFloat pattern: "0" and "#" digit places, "." the decimal
// separator, "," grouping (the profile groups nothing), "E+", "E-", "e+" or "e-" with up to four
// "0" a scientific exponent (always signed with "+"; with "-" only below zero), quoted
// literals and other characters, in up to three sections "positive;negative;zero"; rounding
// half away from zero. None when the value is not a number or a quote is not closed.
std::optional<std::string> formatFloat(std::string_view pattern, const Variant& value);

// Delphi's Format of the values: specifiers "%[index:][-][width][.precision]type" among text,
// "*" as width or precision taking a whole-number value, "%%" for "%". The types: d (a whole
// number; the precision its least digits), u and x (unsigned decimal and hexadecimal, upper case;
// negative whole numbers as 32 or 64 bits), f and n (fixed, two decimals by default; n groups
// nothing in the profile), m (money, "117,50 Kč"), e ("1,23450000000000E+003", 15 digits by
// default), g (the shorter of fixed and scientific, up to 15 digits, no trailing zeros) for
// other numbers and dates, s (a text; the precision its most characters). None when a specifier
// is not one of these, has no value or does not fit its value, or a width or precision is over
// 255 (Delphi's EConvertError).
std::optional<std::string> formatText(std::string_view pattern, const std::vector<Variant>& values);

// An expression and the display format that ends it: "#" after a blank (or any character that
// cannot end a name), outside quotes, a kind letter n (Numeric), d (DateTime) or b (Boolean),
// then the pattern to the end, as in "<Polozky."Cena"> #n%2,2n" or "Date #ddd.mm.yyyy".
struct FormattedExpression {
    std::string_view expression;
    std::optional<DisplayFormat> format;
};
FormattedExpression splitDisplayFormat(std::string_view text);

} // namespace platform
