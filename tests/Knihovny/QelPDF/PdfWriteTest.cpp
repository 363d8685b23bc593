#include "Knihovny/QelPDF/PdfWrite.h"

#include "Knihovny/QelPDF/PdfDate.h"
#include "Knihovny/QelPDF/PdfError.h"
#include "platform/format/ConvertError.h"
#include "tests/Knihovny/QelPDF/PdfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace qelpdf {
namespace {

using namespace std::chrono;
using namespace std::string_literals;
using qelpdf_test::At;

struct WriterCase {
    const char* name;
    std::function<void(TPdfWrite&)> write;
    std::string expected;
};

void PrintTo(const WriterCase& row, std::ostream* out)
{
    *out << row.name;
}

class WriterForms : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterForms, WritesTheExactBytes)
{
    TPdfWrite w(nullptr);
    GetParam().write(w);
    EXPECT_EQ(w.ToPDFString(), GetParam().expected);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Integers, WriterForms,
    ::testing::Values(
        WriterCase{"Zero", [](TPdfWrite& w) { w.Add(0); }, "0"},
        WriterCase{"Smallest", [](TPdfWrite& w) { w.Add(std::numeric_limits<std::int32_t>::min()); }, "-2147483648"},
        WriterCase{"WithSpace", [](TPdfWrite& w) { w.AddWithSpace(7).AddWithSpace(42).AddWithSpace(-1); }, "7 42 -1 "},
        WriterCase{"TenDigits", [](TPdfWrite& w) { w.Add(42, 10); }, "0000000042 "},
        WriterCase{"NegativeDigitsAreZeros", [](TPdfWrite& w) { w.Add(-3, 5); }, "00000 "},
        WriterCase{"LongerKeepsLastDigits", [](TPdfWrite& w) { w.Add(1234567, 5); }, "34567 "},
        WriterCase{"FifteenDigits", [](TPdfWrite& w) { w.Add(2147483647, 15); }, "000002147483647 "}));

INSTANTIATE_TEST_SUITE_P(
    Reals, WriterForms,
    ::testing::Values(
        WriterCase{"Half", [](TPdfWrite& w) { w.Add(0.5); }, "0.5"},
        WriterCase{"Whole", [](TPdfWrite& w) { w.Add(100.0); }, "100"},
        WriterCase{"A4Width", [](TPdfWrite& w) { w.Add(595.0); }, "595"},
        WriterCase{"RoundsUp", [](TPdfWrite& w) { w.Add(12.346); }, "12.35"},
        WriterCase{"ExactHalfAwayFromZero", [](TPdfWrite& w) { w.Add(0.125); }, "0.13"},
        WriterCase{"NegativeHalfAwayFromZero", [](TPdfWrite& w) { w.Add(-0.125); }, "-0.13"},
        WriterCase{"ShortestDigitsRounded", [](TPdfWrite& w) { w.Add(1.005); }, "1.01"},
        WriterCase{"CarryIntoWhole", [](TPdfWrite& w) { w.Add(9.995); }, "10"},
        WriterCase{"SumOfTenths", [](TPdfWrite& w) { w.Add(0.1 + 0.2); }, "0.3"},
        WriterCase{"TwoDecimalsKept", [](TPdfWrite& w) { w.Add(-0.25); }, "-0.25"},
        WriterCase{"Large", [](TPdfWrite& w) { w.Add(123456789.994); }, "123456789.99"},
        WriterCase{"TinyNegativeIsZero", [](TPdfWrite& w) { w.Add(-0.001); }, "0"},
        WriterCase{"MinusZero", [](TPdfWrite& w) { w.Add(-0.0); }, "0"},
        WriterCase{"NaN", [](TPdfWrite& w) { w.Add(kNaN); }, "0"},
        WriterCase{"Infinities", [](TPdfWrite& w) { w.Add(kInfinity).Add(' ').Add(-kInfinity); }, "0 0"},
        WriterCase{"WithSpaceBelowHundredth", [](TPdfWrite& w) { w.AddWithSpace(0.004).AddWithSpace(-0.005); }, "0 0 "},
        WriterCase{"WithSpaceNegative", [](TPdfWrite& w) { w.AddWithSpace(-0.5); }, "-0.5 "},
        WriterCase{"WithSpaceNaN", [](TPdfWrite& w) { w.AddWithSpace(kNaN).AddWithSpace(kInfinity); }, "0 0 "},
        WriterCase{"FixedDecimals", [](TPdfWrite& w) { w.AddWithSpace(2.25, 3); }, "2.250 "},
        WriterCase{"FixedRounded", [](TPdfWrite& w) { w.AddWithSpace(0.0005, 3).AddWithSpace(-1.5, 0); }, "0.001 -2 "},
        WriterCase{"FixedZeroHasNoSign", [](TPdfWrite& w) { w.AddWithSpace(-0.0001, 2); }, "0.00 "},
        // A float is written as the decimal it shows, not as the binary value under it.
        WriterCase{"FloatHundredth", [](TPdfWrite& w) { w.Add(0.01f).Add(' ').AddWithSpace(0.01f); }, "0.01 0.01 "},
        WriterCase{"FloatBelowHundredth", [](TPdfWrite& w) { w.AddWithSpace(0.0099999f).AddWithSpace(-0.005f); },
                   "0 0 "},
        WriterCase{"FloatHalfAwayFromZero", [](TPdfWrite& w) { w.Add(2.675f).Add(' ').Add(-0.125f); }, "2.68 -0.13"},
        WriterCase{"FloatWhole", [](TPdfWrite& w) { w.AddWithSpace(595.0f).AddWithSpace(123456.79f); },
                   "595 123456.79 "},
        WriterCase{"FloatMinusZeroAndNaN",
                   [](TPdfWrite& w) { w.Add(-0.0f).Add(' ').Add(std::numeric_limits<float>::quiet_NaN()); }, "0 0"}));

