#include "platform/report/DisplayFormatter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/format/ConvertError.h"
#include "platform/format/NumberText.h"
#include "platform/report/ReportValues.h"
#include "platform/report/WorkSteps_p.h"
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

// The value rounded half up to `count` significant digits: value = d.ddd... x 10^exponent;
// zero has the exponent 0.
struct Significant {
    std::string digits;
    int exponent = 0;
};

Significant significant(const Decimal& value, std::size_t count)
{
    const std::string all = value.whole + value.fraction;
    const std::size_t lead = all.find_first_not_of('0');
    if (lead == std::string::npos)
        return {std::string(count, '0'), 0};
    Significant result{all.substr(lead), static_cast<int>(value.whole.size()) - 1 - static_cast<int>(lead)};
    roundDigitsHalfUp(result.digits, count);
    if (result.digits.size() > count) {
        result.digits.resize(count);
        ++result.exponent;
    }
    return result;
}

// The separators that numbers are written with: the profile's decimal comma without grouping,
// or those of a display format.
struct Separators {
    std::string_view decimal = ",";
    std::string_view thousands;
};

// The widest field and the most decimals that a specifier may ask for.
constexpr std::size_t maxWidth = 255;

// A value of Format as the specifiers take it: whole numbers (d, u, x), other numbers (e, f, g,
// n, m) and texts (s).
struct FormatArgument {
    std::optional<Decimal> number;
    std::optional<std::int64_t> whole;
    bool real = false;
    std::optional<std::string> text;
};

// The exponent of a number text: "E", its sign ("-", or "+" where `plus`) and at least
// `digits` digits.
std::string exponentText(int exponent, bool plus, std::size_t digits)
{
    std::string text = exponent < 0 ? "-" : (plus ? "+" : "");
    std::string number = std::to_string(exponent < 0 ? -exponent : exponent);
    if (number.size() < digits)
        number.insert(0, digits - number.size(), '0');
    return text + number;
}

// "-ddd,dd" with that many decimals, the whole digits grouped where asked.
std::string fixedText(const Decimal& value, std::size_t decimals, const Separators& separators, bool grouping)
{
    const Decimal r = value.rounded(decimals);
    const std::string whole = r.whole.empty() ? std::string("0") : r.whole;
    std::string text = (r.negative ? "-" : "") + (grouping ? groupedDigits(whole, separators.thousands) : whole);
    if (!r.fraction.empty())
        text += std::string(separators.decimal) + r.fraction;
    return text;
}

// "-d,ddddE+ddd" with that many digits in all.
std::string scientificText(const Decimal& value, std::size_t digits, std::string_view decimalSeparator)
{
    const Significant s = significant(value, digits);
    std::string text = (value.negative && s.digits.find_first_not_of('0') != std::string::npos ? "-" : "");
    text += s.digits.substr(0, 1);
    if (s.digits.size() > 1)
        text += std::string(decimalSeparator) + s.digits.substr(1);
    return text + 'E' + exponentText(s.exponent, true, 3);
}

// The shorter of the fixed and the scientific form with at most that many digits, without
// trailing zeros.
std::string generalText(const Decimal& value, std::size_t digits, std::string_view decimalSeparator)
{
    const std::string point(decimalSeparator);
    Significant s = significant(value, digits);
    s.digits.erase(std::max<std::size_t>(s.digits.find_last_not_of('0') + 1, 1));
    if (s.digits == "0")
        return "0";
    std::string text = value.negative ? "-" : "";
    if (s.exponent >= static_cast<int>(digits) || s.exponent < -4) {
        text += s.digits.substr(0, 1);
        if (s.digits.size() > 1)
            text += point + s.digits.substr(1);
        return text + 'E' + exponentText(s.exponent, false, 3);
    }
    if (s.exponent < 0)
        return text + "0" + point + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
    const auto whole = static_cast<std::size_t>(s.exponent) + 1;
    if (s.digits.size() <= whole)
        return text + s.digits + std::string(whole - s.digits.size(), '0');
    return text + s.digits.substr(0, whole) + point + s.digits.substr(whole);
}

// The digits of a whole number in the base, upper case, at least `precision` of them.
std::string digitsOf(std::uint64_t magnitude, int base, std::size_t precision)
{
    std::array<char, 64> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, base).ptr;
    std::string digits(buffer.data(), end);
    for (char& c : digits)
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    if (digits.size() < precision)
        digits.insert(0, precision - digits.size(), '0');
    return digits;
}

