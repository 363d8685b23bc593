// Display formats of memos: Format specifiers, FormatFloat patterns and date patterns in the
// Czech profile (decimal comma, no thousands separator).
#include "platform/report/DisplayFormatter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;

struct FormatCase {
    const char* label;
    FormatKind kind;
    const char* pattern;
    Variant value;
    std::optional<std::string> expected;
};

void PrintTo(const FormatCase& row, std::ostream* out)
{
    *out << row.label;
}

class DisplayFormatterTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DisplayFormatterTest, WritesValue)
{
    const FormatCase& row = GetParam();
    EXPECT_EQ(formatValue(row.value, {row.kind, row.pattern}), row.expected);
}

constexpr FormatKind N = FormatKind::Numeric;
constexpr FormatKind D = FormatKind::DateTime;

Variant money(std::int64_t units)
{
    return Currency::fromUnits(units);
}

Variant whole(std::int64_t value)
{
    return value;
}

INSTANTIATE_TEST_SUITE_P(Specifiers, DisplayFormatterTest, ::testing::Values(
    FormatCase{"GroupedTwoDecimals", N, "%2.2n", 1234.5, "1234,50"},
    FormatCase{"FixedRoundsHalfAway", N, "%2.2f", -3.145, "-3,15"},
    FormatCase{"FixedNoDecimals", N, "%.0f", 2.5, "3"},
    FormatCase{"DefaultPrecision", N, "%n", 7.0, "7,00"},
    FormatCase{"CurrencyExact", N, "%2.2n Kč", money(12345650), "1234,57 Kč"},
    FormatCase{"WidthPadsLeft", N, "%5d", whole(42), "   42"},
    FormatCase{"LeftJustified", N, "[%-5d]", whole(-42), "[-42  ]"},
    FormatCase{"DigitsPrecision", N, "%.4d", whole(42), "0042"},
    FormatCase{"WholeFloatAsInteger", N, "%d", 3.0, "3"},
    FormatCase{"FractionNotInteger", N, "%d", 1.5, std::nullopt},
    FormatCase{"PercentLiteral", N, "%.1f %%", 12.25, "12,3 %"},
    FormatCase{"TwoSpecifiers", N, "%d/%d", whole(1), std::nullopt},
    FormatCase{"CommaBeforePrecision", N, "%2,2n", 1234.5, "1234,50"},
    FormatCase{"CommaBeforePrecisionMoney", N, "%10,1m", money(1175000), "  117,5 Kč"},
    FormatCase{"Scientific", N, "%.4e", 1234.5, "1,235E+003"},
    FormatCase{"General", N, "%g", 0.25, "0,25"},
    FormatCase{"Hexadecimal", N, "%x", 255.0, "FF"},
    FormatCase{"Money", N, "%2.2m", money(1175000), "117,50 Kč"},
    FormatCase{"MoneyNegative", N, "%2.2m", -0.005, "-0,01 Kč"},
    FormatCase{"MoneyDefaultPrecision", N, "%m", whole(1234567), "1234567,00 Kč"},
    FormatCase{"MoneyNoDecimals", N, "%.0m", money(25000), "3 Kč"},
    FormatCase{"MoneyWidthCountsCharacters", N, "[%12.2m]", 17.5, "[    17,50 Kč]"},
    FormatCase{"MoneyFromText", N, "%2.2m", Variant(std::string("117,5")), "117,50 Kč"},
    FormatCase{"MoneyNotANumber", N, "%2.2m", Variant(std::string("zdarma")), std::nullopt},
    FormatCase{"UnknownType", N, "%s", whole(1), std::nullopt},
    FormatCase{"WidestField", N, "%255d", whole(1), std::string(254, ' ') + "1"},
    FormatCase{"TooWide", N, "%256d", whole(1), std::nullopt},
    FormatCase{"TooPrecise", N, "%.999999999f", 1.0, std::nullopt},
    FormatCase{"NumberText", N, "%2.2f", std::string("12,5"), "12,50"},
    FormatCase{"NotANumber", N, "%2.2f", std::string("abc"), std::nullopt},
    FormatCase{"Null", N, "%2.2f", Variant(), std::nullopt},
    FormatCase{"Boolean", N, "%d", true, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(Patterns, DisplayFormatterTest, ::testing::Values(
    FormatCase{"Grouping", N, "#,##0.00", 1234567.891, "1234567,89"},
    FormatCase{"ZeroKeepsOneDigit", N, "#,##0.00", 0.0, "0,00"},
    FormatCase{"NoNegativeZero", N, "0.00", -0.004, "0,00"},
    FormatCase{"NegativeSign", N, "0.00", money(-50000), "-5,00"},
    FormatCase{"OptionalDecimals", N, "0.##", 1.5, "1,5"},
    FormatCase{"OptionalDecimalsWhole", N, "0.##", 2.0, "2"},
    FormatCase{"HashAloneForZero", N, "#", 0.0, ""},
    FormatCase{"LeadingZeros", N, "000", whole(7), "007"},
    FormatCase{"ExtraDigitsInFirstSlot", N, "00", whole(12345), "12345"},
    FormatCase{"LiteralBetweenDigits", N, "00-00", whole(1234), "12-34"},
    FormatCase{"QuotedLiteral", N, "0.00 'Kč'", whole(3), "3,00 Kč"},
    FormatCase{"DoubleQuotedLiteral", N, "\"č. \"0", whole(15), "č. 15"},
    FormatCase{"NegativeSection", N, "0.00;(0.00)", whole(-5), "(5,00)"},
    FormatCase{"ZeroSection", N, "0.00;-0.00;nula", whole(0), "nula"},
    FormatCase{"EmptyNegativeSection", N, "0.0;;x", -2.25, "-2,3"},
    FormatCase{"SemicolonInQuotes", N, "0 'a;b'", whole(1), "1 a;b"},
    FormatCase{"HalfUpOnDecimalText", N, "0.00", 0.125, "0,13"},
    FormatCase{"CarryIntoWhole", N, "0.0", 9.96, "10,0"},
    FormatCase{"LargeValue", N, "0", 1e20, "100000000000000000000"},
    FormatCase{"Exponent", N, "0.000E+00", 1234.0, "1,234E+03"},
    FormatCase{"ExponentNegative", N, "0.000E+00", -1234.0, "-1,234E+03"},
    FormatCase{"ExponentBelowOne", N, "0.000E+00", 0.5, "5,000E-01"},
    FormatCase{"ExponentOfZero", N, "0.000E+00", 0.0, "0,000E+00"},
    FormatCase{"ExponentSignOnlyBelowZero", N, "#.###E-0", 1234.0, "1,234E3"},
    FormatCase{"ExponentOptionalDecimals", N, "#.###E-0", 0.5, "5E-1"},
    FormatCase{"ExponentTwoWholeDigits", N, "00.00E+00", 1234.0, "12,34E+02"},
    FormatCase{"ExponentRoundsUp", N, "0.0e+0 'kg'", 99.96, "1,0e+2 kg"},
    FormatCase{"UnclosedQuote", N, "0 'Kč", whole(1), std::nullopt}));

INSTANTIATE_TEST_SUITE_P(Dates, DisplayFormatterTest, ::testing::Values(
    FormatCase{"ShortDate", D, "dd.mm.yyyy", DateTime::encodeDate(2024, 3, 5), "05.03.2024"},
    FormatCase{"DateAndTime", D, "d. m. yyyy hh:nn",
               DateTime::combine(DateTime::encodeDate(2024, 12, 31), DateTime::encodeTime(9, 5, 0)), "31. 12. 2024 09:05"},
    FormatCase{"DayNumber", D, "yyyy-mm-dd", 45292.0, "2024-01-01"},
    FormatCase{"DateText", D, "mm/yyyy", std::string("5.3.2024"), "03.2024"},
    FormatCase{"NotADate", D, "dd.mm.yyyy", std::string("zítra"), std::nullopt}));

INSTANTIATE_TEST_SUITE_P(Plain, DisplayFormatterTest, ::testing::Values(
    FormatCase{"TextKind", FormatKind::Text, "0.00", 1.0, std::nullopt},
    FormatCase{"NoPattern", N, "", 1.0, std::nullopt}));

INSTANTIATE_TEST_SUITE_P(Booleans, DisplayFormatterTest, ::testing::Values(
    FormatCase{"True", FormatKind::Boolean, "Ne,Ano", true, "Ano"},
    FormatCase{"False", FormatKind::Boolean, "Ne,Ano", false, "Ne"},
    FormatCase{"EmptyFalseText", FormatKind::Boolean, ",X", false, ""},
    FormatCase{"NoComma", FormatKind::Boolean, "Ano", true, std::nullopt},
    FormatCase{"NotABoolean", FormatKind::Boolean, "Ne,Ano", whole(1), std::nullopt}));

// The separators a template stores with the format, in place of the profile's: the decimal
// separator for every number, the thousands separator where "n", "m" or a "," of FormatFloat
// groups.
struct SeparatorCase {
    const char* label;
    const char* pattern;
    Variant value;
    std::optional<std::string> decimal;
    std::optional<std::string> thousands;
    std::string expected;
};

void PrintTo(const SeparatorCase& row, std::ostream* out)
{
    *out << row.label;
}

class StoredSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(StoredSeparatorTest, WritesTheTemplatesSeparators)
{
    const SeparatorCase& row = GetParam();
    EXPECT_EQ(formatValue(row.value, {N, row.pattern, row.decimal, row.thousands}), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Separators, StoredSeparatorTest, ::testing::Values(
    SeparatorCase{"FixedPoint", "%2.2f", 3.5, ".", std::nullopt, "3.50"},
    SeparatorCase{"FixedDoesNotGroup", "%2.2f", 1234.5, ".", ",", "1234.50"},
    SeparatorCase{"NumberGroups", "%2.2n", -1234567.891, ",", ".", "-1.234.567,89"},
    SeparatorCase{"NumberShort", "%.0n", whole(999), ".", ",", "999"},
    SeparatorCase{"MoneyGroups", "%2.2m", money(12345000), ",", "\u00A0", "1\u00A0234,50 Kč"},
    SeparatorCase{"Scientific", "%.4e", 1234.5, ".", ",", "1.235E+003"},
    SeparatorCase{"General", "%g", 0.25, ".", std::nullopt, "0.25"},
    SeparatorCase{"PatternGroups", "#,##0.00", 1234567.891, ".", ",", "1,234,567.89"},
    SeparatorCase{"PatternNegativeGroups", "#,##0.00", -1234.5, ".", " ", "-1 234.50"},
    SeparatorCase{"PatternSmall", "#,##0.00", 0.5, ".", ",", "0.50"},
    SeparatorCase{"PatternWithoutComma", "0.00", 1234.5, ".", ",", "1234.50"},
    SeparatorCase{"PatternLiteralBetween", "#,##0 'Kč'", whole(1234567), ",", ".", "1.234.567 Kč"},
    SeparatorCase{"EmptyThousandsGroupsNothing", "#,##0.00", 1234.5, ".", "", "1234.50"},
    SeparatorCase{"OnlyThousands", "#,##0.00", 1234.5, std::nullopt, ".", "1.234,50"}));

// Format of the designer's expressions, with Delphi's rules for which value a specifier takes.
struct TextCase {
    const char* label;
    const char* pattern;
    std::vector<Variant> values;
    std::optional<std::string> expected;
};

void PrintTo(const TextCase& row, std::ostream* out)
{
    *out << row.label;
}

class FormatTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatTextTest, WritesValues)
{
    EXPECT_EQ(formatText(GetParam().pattern, GetParam().values), GetParam().expected);
}

Variant text(const char* value)
{
    return std::string(value);
}

INSTANTIATE_TEST_SUITE_P(Specifiers, FormatTextTest, ::testing::Values(
    TextCase{"Whole", "%d ks", {whole(3)}, "3 ks"},
    TextCase{"WholeDigits", "%.4d|%5d", {whole(-42), whole(7)}, "-0042|    7"},
    TextCase{"Fixed", "%5.2f|%-8.3f|", {1234.5, -2.0}, "1234,50|-2,000  |"},
    TextCase{"NumberOfCurrency", "%n", {money(12345000)}, "1234,50"},
    TextCase{"Money", "%m", {117.5}, "117,50 Kč"},
    TextCase{"Date", "%.1f", {Variant(DateTime(45292.25))}, "45292,3"},
    TextCase{"Scientific", "%e", {1234.5}, "1,23450000000000E+003"},
    TextCase{"ScientificSmall", "%.3e", {-0.000123456}, "-1,23E-004"},
    TextCase{"ScientificZero", "%.2e", {0.0}, "0,0E+000"},
    TextCase{"GeneralFixed", "%g", {1234.5}, "1234,5"},
    TextCase{"GeneralSmall", "%g", {0.0001}, "0,0001"},
    TextCase{"GeneralTooSmall", "%g", {0.00001}, "1E-005"},
    TextCase{"GeneralTooLarge", "%.3g", {1234.5}, "1,23E003"},
    TextCase{"Hexadecimal", "%x|%.4x|%x", {whole(255), whole(255), whole(-1)}, "FF|00FF|FFFFFFFF"},
    TextCase{"Unsigned", "%u", {whole(-1)}, "4294967295"},
    TextCase{"Texts", "%s, %s", {text("a"), text("b")}, "a, b"},
    TextCase{"TextPrecisionCharacters", "%.3s|%-6s|", {text("Žluťoučký"), text("ab")}, "Žlu|ab    |"},
    TextCase{"Indexes", "%1:s %0:s %s", {text("a"), text("b")}, "b a b"},
    TextCase{"StarWidthAndPrecision", "%*d|%-*.*f|", {whole(5), whole(42), whole(8), whole(1), 2.25}, "   42|2,3     |"},
    TextCase{"Percent", "100%% %s", {text("hotovo")}, "100% hotovo"},
    TextCase{"UpperCaseType", "%D %S", {whole(1), text("x")}, "1 x"}));

INSTANTIATE_TEST_SUITE_P(Refused, FormatTextTest, ::testing::Values(
    TextCase{"FractionForWhole", "%d", {1.5}, std::nullopt},
    TextCase{"TextForWhole", "%d", {text("12")}, std::nullopt},
    TextCase{"WholeForFixed", "%f", {whole(5)}, std::nullopt},
    TextCase{"NumberForText", "%s", {whole(1)}, std::nullopt},
    TextCase{"BooleanForWhole", "%d", {true}, std::nullopt},
    TextCase{"MissingValue", "%d %d", {whole(1)}, std::nullopt},
    TextCase{"IndexBeyond", "%2:d", {whole(1)}, std::nullopt},
    TextCase{"UnknownType", "%z", {whole(1)}, std::nullopt},
    TextCase{"NoType", "%5", {whole(1)}, std::nullopt},
    TextCase{"LonePercent", "%", {}, std::nullopt},
    TextCase{"StarNotWhole", "%*d", {text("5"), whole(1)}, std::nullopt},
    TextCase{"TooWide", "%300d", {whole(1)}, std::nullopt}));

} // namespace
