// Packets written by our writers and read back, in both forms; files by name; the writers'
// refusals.
#include "platform/dataset/DataPacket.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "platform/dataset/DataSetError.h"
#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Joins a date and a time of day into one DateTime value.
DateTime stamp(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return DateTime::combine(DateTime::encodeDate(y, mo, d), DateTime::encodeTime(h, mi, s, ms));
}

// Size, precision and required default to 0, 0 and false. For Bcd columns, size is the count of
// decimals, as the rounding test below shows.
FieldDef def(std::string name, FieldType type, int size = 0, int precision = 0, bool required = false)
{
    return FieldDef{std::move(name), type, size, precision, required};
}

constexpr std::string_view kCzech = "Příliš žluťoučký kůň";

// One column of every kind, with rows of ordinary values, extremes, Czech text and NULLs.
DataPacket everyKind()
{
    DataPacket packet;
    // The refusal cases below pick columns by index in this order: 0 is Nazev, 3 Popis, 4 I8, 6
    // I32, 10 U32, 15 Sazba and 16 Den.
    packet.fields = {
        def("Nazev", FieldType::String, 40, 0, true),
        def("Jmeno", FieldType::WideString, 30),
        def("Poznamka", FieldType::Memo),
        def("Popis", FieldType::WideMemo),
        def("I8", FieldType::Int8),
        def("I16", FieldType::Int16),
        def("I32", FieldType::Int32),
        def("I64", FieldType::Int64),
        def("U8", FieldType::UInt8),
        def("U16", FieldType::UInt16),
        def("U32", FieldType::UInt32),
        def("Cislo", FieldType::AutoInc),
        def("Plati", FieldType::Boolean),
        def("Kurz", FieldType::Float),
        def("Castka", FieldType::Currency),
        def("Sazba", FieldType::Bcd, 4, 18),
        def("Den", FieldType::Date),
        def("Cas", FieldType::Time),
        def("Vytvoreno", FieldType::DateTime),
        def("Obrazek", FieldType::Bytes),
    };
    // Row one holds mostly the lowest values, row two the highest values and empty ones, and row
    // three the characters XML must escape. Row four holds 20 default Variants, a NULL in every
    // column. Currency counts units of 1/10000, so fromUnits(12'345) is 1.2345.
    packet.rows = {
        {std::string(kCzech), std::string(kCzech), std::string(kCzech) + "\r\nřádek 2", "Ωmega 😀", std::int64_t{-128},
         std::int64_t{-32768}, std::int64_t{INT32_MIN}, std::int64_t{INT64_MIN}, std::int64_t{0}, std::int64_t{0},
         std::int64_t{0}, std::int64_t{1}, true, 0.1, Currency::fromUnits(-9'999'999'999'999), Currency::fromUnits(-1),
         DateTime::encodeDate(1, 1, 1), DateTime::encodeTime(0, 0, 0, 0), stamp(1899, 12, 29, 6, 0, 0, 0),
         Bytes{std::string("\0\x01\xFF", 3)}},
        {"", "", "", "", std::int64_t{127}, std::int64_t{32767}, std::int64_t{INT32_MAX}, std::int64_t{INT64_MAX},
         std::int64_t{255}, std::int64_t{65535}, std::int64_t{4294967295LL}, std::int64_t{INT32_MAX}, false, -1.5e-300,
         Currency::fromUnits(12'505'000), Currency::fromUnits(123'456'789'012'345), DateTime::encodeDate(9999, 12, 31),
         DateTime::encodeTime(23, 59, 59, 999), stamp(9999, 12, 31, 23, 59, 59, 999), Bytes{}},
        {"a<b>&\"c\"", "tab\there", "line\nbreak", "x", std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, std::int64_t{0},
         std::int64_t{1}, std::int64_t{1}, std::int64_t{1}, std::int64_t{2}, true, 1e300, Currency(), Currency(),
         DateTime::encodeDate(2024, 3, 15), DateTime::encodeTime(14, 30, 15, 250), stamp(2024, 3, 15, 14, 30, 15, 250),
         Bytes{std::string(300, '\x7F')}},
        std::vector<Variant>(20),
    };
    return packet;
}

enum class Form { Binary, Xml };

std::string write(Form form, const DataPacket& packet)
{
    return form == Form::Binary ? binaryPacket(packet) : xmlPacket(packet);
}

class PacketTestRoundTrip : public ::testing::TestWithParam<Form> {};

TEST_P(PacketTestRoundTrip, EveryKindNullsAndCzechTextReadBackEqual)
{
    const DataPacket packet = everyKind();
    // After one write and one read in the chosen form, the packet must come back equal, with no
    // loss in any column type.
    EXPECT_EQ(readPacket(write(GetParam(), packet), "kopie"), packet);
}

TEST_P(PacketTestRoundTrip, EmptyTablesReadBackEqual)
{
    DataPacket noRows = everyKind();
    noRows.rows.clear();
    // A packet with columns and no rows, and a default packet with neither, must both survive the
    // trip.
    EXPECT_EQ(readPacket(write(GetParam(), noRows), "prazdna"), noRows);
    const DataPacket nothing;
    EXPECT_EQ(readPacket(write(GetParam(), nothing), "nic"), nothing);
}

