#include "forms/common/CastkaPisemnosti.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace forms {
namespace {

using platform::Currency;

// The amounts of the tax office's filings: the regional texts with "." before a fraction.
TEST(CastkaPisemnostiTest, ShortestAmount)
{
    struct Row {
        std::int64_t units;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {0, "0"},
        {12'500'000, "1250"},
        {12'505'000, "1250.5"},
        {-12'505'000, "-1250.5"},
        {1, "0.0001"},
        {-5'000, "-0.5"},
        {123'450, "12.345"},
        {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CastkaPisemnosti(Currency::fromUnits(row.units)), row.expected) << row.units;
}

TEST(CastkaPisemnostiTest, GeneralFormatOfFifteenDigits)
{
    struct Row {
        double number;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {0.0, "0"},
        {360000.5, "360000.5"},
        {-0.0001, "-0.0001"},
        {123456789012.3456, "123456789012.346"},
        {-123456789012.3456, "-123456789012.346"},
        {99999999.9999, "99999999.9999"},
        {40320.0, "40320"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CisloPisemnosti(row.number), row.expected) << row.number;
}

TEST(CastkaPisemnostiTest, TextOfTheHostsData)
{
    struct Row {
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"52500,5", "52500.5"},
        {"-120,75", "-120.75"},
        {"0,00", "0.00"},
        {"1,5E-7", "1.5E-7"},
        {"1250", "1250"},
        {" 0 ", " 0 "},
        {"", ""},
        {"85.5", "85.5"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TextCastkyPisemnosti(row.text), row.expected) << row.text;
}

} // namespace
} // namespace forms
