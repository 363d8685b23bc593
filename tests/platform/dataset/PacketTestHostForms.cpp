// Forms of the host's own files: a date-time at midnight written as the date alone, a column
// whose name is not an XML name, and the dataset's DEFAULT_ORDER and PRIMARY_KEY, in a
// hand-made XML packet and its binary twin.
#include "platform/dataset/DataPacket.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dataset/ClientDataSet.h"
#include "platform/process/Process.h"
#include "tests/platform/dataset/PacketTestBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using packet_test::column;
using packet_test::property;
using packet_test::Raw;

constexpr double kMsPerDay = 86'400'000;

DateTime stamp(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return DateTime::combine(DateTime::encodeDate(y, mo, d), DateTime::encodeTime(h, mi, s, ms));
}

// The table both packets hold.
DataPacket expectedPacket()
{
    DataPacket packet;
    packet.fields = {{"Species No", FieldType::Int32}, {"Length (cm)", FieldType::Float},
                     {"SaleDate", FieldType::DateTime}, {"ShipDate", FieldType::DateTime}};
    packet.rows = {{std::int64_t{90020}, 30.0, DateTime::encodeDate(1988, 4, 12), stamp(1988, 5, 3, 12, 0, 0, 0)},
                   {std::int64_t{90030}, Variant(), stamp(1999, 1, 1, 23, 59, 59, 999), DateTime::encodeDate(1999, 1, 2)}};
    packet.defaultOrder = {3};
    packet.primaryKey = {1};
    return packet;
}

std::string xmlSource()
{
    return test_support::readBytes(fs::path(TEST_FIXTURES) / "corpus" / "valid-host-names-keys.xml");
}

// The dataset properties of the binary twin: DEFAULT_ORDER [3], PRIMARY_KEY [1] (arrays of u16:
// count, then the numbers) and LCID 1029, after their count.
std::string datasetProperties()
{
    return Raw()
        .u16(3)
        .bytes(property("DEFAULT_ORDER", 2, 0x82, Raw().u32(1).u16(3)))
        .bytes(property("PRIMARY_KEY", 2, 0x82, Raw().u32(1).u16(1)))
        .bytes(property("LCID", 4, 0x01, Raw().u32(1029)));
}

std::string binarySource()
{
    Raw metadata;
    metadata.bytes(column("Species No", 4, 0x01, 0))
        .bytes(column("Length (cm)", 8, 0x04, 0))
        .bytes(column("SaleDate", 8, 0x08, 0))
        .bytes(column("ShipDate", 8, 0x08, 0))
        .bytes(datasetProperties());
    // Days counted from 0001-01-01 = 1 (Python's date.toordinal): 1988-04-12 is 725839,
    // 1988-05-03 725860, 1999-01-01 729755, 1999-01-02 729756.
    Raw rows;
    rows.u8(0).u8(0x00).u32(90020).f64(30.0).f64(725839 * kMsPerDay).f64(725860 * kMsPerDay + 12 * 3'600'000);
    // Length NULL: the second column's two bits are 1.
    rows.u8(0).u8(0x04).u32(90030).f64(729755 * kMsPerDay + 86'399'999).f64(729756 * kMsPerDay);
    const std::size_t firstRow = 24 + metadata.str().size();
    return Raw()
        .bytes("\x96\x19\xE0\xBD")
        .u16(2)
        .u16(0)
        .u32(24)
        .u16(4)
        .u32(2)
        .u32(3)
        .u16(firstRow)
        .bytes(metadata.str())
        .bytes(rows.str());
}

enum class Source { Xml, Binary };

std::string source(Source form)
{
    return form == Source::Xml ? xmlSource() : binarySource();
}

class PacketTestHostForms : public ::testing::TestWithParam<Source> {};

TEST_P(PacketTestHostForms, ReadsNamesDatesAndKeys)
{
    const DataPacket read = readPacket(source(GetParam()), "hostitel");
    EXPECT_EQ(read.fields, expectedPacket().fields);
    EXPECT_EQ(read.rows, expectedPacket().rows);
    EXPECT_EQ(read.defaultOrder, std::vector<std::uint16_t>{3});
    EXPECT_EQ(read.primaryKey, std::vector<std::uint16_t>{1});

    ClientDataSet dataSet;
    dataSet.SetData(read);
    EXPECT_EQ(dataSet.FieldByName("Species No").AsInteger(), 90020);
    EXPECT_EQ(dataSet.FieldByName("Length (cm)").AsFloat(), 30.0);
}