TEST_P(PacketTestRoundTrip, AnsiColumnsKeepWhatCodePage1250Holds)
{
    DataPacket packet;
    packet.fields = {def("S", FieldType::String, 10), def("M", FieldType::Memo), def("W", FieldType::WideString, 10)};
    // String and Memo text passes through code page 1250, which puts one ? in place of each
    // character it lacks, the emoji included; the WideString column keeps them all.
    packet.rows = {{"Kč € Ω😀", "ß Ω", "Kč € Ω😀"}};
    const DataPacket read = readPacket(write(GetParam(), packet), "ansi");
    // 1250 holds Kč, € and ß, not Ω or 😀.
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{"Kč € ??", "ß ?", "Kč € Ω😀"}}));
}

TEST_P(PacketTestRoundTrip, BcdValuesAreRoundedToTheirDecimals)
{
    DataPacket packet;
    packet.fields = {def("B", FieldType::Bcd, 2, 10), def("C", FieldType::Bcd, 0, 5)};
    packet.rows = {{Currency::fromUnits(12'345), Currency::fromUnits(-25'000)},
                   {Currency::fromUnits(-12'350), Currency::fromUnits(24'999)}};
    // Halves round away from zero, and the precision stays as given; the second column keeps no
    // decimals.
    const DataPacket read = readPacket(write(GetParam(), packet), "bcd");
    // 1.2345 -> 1.23, -2.5 -> -3, -1.235 -> -1.24, 2.4999 -> 2.
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{Currency::fromUnits(12'300), Currency::fromUnits(-30'000)},
                                                            {Currency::fromUnits(-12'400), Currency::fromUnits(20'000)}}));
}

INSTANTIATE_TEST_SUITE_P(Forms, PacketTestRoundTrip, ::testing::Values(Form::Binary, Form::Xml),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return info.param == Form::Binary ? "Binary" : "Xml";
                         });

// A fresh folder for the file tests.
class PacketTestFiles : public ::testing::Test {
protected:
    // gtest makes a new fixture object for each test, so each test has its own TempFolder; file
    // only joins a name to that folder's path.
    fs::path file(const std::string& name) const { return folder_.path() / name; }

    const test_support::TempFolder folder_;
};

TEST_F(PacketTestFiles, XmlFormPassesXmllint)
{
    const fs::path path = file("vse.xml");
    writePacketFile(path.string(), everyKind());
    // --noout keeps xmllint from printing the document, and --nonet keeps it off the network; an
    // exit code of 0 means it found no error in the file.
    EXPECT_EQ(runAndWait({XMLLINT, "--noout", "--nonet", path.string()}), 0);
}

TEST_F(PacketTestFiles, FormFollowsTheName)
{
    // Only the last extension counts, in any letter case: e.xml.cds is binary, and fxml, which has
    // no dot, is binary too.
    const struct {
        const char* name;
        bool xml;
    } cases[] = {{"a.xml", true}, {"b.XML", true}, {"c.Xml", true}, {"d.cds", false},
                 {"e.xml.cds", false}, {"fxml", false}, {"g", false}};
    const DataPacket packet = everyKind();
    for (const auto& c : cases) {
        const fs::path path = file(c.name);
        writePacketFile(path.string(), packet);
        const std::string bytes = test_support::readBytes(path);
        // XML files start with the XML declaration and binary ones with the four leading bytes,
        // and each file must read back equal.
        EXPECT_EQ(bytes.starts_with("<?xml"), c.xml) << c.name;
        EXPECT_EQ(bytes.starts_with("\x96\x19\xE0\xBD"), !c.xml) << c.name;
        EXPECT_EQ(readPacketFile(path.string()), packet) << c.name;
    }
}