// A whole number as an unsigned one of 32 bits where it fits 32 signed bits, else of 64.
std::uint64_t unsignedBits(std::int64_t value)
{
    if (value >= INT32_MIN && value <= INT32_MAX)
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    return static_cast<std::uint64_t>(value);
}

// One specifier's text of the argument; none when the type is not one of d u e f g n m s x
// or does not fit the argument. Of the numbers, n and m group their whole digits.
std::optional<std::string> specifierText(char type, const FormatArgument& argument,
                                         std::optional<std::size_t> precision, const Separators& separators)
{
    switch (asciiLower(type)) {
    case 'd': {
        if (!argument.whole)
            return std::nullopt;
        const std::int64_t value = *argument.whole;
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        return (value < 0 ? "-" : "") + digitsOf(magnitude, 10, precision.value_or(0));
    }
    case 'u':
        if (!argument.whole)
            return std::nullopt;
        return digitsOf(unsignedBits(*argument.whole), 10, precision.value_or(0));
    case 'x':
        if (!argument.whole)
            return std::nullopt;
        return digitsOf(unsignedBits(*argument.whole), 16, precision.value_or(0));
    case 's':
        if (!argument.text)
            return std::nullopt;
        return precision ? std::string(utf8Substr(*argument.text, 0, *precision)) : *argument.text;
    default: break;
    }
    if (!argument.real || !argument.number)
        return std::nullopt;
    // The most digits a floating-point specifier writes.
    constexpr std::size_t mostDigits = 18;
    switch (asciiLower(type)) {
    case 'f': return fixedText(*argument.number, precision.value_or(2), separators, false);
    case 'n': return fixedText(*argument.number, precision.value_or(2), separators, true);
    case 'm':
        return fixedText(*argument.number, precision.value_or(2), separators, true) + " "
            + regionalSettings().currencyString;
    case 'e':
        return scientificText(*argument.number, std::clamp<std::size_t>(precision.value_or(15), 1, mostDigits),
                              separators.decimal);
    case 'g':
        return generalText(*argument.number, std::clamp<std::size_t>(precision.value_or(15), 1, mostDigits),
                           separators.decimal);
    default: return std::nullopt;
    }
}

// The text of Format: each specifier "%[index:][-][width][.precision]type" takes the next
// argument (or the one at the index, and those after it then), "*" as width or precision takes
// a whole-number argument, "%%" is "%"; other characters are copied.
std::optional<std::string> formatArguments(std::string_view pattern, const std::vector<FormatArgument>& arguments,
                                           const Separators& separators)
{
    std::string result;
    std::size_t next = 0;
    std::size_t i = 0;
    // Reads a number at i, or "*" for the next argument, into `n`; false where there is neither.
    // One too big is a fault.
    bool fault = false;
    const auto count = [&](std::size_t& n) {
        if (i < pattern.size() && pattern[i] == '*') {
            ++i;
            if (next >= arguments.size() || !arguments[next].whole || *arguments[next].whole < 0
                || *arguments[next].whole > static_cast<std::int64_t>(maxWidth)) {
                fault = true;
                return false;
            }
            n = static_cast<std::size_t>(*arguments[next++].whole);
            return true;
        }
        const char* start = pattern.data() + i;
        const auto [end, error] = std::from_chars(start, pattern.data() + pattern.size(), n);
        if (error == std::errc::result_out_of_range || (error == std::errc() && n > maxWidth))
            fault = true;
        if (error != std::errc())
            return false;
        i += static_cast<std::size_t>(end - start);
        return true;
    };
    while (i < pattern.size()) {
        if (pattern[i] != '%') {
            result += pattern[i++];
            continue;
        }
        if (++i < pattern.size() && pattern[i] == '%') {
            result += pattern[i++];
            continue;
        }
        // No width pads nothing, as a width of 0.
        std::size_t width = 0;
        bool hasWidth = count(width);
        if (hasWidth && i < pattern.size() && pattern[i] == ':') {
            ++i;
            next = width;
            width = 0;
            hasWidth = false;
        }
        const bool leftJustified = i < pattern.size() && pattern[i] == '-';
        if (leftJustified)
            ++i;
        if (!hasWidth && !count(width))
            width = 0;
        std::optional<std::size_t> precision;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            std::size_t digits = 0;
            precision = count(digits) ? digits : 0;
        }
        if (fault || i >= pattern.size() || next >= arguments.size())
            return std::nullopt;
        std::optional<std::string> text = specifierText(pattern[i++], arguments[next++], precision, separators);
        if (!text)
            return std::nullopt;
        const std::size_t characters = utf8Length(*text);
        if (characters < width)
            text->insert(leftJustified ? text->size() : 0, width - characters, ' ');
        result += *text;
    }
    return result;
}

