#include "platform/report/StandardFunctions.h"

#include "platform/text/Text.h"

#include <QList>
#include <QString>

#include <array>
#include <cmath>
#include <numbers>

#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/report/ReportValues.h"

namespace platform {

namespace {

using Arguments = std::span<const Variant>;
using Value = std::optional<Variant>;

std::optional<std::int64_t> wholeArgument(const Variant& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return *whole;
    const std::optional<double> number = numberOf(value);
    if (!number || std::abs(*number) >= 9.2e18 || *number != std::trunc(*number))
        return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

QString qtText(const Variant& value)
{
    const std::string text = valueText(value);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Variant text(const QString& text)
{
    return Variant(text.toStdString());
}

// A value of the calendar part of the date, none for what is not a date of years 1 to 9999.
template <class Part> Value datePart(const Variant& value, Part part)
{
    const std::optional<DateTime> date = dateOf(value);
    if (!date)
        return std::nullopt;
    try {
        return Variant(std::int64_t{part(date->date())});
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

// A conversion that raises ConvertError for what it cannot convert; none then.
template <class Convert> Value converted(Convert convert)
{
    try {
        return Variant(convert());
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

template <class Convert> Value readable(Convert convert)
{
    try {
        convert();
        return Variant(true);
    } catch (const ConvertError&) {
        return Variant(false);
    }
}

// A function of a real number giving a real number, none outside its domain.
template <double (*F)(double)> Value real(Arguments a, DateTime)
{
    const std::optional<double> x = numberOf(a[0]);
    if (!x)
        return std::nullopt;
    const double y = F(*x);
    return std::isfinite(y) ? Value(Variant(y)) : std::nullopt;
}

double squareRoot(double x)
{
    return x < 0 ? NAN : std::sqrt(x);
}

double logarithm(double x)
{
    return x <= 0 ? NAN : std::log(x);
}

double exponential(double x)
{
    return std::exp(x);
}

double sine(double x)
{
    return std::sin(x);
}

double cosine(double x)
{
    return std::cos(x);
}

double arcTangent(double x)
{
    return std::atan(x);
}

double integerPart(double x)
{
    return std::trunc(x);
}

double fractionPart(double x)
{
    return x - std::trunc(x);
}

Value absolute(Arguments a, DateTime)
{
    if (const auto* whole = std::get_if<std::int64_t>(&a[0]))
        return *whole == INT64_MIN ? std::nullopt : Value(Variant(*whole < 0 ? -*whole : *whole));
    if (const auto* money = std::get_if<Currency>(&a[0]))
        return Variant(money->units() < 0 ? -*money : *money);
    const std::optional<double> x = numberOf(a[0]);
    return x ? Value(Variant(std::abs(*x))) : std::nullopt;
}

Value truncated(Arguments a, DateTime)
{
    if (const auto* whole = std::get_if<std::int64_t>(&a[0]))
        return Variant(*whole);
    const std::optional<double> x = numberOf(a[0]);
    if (!x || !(std::abs(*x) < 9.2e18))
        return std::nullopt;
    return Variant(static_cast<std::int64_t>(std::trunc(*x)));
}

Value pi(Arguments, DateTime)
{
    return Variant(std::numbers::pi);
}

// MinOf and MaxOf: the first of the two when they are equal.
template <bool Least> Value extreme(Arguments a, DateTime)
{
    const std::optional<int> order = compareValues(a[0], a[1]);
    if (!order)
        return std::nullopt;
    return (Least ? *order <= 0 : *order >= 0) ? a[0] : a[1];
}

Value now(Arguments, DateTime now)
{
    return Variant(now);
}

Value encodeTime(Arguments a, DateTime)
{
    std::array<std::int64_t, 4> parts{};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::optional<std::int64_t> part = wholeArgument(a[i]);
        if (!part || *part < 0 || *part > 999)
            return std::nullopt;
        parts[i] = *part;
    }
    return converted([&] {
        return DateTime::encodeTime(static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
                                    static_cast<int>(parts[3]));
    });
}

Value dayOf(Arguments a, DateTime)
{
    return datePart(a[0], [](DateParts d) { return d.day; });
}

Value monthOf(Arguments a, DateTime)
{
    return datePart(a[0], [](DateParts d) { return d.month; });
}

Value yearOf(Arguments a, DateTime)
{
    return datePart(a[0], [](DateParts d) { return d.year; });
}

Value dayOfWeek(Arguments a, DateTime)
{
    const std::optional<DateTime> date = dateOf(a[0]);
    if (!date || !(std::abs(date->value()) < 1e7))
        return std::nullopt;
    // Day 0, 30 December 1899, was a Saturday.
    const auto days = static_cast<std::int64_t>(std::floor(date->value()));
    return Variant(std::int64_t{(days % 7 + 7 + 6) % 7 + 1});
}

int daysIn(int year, int month)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

Value daysInMonth(Arguments a, DateTime)
{
    const std::optional<std::int64_t> year = wholeArgument(a[0]);
    const std::optional<std::int64_t> month = wholeArgument(a[1]);
    if (!year || !month || *year < 1 || *year > 9999 || *month < 1 || *month > 12)
        return std::nullopt;
    return Variant(std::int64_t{daysIn(static_cast<int>(*year), static_cast<int>(*month))});
}

Value leapYear(Arguments a, DateTime)
{
    const std::optional<std::int64_t> year = wholeArgument(a[0]);
    if (!year || *year < 1 || *year > 9999)
        return std::nullopt;
    return Variant(isLeapYear(static_cast<int>(*year)));
}

// IncMonth: the same day so many months on, the month's last day where it is shorter; the time
// of day kept.
Value incMonth(Arguments a, DateTime)
{
    const std::optional<DateTime> date = dateOf(a[0]);
    const std::optional<std::int64_t> months = a.size() > 1 ? wholeArgument(a[1]) : std::int64_t{1};
    if (!date || !months || std::abs(*months) > 12 * 10000)
        return std::nullopt;
    return converted([&] {
        const DateParts d = date->date();
        const std::int64_t index = std::int64_t{d.year} * 12 + (d.month - 1) + *months;
        const int year = static_cast<int>(index / 12);
        const int month = static_cast<int>(index % 12) + 1;
        const DateTime day = DateTime::encodeDate(year, month, std::min(d.day, daysIn(year, month)));
        const double time = date->value() - std::floor(date->value());
        return DateTime(day.value() + (day.value() < 0 ? -time : time));
    });
}

Value dateTimeToStr(Arguments a, DateTime)
{
    const std::optional<DateTime> date = dateOf(a[0]);
    if (!date)
        return std::nullopt;
    return converted([&] { return date->dateTimeText(); });
}

Value strToDate(Arguments a, DateTime)
{
    return converted([&] { return DateTime::parse(valueText(a[0])); });
}

Value quotedStr(Arguments a, DateTime)
{
    std::string result = "'";
    for (const char c : valueText(a[0])) {
        result += c;
        if (c == '\'')
            result += c;
    }
    return Variant(result + "'");
}

Value maskText(Arguments a, DateTime)
{
    return Variant(formatMaskText(valueText(a[0]), valueText(a[1])));
}

// NameCase: each word begins with a capital, the rest of it in small letters.
Value nameCase(Arguments a, DateTime)
{
    QString result = qtText(a[0]).toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = !c.isLetterOrNumber();
    }
    return text(result);
}

Value compareText(Arguments a, DateTime)
{
    const int order = qtText(a[0]).compare(qtText(a[1]), Qt::CaseInsensitive);
    return Variant(std::int64_t{order < 0 ? -1 : order > 0 ? 1 : 0});
}

Value upper(Arguments a, DateTime)
{
    return text(qtText(a[0]).toUpper());
}

Value lower(Arguments a, DateTime)
{
    return text(qtText(a[0]).toLower());
}

Value character(Arguments a, DateTime)
{
    const std::optional<std::int64_t> code = wholeArgument(a[0]);
    if (!code || *code < 0 || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF))
        return std::nullopt;
    const char32_t point = static_cast<char32_t>(*code);
    return text(QString::fromUcs4(&point, 1));
}

Value ordinal(Arguments a, DateTime)
{
    const QList<uint> points = qtText(a[0]).toUcs4();
    if (points.isEmpty())
        return std::nullopt;
    return Variant(std::int64_t{points.front()});
}

Value varToStr(Arguments a, DateTime)
{
    return Variant(valueText(a[0]));
}

Value validInt(Arguments a, DateTime)
{
    return readable([&] { static_cast<void>(strToInt(valueText(a[0]))); });
}

Value validFloat(Arguments a, DateTime)
{
    return readable([&] { static_cast<void>(strToFloat(valueText(a[0]))); });
}

Value validDate(Arguments a, DateTime)
{
    return readable([&] { static_cast<void>(DateTime::parse(valueText(a[0]))); });
}

// clang-format off
constexpr StandardFunction library[] = {
    {"Now", 0, 0, now},
    {"EncodeTime", 4, 4, encodeTime},
    {"DayOf", 1, 1, dayOf},
    {"MonthOf", 1, 1, monthOf},
    {"YearOf", 1, 1, yearOf},
    {"DayOfWeek", 1, 1, dayOfWeek},
    {"DaysInMonth", 2, 2, daysInMonth},
    {"IsLeapYear", 1, 1, leapYear},
    {"IncMonth", 1, 2, incMonth},
    {"DateTimeToStr", 1, 1, dateTimeToStr},
    {"StrToDate", 1, 1, strToDate},
    {"StrToTime", 1, 1, strToDate},
    {"StrToDateTime", 1, 1, strToDate},
    {"QuotedStr", 1, 1, quotedStr},
    {"FormatMaskText", 2, 2, maskText},
    {"NameCase", 1, 1, nameCase},
    {"CompareText", 2, 2, compareText},
    {"AnsiUpperCase", 1, 1, upper},
    {"AnsiLowerCase", 1, 1, lower},
    {"Chr", 1, 1, character},
    {"Ord", 1, 1, ordinal},
    {"VarToStr", 1, 1, varToStr},
    {"ValidInt", 1, 1, validInt},
    {"ValidFloat", 1, 1, validFloat},
    {"ValidDate", 1, 1, validDate},
    {"Abs", 1, 1, absolute},
    {"Int", 1, 1, real<integerPart>},
    {"Frac", 1, 1, real<fractionPart>},
    {"Trunc", 1, 1, truncated},
    {"Sqrt", 1, 1, real<squareRoot>},
    {"Exp", 1, 1, real<exponential>},
    {"Ln", 1, 1, real<logarithm>},
    {"Sin", 1, 1, real<sine>},
    {"Cos", 1, 1, real<cosine>},
    {"ArcTan", 1, 1, real<arcTangent>},
    {"Pi", 0, 0, pi},
    {"MinOf", 2, 2, extreme<true>},
    {"MaxOf", 2, 2, extreme<false>},
};
// clang-format on

bool isPlaceholder(char c)
{
    return std::string_view("09#LlAaCc").find(c) != std::string_view::npos;
}

} // namespace

const StandardFunction* standardFunction(std::string_view name)
{
    for (const StandardFunction& function : library)
        if (equalsIgnoringAsciiCase(function.name, name))
            return &function;
    return nullptr;
}

std::string formatMaskText(std::string_view mask, std::string_view value)
{
    // The edit mask, then the field "save literals" after a semicolon.
    const std::size_t field = mask.find(';');
    const std::string_view edit = mask.substr(0, field);
    const bool saveLiterals =
        field == std::string_view::npos || mask.substr(field + 1, mask.find(';', field + 1) - field - 1) != "0";
    const QString input = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    const FormatSettings& settings = regionalSettings();
    QString result;
    qsizetype next = 0;
    int letterCase = 0;
    const auto literal = [&](QChar c) {
        result += c;
        if (saveLiterals && next < input.size())
            ++next;
    };
    for (std::size_t i = 0; i < edit.size(); ++i) {
        const char c = edit[i];
        if (c == '!') {
            continue;
        } else if (c == '<' && i + 1 < edit.size() && edit[i + 1] == '>') {
            letterCase = 0;
            ++i;
        } else if (c == '>' || c == '<') {
            letterCase = c == '>' ? 1 : -1;
        } else if (c == '\\' && i + 1 < edit.size()) {
            // A quoted character is a whole UTF-8 sequence.
            const std::string_view rest = edit.substr(i + 1);
            const std::size_t length = rest.size() - utf8Skip(rest, 1).size();
            for (const QChar q : QString::fromUtf8(rest.data(), static_cast<qsizetype>(length)))
                literal(q);
            i += length;
        } else if (c == '/') {
            literal(QChar(settings.dateSeparator));
        } else if (c == ':') {
            literal(QChar(settings.timeSeparator));
        } else if (c == '_') {
            literal(QChar(' '));
        } else if (isPlaceholder(c)) {
            QChar taken = next < input.size() ? input[next++] : QChar(' ');
            if (letterCase != 0)
                taken = letterCase > 0 ? taken.toUpper() : taken.toLower();
            result += taken;
        } else {
            const std::string_view rest = edit.substr(i);
            const std::size_t length = rest.size() - utf8Skip(rest, 1).size();
            for (const QChar q : QString::fromUtf8(rest.data(), static_cast<qsizetype>(length)))
                literal(q);
            i += length - 1;
        }
    }
    return result.toStdString();
}

} // namespace platform
