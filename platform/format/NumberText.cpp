#include "platform/format/NumberText.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/format/ConvertError.h"

namespace platform {

namespace {

void appendInt(std::string& out, std::int64_t value)
{
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::optional<std::int32_t> readInt(std::string_view text)
{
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

    if (base == 16) {
        if (magnitude > 0xFFFF'FFFFu)
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (magnitude > (negative ? 0x8000'0000u : 0x7FFF'FFFFu))
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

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
    if (const auto value = readInt(text))
        return *value;
    throw ConvertError("'" + std::string(text) + "' není platná celočíselná hodnota");
}

std::int32_t strToIntDef(std::string_view text, std::int32_t defaultValue)
{
    return readInt(text).value_or(defaultValue);
}

} // namespace platform
