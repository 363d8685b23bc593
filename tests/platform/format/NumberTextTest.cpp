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
using platform::strToFloat;
using platform::strToInt;
using platform::strToInt64;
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

struct Int64Case {
    const char* text;
    std::optional<std::int64_t> value;  // none: not a number
};

void PrintTo(const Int64Case& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Int64Text : public testing::TestWithParam<Int64Case> {};

TEST_P(Int64Text, ReadsOrRaises)
{
    const Int64Case& c = GetParam();
    if (c.value)
        EXPECT_EQ(strToInt64(c.text), *c.value);
    else
        EXPECT_EQ(errorText([&] { strToInt64(c.text); }), "'" + std::string(c.text) + "' není platná celočíselná hodnota");
}

INSTANTIATE_TEST_SUITE_P(
    All, Int64Text,
    testing::Values(Int64Case{"5000000000", 5'000'000'000}, Int64Case{"-12", -12},
                    Int64Case{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                    Int64Case{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
                    Int64Case{"$FFFFFFFF", 4'294'967'295}, Int64Case{"0xFFFFFFFFFFFFFFFF", -1},
                    Int64Case{"$8000000000000000", std::numeric_limits<std::int64_t>::min()},
                    Int64Case{"9223372036854775808", {}}, Int64Case{"-9223372036854775809", {}},
                    Int64Case{"$10000000000000000", {}}, Int64Case{"", {}}, Int64Case{" 1", {}},
                    Int64Case{"1,0", {}}));

struct FloatParseCase {
    const char* text;
    std::optional<double> value;  // none: not a number
};

void PrintTo(const FloatParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class FloatParse : public testing::TestWithParam<FloatParseCase> {};

TEST_P(FloatParse, ReadsOrRaises)
{
    const FloatParseCase& c = GetParam();
    if (c.value)
        EXPECT_EQ(strToFloat(c.text), *c.value);
    else
        EXPECT_EQ(errorText([&] { strToFloat(c.text); }), "'" + std::string(c.text) + "' není platné reálné číslo");
}

INSTANTIATE_TEST_SUITE_P(
    Valid, FloatParse,
    testing::Values(FloatParseCase{"0", 0.0}, FloatParseCase{"12", 12.0}, FloatParseCase{"1250,5", 1250.5},
                    FloatParseCase{"-0,25", -0.25}, FloatParseCase{"+3", 3.0}, FloatParseCase{",5", 0.5},
                    FloatParseCase{"7,", 7.0}, FloatParseCase{"0,1", 0.1}, FloatParseCase{"1E3", 1000.0},
                    FloatParseCase{"1,5e-7", 1.5e-7}, FloatParseCase{"-2,5E+100", -2.5e100},
                    FloatParseCase{"  42,5 ", 42.5}, FloatParseCase{"007,50", 7.5},
                    FloatParseCase{"1,7976931348623157E308", std::numeric_limits<double>::max()}));

INSTANTIATE_TEST_SUITE_P(
    Invalid, FloatParse,
    testing::Values(FloatParseCase{"", {}}, FloatParseCase{"   ", {}}, FloatParseCase{"1.5", {}},
                    FloatParseCase{"1 000", {}}, FloatParseCase{"1,2,3", {}}, FloatParseCase{",", {}},
                    FloatParseCase{"-", {}}, FloatParseCase{"E5", {}}, FloatParseCase{"1E", {}},
                    FloatParseCase{"1E+", {}}, FloatParseCase{"1E5,5", {}}, FloatParseCase{"--1", {}},
                    FloatParseCase{"abc", {}}, FloatParseCase{"inf", {}}, FloatParseCase{"nan", {}},
                    FloatParseCase{"0x1p3", {}}, FloatParseCase{"1e999", {}}, FloatParseCase{"12abc", {}}));

TEST(FloatParseSettings, UsesGivenDecimalSeparator)
{
    FormatSettings dot;
    dot.decimalSeparator = '.';
    EXPECT_EQ(strToFloat("-1.5", dot), -1.5);
    EXPECT_EQ(errorText([&] { strToFloat("1,5", dot); }), "'1,5' není platné reálné číslo");
}

} // namespace
