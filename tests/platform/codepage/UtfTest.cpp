#include "platform/codepage/CodePage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr char32_t R = 0xFFFD;

struct Utf8Case {
    const char* name;
    std::string input;
    std::u32string decoded;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

// One U+FFFD per maximal subpart (Unicode, section 3.9, table 3-8).
TEST_P(Utf8DecodeTest, ReplacesMaximalSubparts)
{
    const Utf8Case& c = GetParam();
    EXPECT_EQ(utf8ToUtf32(c.input), c.decoded);
    const bool wellFormed = c.decoded.find(R) == std::u32string::npos;
    EXPECT_EQ(isValidUtf8(c.input), wellFormed);
    if (wellFormed) {
        EXPECT_EQ(utf32ToUtf8(c.decoded), c.input);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Utf, Utf8DecodeTest,
    ::testing::Values(
        Utf8Case{"Empty", "", U""},
        Utf8Case{"AllLengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', 0xE9, 0x20AC, 0x1F600}},
        Utf8Case{"Highest", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        Utf8Case{"StrayContinuation", "a\x80z", {U'a', R, U'z'}},
        Utf8Case{"InvalidByte", "\xFF\xFE", {R, R}},
        Utf8Case{"Overlong2", "\xC0\xAF", {R, R}},
        Utf8Case{"Overlong3", "\xE0\x80\xAF", {R, R, R}},
        Utf8Case{"Overlong4", "\xF0\x80\x80\xAF", {R, R, R, R}},
        Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
        Utf8Case{"AboveMax", "\xF4\x90\x80\x80", {R, R, R, R}},
        Utf8Case{"FiveByteLead", "\xF5\x80\x80\x80", {R, R, R, R}},
        Utf8Case{"TruncatedAtEnd", "\xF0\x9F\x98", {R}},
        Utf8Case{"TruncatedBeforeAscii", "\xE2\x82" "A", {R, U'A'}},
        Utf8Case{"UnicodeTable3_8", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                 {U'a', R, R, R, U'b', R, U'c', R, R, U'd'}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string input;
    std::string utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

class Utf16Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Test, PairsSurrogatesAndReplacesLoneOnes)
{
    EXPECT_EQ(utf16ToUtf8(GetParam().input), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Utf, Utf16Test,
    ::testing::Values(Utf16Case{"Bmp", {0x0159, 0x20AC}, "ř€"},
                      Utf16Case{"Pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
                      Utf16Case{"LoneHigh", {0xD83D, u'a'}, "\xEF\xBF\xBD" "a"},
                      Utf16Case{"LoneLow", {u'a', 0xDE00}, "a\xEF\xBF\xBD"},
                      Utf16Case{"HighAtEnd", {0xD83D}, "\xEF\xBF\xBD"},
                      Utf16Case{"Reversed", {0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      Utf16Case{"HighThenPair", {0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16, EncodesSupplementaryAsPairAndMalformedAsReplacement)
{
    EXPECT_EQ(utf8ToUtf16("ř\xF0\x9F\x98\x80\xED\xA0\x80"),
              (std::u16string{0x0159, 0xD83D, 0xDE00, 0xFFFD, 0xFFFD, 0xFFFD}));
}

struct Utf16BytesCase {
    const char* name;
    std::string bytes;
    bool bigEndian;
    std::string utf8;
};

void PrintTo(const Utf16BytesCase& c, std::ostream* os) { *os << c.name; }

class Utf16BytesTest : public ::testing::TestWithParam<Utf16BytesCase> {};

TEST_P(Utf16BytesTest, DecodesByteOrder)
{
    EXPECT_EQ(utf16BytesToUtf8(GetParam().bytes, GetParam().bigEndian), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Utf, Utf16BytesTest,
    ::testing::Values(Utf16BytesCase{"LittleEndian", std::string("\x59\x01\x41\x00", 4), false, "řA"},
                      Utf16BytesCase{"BigEndian", std::string("\x01\x59\x00\x41", 4), true, "řA"},
                      Utf16BytesCase{"PairLittleEndian", std::string("\x3D\xD8\x00\xDE", 4), false, "\xF0\x9F\x98\x80"},
                      Utf16BytesCase{"PairBigEndian", std::string("\xD8\x3D\xDE\x00", 4), true, "\xF0\x9F\x98\x80"},
                      Utf16BytesCase{"BomKeptOddByteDropped", std::string("\xFF\xFE\x41\x00\x42", 5), false,
                                     "\xEF\xBB\xBF" "A"},
                      Utf16BytesCase{"LoneSurrogate", std::string("\x00\xD8\x41\x00", 4), false, "\xEF\xBF\xBD" "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf32, InvalidCodePointsBecomeReplacement)
{
    EXPECT_EQ(utf32ToUtf8(std::u32string{U'a', 0xD800, 0x110000, 0x10FFFF}),
              "a\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

} // namespace
} // namespace platform
