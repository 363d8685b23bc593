#include "forms/common/Funkce.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace forms {
namespace {

using platform::DateTime;

struct TextRow {
    std::string input;
    std::string expected;
};

// A call that must fail: the text of its error.
template <typename Call>
std::string errorOf(Call call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(FunkceTest, OdmazPocNuly)
{
    const std::vector<TextRow> rows = {
        {"000", ""},
        {"00120", "120"},
        {" 012", " 012"},
        {"0 12", " 12"},
        {"1200", "1200"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::OdmazPocNuly(row.input), row.expected) << "'" << row.input << "'";
}

// The country prefix goes only when both first characters are letters: a number written
// without it keeps every digit.
TEST(FunkceTest, OdstranPrefixDIC)
{
    const std::vector<TextRow> rows = {
        {"CZ25596641", "25596641"},
        {"cz7103192745", "7103192745"},
        {"Sk2020273893", "2020273893"},
        {"EL123456789", "123456789"},
        {"7103192745", "7103192745"},
        {"C1234567", "C1234567"},
        {"1C234567", "1C234567"},
        {" CZ123", " CZ123"},
        {"CZ", ""},
        {"C", "C"},
        {"", ""},
        {"\xC4\x8CZ123", "\xC4\x8CZ123"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::OdstranPrefixDIC(row.input), row.expected) << "'" << row.input << "'";
}

TEST(FunkceTest, TextDleCSSZ)
{
    const std::vector<TextRow> rows = {
        {" 0012 ", "12"},
        {"\t0012\r\n", "12"},
        {"   ", ""},
        {" 000 ", ""},
        {"0 12", " 12"},
        {"Nov\xC3\xA1k ", "Nov\xC3\xA1k"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::TextDleCSSZ(row.input), row.expected) << "'" << row.input << "'";
}

TEST(FunkceTest, DatumToFormatCSSZ)
{
    struct Row {
        DateTime date;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {DateTime(), ""},
        {DateTime::encodeDate(2019, 3, 5), "2019-03-05"},
        // The time of day is dropped, even one just before midnight.
        {DateTime(DateTime::encodeDate(2019, 3, 5).value() + 0.999999999), "2019-03-05"},
        {DateTime(-1.25), "1899-12-29"},
        {DateTime::encodeDate(1, 1, 1), "0001-01-01"},
        {DateTime::encodeDate(2024, 12, 31), "2024-12-31"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::DatumToFormatCSSZ(row.date), row.expected) << row.date.value();
}

TEST(FunkceTest, CisloDleCSSZ)
{
    struct Row {
        double number;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {0.0, ""},
        {-0.0, ""},
        {2.5, "2,5"},
        {-3.0, "-3"},
        {1234567.5, "1234567,5"},
        {0.1 + 0.2, "0,3"},
        {1e20, "1E20"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::CisloDleCSSZ(row.number), row.expected) << row.number;
}

TEST(FunkceTest, LogickaDleCSSZ)
{
    EXPECT_EQ(TFunkce::LogickaDleCSSZ(true), "A");
    EXPECT_EQ(TFunkce::LogickaDleCSSZ(false), "N");
}

TEST(FunkceTest, DoplnNulyZlevaText)
{
    struct Row {
        std::string text;
        int length;
        std::optional<std::string> expected;  // none: "Cislo je delsi nez je pozadovano"
    };
    const std::vector<Row> rows = {
        {"7", 2, "07"},
        {"12", 2, "12"},
        {"", 3, "000"},
        {"", 0, ""},
        {"123", 2, std::nullopt},
        {"1", 0, std::nullopt},
        // Characters, not bytes, are counted.
        {"\xC4\x8D", 3, "00\xC4\x8D"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("'" + row.text + "' to " + std::to_string(row.length));
        if (row.expected)
            EXPECT_EQ(TFunkce::DoplnNulyZleva(row.text, row.length), *row.expected);
        else
            EXPECT_EQ(errorOf([&] { TFunkce::DoplnNulyZleva(row.text, row.length); }),
                      "Cislo je delsi nez je pozadovano");
    }
}

TEST(FunkceTest, DoplnNulyZlevaCislo)
{
    struct Row {
        int number;
        int length;
        std::optional<std::string> expected;  // none: "Cislo je delsi nez je pozadovano"
    };
    const std::vector<Row> rows = {
        {12, 2, "12"},
        {3, 2, "03"},
        {0, 2, "00"},
        {5, 3, "005"},
        {123, 2, std::nullopt},
        // The sign stays in front and counts as a character.
        {-5, 3, "-05"},
        {-5, 2, "-5"},
        {-5, 1, std::nullopt},
        {INT_MIN, 11, "-2147483648"},
        {INT_MIN, 12, "-02147483648"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.number) + " to " + std::to_string(row.length));
        if (row.expected) {
            EXPECT_EQ(TFunkce::DoplnNulyZleva(row.number, row.length), *row.expected);
            EXPECT_EQ(DoplnNulyZlevaCislo(row.number, row.length), *row.expected);
        } else {
            EXPECT_EQ(errorOf([&] { TFunkce::DoplnNulyZleva(row.number, row.length); }),
                      "Cislo je delsi nez je pozadovano");
            EXPECT_EQ(errorOf([&] { DoplnNulyZlevaCislo(row.number, row.length); }),
                      "Cislo je delsi nez je pozadovano");
        }
    }
}

TEST(FunkceTest, SlozObdobi)
{
    struct Row {
        std::string from;
        std::string to;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"00", "00", ""},
        {"01", "12", "01 - 12"},
        {"00", "05", "00 - 05"},
        {"05", "00", "05 - 00"},
        // Compared exactly: neither "0" nor " 00" is "00".
        {"0", "00", "0 - 00"},
        {" 00", "00", " 00 - 00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::SlozObdobi(row.from, row.to), row.expected) << "'" << row.from << "', '" << row.to << "'";
}

TEST(FunkceTest, LeftTrimZnak)
{
    struct Row {
        char32_t character;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {U'0', "00120", "120"},
        {U'0', "000", ""},
        {U'0', " 01", " 01"},
        {U' ', "  a ", "a "},
        {U'x', "", ""},
        {U'\u010D', "\xC4\x8D\xC4\x8D" "ab\xC4\x8D", "ab\xC4\x8D"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::LeftTrimZnak(row.character, row.text), row.expected) << "'" << row.text << "'";
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

std::string twoDigits(int number)
{
    const int lastTwo = number % 100;
    return (lastTwo < 10 ? "0" : "") + std::to_string(lastTwo);
}

TEST(FunkceTest, DatumDDMMRR)
{
    struct Row {
        std::string text;
        DateTime expected;  // the date 0: not a date
    };
    // The century window: from 50 years before the current year to 49 years after it.
    const int year = currentYear();
    const std::vector<Row> rows = {
        {"050319", DateTime::encodeDate(2019, 3, 5)},
        {"290200", DateTime::encodeDate(2000, 2, 29)},
        {"0503" + twoDigits(year + 49), DateTime::encodeDate(year + 49, 3, 5)},
        {"0503" + twoDigits(year + 50), DateTime::encodeDate(year - 50, 3, 5)},
        {"0503" + twoDigits(year), DateTime::encodeDate(year, 3, 5)},
        // Blanks around a number, and characters after the sixth, do not matter.
        {" 5 319", DateTime::encodeDate(2019, 3, 5)},
        {"05031999", DateTime::encodeDate(2019, 3, 5)},
        {"310219", DateTime()},
        {"000119", DateTime()},
        {"051319", DateTime()},
        {"ab0319", DateTime()},
        {"05  19", DateTime()},
        {"0503", DateTime()},
        {"", DateTime()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::DatumDDMMRR(row.text).value(), row.expected.value()) << "'" << row.text << "'";
}

TEST(FunkceTest, TextNaZnamenko)
{
    struct Row {
        std::string text;
        std::optional<int> expected;  // none: "Chybne znamenko u castky"
    };
    const std::vector<Row> rows = {
        {"+100", 1},
        {"+", 1},
        {"0100", 1},
        {"-5", -1},
        {"A12", std::nullopt},
        {"1", std::nullopt},
        {" -5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("'" + row.text + "'");
        if (row.expected)
            EXPECT_EQ(TFunkce::TextNaZnamenko(row.text), *row.expected);
        else
            EXPECT_EQ(errorOf([&] { TFunkce::TextNaZnamenko(row.text); }), "Chybne znamenko u castky");
    }
}

TEST(FunkceTest, AktualniAdresarIsTheExecutablesFolder)
{
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(TFunkce::AktualniAdresar(), executable.parent_path().string() + "/");
}

TEST(FunkceTest, PrevodUctuZInterni)
{
    const std::vector<TextRow> rows = {
        {"ABCDEFGHIJKLMNOP", "KLMNOP" "EFGHI" "D" "J" "BC" "A"},
        {"1234567890123456", "123456" "56789" "4" "0" "23" "1"},
        // Characters, not bytes, are counted.
        {"\xC5\x98" "BCDEFGHIJKLMNOP", "KLMNOP" "EFGHI" "D" "J" "BC" "\xC5\x98"},
        {"ABCDEFGHIJKLMNOPQ", "KLMNOP" "EFGHI" "D" "J" "BC" "A"},
        {"ABCDEFGHIJKL", "KL" "EFGHI" "D" "J" "BC" "A"},
        {"ABCDEFGHIJ", "EFGHI" "D" "J" "BC" "A"},
        {"ABCDEF", "EF" "D" "BC" "A"},
        {"ABC", "BC" "A"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::PrevodUctuZInterni(row.input), row.expected) << "'" << row.input << "'";
}

TEST(FunkceTest, OdstranUvozovky)
{
    const std::vector<TextRow> rows = {
        {"\"abc\"", "abc"},
        {"\" a \"\"b\"\" \"", "a \"b\""},
        {"\"abc\" rest", "abc"},
        {"\"abc", "abc"},
        {"\"\"", ""},
        {"\"\"\"\"", "\""},
        {"  abc  ", "abc"},
        {"ab\"c\"", "ab\"c\""},
        {" \"abc\" ", "\"abc\""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::OdstranUvozovky(row.input), row.expected) << row.input;
}

TEST(FunkceTest, VymazMezery)
{
    const std::vector<TextRow> rows = {
        {" a b  c ", "abc"},
        {"\t a b \n", "ab"},
        {"a\tb", "a\tb"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::VymazMezery(row.input), row.expected) << "'" << row.input << "'";
}

TEST(FunkceTest, TextDoMezery)
{
    const std::vector<TextRow> rows = {
        {"Jan Nov\xC3\xA1k", "Jan"},
        {"Jan", "Jan"},
        {" Jan", ""},
        {"a\tb c", "a\tb"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TFunkce::TextDoMezery(row.input), row.expected) << "'" << row.input << "'";
}

} // namespace
} // namespace forms