TEST_F(PacketTestFiles, MissingFileIsADataSetErrorNamingIt)
{
    const std::string path = file("chybi.cds").string();
    try {
        readPacketFile(path);
        FAIL() << "no error";
    } catch (const DataSetError& error) {
        // The full path must appear in the message, not only the file name.
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

TEST_F(PacketTestFiles, RefusedPacketLeavesTheFileAsItWas)
{
    const fs::path path = file("stary.cds");
    test_support::writeBytes(path, "old");
    DataPacket bad;
    bad.fields = {def("A", FieldType::Int8)};
    // 1000 does not fit an Int8 column, so the writer refuses, and the file's existing bytes must
    // stay as they were.
    bad.rows = {{std::int64_t{1000}}};
    EXPECT_THROW(writePacketFile(path.string(), bad), DataSetError);
    EXPECT_EQ(test_support::readBytes(path), "old");
}

TEST(PacketTestBinaryLayout, SmallPacketHasTheNoteLayout)
{
    DataPacket packet;
    packet.fields = {def("Kč", FieldType::String, 3, 0, true), def("M", FieldType::Currency)};
    packet.rows = {{"Aš", Variant()}};
    // The explicit length 90 + 5 is the first-row offset plus the five row bytes. It is needed
    // because the literal holds zero bytes, which would end a plain C string early.
    const std::string expected = std::string("\x96\x19\xE0\xBD" "\x02\x00" "\x00\x00" "\x18\x00\x00\x00"  // magic, 2.0, 24
                                             "\x02\x00" "\x01\x00\x00\x00" "\x03\x00\x00\x00" "\x5A\x00"  // 2 columns, 1 row, flags, 90
                                             // "Kč": one-byte length prefix, string, required, WIDTH 3
                                             "\x02K\xE8" "\x01\x00" "\x49\x00" "\x04\x00" "\x01\x00"
                                             "\x05WIDTH" "\x02\x00" "\x02\x00" "\x03\x00"
                                             // "M": double, SUBTYPE "Money" zero-terminated
                                             "\x01M" "\x08\x00" "\x04\x00" "\x00\x00" "\x01\x00"
                                             "\x07SUBTYPE" "\x06\x00" "\x09\x00" "Money\x00"
                                             // LCID 1029
                                             "\x01\x00" "\x04LCID" "\x04\x00" "\x01\x00" "\x05\x04\x00\x00"
                                             // the row: state 0, M NULL, "Aš"
                                             "\x00" "\x04" "\x02" "A\x9A",
                                             90 + 5);
    EXPECT_EQ(binaryPacket(packet), expected);
}

TEST(PacketTestBinaryLayout, MetadataPastSixteenBitsLeavesTheOffsetOut)
{
    // 300 columns of 250-letter names: more than 65535 bytes of metadata.
    DataPacket packet;
    for (int i = 0; i < 300; ++i)
        packet.fields.push_back(def(std::to_string(100 + i) + std::string(247, 'a'), FieldType::Int8));
    packet.rows = {std::vector<Variant>(300, Variant(std::int64_t{1}))};
    const std::string bytes = binaryPacket(packet);
    // Flags 1 (metadata, no length), offset 0.
    EXPECT_EQ(bytes.substr(18, 6), std::string("\x01\x00\x00\x00\x00\x00", 6));
    EXPECT_EQ(readPacket(bytes, "siroka"), packet);
}

// Packets the writers refuse, with a part of the message.
struct Refusal {
    const char* label;
    std::function<void(DataPacket&)> spoil;
    std::string expectedPart;
    // When false, the binary writer must accept the same spoiled packet; the problem exists only
    // in the XML form.
    bool binaryToo;
};

class PacketTestRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(PacketTestRefusal, NamesTheProblem)
{
    DataPacket packet = everyKind();
    GetParam().spoil(packet);
    // The writer must throw a DataSetError whose message contains expectedPart. Returning normally
    // is recorded as a failure, and other exceptions escape to gtest.
    const auto expectRefused = [&](const std::function<std::string()>& writer, const char* form) {
        try {
            writer();
            ADD_FAILURE() << form << ": no error";
        } catch (const DataSetError& error) {
            EXPECT_NE(std::string(error.what()).find(GetParam().expectedPart), std::string::npos)
                << form << ": " << error.what();
        }
    };
    expectRefused([&] { return xmlPacket(packet); }, "xml");
    if (GetParam().binaryToo)
        expectRefused([&] { return binaryPacket(packet); }, "binary");
    else
        EXPECT_NO_THROW(binaryPacket(packet));
}

// Indexes follow everyKind's column order, and RowTooShort shortens the second row, which the
// message numbers 2. The last three cases break only the XML form: a control character, two names
// that give the same attribute once the space becomes an underscore, and the same name used twice.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PacketTestRefusal,
    ::testing::Values(
        Refusal{"WrongKind", [](DataPacket& p) { p.rows[0][6] = "text"; }, "'I32'", true},
        Refusal{"Int8TooBig", [](DataPacket& p) { p.rows[0][4] = std::int64_t{128}; }, "'I8'", true},
        Refusal{"UInt32Negative", [](DataPacket& p) { p.rows[0][10] = std::int64_t{-1}; }, "'U32'", true},
        Refusal{"RowTooShort", [](DataPacket& p) { p.rows[1].pop_back(); }, "Řádek 2", true},
        Refusal{"DateBeyond9999", [](DataPacket& p) { p.rows[0][16] = DateTime(3'000'000); }, "'Den'", true},
        Refusal{"BcdWithFiveDecimals", [](DataPacket& p) { p.fields[15].size = 5; }, "'Sazba'", true},
        Refusal{"NegativeWidth", [](DataPacket& p) { p.fields[0].size = -1; }, "'Nazev'", true},
        Refusal{"ControlCharacter", [](DataPacket& p) { p.rows[0][3] = "a\x01z"; }, "Popis", false},
        Refusal{"SameXmlName",
                [](DataPacket& p) {
                    p.fields[0].name = "Dvě slova";
                    p.fields[1].name = "Dvě_slova";
                },
                "'Dvě slova' a 'Dvě_slova'", false},
        Refusal{"SameNameTwice", [](DataPacket& p) { p.fields[1].name = "Nazev"; }, "'Nazev'", false}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.label; });

} // namespace
} // namespace platform
