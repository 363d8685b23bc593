// Reading hand-made binary packets: field kinds, values, delta rows and the change log.
#include "platform/dataset/DataPacket.h"

#include <gtest/gtest.h>

#include "platform/dataset/DataSetError.h"
#include "tests/platform/dataset/PacketTestBytes.h"

namespace platform {
namespace {

using packet_test::column;
using packet_test::packet;
using packet_test::property;
using packet_test::Raw;
using namespace std::string_view_literals;

DateTime date(int y, int m, int d)
{
    return DateTime::encodeDate(y, m, d);
}

DateTime stamp(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return DateTime::combine(DateTime::encodeDate(y, mo, d), DateTime::encodeTime(h, mi, s, ms));
}

Currency money(std::int64_t units)
{
    return Currency::fromUnits(units);
}

FieldDef def(std::string name, FieldType type, int size = 0, int precision = 0, bool required = false)
{
    return FieldDef{std::move(name), type, size, precision, required};
}

TEST(PacketTestBinary, HandMadePacketGivesTheRowsTheHostSees)
{
    const DataPacket read = readPacket(packet_test::smallPacket(), "ruční.cds");

    const std::vector<FieldDef> fields = {
        def("Nazev", FieldType::String, 20),
        def("Poznamka", FieldType::Memo),
        def("Datum", FieldType::Date),
        def("Vytvoreno", FieldType::DateTime),
        def("Castka", FieldType::Currency),
        def("Pocet", FieldType::Int32, 0, 0, true),
    };
    EXPECT_EQ(read.fields, fields);
    ASSERT_EQ(read.rows.size(), 3u);
    // Row 1 as stored.
    EXPECT_EQ(read.rows[0], (std::vector<Variant>{"Příliš žluťoučký kůň", "řádek 1\r\nřádek 2", date(2024, 3, 15),
                                                  stamp(2024, 3, 15, 14, 30, 15, 250), money(12'505'000),
                                                  std::int64_t{7}}));
    // Row 2 is deleted; row 4 replaces row 3 and takes its date and currency (NULL time stamp).
    EXPECT_EQ(read.rows[1], (std::vector<Variant>{"Zmeneny", "nová", date(2023, 12, 31), Variant(),
                                                  money(100'000), Variant()}));
    // Row 5: 1899-12-29 06:00 is -1.25.
    EXPECT_EQ(read.rows[2], (std::vector<Variant>{"", Variant(), Variant(), DateTime(-1.25), money(-5'000),
                                                  std::int64_t{-3}}));
}

// Columns Kod (Int16) and Text (WideString); row 3 modifies row 1 with row 2 in between.
std::string changedPacket(bool withLog)
{
    const std::vector<std::string> columns = {
        column("Kod", 2, 0x01, 0),
        column("Text", 1, 0x4A, 0, {property("WIDTH", 2, 0x02, Raw().u16(10))}),
    };
    std::vector<std::string> properties;
    if (withLog)
        properties.push_back(property("CHANGE_LOG", 4, 0x82, Raw().u32(6).u32(3).u32(1).u32(8).u32(4).u32(0).u32(4)));
    Raw rows;
    // "původní", "druhý", "změněný" in UTF-16LE.
    rows.u8(1).u8(0x00).u16(1).counted(std::string_view("p\0\x6F\x01v\0o\0d\0n\0\xED\0", 14), 1);
    rows.u8(0).u8(0x00).u16(2).counted(std::string_view("d\0r\0u\0h\0\xFD\0", 10), 1);
    rows.u8(8).u8(0x02).counted(std::string_view("z\0m\0\x1B\x01n\0\x1B\x01n\0\xFD\0", 14), 1);
    rows.u8(4).u8(0x04).u16(3);
    return packet(columns, properties, 4, rows.str());
}

TEST(PacketTestBinary, ChangeLogLinksAModifiedRowToItsOriginal)
{
    const DataPacket read = readPacket(changedPacket(true), "zmeny.cds");
    EXPECT_EQ(read.fields, (std::vector<FieldDef>{def("Kod", FieldType::Int16), def("Text", FieldType::WideString, 10)}));
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{std::int64_t{1}, "změněný"},
                                                            {std::int64_t{2}, "druhý"},
                                                            {std::int64_t{3}, Variant()}}));
}

TEST(PacketTestBinary, WithoutChangeLogAModifiedRowMustFollowItsOriginal)
{
    EXPECT_THROW(readPacket(changedPacket(false), "zmeny.cds"), DataSetError);
}

TEST(PacketTestBinary, RepeatedChangesKeepTheLastVersion)
{
    const std::vector<std::string> columns = {column("A", 4, 0x01, 0), column("B", 4, 0x01, 0)};
    Raw rows;
    rows.u8(1).u8(0x00).u32(1).u32(10);  // original
    rows.u8(9).u8(0x08).u32(2);          // first change of A, B not changed; original of the next
    rows.u8(8).u8(0x02).u32(30);         // second change of B, A not changed
    rows.u8(0).u8(0x00).u32(4).u32(40);
    rows.u8(1).u8(0x00).u32(5).u32(50);  // original of a row deleted afterwards
    rows.u8(10).u8(0x0A);                // deleted change of it
    const DataPacket read = readPacket(packet(columns, {}, 6, rows.str()), "dvakrat.cds");
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{std::int64_t{2}, std::int64_t{30}},
                                                            {std::int64_t{4}, std::int64_t{40}}}));
}

// One column "X" of the given size, type and properties, and one row with the value bytes.
struct KindCase {
    const char* label;
    unsigned size;
    unsigned type;
    std::vector<std::string> properties;
    std::string value;
    FieldDef expectedField;
    Variant expectedValue;
};

class PacketTestBinaryKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PacketTestBinaryKinds, ReadsTheColumnAndItsValue)
{
    const KindCase& c = GetParam();
    const std::string bytes =
        packet({column("X", c.size, c.type, 0, c.properties)}, {}, 1, Raw().u8(0).u8(0).bytes(c.value).str());
    const DataPacket read = readPacket(bytes, "druhy.cds");
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(read.fields[0], c.expectedField);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0], std::vector<Variant>{c.expectedValue});
}

