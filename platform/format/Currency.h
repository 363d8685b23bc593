#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/format/FormatSettings.h"

namespace platform {

enum class DigitGrouping {
    None,      // every text that a file or a print holds
    Thousands, // an amount shown on screen
};

// Signed 64-bit fixed point with four decimal places. Sums are exact; a result that does not
// fit raises ConvertError ("Přetečení hodnoty typu měna") instead of wrapping.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    // From the raw value in ten-thousandths.
    static constexpr Currency fromUnits(std::int64_t units) { return Currency(units); }
    static Currency fromInt(std::int64_t whole);
    // Rounds to the nearest ten-thousandth (halves to even, as the FPU does).
    static Currency fromDouble(double value);
    // Reads "[-]digits[,digits]" with the settings' decimal separator, blanks around allowed;
    // more than four decimals are rounded half away from zero. Raises ConvertError naming the
    // text when it is not a number.
    static Currency parse(std::string_view text, const FormatSettings& settings = regionalSettings());

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const;
    constexpr bool isZero() const { return units_ == 0; }

    // Shortest text: no grouping, no trailing zeros, no separator for whole values
    // (1250.5 gives "1250,5").
    std::string toString(const FormatSettings& settings = regionalSettings()) const;
    // The amount as money: rounded half away from zero to the settings' currency decimals, a
    // minus before a negative amount, the currency symbol after a blank ("-1137,50 Kč"); with
    // DigitGrouping::Thousands the whole part in groups of three ("1 137,50 Kč").
    std::string toCurrencyText(DigitGrouping grouping, const FormatSettings& settings = regionalSettings()) const;

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, std::int64_t factor);

    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

} // namespace platform