INSTANTIATE_TEST_SUITE_P(
    Bytes, WriterForms,
    ::testing::Values(
        WriterCase{"Hex", [](TPdfWrite& w) { w.AddHex("\x00\xAB\xFF\x7F"s); }, "00ABFF7F"},
        WriterCase{"Hex4", [](TPdfWrite& w) { w.AddHex4(26).AddHex4(0x1ABCD); }, "001AABCD"},
        WriterCase{"UnicodeHex", [](TPdfWrite& w) { w.AddUnicodeHex(u"\u0158a\uFFFF"); }, "01580061FFFF"},
        WriterCase{"UnicodeHexEmpty", [](TPdfWrite& w) { w.AddUnicodeHex(u""); }, ""},
        WriterCase{"EscapeDelimiters", [](TPdfWrite& w) { w.AddEscape("a(b)\\c"); }, "a\\(b\\)\\\\c"},
        WriterCase{"EscapeControls", [](TPdfWrite& w) { w.AddEscape("\x00\b\t\n\f\r\x01\xFF"s); },
                   "\\000\\b\\t\\n\\f\\r\x01\xFF"},
        WriterCase{"NameBlankAndHash", [](TPdfWrite& w) { w.AddEscapeName("A B#"); }, "A#20B#23"},
        WriterCase{"NameDelimiters", [](TPdfWrite& w) { w.AddEscapeName("%()/<>[]{}"); },
                   "#25#28#29#2F#3C#3E#5B#5D#7B#7D"},
        WriterCase{"NameOutsidePrintable", [](TPdfWrite& w) { w.AddEscapeName("\x01\x7F\x80\xC3\xA9~!"); },
                   "#01#7F#80#C3#A9~!"},
        WriterCase{"NameEndsAtZero", [](TPdfWrite& w) { w.AddEscapeName("ab\0cd"s); }, "ab"},
        WriterCase{"Black", [](TPdfWrite& w) { w.AddColorStr(0x000000); }, "0 0 0 "},
        WriterCase{"White", [](TPdfWrite& w) { w.AddColorStr(0xFFFFFF); }, "1 1 1 "},
        WriterCase{"Grey", [](TPdfWrite& w) { w.AddColorStr(0x808080); }, "0.5 0.5 0.5 "},
        WriterCase{"RedIsLowByte", [](TPdfWrite& w) { w.AddColorStr(0x0000FF); }, "1 0 0 "},
        WriterCase{"BlueIsThirdByte", [](TPdfWrite& w) { w.AddColorStr(0x330000); }, "0 0 0.2 "},
        WriterCase{"SystemWindowText", [](TPdfWrite& w) { w.AddColorStr(static_cast<TPdfColor>(0x80000008)); }, "0 0 0 "},
        WriterCase{"SystemHighlight", [](TPdfWrite& w) { w.AddColorStr(static_cast<TPdfColor>(0x8000000D)); },
                   "0 0.47 0.84 "},
        WriterCase{"RGBFromBGR",
                   [](TPdfWrite& w) {
                       const std::uint8_t pixels[] = {1, 2, 3, 9, 4, 5, 6, 9};
                       w.AddRGB(pixels, 4, 2);
                   },
                   "\x03\x02\x01\x06\x05\x04"},
        WriterCase{"Iso8601", [](TPdfWrite& w) { w.AddIso8601(At(2024, 3, 5, 7, 8, 9)); }, "2024-03-05T07:08:09"},
        WriterCase{"BinTwoBytes", [](TPdfWrite& w) { w.AddIntegerBin(1000, 2); }, "\x03\xE8"},
        WriterCase{"BinMinusOne", [](TPdfWrite& w) { w.AddIntegerBin(-1, 1); }, "\xFF"},
        WriterCase{"BinLowBytesOnly", [](TPdfWrite& w) { w.AddIntegerBin(0x01020304, 3).AddIntegerBin(0x01020304, 4); },
                   "\x02\x03\x04\x01\x02\x03\x04"}));