std::string subtype(std::string_view text)
{
    return property("SUBTYPE", text.size() + 1, 0x09, std::string(text) + '\0');
}

std::string number(std::string_view name, unsigned value)
{
    return property(name, 2, 0x02, Raw().u16(value));
}

// A TBcd record: precision, sign and places, then the digits two to a byte; `size` bytes.
std::string bcd(unsigned precision, unsigned signAndPlaces, std::string_view digitBytes, std::size_t size = 34)
{
    std::string record = Raw().u8(precision).u8(signAndPlaces).bytes(digitBytes);
    record.resize(size, '\0');
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PacketTestBinaryKinds,
    ::testing::Values(
        KindCase{"Int8", 1, 0x01, {}, "\xFF", def("X", FieldType::Int8), std::int64_t{-1}},
        KindCase{"Int16", 2, 0x01, {}, Raw().u16(0x8000), def("X", FieldType::Int16), std::int64_t{-32768}},
        KindCase{"Int32", 4, 0x01, {}, Raw().u32(0x80000000), def("X", FieldType::Int32), std::int64_t{-2147483648LL}},
        KindCase{"AutoInc", 4, 0x01, {subtype("Autoinc")}, Raw().u32(42), def("X", FieldType::AutoInc), std::int64_t{42}},
        KindCase{"Int64", 8, 0x01, {}, Raw().u64(0x8000000000000000ULL), def("X", FieldType::Int64), INT64_MIN},
        KindCase{"UInt8", 1, 0x02, {}, "\xFF", def("X", FieldType::UInt8), std::int64_t{255}},
        KindCase{"UInt16", 2, 0x02, {}, Raw().u16(0xFFFF), def("X", FieldType::UInt16), std::int64_t{65535}},
        KindCase{"UInt32", 4, 0x02, {}, Raw().u32(0xFFFFFFFF), def("X", FieldType::UInt32), std::int64_t{4294967295LL}},
        KindCase{"BooleanTrue", 2, 0x03, {}, Raw().u16(0xFFFF), def("X", FieldType::Boolean), true},
        KindCase{"BooleanFalse", 2, 0x03, {}, Raw().u16(0), def("X", FieldType::Boolean), false},
        KindCase{"Float", 8, 0x04, {}, "\x9A\x99\x99\x99\x99\x99\xB9\x3F", def("X", FieldType::Float), 0.1},
        KindCase{"Currency", 8, 0x04, {subtype("Money")}, Raw().f64(1250.5), def("X", FieldType::Currency), money(12'505'000)},
        // Currency from a double rounds to the nearest ten-thousandth: 0.1 + 0.2 is 0.30000000000000004.
        KindCase{"CurrencyRounded", 8, 0x04, {subtype("Money")}, Raw().f64(0.1 + 0.2), def("X", FieldType::Currency), money(3'000)},
        // -12.34: precision 10, negative, 2 places, digits 0000001234.
        KindCase{"Bcd", 34, 0x05, {number("WIDTH", 10), number("DECIMALS", 2)},
                 bcd(10, 0x82, "\x00\x00\x00\x12\x34"sv), def("X", FieldType::Bcd, 2, 10), money(-123'400)},
        // A short record: 1.23456 (precision 6, 5 places) rounds to 1.2346; decimals cut to four.
        KindCase{"BcdShortRounded", 5, 0x05, {number("WIDTH", 6), number("DECIMALS", 5)},
                 bcd(6, 0x05, "\x12\x34\x56", 5), def("X", FieldType::Bcd, 4, 6), money(12'346)},
        // Half a ten-thousandth rounds away from zero: -0.00005 gives -0.0001.
        KindCase{"BcdHalfAwayFromZero", 34, 0x05, {}, bcd(5, 0x85, "\x00\x00\x50"sv), def("X", FieldType::Bcd), money(-1)},
        // An odd precision leaves the last low nibble unused: 123 with no places.
        KindCase{"BcdOddPrecision", 34, 0x05, {}, bcd(3, 0x00, "\x12\x30"), def("X", FieldType::Bcd), money(1'230'000)},
        KindCase{"BcdZeroPrecision", 34, 0x05, {}, bcd(0, 0x00, ""), def("X", FieldType::Bcd), money(0)},
        KindCase{"Date", 4, 0x06, {}, Raw().u32(738960), def("X", FieldType::Date), date(2024, 3, 15)},
        KindCase{"FirstDate", 4, 0x06, {}, Raw().u32(1), def("X", FieldType::Date), DateTime(-693593)},
        KindCase{"LastDate", 4, 0x06, {}, Raw().u32(3652059), def("X", FieldType::Date), date(9999, 12, 31)},
        KindCase{"DayZeroOfDateTime", 4, 0x06, {}, Raw().u32(693594), def("X", FieldType::Date), DateTime(0)},
        KindCase{"Time", 4, 0x07, {}, Raw().u32(52215250), def("X", FieldType::Time), DateTime::encodeTime(14, 30, 15, 250)},
        KindCase{"TimeStamp", 8, 0x08, {}, Raw().f64(63846196215250.0), def("X", FieldType::DateTime),
                 stamp(2024, 3, 15, 14, 30, 15, 250)},
        // 1998-06-01 (day 729541) at midnight.
        KindCase{"TimeStampMidnight", 8, 0x08, {}, Raw().f64(729541.0 * 86400000), def("X", FieldType::DateTime),
                 date(1998, 6, 1)},
        KindCase{"String", 2, 0x49, {number("WIDTH", 30)}, Raw().counted("K\xF9\xF2", 2), def("X", FieldType::String, 30), "Kůň"},
        KindCase{"StringFourBytePrefix", 4, 0x49, {}, Raw().counted("abc", 4), def("X", FieldType::String), "abc"},
        KindCase{"WideString", 1, 0x4A, {number("WIDTH", 5)}, Raw().counted(std::string_view("\x47\x01\xAC\x20", 4), 1),
                 def("X", FieldType::WideString, 5), "Ň€"},
        KindCase{"WideStringSurrogates", 2, 0x4A, {}, Raw().counted(std::string_view("\x3D\xD8\x00\xDE", 4), 2),
                 def("X", FieldType::WideString), "😀"},
        KindCase{"Memo", 4, 0x4B, {subtype("Text")}, Raw().counted("\x9A\xE8", 4), def("X", FieldType::Memo), "šč"},
        KindCase{"WideMemo", 4, 0x4B, {subtype("WideText")}, Raw().counted(std::string_view("a\0\x0D\x01", 4), 4),
                 def("X", FieldType::WideMemo), "ač"},
        KindCase{"Binary", 4, 0x4B, {subtype("Binary")}, Raw().counted(std::string_view("\0\xFF\x01", 3), 4),
                 def("X", FieldType::Bytes), Bytes{std::string("\0\xFF\x01", 3)}},
        KindCase{"Graphics", 4, 0x4B, {subtype("Graphics")}, Raw().counted("GIF", 4), def("X", FieldType::Bytes), Bytes{"GIF"}},
        KindCase{"Formatted", 4, 0x4B, {subtype("Formatted")}, Raw().counted("{", 4), def("X", FieldType::Bytes), Bytes{"{"}},
        KindCase{"BlobWithoutSubtype", 1, 0x4B, {}, Raw().counted("", 1), def("X", FieldType::Bytes), Bytes{}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.label; });

// Kinds the engine does not hold: the error names the file and the column.
struct UnsupportedCase {
    const char* label;
    unsigned size;
    unsigned type;
};

class PacketTestBinaryUnsupported : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(PacketTestBinaryUnsupported, NamesFileAndColumn)
{
    const std::string bytes = packet({column("Cislo", 4, 0x01, 0), column("Divny", GetParam().size, GetParam().type, 0)}, {},
                                     0, "");
    try {
        readPacket(bytes, "divne.cds");
        FAIL() << "no error";
    } catch (const DataSetError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Soubor divne.cds není platný soubor dat"), std::string::npos) << message;
        EXPECT_NE(message.find("'Divny'"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PacketTestBinaryUnsupported,
                         ::testing::Values(UnsupportedCase{"Adt", 4, 0x0C}, UnsupportedCase{"ArrayOfIntegers", 4, 0x81},
                                           UnsupportedCase{"Array", 4, 0x0D}, UnsupportedCase{"NestedTable", 4, 0x4E},
                                           UnsupportedCase{"Reference", 4, 0x0F}, UnsupportedCase{"BigDecimal", 8, 0x10},
                                           UnsupportedCase{"SqlTimeStamp", 16, 0x11}, UnsupportedCase{"FmtBcd", 34, 0x12},
                                           UnsupportedCase{"Single", 4, 0x1B}, UnsupportedCase{"IntegerOfThreeBytes", 3, 0x01},
                                           UnsupportedCase{"UnsignedOfEightBytes", 8, 0x02},
                                           UnsupportedCase{"BooleanOfOneByte", 1, 0x03},
                                           UnsupportedCase{"FixedString", 20, 0x09},
                                           UnsupportedCase{"StringWithThreeBytePrefix", 3, 0x49},
                                           UnsupportedCase{"VariableInteger", 4, 0x41}, UnsupportedCase{"Code63", 4, 0x3F}),
                         [](const ::testing::TestParamInfo<UnsupportedCase>& info) { return info.param.label; });

} // namespace
} // namespace platform
