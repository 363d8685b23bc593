#include "Knihovny/QelPDF/PdfDate.h"

#include "Knihovny/QelPDF/PdfDate_p.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/format/ConvertError.h"

namespace qelpdf {

namespace chr = std::chrono;

namespace {

void AppendDigits(std::string& out, long value, int count)
{
    std::string digits(static_cast<std::size_t>(count), '0');
    for (int i = count - 1; i >= 0; --i, value /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    out += digits;
}

} // namespace

TCivilTime SplitUtc(chr::sys_seconds DateTime, const std::string& caller)
{
    const chr::sys_days day = chr::floor<chr::days>(DateTime);
    const chr::year_month_day date(day);
    const chr::hh_mm_ss<chr::seconds> time(DateTime - day);
    const int year = static_cast<int>(date.year());
    if (year < 1 || year > 9999)
        throw EPdfInvalidValue(caller);
    return {year,
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<long>(time.hours().count()),
            static_cast<long>(time.minutes().count()),
            static_cast<long>(time.seconds().count())};
}

std::string PdfDateText(chr::sys_seconds DateTime)
{
    const TCivilTime t = SplitUtc(DateTime, "PdfDateText");
    std::string text = "D:";
    AppendDigits(text, t.year, 4);
    AppendDigits(text, t.month, 2);
    AppendDigits(text, t.day, 2);
    AppendDigits(text, t.hour, 2);
    AppendDigits(text, t.minute, 2);
    AppendDigits(text, t.second, 2);
    text += 'Z';
    return text;
}

chr::sys_seconds ParsePdfDateText(std::string_view Text)
{
    const platform::ConvertError failure("Invalid argument to date encode");
    if (Text.size() < 16)
        throw failure;
    // Characters 3 to 16, each taken as a decimal digit as it stands.
    const auto field = [Text](std::size_t first, std::size_t count) {
        int value = 0;
        for (std::size_t i = first; i < first + count; ++i)
            value = value * 10 + (Text[i] - '0');
        return value;
    };
    const int hour = field(10, 2);
    const int minute = field(12, 2);
    const int second = field(14, 2);
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw failure;
    const int year = field(2, 4);
    const int month = field(6, 2);
    const int day = field(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
        throw failure;
    const chr::year_month_day date{chr::year(year), chr::month(static_cast<unsigned>(month)),
                                   chr::day(static_cast<unsigned>(day))};
    if (!date.ok())
        throw failure;
    return chr::sys_days(date) + chr::hours(hour) + chr::minutes(minute) + chr::seconds(second);
}

} // namespace qelpdf