// A number as the display format gives it to Format: to every specifier of numbers.
FormatArgument numberArgument(const Decimal& number)
{
    FormatArgument argument{number, std::nullopt, true, std::nullopt};
    std::int64_t whole = 0;
    const std::string digits = (number.negative ? "-" : "") + (number.whole.empty() ? std::string("0") : number.whole);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (number.fraction.empty() && error == std::errc() && end == digits.data() + digits.size())
        argument.whole = whole;
    return argument;
}

// A display format's specifier may have "," before its precision ("%2,2n").
std::string withPrecisionPoint(std::string_view pattern)
{
    std::string result(pattern);
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (result[i] != '%')
            continue;
        std::size_t j = i + 1;
        while (j < result.size() && ((result[j] >= '0' && result[j] <= '9') || result[j] == '-' || result[j] == ':'))
            ++j;
        if (j + 1 < result.size() && result[j] == ',' && result[j + 1] >= '0' && result[j + 1] <= '9')
            result[j] = '.';
        if (j < result.size() && result[j] == '%')
            i = j;
    }
    return result;
}

struct PatternToken {
    enum Kind { Literal, Zero, Hash, Point, Exponent } kind;
    // A literal's text; an exponent's letter and sign ("E+", "e-").
    std::string text;
    // The exponent's least number of digits.
    std::size_t digits = 0;
};

// One FormatFloat section: its tokens, whether a "," asks for grouping and whether it has an
// exponent.
struct PatternSection {
    std::vector<PatternToken> tokens;
    bool grouping = false;
    bool scientific = false;
};

// The tokens of one FormatFloat section; none for an unterminated quote.
std::optional<PatternSection> tokenize(std::string_view section)
{
    PatternSection result;
    std::vector<PatternToken>& tokens = result.tokens;
    bool point = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        ++workSteps();
        const char c = section[i];
        if (c == '0' || c == '#') {
            tokens.push_back({c == '0' ? PatternToken::Zero : PatternToken::Hash, {}});
        } else if (c == '.' && !point) {
            point = true;
            tokens.push_back({PatternToken::Point, {}});
        } else if (c == ',') {
            result.grouping = true;
        } else if (c == '"' || c == '\'') {
            const std::size_t close = section.find(c, i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            tokens.push_back({PatternToken::Literal, std::string(section.substr(i + 1, close - i - 1))});
            i = close;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')
                   && !result.scientific) {
            result.scientific = true;
            // Up to four zeros give the exponent's digits.
            std::size_t digits = 0;
            while (digits < 4 && i + 2 + digits < section.size() && section[i + 2 + digits] == '0')
                ++digits;
            tokens.push_back({PatternToken::Exponent, std::string(section.substr(i, 2)), digits});
            i += 1 + digits;
        } else {
            tokens.push_back({PatternToken::Literal, std::string(1, c)});
        }
    }
    return result;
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
// slots from the right, the first slot taking any extra; a section that groups writes the
// thousands separator between each three whole digits.
std::string placeDigits(const PatternSection& section, const DigitSlots& slots, const std::string& whole,
                        const std::string& fraction, int exponent, const Separators& separators)
{
    std::string result;
    std::size_t wholeSlot = 0;
    std::size_t fractionSlot = 0;
    bool digitsPlaced = false;
    // Writes the whole digits from `first` to before `last`.
    const auto writeWhole = [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
            result += whole[k];
            if (section.grouping && k + 1 < whole.size() && (whole.size() - k - 1) % 3 == 0)
                result += separators.thousands;
        }
    };
    const auto placeWhole = [&](std::size_t slot) {
        const std::size_t slotsRight = slots.whole - slot - 1;
        if (whole.size() <= slotsRight)
            return;
        writeWhole(slot == 0 ? 0 : whole.size() - slotsRight - 1, whole.size() - slotsRight);
    };
    for (const PatternToken& token : section.tokens) {
        switch (token.kind) {
        case PatternToken::Literal: result += token.text; break;
        case PatternToken::Exponent:
            result += token.text[0] + exponentText(exponent, token.text[1] == '+', token.digits);
            break;
        case PatternToken::Point:
            if (slots.whole == 0 && !digitsPlaced) {
                writeWhole(0, whole.size());
                digitsPlaced = true;
            }
            if (!fraction.empty())
                result += separators.decimal;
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

std::optional<std::string> formatPattern(std::string_view pattern, const Decimal& value, const Separators& separators)
{
    const std::vector<std::string_view> sections = patternSections(pattern);
    std::string_view text = sections[0];
    bool writeSign = value.negative;
    if (value.isZero() && sections.size() > 2 && !sections[2].empty()) {
        text = sections[2];
    } else if (value.negative && sections.size() > 1 && !sections[1].empty()) {
        text = sections[1];
        writeSign = false;
    }
    const std::optional<PatternSection> section = tokenize(text);
    if (!section)
        return std::nullopt;

    const DigitSlots slots = digitSlots(section->tokens);
    int exponent = 0;
    Decimal r = value.rounded(slots.fraction);
    if (section->scientific) {
        // The digit places before the point take as many digits; the exponent moves the rest.
        const Significant s = significant(value, std::max<std::size_t>(slots.whole + slots.fraction, 1));
        exponent = s.exponent - (static_cast<int>(slots.whole) - 1);
        const std::size_t wholeDigits = std::min(slots.whole, s.digits.size());
        r = Decimal::ofText(value.negative, s.digits.substr(0, wholeDigits), s.digits.substr(wholeDigits));
        r.fraction.resize(slots.fraction, '0');
        if (s.digits.find_first_not_of('0') == std::string::npos)
            exponent = 0;
    }
    std::string whole = r.whole;
    if (whole.size() < slots.minWhole)
        whole.insert(0, slots.minWhole - whole.size(), '0');
    std::string fraction = r.fraction;
    while (fraction.size() > slots.minFraction && fraction.back() == '0')
        fraction.pop_back();
    std::string result = placeDigits(*section, slots, whole, fraction, exponent, separators);
    if (writeSign && r.negative && (slots.whole > 0 || slots.fraction > 0))
        result.insert(0, 1, '-');
    return result;
}

// A value of Format as Delphi's Format takes it: whole numbers, other numbers (and dates) and
// texts each by their own specifiers.
FormatArgument strictArgument(const Variant& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value))
        return {Decimal::of(value), *whole, false, std::nullopt};
    if (const auto* text = std::get_if<std::string>(&value))
        return {std::nullopt, std::nullopt, false, *text};
    if (std::holds_alternative<double>(value) || std::holds_alternative<Currency>(value)
        || std::holds_alternative<DateTime>(value))
        return {Decimal::of(value), std::nullopt, true, std::nullopt};
    return {};
}

// "Ne,Ano": the text before the first "," for False, after it for True.
std::optional<std::string> booleanText(const Variant& value, std::string_view pattern)
{
    const auto* flag = std::get_if<bool>(&value);
    const std::size_t comma = pattern.find(',');
    if (flag == nullptr || comma == std::string_view::npos)
        return std::nullopt;
    return std::string(*flag ? pattern.substr(comma + 1) : pattern.substr(0, comma));
}

} // namespace

