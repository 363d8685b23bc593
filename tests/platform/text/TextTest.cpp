#include "platform/text/Text.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AsciiCase, FoldsOnlyAsciiLetters)
{
    // "Ř" and "í" are C5 98 and C3 AD in UTF-8: bytes beyond ASCII stay as they are.
    EXPECT_EQ(asciiLowered("ŘÍŠE Abc-Z@[`{"), "ŘÍŠe abc-z@[`{");
    EXPECT_EQ(asciiUppered("říše aBc-z@[`{"), "říšE ABC-Z@[`{");
    EXPECT_EQ(asciiLowered("\xC3\x81"), "\xC3\x81");
}

TEST(AsciiCase, EqualsAndCompare)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } rows[] = {
        {"Arial", "ARIAL", 0},
        {"courier new", "Courier New", 0},
        {"", "", 0},
        {"Ab", "abc", -1},
        {"b", "A", 1},
        {"[", "a", -1},    // '[' (5B) sorts before the folded 'a' (61), not after 'A' (41)
        {"_", "B", -1},    // '_' (5F) before 'b' (62)
        {"Č", "C", 1},     // C4 8C after 43
        {"Ř", "ř", -1},    // C5 98 against C5 99: not ASCII, not folded
    };
    const auto sign = [](int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
    for (const auto& row : rows) {
        EXPECT_EQ(sign(compareIgnoringAsciiCase(row.a, row.b)), row.order) << row.a << " / " << row.b;
        EXPECT_EQ(sign(compareIgnoringAsciiCase(row.b, row.a)), -row.order) << row.b << " / " << row.a;
        EXPECT_EQ(equalsIgnoringAsciiCase(row.a, row.b), row.order == 0) << row.a << " / " << row.b;
    }
}

TEST(Trimmed, RemovesBlanksAndTabsAround)
{
    EXPECT_EQ(trimmedBlanks(" \t a b \t"), "a b");
    EXPECT_EQ(trimmedBlanks(" \t "), "");
    EXPECT_EQ(trimmedBlanks("\na\n"), "\na\n");
}

TEST(Utf8, LengthAndSkip)
{
    const struct {
        const char* text;
        std::size_t length;
        std::size_t skip;
        const char* rest;
    } rows[] = {
        {"", 0, 2, ""},
        {"CZ12345678", 10, 2, "12345678"},
        {"ČZ123", 5, 2, "123"},
        {"Příliš", 6, 1, "říliš"},
        {"€𝄞x", 3, 2, "x"},        // three and four bytes
        {"ab", 2, 5, ""},
        {"ab", 2, 0, "ab"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(utf8Length(row.text), row.length) << row.text;
        EXPECT_EQ(utf8Skip(row.text, row.skip), row.rest) << row.text;
    }
}

TEST(Utf8, Substring)
{
    const struct {
        const char* text;
        std::size_t from;
        std::size_t count;
        const char* part;
    } rows[] = {
        {"ČZ123", 0, 2, "ČZ"},
        {"DE123", 0, 2, "DE"},
        {"Ř", 0, 2, "Ř"},         // a shorter text gives all of it
        {"a€b", 1, 1, "€"},
        {"𝄞xy", 1, 1, "x"},
        {"05/2024", 3, 4, "2024"},
        {"05/20", 3, 4, "20"},
        {"ab", 5, 1, ""},
        {"", 0, 2, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(utf8Substr(row.text, row.from, row.count), row.part) << row.text;
}

TEST(DecimalDigits, RoundHalfUpWithCarry)
{
    const struct {
        const char* digits;
        std::size_t keep;
        const char* rounded;
    } rows[] = {
        {"12344", 4, "1234"},
        {"12345", 4, "1235"},
        {"1299", 3, "130"},
        {"995", 2, "100"},      // the carry adds a digit
        {"9", 0, "1"},
        {"4", 0, ""},
        {"12", 4, "1200"},      // padded with zeros
        {"", 2, "00"},
        {"1244999", 3, "124"},  // only the next digit counts
    };
    for (const auto& row : rows) {
        std::string digits = row.digits;
        roundDigitsHalfUp(digits, row.keep);
        EXPECT_EQ(digits, row.rounded) << row.digits << " " << row.keep;
    }
}

} // namespace
} // namespace platform
