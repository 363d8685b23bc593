#include "platform/format/Currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"

namespace platform {

namespace {

[[noreturn]] void overflow()
{
    throw ConvertError("Přetečení hodnoty typu měna");
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view digitRun(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

} // namespace

Currency Currency::fromInt(std::int64_t whole)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(whole, Scale, &units))
        overflow();
    return Currency(units);
}

Currency Currency::fromDouble(double value)
{
    const double rounded = std::nearbyint(value * Scale);
    if (!(rounded >= -0x1p63 && rounded < 0x1p63))
        overflow();
    return Currency(static_cast<std::int64_t>(rounded));
}

Currency Currency::parse(std::string_view text, const FormatSettings& settings)
{
    std::string_view body = text;
    while (!body.empty() && isBlank(body.front()))
        body.remove_prefix(1);
    while (!body.empty() && isBlank(body.back()))
        body.remove_suffix(1);

    std::size_t pos = 0;
    const bool negative = pos < body.size() && body[pos] == '-';
    if (pos < body.size() && (body[pos] == '-' || body[pos] == '+'))
        ++pos;
    const std::string_view whole = digitRun(body, pos);
    std::string_view decimals;
    if (pos < body.size() && body[pos] == settings.decimalSeparator) {
        ++pos;
        decimals = digitRun(body, pos);
    }
    if (pos != body.size() || (whole.empty() && decimals.empty()))
        throw ConvertError("'" + std::string(text) + "' není platná hodnota typu měna");

    std::uint64_t magnitude = 0;
    for (char c : whole) {
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude)
            || __builtin_add_overflow(magnitude, static_cast<unsigned>(c - '0'), &magnitude))
            overflow();
    }
    std::uint64_t fraction = 0;
    for (std::size_t i = 0; i < 4; ++i)
        fraction = fraction * 10 + (i < decimals.size() ? static_cast<unsigned>(decimals[i] - '0') : 0u);
    if (decimals.size() > 4 && decimals[4] >= '5')
        ++fraction;
    if (__builtin_mul_overflow(magnitude, static_cast<std::uint64_t>(Scale), &magnitude)
        || __builtin_add_overflow(magnitude, fraction, &magnitude))
        overflow();

    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit)
        overflow();
    return Currency(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

double Currency::toDouble() const
{
    return static_cast<double>(units_) / Scale;
}

std::string Currency::toString(const FormatSettings& settings) const
{
    const std::uint64_t magnitude =
        units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    char buffer[32];
    char* end = buffer;
    if (units_ < 0)
        *end++ = '-';
    end = std::to_chars(end, buffer + sizeof buffer, magnitude / Scale).ptr;

    std::uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        *end++ = settings.decimalSeparator;
        for (std::uint64_t digit = Scale / 10; fraction != 0; digit /= 10) {
            *end++ = static_cast<char>('0' + fraction / digit);
            fraction %= digit;
        }
    }
    return std::string(buffer, end);
}

std::string Currency::toCurrencyText(DigitGrouping grouping, const FormatSettings& settings) const
{
    const std::uint64_t magnitude =
        units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    const int decimals = std::clamp(settings.currencyDecimals, 0, 4);
    std::uint64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // Rounded half away from zero; the largest magnitude, 2^63, rounds without overflow.
    const std::uint64_t rounded = (magnitude + step / 2) / step;
    std::uint64_t fractionScale = 1;
    for (int i = 0; i < decimals; ++i)
        fractionScale *= 10;

    std::string text = units_ < 0 && rounded != 0 ? "-" : "";
    const std::uint64_t whole = rounded / fractionScale;
    text += grouping == DigitGrouping::Thousands ? groupedDigits(std::to_string(whole), settings.displayThousandSeparator)
                                                 : std::to_string(whole);
    if (decimals > 0) {
        std::string fraction = std::to_string(rounded % fractionScale);
        text += settings.decimalSeparator;
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text + " " + settings.currencyString;
}

Currency Currency::operator-() const
{
    std::int64_t units = 0;
    if (__builtin_sub_overflow(std::int64_t{0}, units_, &units))
        overflow();
    return Currency(units);
}

Currency& Currency::operator+=(Currency other)
{
    std::int64_t units = 0;
    if (__builtin_add_overflow(units_, other.units_, &units))
        overflow();
    units_ = units;
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    std::int64_t units = 0;
    if (__builtin_sub_overflow(units_, other.units_, &units))
        overflow();
    units_ = units;
    return *this;
}

Currency operator*(Currency a, std::int64_t factor)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(a.units_, factor, &units))
        overflow();
    return Currency(units);
}

} // namespace platform
