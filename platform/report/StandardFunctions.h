#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dataset/Variant.h"
#include "platform/format/DateTime.h"

namespace platform {

// A function of the designer's library computed from the values of its arguments alone:
// - dates and times: Now, EncodeTime, DayOf, MonthOf, YearOf, DayOfWeek (1 Sunday to 7
//   Saturday), DaysInMonth(year, month), IsLeapYear(year), IncMonth(date[, months]),
//   DateTimeToStr, StrToDate, StrToTime, StrToDateTime (the regional settings);
// - texts: QuotedStr, FormatMaskText (formatMaskText), NameCase, CompareText, AnsiUpperCase,
//   AnsiLowerCase (by characters), Chr and Ord (Unicode code points), VarToStr, ValidInt,
//   ValidFloat and ValidDate (whether StrToInt, StrToFloat or StrToDate reads the text);
// - numbers: Abs, Int, Frac, Trunc, Sqrt, Exp, Ln, Sin, Cos, ArcTan, Pi, MinOf and MaxOf.
struct StandardFunction {
    std::string_view name;
    std::size_t fewestArguments;
    std::size_t mostArguments;
    // None when the value cannot be computed from these arguments; `now` is the date and time
    // of the report.
    std::optional<Variant> (*call)(std::span<const Variant> arguments, DateTime now);
};

// The function of the name, in any case; null when the library has none of that name.
const StandardFunction* standardFunction(std::string_view name);

// The value written through an edit mask of the designer ("mask;save literals;blank"): the
// placeholders 0 9 # L l A a C c take the value's characters in turn (a blank for those the
// value lacks), literals are written as they stand ("\" quotes one, "_" writes a blank, "/"
// and ":" the regional date and time separators), > and < turn what follows to upper or lower
// case (<> back to as it is), "!" is ignored. With "save literals" 1 (the default) the value
// holds the literals at their places: its character at a literal's place is skipped.
std::string formatMaskText(std::string_view mask, std::string_view value);

} // namespace platform
