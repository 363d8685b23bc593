#include "platform/format/DateTime.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/format/ConvertError.h"

namespace platform {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr std::int64_t kMsecsPerDay = 86'400'000;
// 0001-01-01 and the day after 9999-12-31.
constexpr double kFirstDay = -693'593;
constexpr double kDayAfterLast = 2'958'466;

// The value as a day number and the milliseconds of its time of day.
struct Split {
    std::int64_t day;
    std::int64_t msec;
};

Split split(double value)
{
    if (!(value > kFirstDay - 1 && value < kDayAfterLast))
        throw ConvertError("Neplatná hodnota data a času");
    const double whole = std::trunc(value);
    Split result{static_cast<std::int64_t>(whole), std::llround(std::fabs(value - whole) * kMsecsPerDay)};
    if (result.msec == kMsecsPerDay) {
        result.msec = 0;
        ++result.day;
    }
    return result;
}

void appendNumber(std::string& out, int value, int minDigits)
{
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, minDigits - (end - buffer))), '0');
    out.append(buffer, end);
}

// Reads a run of minDigits to maxDigits decimal digits at pos.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits)
{
    std::size_t end = pos;
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end - pos < minDigits || (end < text.size() && text[end] >= '0' && text[end] <= '9'))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return value;
}

bool skip(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

std::optional<DateTime> readDate(std::string_view text, std::size_t& pos, char separator)
{
    const auto dayValue = readNumber(text, pos, 1, 2);
    if (!dayValue || !skip(text, pos, separator))
        return std::nullopt;
    const auto monthValue = readNumber(text, pos, 1, 2);
    if (!monthValue || !skip(text, pos, separator))
        return std::nullopt;
    const auto yearValue = readNumber(text, pos, 4, 4);
    if (!yearValue)
        return std::nullopt;
    return DateTime::encodeDate(*yearValue, *monthValue, *dayValue);
}

std::optional<DateTime> readTime(std::string_view text, std::size_t& pos, char separator)
{
    const auto hour = readNumber(text, pos, 1, 2);
    if (!hour || !skip(text, pos, separator))
        return std::nullopt;
    const auto minute = readNumber(text, pos, 1, 2);
    if (!minute)
        return std::nullopt;
    std::optional<int> second = 0;
    if (skip(text, pos, separator))
        second = readNumber(text, pos, 1, 2);
    if (!second)
        return std::nullopt;
    return DateTime::encodeTime(*hour, *minute, *second);
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Whether the letters at `pos` are `word`, in any case.
bool startsWithWord(std::string_view text, std::size_t pos, std::string_view word)
{
    return text.size() - pos >= word.size() && asciiLowered(text.substr(pos, word.size())) == word;
}

// Writes a date and time by a pattern (DateTime::format).
struct DateFormatter {
    DateParts d;
    TimeParts t;
    const FormatSettings& settings;
    std::string& out;

    // `level` counts the settings' formats within formats: they go two deep at most.
    void append(std::string_view pattern, int level)
    {
        // An m or mm token means minutes while no letter has come since an hour token.
        bool afterHour = false;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            if (c == '\'' || c == '"') {
                const std::size_t close = std::min(pattern.find(c, i + 1), pattern.size());
                const std::string_view literal = pattern.substr(i + 1, close - i - 1);
                out += literal;
                if (std::any_of(literal.begin(), literal.end(), isAsciiLetter))
                    afterHour = false;
                i = close + 1;
                continue;
            }
            if (asciiLower(c) == 'a') {
                i += appendHalfDay(pattern, i);
                afterHour = false;
                continue;
            }
            const char token = asciiLower(c);
            std::size_t run = 1;
            while (isAsciiLetter(c) && i + run < pattern.size() && asciiLower(pattern[i + run]) == token)
                ++run;
            appendToken(pattern, i, token, run, afterHour, level);
            if (isAsciiLetter(c))
                afterHour = token == 'h';
            i += isAsciiLetter(c) ? run : 1;
        }
    }

    void appendToken(std::string_view pattern, std::size_t at, char token, std::size_t run, bool afterHour, int level)
    {
        const int digits = run == 1 ? 1 : 2;
        switch (token) {
        case 'd':
            if (run <= 2)
                appendNumber(out, d.day, digits);
            else if (run == 3)
                out += settings.shortDayNames[weekday()];
            else if (run == 4)
                out += settings.longDayNames[weekday()];
            else
                appendSetting(run == 5 ? settings.shortDateFormat : settings.longDateFormat, level);
            break;
        case 'm':
            if (run <= 2)
                appendNumber(out, afterHour ? t.minute : d.month, digits);
            else
                out += (run == 3 ? settings.shortMonthNames : settings.longMonthNames)[d.month - 1];
            break;
        case 'y': appendNumber(out, run <= 2 ? d.year % 100 : d.year, run <= 2 ? 2 : 4); break;
        case 'h': appendNumber(out, twelveHour(pattern, at + run) ? (t.hour + 11) % 12 + 1 : t.hour, digits); break;
        case 'n': appendNumber(out, t.minute, digits); break;
        case 's': appendNumber(out, t.second, digits); break;
        case 'z': appendNumber(out, t.millisecond, run <= 2 ? 1 : 3); break;
        case 't': appendSetting(run == 1 ? settings.shortTimeFormat : settings.longTimeFormat, level); break;
        case 'c':
            appendSetting(settings.shortDateFormat, level);
            if (t.hour != 0 || t.minute != 0 || t.second != 0 || t.millisecond != 0) {
                out += ' ';
                appendSetting(settings.longTimeFormat, level);
            }
            break;
        case '/': out += settings.dateSeparator; break;
        case ':': out += settings.timeSeparator; break;
        default: out.append(pattern.substr(at, isAsciiLetter(token) ? run : 1)); break;
        }
    }

    void appendSetting(std::string_view format, int level)
    {
        if (level < 2)
            append(format, level + 1);
    }

    // Writes "am/pm" or "a/p" as the half of the day (in the pattern's letter case), "ampm" as
    // the settings' texts, any other "a" as it stands; how many characters it used.
    std::size_t appendHalfDay(std::string_view pattern, std::size_t at)
    {
        const bool afternoon = t.hour >= 12;
        if (startsWithWord(pattern, at, "am/pm")) {
            out.append(pattern.substr(afternoon ? at + 3 : at, 2));
            return 5;
        }
        if (startsWithWord(pattern, at, "a/p")) {
            out += pattern[afternoon ? at + 2 : at];
            return 3;
        }
        if (startsWithWord(pattern, at, "ampm")) {
            out += afternoon ? settings.timePmString : settings.timeAmString;
            return 4;
        }
        out += pattern[at];
        return 1;
    }

    // An hour is on the 12-hour clock when a half-day token follows it, outside quotes, before
    // any further "a" or hour.
    static bool twelveHour(std::string_view pattern, std::size_t from)
    {
        char quote = 0;
        for (std::size_t i = from; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (asciiLower(c) == 'a') {
                return startsWithWord(pattern, i, "am/pm") || startsWithWord(pattern, i, "a/p")
                    || startsWithWord(pattern, i, "ampm");
            } else if (asciiLower(c) == 'h') {
                return false;
            }
        }
        return false;
    }

    // From 0 for Sunday.
    unsigned weekday() const
    {
        const year_month_day ymd{year{d.year}, month{static_cast<unsigned>(d.month)},
                                 day{static_cast<unsigned>(d.day)}};
        return std::chrono::weekday{sys_days{ymd}}.c_encoding();
    }
};

} // namespace