struct RefusedCase {
    const char* name;
    std::function<void(TPdfWrite&)> write;
    const char* message;
};

void PrintTo(const RefusedCase& row, std::ostream* out)
{
    *out << row.name;
}

class RefusedWriterValues : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWriterValues, RaiseInvalidValueAndWriteNothing)
{
    TPdfWrite w(nullptr);
    try {
        GetParam().write(w);
        FAIL() << "nothing was raised";
    } catch (const EPdfInvalidValue& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(w.ToPDFString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RefusedWriterValues,
    ::testing::Values(RefusedCase{"NoDigits", [](TPdfWrite& w) { w.Add(1, 0); }, "Add"},
                      RefusedCase{"SixteenDigits", [](TPdfWrite& w) { w.Add(1, 16); }, "Add"},
                      RefusedCase{"SixteenDecimals", [](TPdfWrite& w) { w.AddWithSpace(1.0, 16); }, "AddWithSpace"},
                      RefusedCase{"NoBytes", [](TPdfWrite& w) { w.AddIntegerBin(1, 0); }, "AddIntegerBin"},
                      RefusedCase{"FiveBytes", [](TPdfWrite& w) { w.AddIntegerBin(1, 5); }, "AddIntegerBin"},
                      RefusedCase{"YearTenThousand",
                                  [](TPdfWrite& w) { w.AddIso8601(At(10000, 1, 1, 0, 0, 0)); }, "AddIso8601"}));

TEST(PdfWriteDestination, CountsFromTheStreamPositionAndHandsOnLargeOutput)
{
    std::ostringstream out;
    out << "abc";
    TPdfWrite w(nullptr, out);
    EXPECT_EQ(w.Position(), 3);
    const std::string block(20000, 'x');
    w.Add(block).Add("end");
    EXPECT_EQ(w.Position(), 3 + 20003);
    EXPECT_LT(out.str().size(), 3u + 20003u) << "the last bytes wait in the buffer";
    w.Save();
    EXPECT_EQ(out.str(), "abc" + block + "end");
    EXPECT_EQ(w.Position(), 3 + 20003);
    EXPECT_THROW(w.ToPDFString(), EPdfInvalidOperation);
}

TEST(PdfWriteDestination, FailingStreamRaises)
{
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    TPdfWrite w(nullptr, out);
    w.Add("x");
    EXPECT_THROW(w.Save(), std::ios_base::failure);
}

// Quarters are exact in binary, so their texts are known: written twice over, in float and
// in double, thousands of them come out right both times whichever of them were met before.
TEST(PdfWriteNumbers, RepeatedNumbersKeepTheirTexts)
{
    std::string expected;
    for (int k = -4000; k <= 4000; ++k) {
        const int whole = std::abs(k) / 4;
        const char* fraction[] = {"", ".25", ".5", ".75"};
        expected += (k < 0 ? "-" : "") + std::to_string(whole) + fraction[std::abs(k) % 4] + " ";
    }
    for (int pass = 0; pass < 2; ++pass) {
        TPdfWrite floats(nullptr);
        TPdfWrite doubles(nullptr);
        for (int k = -4000; k <= 4000; ++k) {
            floats.Add(static_cast<float>(k) / 4).Add(' ');
            doubles.Add(static_cast<double>(k) / 4).Add(' ');
        }
        EXPECT_EQ(floats.TakeBytes(), expected) << "pass " << pass;
        EXPECT_EQ(doubles.TakeBytes(), expected) << "pass " << pass;
    }
}

TEST(PdfWriteMemory, TakeBytesEmptiesTheWriter)
{
    TPdfWrite w(nullptr);
    w.Add("abc");
    EXPECT_EQ(w.Position(), 3);
    EXPECT_EQ(w.TakeBytes(), "abc");
    EXPECT_EQ(w.Position(), 0);
    EXPECT_EQ(w.ToPDFString(), "");
}

struct DateTextCase {
    sys_seconds time;
    const char* text;
};

class PdfDateTexts : public ::testing::TestWithParam<DateTextCase> {};

TEST_P(PdfDateTexts, WriteAndReadBack)
{
    EXPECT_EQ(PdfDateText(GetParam().time), GetParam().text);
    EXPECT_EQ(ParsePdfDateText(GetParam().text), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Dates, PdfDateTexts,
                         ::testing::Values(DateTextCase{At(1999, 12, 31, 23, 59, 58), "D:19991231235958Z"},
                                           DateTextCase{At(2024, 3, 5, 7, 8, 9), "D:20240305070809Z"},
                                           DateTextCase{At(2024, 2, 29, 0, 0, 0), "D:20240229000000Z"},
                                           DateTextCase{At(1, 1, 1, 0, 0, 0), "D:00010101000000Z"}));

TEST(PdfDateText, RefusesYearsBeyondFourDigits)
{
    EXPECT_THROW(PdfDateText(At(10000, 1, 1, 0, 0, 0)), EPdfInvalidValue);
    EXPECT_THROW(PdfDateText(At(0, 12, 31, 0, 0, 0)), EPdfInvalidValue);
}

TEST(ParsePdfDateText, IgnoresWhatFollowsTheSeconds)
{
    EXPECT_EQ(ParsePdfDateText("D:20240305070809"), At(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(ParsePdfDateText("D:20240305070809+01'00'"), At(2024, 3, 5, 7, 8, 9));
}

class InvalidPdfDateTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidPdfDateTexts, RaiseConvertError)
{
    try {
        ParsePdfDateText(GetParam());
        FAIL() << "nothing was raised";
    } catch (const platform::ConvertError& error) {
        EXPECT_STREQ(error.what(), "Invalid argument to date encode");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, InvalidPdfDateTexts,
                         ::testing::Values("D:2024", "D:2024030507080", "D:20240305240000Z", "D:20240305236000Z",
                                           "D:20240305235960Z", "D:20240230000000Z", "D:20230229000000Z",
                                           "D:20241305000000Z", "D:20240005000000Z", "D:20240300000000Z",
                                           "D:00000101000000Z", "D:2024-3-5 7:08:0"));

} // namespace
} // namespace qelpdf
