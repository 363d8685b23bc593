#include "platform/format/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>

#include "ErrorText.h"

using platform::Currency;
using platform::FormatSettings;

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
const std::string kOverflow = "Přetečení hodnoty typu měna";

TEST(CurrencySum, TenThousandSmallestStepsMakeExactlyOne)
{
    const Currency step = Currency::parse("0,0001");
    Currency sum;
    for (int i = 0; i < 10000; ++i)
        sum += step;
    EXPECT_EQ(sum.units(), 10000);
    EXPECT_EQ(sum, Currency::fromInt(1));
    EXPECT_EQ(sum.toString(), "1");
}

TEST(CurrencySum, TenthPlusTwoTenthsIsThreeTenths)
{
    const Currency sum = Currency::parse("0,1") + Currency::parse("0,2");
    EXPECT_EQ(sum, Currency::parse("0,3"));
    EXPECT_EQ(sum.units(), 3000);
    EXPECT_EQ(sum.toString(), "0,3");
}

TEST(CurrencySum, SubtractionAndScaling)
{
    EXPECT_EQ((Currency::parse("10") - Currency::parse("0,0001")).units(), 99999);
    EXPECT_EQ((Currency::parse("-1,25") * 3).units(), -37500);
    EXPECT_EQ((-Currency::parse("2,5")).units(), -25000);
    EXPECT_EQ(Currency::fromInt(-3).units(), -30000);
    EXPECT_EQ((Currency::fromUnits(kMin) + Currency::fromUnits(kMax)).units(), -1);
    EXPECT_EQ((-Currency::fromUnits(kMax)).units(), kMin + 1);
    EXPECT_DOUBLE_EQ(Currency::fromUnits(12505000).toDouble(), 1250.5);
}

struct OverflowCase {
    const char* name;
    std::function<void()> call;
};

