#include "platform/report/DisplayFormatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/text/Text.h"

namespace platform {

namespace {

// A number as decimal digits: exact for whole numbers and currency, the shortest text that
// reads back to the same double otherwise.
struct Decimal {
    bool negative = false;
    std::string whole;    // without leading zeros; empty for zero
    std::string fraction; // without trailing zeros

    bool isZero() const { return whole.empty() && fraction.empty(); }

    static std::optional<Decimal> of(const Variant& value);
    static Decimal ofText(bool negative, std::string whole, std::string fraction);

    // Rounded half away from zero to that many decimals; the fraction then holds exactly
    // `decimals` digits.
    Decimal rounded(std::size_t decimals) const;
};

Decimal Decimal::ofText(bool negative, std::string whole, std::string fraction)
{
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
    Decimal d{negative, std::move(whole), std::move(fraction)};
    if (d.isZero())
        d.negative = false;
    return d;
}

std::optional<Decimal> fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    std::array<char, 400> buffer;
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value), std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t point = text.find('.');
    return Decimal::ofText(value < 0, std::string(text.substr(0, point)),
                           point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1)));
}

std::optional<Decimal> Decimal::of(const Variant& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        const std::uint64_t magnitude =
            *whole < 0 ? 0 - static_cast<std::uint64_t>(*whole) : static_cast<std::uint64_t>(*whole);
        return ofText(*whole < 0, std::to_string(magnitude), {});
    }
    if (const auto* number = std::get_if<double>(&value))
        return fromDouble(*number);
    if (const auto* currency = std::get_if<Currency>(&value)) {
        const std::int64_t units = currency->units();
        const std::uint64_t magnitude =
            units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
        std::string fraction = std::to_string(magnitude % Currency::Scale);
        fraction.insert(0, 4 - fraction.size(), '0');
        return ofText(units < 0, std::to_string(magnitude / Currency::Scale), fraction);
    }
    if (const auto* date = std::get_if<DateTime>(&value))
        return fromDouble(date->value());
    if (const auto* text = std::get_if<std::string>(&value)) {
        try {
            return fromDouble(strToFloat(*text));
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

Decimal Decimal::rounded(std::size_t decimals) const
{
    std::string digits = whole + fraction;
    roundDigitsHalfUp(digits, whole.size() + decimals);
    Decimal result{negative, digits.substr(0, digits.size() - decimals), digits.substr(digits.size() - decimals)};
    result.whole.erase(0, std::min(result.whole.find_first_not_of('0'), result.whole.size()));
    if (result.whole.empty() && result.fraction.find_first_not_of('0') == std::string::npos)
        result.negative = false;
    return result;
}

constexpr char decimalSeparator = ',';
// The widest field and the most decimals that a specifier may ask for.
constexpr std::size_t maxWidth = 255;

// One Format specifier "%[-][width][.precision]type" among literal text.
std::optional<std::string> formatSpecifier(std::string_view pattern, const Decimal& value)
{
    std::string result;
    bool used = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            result += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            result += '%';
            ++i;
            continue;
        }
        if (used)
            return std::nullopt;
        used = true;
        ++i;
        const bool leftJustified = i < pattern.size() && pattern[i] == '-';
        if (leftJustified)
            ++i;
        const auto readNumber = [&](std::optional<std::size_t>& out) {
            std::size_t n = 0;
            const char* first = pattern.data() + i;
            const auto [end, error] = std::from_chars(first, pattern.data() + pattern.size(), n);
            if (error == std::errc()) {
                out = n;
                i += static_cast<std::size_t>(end - first);
            }
        };
        std::optional<std::size_t> width;
        std::optional<std::size_t> precision;
        readNumber(width);
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            readNumber(precision);
            if (!precision)
                precision = 0;
        }
        if (i >= pattern.size() || width.value_or(0) > maxWidth || precision.value_or(0) > maxWidth)
            return std::nullopt;
        std::string text;
        switch (pattern[i]) {
        case 'd':
        case 'D': {
            if (!value.fraction.empty())
                return std::nullopt;
            std::string digits = value.whole.empty() ? "0" : value.whole;
            if (precision && digits.size() < *precision)
                digits.insert(0, *precision - digits.size(), '0');
            text = (value.negative ? "-" : "") + digits;
            break;
        }
        case 'f':
        case 'F':
        case 'n':
        case 'N':
        case 'm':
        case 'M': {
            const Decimal r = value.rounded(precision.value_or(2));
            text = (r.negative ? "-" : "") + (r.whole.empty() ? std::string("0") : r.whole);
            if (!r.fraction.empty())
                text += decimalSeparator + r.fraction;
            if (pattern[i] == 'm' || pattern[i] == 'M')
                text += " " + regionalSettings().currencyString;
            break;
        }
        default: return std::nullopt;
        }
        const std::size_t characters = utf8Length(text);
        if (width && characters < *width)
            text.insert(leftJustified ? text.size() : 0, *width - characters, ' ');
        result += text;
    }
    return used ? std::optional<std::string>(result) : std::nullopt;
}