std::optional<std::string> formatFloat(std::string_view pattern, const Variant& value)
{
    const std::optional<Decimal> number = Decimal::of(value);
    if (!number)
        return std::nullopt;
    return formatPattern(pattern, *number, {});
}

std::optional<std::string> formatText(std::string_view pattern, const std::vector<Variant>& values)
{
    std::vector<FormatArgument> arguments;
    for (const Variant& value : values)
        arguments.push_back(strictArgument(value));
    return formatArguments(pattern, arguments, {});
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
        Separators separators;
        if (format.decimalSeparator)
            separators.decimal = *format.decimalSeparator;
        if (format.thousandSeparator)
            separators.thousands = *format.thousandSeparator;
        if (format.pattern.find('%') != std::string::npos)
            return formatArguments(withPrecisionPoint(format.pattern), {numberArgument(*number)}, separators);
        return formatPattern(format.pattern, *number, separators);
    }
    case FormatKind::Boolean: return booleanText(value, format.pattern);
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

FormattedExpression splitDisplayFormat(std::string_view text)
{
    char quote = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c != '#' || i == 0)
            continue;
        const char before = text[i - 1];
        if (isAsciiLetter(before) || (before >= '0' && before <= '9') || before == '_')
            continue;
        const char kind = asciiLower(text[i + 1]);
        const FormatKind kinds[] = {FormatKind::Numeric, FormatKind::DateTime, FormatKind::Boolean};
        const std::size_t k = std::string_view("ndb").find(kind);
        if (k == std::string_view::npos)
            continue;
        return {trimmedBlanks(text.substr(0, i)), DisplayFormat{kinds[k], std::string(text.substr(i + 2))}};
    }
    return {text, std::nullopt};
}

} // namespace platform