void PrintTo(const OverflowCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurrencyOverflow : public testing::TestWithParam<OverflowCase> {};

TEST_P(CurrencyOverflow, RaisesInsteadOfWrapping)
{
    EXPECT_EQ(errorText(GetParam().call), kOverflow);
}

INSTANTIATE_TEST_SUITE_P(
    All, CurrencyOverflow,
    testing::Values(
        OverflowCase{"MaxPlusUnit", [] { Currency::fromUnits(kMax) + Currency::fromUnits(1); }},
        OverflowCase{"MinPlusMinusUnit", [] { Currency::fromUnits(kMin) + Currency::fromUnits(-1); }},
        OverflowCase{"MinMinusUnit", [] { Currency::fromUnits(kMin) - Currency::fromUnits(1); }},
        OverflowCase{"ZeroMinusMin", [] { Currency() - Currency::fromUnits(kMin); }},
        OverflowCase{"NegatedMin", [] { -Currency::fromUnits(kMin); }},
        OverflowCase{"MinTimesMinusOne", [] { Currency::fromUnits(kMin) * -1; }},
        OverflowCase{"HalfMaxTimesThree", [] { Currency::fromUnits(kMax / 2) * 3; }},
        OverflowCase{"PlusAssign", [] { Currency c = Currency::fromUnits(kMax); c += Currency::fromUnits(1); }},
        OverflowCase{"FromIntTooLarge", [] { Currency::fromInt(922337203685478); }},
        OverflowCase{"FromDouble1e16", [] { Currency::fromDouble(1e16); }},
        OverflowCase{"FromDoubleMinus1e16", [] { Currency::fromDouble(-1e16); }},
        OverflowCase{"FromDoubleNaN", [] { Currency::fromDouble(std::nan("")); }},
        OverflowCase{"FromDoubleInfinity", [] { Currency::fromDouble(HUGE_VAL); }},
        OverflowCase{"FromDoubleMinusInfinity", [] { Currency::fromDouble(-HUGE_VAL); }},
        OverflowCase{"ParseAboveMax", [] { Currency::parse("922337203685477,5808"); }},
        OverflowCase{"ParseBelowMin", [] { Currency::parse("-922337203685477,5809"); }},
        OverflowCase{"ParseRoundsAboveMax", [] { Currency::parse("922337203685477,58075"); }},
        OverflowCase{"ParseHugeDigits", [] { Currency::parse("123456789012345678901234567890"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurrencyOverflow, FailedSumLeavesValueAlone)
{
    Currency c = Currency::fromUnits(kMax);
    EXPECT_EQ(errorText([&] { c += Currency::fromUnits(1); }), kOverflow);
    EXPECT_EQ(c.units(), kMax);
}

struct FromDoubleCase {
    double value;
    std::int64_t units;
};

void PrintTo(const FromDoubleCase& c, std::ostream* os)
{
    *os << c.value;
}

class CurrencyFromDouble : public testing::TestWithParam<FromDoubleCase> {};

TEST_P(CurrencyFromDouble, RoundsHalvesToEven)
{
    EXPECT_EQ(Currency::fromDouble(GetParam().value).units(), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(All, CurrencyFromDouble,
                         testing::Values(FromDoubleCase{1.5, 15000}, FromDoubleCase{-1250.5, -12505000},
                                         FromDoubleCase{0.00025, 2}, FromDoubleCase{0.00035, 4},
                                         FromDoubleCase{-0.00025, -2}, FromDoubleCase{0.00026, 3},
                                         FromDoubleCase{900000000000000.0, 9000000000000000000}));

struct ParseCase {
    const char* text;
    std::int64_t units;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CurrencyParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParse, ReadsValue)
{
    EXPECT_EQ(Currency::parse(GetParam().text).units(), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(
    Valid, CurrencyParse,
    testing::Values(ParseCase{"0", 0}, ParseCase{"1250", 12500000}, ParseCase{"1250,5", 12505000},
                    ParseCase{"-0,0001", -1}, ParseCase{"+3", 30000}, ParseCase{"-0", 0},
                    ParseCase{"  12,34 \t", 123400}, ParseCase{"\r\n7\n", 70000}, ParseCase{",5", 5000},
                    ParseCase{"5,", 50000}, ParseCase{"007,50", 75000},
                    ParseCase{"000000000000000000000000001", 10000},
                    ParseCase{"922337203685477,5807", kMax}, ParseCase{"-922337203685477,5808", kMin}));

INSTANTIATE_TEST_SUITE_P(
    RoundsHalfAwayFromZero, CurrencyParse,
    testing::Values(ParseCase{"0,00005", 1}, ParseCase{"-0,00005", -1}, ParseCase{"0,00004999", 0},
                    ParseCase{"0,00025", 3}, ParseCase{"-0,00025", -3}, ParseCase{"1,23465", 12347},
                    ParseCase{"1,234649999", 12346}, ParseCase{"9,99995", 100000},
                    ParseCase{"1,00001", 10000}));

class CurrencyParseInvalid : public testing::TestWithParam<const char*> {};

TEST_P(CurrencyParseInvalid, RaisesNamingText)
{
    const std::string text = GetParam();
    EXPECT_EQ(errorText([&] { Currency::parse(text); }), "'" + text + "' není platná hodnota typu měna");
}

INSTANTIATE_TEST_SUITE_P(All, CurrencyParseInvalid,
                         testing::Values("", "   ", "-", "+", ",", "-,", "1.5", "1,2,3", "1 000", "--1",
                                         "+-1", "- 1", "1-", "1e3", "abc", "0x10", "12 Kč", "1, 5", "١"));

TEST(CurrencySettings, UsesGivenDecimalSeparator)
{
    FormatSettings dot;
    dot.decimalSeparator = '.';
    EXPECT_EQ(Currency::parse("1.5", dot).units(), 15000);
    EXPECT_EQ(errorText([&] { Currency::parse("1,5", dot); }), "'1,5' není platná hodnota typu měna");
    EXPECT_EQ(Currency::fromUnits(-15000).toString(dot), "-1.5");
}

struct TextCase {
    std::int64_t units;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.units;
}

class CurrencyText : public testing::TestWithParam<TextCase> {};

TEST_P(CurrencyText, IsShortest)
{
    EXPECT_EQ(Currency::fromUnits(GetParam().units).toString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    All, CurrencyText,
    testing::Values(TextCase{0, "0"}, TextCase{12500000, "1250"}, TextCase{12505000, "1250,5"},
                    TextCase{-12500000, "-1250"}, TextCase{-1, "-0,0001"}, TextCase{10, "0,001"},
                    TextCase{123400, "12,34"}, TextCase{10001, "1,0001"}, TextCase{-5000, "-0,5"},
                    TextCase{100000000000, "10000000"}, TextCase{kMax, "922337203685477,5807"},
                    TextCase{kMin, "-922337203685477,5808"}));

// Money in the Czech currency format: two decimals rounded half away from zero, " Kč" after
// the number, on screen the thousands grouped by a no-break space.
struct MoneyCase {
    std::int64_t units;
    const char* grouped;
    const char* plain;
};

void PrintTo(const MoneyCase& c, std::ostream* os)
{
    *os << c.units;
}

class CurrencyMoneyText : public testing::TestWithParam<MoneyCase> {};

TEST_P(CurrencyMoneyText, HasTwoDecimalsAndTheSymbol)
{
    const Currency value = Currency::fromUnits(GetParam().units);
    EXPECT_EQ(value.toCurrencyText(platform::DigitGrouping::Thousands), GetParam().grouped);
    EXPECT_EQ(value.toCurrencyText(platform::DigitGrouping::None), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    All, CurrencyMoneyText,
    testing::Values(MoneyCase{11375000, "1\u00A0137,50 Kč", "1137,50 Kč"},
                    MoneyCase{0, "0,00 Kč", "0,00 Kč"},
                    MoneyCase{-11375000, "-1\u00A0137,50 Kč", "-1137,50 Kč"},
                    MoneyCase{1284007500, "128\u00A0400,75 Kč", "128400,75 Kč"},
                    MoneyCase{9990000, "999,00 Kč", "999,00 Kč"},
                    MoneyCase{10000000, "1\u00A0000,00 Kč", "1000,00 Kč"},
                    MoneyCase{12345, "1,23 Kč", "1,23 Kč"},
                    MoneyCase{12350, "1,24 Kč", "1,24 Kč"},
                    MoneyCase{-12350, "-1,24 Kč", "-1,24 Kč"},
                    MoneyCase{-49, "0,00 Kč", "0,00 Kč"},
                    MoneyCase{9999950, "1\u00A0000,00 Kč", "1000,00 Kč"},
                    MoneyCase{kMax, "922\u00A0337\u00A0203\u00A0685\u00A0477,58 Kč", "922337203685477,58 Kč"},
                    MoneyCase{kMin, "-922\u00A0337\u00A0203\u00A0685\u00A0477,58 Kč", "-922337203685477,58 Kč"}));

TEST(CurrencyMoneyText, FollowsTheSettings)
{
    FormatSettings whole;
    whole.currencyDecimals = 0;
    whole.currencyString = "EUR";
    whole.displayThousandSeparator = ".";
    EXPECT_EQ(Currency::fromUnits(11375000).toCurrencyText(platform::DigitGrouping::Thousands, whole), "1.138 EUR");
    EXPECT_EQ(Currency::fromUnits(-5000).toCurrencyText(platform::DigitGrouping::None, whole), "-1 EUR");
}

} // namespace