struct PatternToken {
    enum Kind { Literal, Zero, Hash, Point } kind;
    std::string text;
};

// The tokens of one FormatFloat section; none for a pattern this formatter does not write
// (an exponent, an unterminated quote).
std::optional<std::vector<PatternToken>> tokenize(std::string_view section)
{
    std::vector<PatternToken> tokens;
    bool point = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            tokens.push_back({c == '0' ? PatternToken::Zero : PatternToken::Hash, {}});
        } else if (c == '.' && !point) {
            point = true;
            tokens.push_back({PatternToken::Point, {}});
        } else if (c == ',') {
            // Grouping, which the profile does not write.
        } else if (c == '"' || c == '\'') {
            const std::size_t close = section.find(c, i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            tokens.push_back({PatternToken::Literal, std::string(section.substr(i + 1, close - i - 1))});
            i = close;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size()
                   && (section[i + 1] == '+' || section[i + 1] == '-')) {
            return std::nullopt;
        } else {
            tokens.push_back({PatternToken::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

// The sections of a FormatFloat pattern, split at ";" outside quotes.
std::vector<std::string_view> patternSections(std::string_view pattern)
{
    std::vector<std::string_view> sections;
    for (std::size_t start = 0;;) {
        std::size_t i = start;
        char quote = 0;
        while (i < pattern.size() && (quote || pattern[i] != ';')) {
            if (quote && pattern[i] == quote)
                quote = 0;
            else if (!quote && (pattern[i] == '"' || pattern[i] == '\''))
                quote = pattern[i];
            ++i;
        }
        sections.push_back(pattern.substr(start, i - start));
        if (i >= pattern.size())
            return sections;
        start = i + 1;
    }
}

// How many digit places a section has before and after its point, and how many of them
// must show a digit.
struct DigitSlots {
    std::size_t whole = 0;
    std::size_t minWhole = 0;
    std::size_t fraction = 0;
    std::size_t minFraction = 0;
};

DigitSlots digitSlots(const std::vector<PatternToken>& tokens)
{
    DigitSlots slots;
    bool afterPoint = false;
    for (const PatternToken& token : tokens) {
        if (token.kind == PatternToken::Point) {
            afterPoint = true;
        } else if (token.kind == PatternToken::Zero || token.kind == PatternToken::Hash) {
            if (afterPoint) {
                ++slots.fraction;
                if (token.kind == PatternToken::Zero)
                    slots.minFraction = slots.fraction;
            } else {
                ++slots.whole;
                if (token.kind == PatternToken::Zero && slots.minWhole == 0)
                    slots.minWhole = 1;
                else if (slots.minWhole > 0)
                    ++slots.minWhole;
            }
        }
    }
    return slots;
}

// The section's tokens with the digits put in their places: whole digits go into the whole
// slots from the right, the first slot taking any extra.
std::string placeDigits(const std::vector<PatternToken>& tokens, const DigitSlots& slots, const std::string& whole,
                        const std::string& fraction)
{
    std::string result;
    std::size_t wholeSlot = 0;
    std::size_t fractionSlot = 0;
    bool digitsPlaced = false;
    const auto placeWhole = [&](std::size_t slot) {
        const std::size_t slotsRight = slots.whole - slot - 1;
        if (slot == 0) {
            if (whole.size() > slotsRight)
                result += whole.substr(0, whole.size() - slotsRight);
        } else if (whole.size() > slotsRight) {
            result += whole[whole.size() - slotsRight - 1];
        }
    };
    for (const PatternToken& token : tokens) {
        switch (token.kind) {
        case PatternToken::Literal: result += token.text; break;
        case PatternToken::Point:
            if (slots.whole == 0 && !digitsPlaced) {
                result += whole;
                digitsPlaced = true;
            }
            if (!fraction.empty())
                result += decimalSeparator;
            break;
        case PatternToken::Zero:
        case PatternToken::Hash:
            if (fractionSlot < slots.fraction && wholeSlot == slots.whole) {
                if (fractionSlot < fraction.size())
                    result += fraction[fractionSlot];
                ++fractionSlot;
            } else {
                placeWhole(wholeSlot++);
                digitsPlaced = true;
            }
            break;
        }
    }
    return result;
}

std::optional<std::string> formatPattern(std::string_view pattern, const Decimal& value)
{
    const std::vector<std::string_view> sections = patternSections(pattern);
    std::string_view section = sections[0];
    bool writeSign = value.negative;
    if (value.isZero() && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    } else if (value.negative && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        writeSign = false;
    }
    const std::optional<std::vector<PatternToken>> tokens = tokenize(section);
    if (!tokens)
        return std::nullopt;

    const DigitSlots slots = digitSlots(*tokens);
    const Decimal r = value.rounded(slots.fraction);
    std::string whole = r.whole;
    if (whole.size() < slots.minWhole)
        whole.insert(0, slots.minWhole - whole.size(), '0');
    std::string fraction = r.fraction;
    while (fraction.size() > slots.minFraction && fraction.back() == '0')
        fraction.pop_back();
    std::string result = placeDigits(*tokens, slots, whole, fraction);
    if (writeSign && r.negative && (slots.whole > 0 || slots.fraction > 0))
        result.insert(0, 1, '-');
    return result;
}

std::optional<DateTime> dateOf(const Variant& value)
{
    if (const auto* date = std::get_if<DateTime>(&value))
        return *date;
    if (const auto* number = std::get_if<double>(&value))
        return DateTime(*number);
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return DateTime(static_cast<double>(*whole));
    if (const auto* text = std::get_if<std::string>(&value)) {
        try {
            return DateTime::parse(*text);
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> formatFloat(std::string_view pattern, const Variant& value)
{
    const std::optional<Decimal> number = Decimal::of(value);
    if (!number)
        return std::nullopt;
    return formatPattern(pattern, *number);
}

std::optional<std::string> formatValue(const Variant& value, const DisplayFormat& format)
{
    if (format.pattern.empty())
        return std::nullopt;
    switch (format.kind) {
    case FormatKind::Text: return std::nullopt;
    case FormatKind::Numeric: {
        const std::optional<Decimal> number = Decimal::of(value);
        if (!number)
            return std::nullopt;
        if (format.pattern.find('%') != std::string::npos)
            return formatSpecifier(format.pattern, *number);
        return formatPattern(format.pattern, *number);
    }
    case FormatKind::DateTime: {
        const std::optional<DateTime> date = dateOf(value);
        if (!date)
            return std::nullopt;
        try {
            return date->format(format.pattern);
        } catch (const ConvertError&) {
            return std::nullopt;
        }
    }
    }
    return std::nullopt;
}

} // namespace platform