// Whichever form the packet came in, the binary form we write ends its metadata with the
// dataset properties exactly as the host's binary file has them.
TEST_P(PacketTestHostForms, BinaryFormKeepsTheDatasetPropertiesByteForByte)
{
    const std::string written = binaryPacket(readPacket(source(GetParam()), "hostitel"));
    ASSERT_GE(written.size(), 24u);
    const std::size_t firstRow = static_cast<unsigned char>(written[22]) | static_cast<unsigned char>(written[23]) << 8;
    const std::string block = datasetProperties();
    ASSERT_GE(firstRow, 24 + block.size());
    EXPECT_EQ(written.substr(firstRow - block.size(), block.size()), block);
    EXPECT_EQ(readPacket(written, "kopie.cds"), expectedPacket());
}

TEST_P(PacketTestHostForms, XmlFormReadsBackEqual)
{
    const DataPacket read = readPacket(source(GetParam()), "hostitel");
    EXPECT_EQ(readPacket(xmlPacket(read), "kopie.xml"), read);
}

INSTANTIATE_TEST_SUITE_P(Forms, PacketTestHostForms, ::testing::Values(Source::Xml, Source::Binary),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return info.param == Source::Xml ? "Xml" : "Binary";
                         });

TEST(PacketTestHostFormsXml, WrittenFormNamesColumnsAndKeysAsTheHost)
{
    const std::string written = xmlPacket(expectedPacket());
    const auto has = [&](std::string_view part) { return written.find(part) != std::string::npos; };
    EXPECT_TRUE(has("<FIELD attrname=\"Species_No\" fieldname=\"Species No\" fieldtype=\"i4\"/>")) << written;
    EXPECT_TRUE(has("<FIELD attrname=\"Length__cm_\" fieldname=\"Length (cm)\" fieldtype=\"r8\"/>")) << written;
    EXPECT_TRUE(has("<FIELD attrname=\"SaleDate\" fieldtype=\"dateTime\"/>")) << written;
    EXPECT_TRUE(has("<PARAMS DEFAULT_ORDER=\"3\" PRIMARY_KEY=\"1\" LCID=\"1029\"/>")) << written;
    // A value at midnight keeps its time part, which every reader takes.
    EXPECT_TRUE(has("<ROW Species_No=\"90020\" Length__cm_=\"30\" SaleDate=\"19880412T00:00:00000\" "
                    "ShipDate=\"19880503T12:00:00000\"/>"))
        << written;
}

TEST(PacketTestHostFormsXml, AttributeNamesReplaceEachCharacterAnXmlNameDoesNotAllow)
{
    const struct {
        const char* name;
        const char* attribute;
    } cases[] = {
        {"Cena (Kč)", "Cena__Kč_"},
        {"Sleva %/ks", "Sleva___ks"},
        {"1. řádek", "_._řádek"},    // a digit cannot start a name, a dot can follow
        {"Částka-Kč", "Částka-Kč"},  // Czech letters and "-" are name characters
        {"a:b", "a_b"},              // no prefix
    };
    for (const auto& c : cases) {
        DataPacket packet;
        packet.fields = {{c.name, FieldType::Int32}};
        packet.rows = {{std::int64_t{1}}};
        const std::string written = xmlPacket(packet);
        EXPECT_NE(written.find("<FIELD attrname=\"" + std::string(c.attribute) + "\""), std::string::npos) << written;
        EXPECT_NE(written.find("<ROW " + std::string(c.attribute) + "=\"1\"/>"), std::string::npos) << written;
        EXPECT_EQ(readPacket(written, "nazvy.xml"), packet) << c.name;
    }
}

TEST(PacketTestHostFormsXml, WrittenFilePassesXmllint)
{
    const test_support::TempFolder folder;
    const fs::path path = folder.path() / "hostitel.xml";
    writePacketFile(path.string(), expectedPacket());
    EXPECT_EQ(runAndWait({XMLLINT, "--noout", "--nonet", path.string()}), 0);
    EXPECT_EQ(readPacketFile(path.string()), expectedPacket());
}

TEST(PacketTestHostFormsXml, KeysOfSeveralColumnsReadBackInBothForms)
{
    DataPacket packet = expectedPacket();
    packet.defaultOrder = {3, 1, 4};
    packet.primaryKey = {1, 2};
    EXPECT_EQ(readPacket(xmlPacket(packet), "klice.xml"), packet);
    EXPECT_EQ(readPacket(binaryPacket(packet), "klice.cds"), packet);
}

} // namespace
} // namespace platform
