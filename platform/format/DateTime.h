#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "platform/format/FormatSettings.h"

namespace platform {

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// A date and time as days since 1899-12-30 with the time of day as the fraction (the value 0
// is the empty date). Before that day the value is negative and the fraction still counts
// forward from midnight: -1.25 is 1899-12-29 06:00.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : value_(days) {}

    // Raise ConvertError for a date or time that does not exist (years 1 to 9999).
    static DateTime encodeDate(int year, int month, int day);
    static DateTime encodeTime(int hour, int minute, int second, int millisecond = 0);
    static DateTime combine(DateTime date, DateTime time);

    // Reads a short date "d.m.yyyy" (the settings' date separator; day and month of one or two
    // digits, the year of four), such a date followed by a blank and a time "h:nn" or
    // "h:nn:ss" (the settings' time separator; each part of one or two digits), or such a time
    // alone; blanks around allowed. Raises ConvertError naming the text when it is not a valid
    // date or time.
    static DateTime parse(std::string_view text, const FormatSettings& settings = regionalSettings());

    constexpr double value() const { return value_; }
    constexpr bool isZero() const { return value_ == 0.0; }

    // The calendar date and the time of day (rounded to the millisecond; a time that rounds
    // to midnight moves to the next day). Raise ConvertError when the value is not in years
    // 1 to 9999; so do the texts below.
    DateParts date() const;
    TimeParts time() const;

    // The settings' short date, e.g. "31.12.2024".
    std::string dateText(const FormatSettings& settings = regionalSettings()) const;
    // The settings' long time, e.g. "9:05:00".
    std::string timeText(const FormatSettings& settings = regionalSettings()) const;
    // Date, then the time only when the value has a time of day.
    std::string dateTimeText(const FormatSettings& settings = regionalSettings()) const;
    // Formats by a pattern: d dd (day), ddd dddd (the settings' short and long day name), ddddd
    // dddddd (the settings' short and long date), m mm (month; minutes right after an hour),
    // mmm mmmm (month names), yy yyyy, h hh n nn s ss z zzz, t tt (short and long time), c
    // (short date and, when there is a time of day, long time), am/pm and a/p (the half of the
    // day as written, turning the hour before it to the 12-hour clock), ampm (the settings'
    // texts), "/" and ":" for the settings' separators, 'quoted' and "quoted" literals. A run
    // of one letter is one token, read in any case; any other character is copied.
    std::string format(std::string_view pattern, const FormatSettings& settings = regionalSettings()) const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    double value_ = 0.0;
};

bool isLeapYear(int year);

} // namespace platform
