#include "platform/format/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "ErrorText.h"

using platform::floatToStr;
using platform::FormatSettings;
using platform::strToInt;
using platform::strToIntDef;

namespace {

TEST(IntToStr, HasNoGrouping)
{
    EXPECT_EQ(platform::intToStr(0), "0");
    EXPECT_EQ(platform::intToStr(-5), "-5");
    EXPECT_EQ(platform::intToStr(1234567), "1234567");
    EXPECT_EQ(platform::intToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct FloatCase {
    double value;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os)
{
    *os << c.text;
}

class FloatText : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, IsGeneralFormWithFifteenDigits)
{
    EXPECT_EQ(floatToStr(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Fixed, FloatText,
    testing::Values(FloatCase{0, "0"}, FloatCase{1, "1"}, FloatCase{100, "100"}, FloatCase{0.1, "0,1"},
                    FloatCase{-1.5, "-1,5"}, FloatCase{1250.5, "1250,5"}, FloatCase{0.0001, "0,0001"},
                    FloatCase{-0.00012345, "-0,00012345"}, FloatCase{1.0 / 3, "0,333333333333333"},
                    FloatCase{2.0 / 3, "0,666666666666667"}, FloatCase{0.1 + 0.2, "0,3"},
                    FloatCase{1e14, "100000000000000"}, FloatCase{123456789012345, "123456789012345"},
                    FloatCase{12345678.9012345, "12345678,9012345"}, FloatCase{1234567.89012345678, "1234567,89012346"}));

INSTANTIATE_TEST_SUITE_P(
    Scientific, FloatText,
    testing::Values(FloatCase{0.00001, "1E-5"}, FloatCase{-0.00001, "-1E-5"}, FloatCase{0.000015, "1,5E-5"},
                    FloatCase{1.5e-7, "1,5E-7"}, FloatCase{1e15, "1E15"}, FloatCase{1e20, "1E20"},
                    FloatCase{999999999999999.9, "1E15"}, FloatCase{12345678901234567.0, "1,23456789012346E16"},
                    FloatCase{-2.5e100, "-2,5E100"}, FloatCase{1e-300, "1E-300"},
                    FloatCase{std::numeric_limits<double>::max(), "1,79769313486232E308"}));

INSTANTIATE_TEST_SUITE_P(NotFinite, FloatText,
                         testing::Values(FloatCase{std::nan(""), "NAN"}, FloatCase{HUGE_VAL, "INF"},
                                         FloatCase{-HUGE_VAL, "-INF"}));

TEST(FloatTextSettings, UsesGivenDecimalSeparator)
{
    FormatSettings dot;
    dot.decimalSeparator = '.';
    EXPECT_EQ(floatToStr(-1.5, dot), "-1.5");
    EXPECT_EQ(floatToStr(1.5e-7, dot), "1.5E-7");
}

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;  // none: not a number
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class IntText : public testing::TestWithParam<IntCase> {};

TEST_P(IntText, StrToIntReadsOrRaises)
{
    const IntCase& c = GetParam();
    if (c.value)
        EXPECT_EQ(strToInt(c.text), *c.value);
    else
        EXPECT_EQ(errorText([&] { strToInt(c.text); }), "'" + std::string(c.text) + "' není platná celočíselná hodnota");
}

TEST_P(IntText, StrToIntDefReadsOrGivesDefault)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(strToIntDef(c.text, -777), c.value.value_or(-777));
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Valid, IntText,
    testing::Values(IntCase{"1", 1}, IntCase{"-5", -5}, IntCase{"+7", 7}, IntCase{"0", 0}, IntCase{"-0", 0},
                    IntCase{"007", 7}, IntCase{"2147483647", kMax}, IntCase{"-2147483648", kMin},
                    IntCase{"0x10", 16}, IntCase{"0X10", 16}, IntCase{"$FF", 255}, IntCase{"$ff", 255},
                    IntCase{"0xaBc", 2748}, IntCase{"-0x10", -16}, IntCase{"+$10", 16}, IntCase{"$0", 0},
                    IntCase{"$7FFFFFFF", kMax}, IntCase{"$80000000", kMin}, IntCase{"0XFFFFFFFF", -1},
                    IntCase{"-$FFFFFFFF", 1}, IntCase{"$00000000FF", 255}));

INSTANTIATE_TEST_SUITE_P(
    Invalid, IntText,
    testing::Values(IntCase{"2147483648", {}}, IntCase{"-2147483649", {}}, IntCase{"99999999999999999999", {}},
                    IntCase{"$100000000", {}}, IntCase{"0x1FFFFFFFF", {}}, IntCase{"True", {}}, IntCase{"", {}},
                    IntCase{" 1", {}}, IntCase{"1 ", {}}, IntCase{"-", {}}, IntCase{"+", {}}, IntCase{"$", {}},
                    IntCase{"0x", {}}, IntCase{"--1", {}}, IntCase{"+-1", {}}, IntCase{"$-1", {}},
                    IntCase{"0x-1", {}}, IntCase{"1,5", {}}, IntCase{"1.5", {}}, IntCase{"1e3", {}},
                    IntCase{"0x1G", {}}, IntCase{"FF", {}}, IntCase{"x10", {}}, IntCase{"1 000", {}}));

} // namespace
