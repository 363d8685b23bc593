#include "platform/format/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/format/ConvertError.h"

namespace platform {

namespace {

void appendInt(std::string& out, std::int64_t value)
{
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Reads a whole number of type T (std::int32_t or std::int64_t) as strToInt describes it.
template <class T> std::optional<T> readInt(std::string_view text)
{
    using Bits = std::make_unsigned_t<T>;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, magnitude, base);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;

    const auto largest = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (magnitude > (base == 16     ? static_cast<std::uint64_t>(std::numeric_limits<Bits>::max())
                         : negative ? largest + 1
                                    : largest))
        return std::nullopt;
    // Hexadecimal digits give the bits of the two's complement; the conversion to T is modular.
    const auto bits = static_cast<Bits>(magnitude);
    return static_cast<T>(negative ? static_cast<Bits>(0u - bits) : bits);
}

// Whether the text is "[+-]digits[,digits][E[+-]digits]" with at least one mantissa digit.
bool isFloatText(std::string_view text, char decimalSeparator)
{
    std::size_t pos = 0;
    const auto digits = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        return pos - start;
    };
    const auto sign = [&] {
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            ++pos;
    };
    sign();
    std::size_t mantissa = digits();
    if (pos < text.size() && text[pos] == decimalSeparator) {
        ++pos;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        sign();
        if (digits() == 0)
            return false;
    }
    return pos == text.size();
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string groupedDigits(std::string_view digits, std::string_view separator)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string intToStr(std::int64_t value)
{
    std::string text;
    appendInt(text, value);
    return text;
}

std::string floatToStr(double value, const FormatSettings& settings)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // "d.ddddddddddddddde[+-]xx": fifteen significant digits and the exponent of the first.
    char buffer[32];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    std::string out;
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific.front());
    digits += scientific.substr(2, e - 2);
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string_view exponentText = scientific.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // The number of integer digits: value = 0.d1d2... x 10^integerDigits.
    const int integerDigits = exponent + 1;
    if (integerDigits > 15 || integerDigits < -3) {
        out += digits.front();
        if (digits.size() > 1) {
            out += settings.decimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        appendInt(out, exponent);
    } else if (integerDigits <= 0) {
        out += '0';
        out += settings.decimalSeparator;
        out.append(static_cast<std::size_t>(-integerDigits), '0');
        out += digits;
    } else {
        const auto whole = static_cast<std::size_t>(integerDigits);
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += settings.decimalSeparator;
            out.append(digits, whole);
        }
    }
    return out;
}

std::int32_t strToInt(std::string_view text)
{
    if (const auto value = readInt<std::int32_t>(text))
        return *value;
    throw ConvertError("'" + std::string(text) + "' není platná celočíselná hodnota");
}

std::int32_t strToIntDef(std::string_view text, std::int32_t defaultValue)
{
    return readInt<std::int32_t>(text).value_or(defaultValue);
}

std::int64_t strToInt64(std::string_view text)
{
    if (const auto value = readInt<std::int64_t>(text))
        return *value;
    throw ConvertError("'" + std::string(text) + "' není platná celočíselná hodnota");
}

double strToFloat(std::string_view text, const FormatSettings& settings)
{
    std::string_view body = text;
    while (!body.empty() && isBlank(body.front()))
        body.remove_prefix(1);
    while (!body.empty() && isBlank(body.back()))
        body.remove_suffix(1);

    if (isFloatText(body, settings.decimalSeparator)) {
        // from_chars reads "." and no leading "+".
        std::string classic(body.starts_with('+') ? body.substr(1) : body);
        std::replace(classic.begin(), classic.end(), settings.decimalSeparator, '.');
        double value = 0;
        const char* end = classic.data() + classic.size();
        const auto [ptr, ec] = std::from_chars(classic.data(), end, value);
        if (ec == std::errc() && ptr == end)
            return value;
    }
    throw ConvertError("'" + std::string(text) + "' není platné reálné číslo");
}

} // namespace platform