DateTime DateTime::encodeDate(int yearValue, int monthValue, int dayValue)
{
    if (yearValue >= 1 && yearValue <= 9999 && monthValue >= 1 && monthValue <= 12 && dayValue >= 1 && dayValue <= 31) {
        const year_month_day ymd{year{yearValue}, month{static_cast<unsigned>(monthValue)},
                                 day{static_cast<unsigned>(dayValue)}};
        if (ymd.ok())
            return DateTime(static_cast<double>((sys_days{ymd} - kEpoch).count()));
    }
    throw ConvertError("Neplatný argument pro kódování data");
}

DateTime DateTime::encodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        throw ConvertError("Neplatný argument pro kódování času");
    const std::int64_t msec = ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + millisecond;
    return DateTime(static_cast<double>(msec) / kMsecsPerDay);
}

DateTime DateTime::combine(DateTime date, DateTime time)
{
    return DateTime(date.value_ < 0 ? date.value_ - time.value_ : date.value_ + time.value_);
}

DateTime DateTime::parse(std::string_view text, const FormatSettings& settings)
{
    std::string_view body = text;
    while (!body.empty() && isBlank(body.front()))
        body.remove_prefix(1);
    while (!body.empty() && isBlank(body.back()))
        body.remove_suffix(1);
    try {
        std::size_t pos = 0;
        std::optional<DateTime> result;
        if (body.find(settings.dateSeparator) != std::string_view::npos) {
            result = readDate(body, pos, settings.dateSeparator);
            if (result && skip(body, pos, ' ')) {
                const auto timeOfDay = readTime(body, pos, settings.timeSeparator);
                result = timeOfDay ? std::optional(combine(*result, *timeOfDay)) : std::nullopt;
            }
        } else {
            result = readTime(body, pos, settings.timeSeparator);
        }
        if (result && pos == body.size())
            return *result;
    } catch (const ConvertError&) {
        // A day or time that does not exist: reported below with the text.
    }
    throw ConvertError("'" + std::string(text) + "' není platné datum a čas");
}

DateParts DateTime::date() const
{
    const year_month_day ymd{kEpoch + days{split(value_).day}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TimeParts DateTime::time() const
{
    const std::int64_t msec = split(value_).msec;
    return {static_cast<int>(msec / 3'600'000), static_cast<int>(msec / 60'000 % 60),
            static_cast<int>(msec / 1000 % 60), static_cast<int>(msec % 1000)};
}

std::string DateTime::dateText(const FormatSettings& settings) const
{
    return format(settings.shortDateFormat, settings);
}

std::string DateTime::timeText(const FormatSettings& settings) const
{
    return format(settings.longTimeFormat, settings);
}

std::string DateTime::dateTimeText(const FormatSettings& settings) const
{
    std::string text = dateText(settings);
    if (split(value_).msec != 0)
        text += ' ' + timeText(settings);
    return text;
}

std::string DateTime::format(std::string_view pattern, const FormatSettings& settings) const
{
    std::string out;
    DateFormatter{date(), time(), settings, out}.append(pattern, 0);
    return out;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace platform
