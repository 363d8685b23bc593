// Reading XML data packets written by hand, and the exact form our writer gives.
#include "platform/dataset/DataPacket.h"

#include <gtest/gtest.h>

#include "platform/dataset/DataSetError.h"

namespace platform {
namespace {

DateTime stamp(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return DateTime::combine(DateTime::encodeDate(y, mo, d), DateTime::encodeTime(h, mi, s, ms));
}

FieldDef def(std::string name, FieldType type, int size = 0, int precision = 0, bool required = false)
{
    return FieldDef{std::move(name), type, size, precision, required};
}

std::string packetOf(std::string_view fields, std::string_view rows, std::string_view params = "<PARAMS/>")
{
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        + std::string(fields) + "</FIELDS>" + std::string(params) + "</METADATA><ROWDATA>" + std::string(rows)
        + "</ROWDATA></DATAPACKET>\n";
}

// One column X declared by the FIELD attributes, one row with X="value".
struct XmlKindCase {
    const char* label;
    std::string fieldAttributes;
    std::string value;
    FieldDef expectedField;
    Variant expectedValue;
};

class PacketTestXmlKinds : public ::testing::TestWithParam<XmlKindCase> {};

TEST_P(PacketTestXmlKinds, ReadsTheColumnAndItsValue)
{
    const XmlKindCase& c = GetParam();
    const DataPacket read = readPacket(
        packetOf("<FIELD attrname=\"X\" " + c.fieldAttributes + "/>", "<ROW X=\"" + c.value + "\"/>"), "druhy.xml");
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(read.fields[0], c.expectedField);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0], std::vector<Variant>{c.expectedValue});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PacketTestXmlKinds,
    ::testing::Values(
        XmlKindCase{"String", "fieldtype=\"string\" WIDTH=\"24\"", "Kůň &amp; &quot;vůz&quot;",
                    def("X", FieldType::String, 24), "Kůň & \"vůz\""},
        XmlKindCase{"Required", "fieldtype=\"string\" required=\"true\" WIDTH=\"3\"", "abc",
                    def("X", FieldType::String, 3, 0, true), "abc"},
        XmlKindCase{"WideString", "fieldtype=\"string.uni\" WIDTH=\"10\"", "Ň€😀", def("X", FieldType::WideString, 10), "Ň€😀"},
        XmlKindCase{"Memo", "fieldtype=\"bin.hex\" SUBTYPE=\"Text\"", "řádek 1&#13;&#10;řádek 2", def("X", FieldType::Memo),
                    "řádek 1\r\nřádek 2"},
        XmlKindCase{"WideMemo", "fieldtype=\"bin.hex\" SUBTYPE=\"WideText\"", "ač", def("X", FieldType::WideMemo), "ač"},
        XmlKindCase{"Binary", "fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"", "AP8B", def("X", FieldType::Bytes),
                    Bytes{std::string("\0\xFF\x01", 3)}},
        XmlKindCase{"BinaryWithLineBreaks", "fieldtype=\"bin.hex\" SUBTYPE=\"Graphics\"", "R0lG&#13;&#10;OA==",
                    def("X", FieldType::Bytes), Bytes{"GIF8"}},
        XmlKindCase{"BinaryWithoutSubtype", "fieldtype=\"bin.hex\"", "", def("X", FieldType::Bytes), Bytes{}},
        XmlKindCase{"Int8", "fieldtype=\"i1\"", "-128", def("X", FieldType::Int8), std::int64_t{-128}},
        XmlKindCase{"Int16", "fieldtype=\"i2\"", "32767", def("X", FieldType::Int16), std::int64_t{32767}},
        XmlKindCase{"Int32", "fieldtype=\"i4\"", "-2147483648", def("X", FieldType::Int32), std::int64_t{-2147483648LL}},
        XmlKindCase{"AutoInc", "fieldtype=\"i4\" readonly=\"true\" SUBTYPE=\"Autoinc\"", "5", def("X", FieldType::AutoInc),
                    std::int64_t{5}},
        XmlKindCase{"Int64", "fieldtype=\"i8\"", "9223372036854775807", def("X", FieldType::Int64), INT64_MAX},
        XmlKindCase{"UInt8", "fieldtype=\"ui1\"", "255", def("X", FieldType::UInt8), std::int64_t{255}},
        XmlKindCase{"UInt16", "fieldtype=\"ui2\"", "65535", def("X", FieldType::UInt16), std::int64_t{65535}},
        XmlKindCase{"UInt32", "fieldtype=\"ui4\"", "4294967295", def("X", FieldType::UInt32), std::int64_t{4294967295LL}},
        XmlKindCase{"BooleanUpper", "fieldtype=\"boolean\"", "TRUE", def("X", FieldType::Boolean), true},
        XmlKindCase{"BooleanLower", "fieldtype=\"boolean\"", "false", def("X", FieldType::Boolean), false},
        XmlKindCase{"BooleanMixed", "fieldtype=\"boolean\"", "True", def("X", FieldType::Boolean), true},
        XmlKindCase{"Float", "fieldtype=\"r8\"", "1250.5", def("X", FieldType::Float), 1250.5},
        XmlKindCase{"FloatExponent", "fieldtype=\"r8\"", "-1.5E-7", def("X", FieldType::Float), -1.5e-7},
        XmlKindCase{"Currency", "fieldtype=\"r8\" SUBTYPE=\"Money\"", "1250.5", def("X", FieldType::Currency),
                    Currency::fromUnits(12'505'000)},
        XmlKindCase{"CurrencyExponent", "fieldtype=\"r8\" SUBTYPE=\"Money\"", "1E3", def("X", FieldType::Currency),
                    Currency::fromUnits(10'000'000)},
        XmlKindCase{"CurrencyRounded", "fieldtype=\"r8\" SUBTYPE=\"Money\"", "0.00005", def("X", FieldType::Currency),
                    Currency::fromUnits(1)},
        XmlKindCase{"Bcd", "fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"10\"", "-12.34", def("X", FieldType::Bcd, 2, 10),
                    Currency::fromUnits(-123'400)},
        XmlKindCase{"BcdManyDecimals", "fieldtype=\"fixedFMT\" DECIMALS=\"6\" WIDTH=\"20\"", "1.234567",
                    def("X", FieldType::Bcd, 4, 20), Currency::fromUnits(12'346)},
        XmlKindCase{"Date", "fieldtype=\"date\"", "20240315", def("X", FieldType::Date), DateTime::encodeDate(2024, 3, 15)},
        XmlKindCase{"FirstDate", "fieldtype=\"date\"", "00010101", def("X", FieldType::Date), DateTime(-693593)},
        XmlKindCase{"Time", "fieldtype=\"time\"", "14:30:15250", def("X", FieldType::Time),
                    DateTime::encodeTime(14, 30, 15, 250)},
        XmlKindCase{"DateTime", "fieldtype=\"dateTime\"", "20240315T14:30:15250", def("X", FieldType::DateTime),
                    stamp(2024, 3, 15, 14, 30, 15, 250)},
        XmlKindCase{"DateTimeBefore1899", "fieldtype=\"dateTime\"", "18991229T06:00:00000", def("X", FieldType::DateTime),
                    DateTime(-1.25)},
        // A value at midnight written as the date alone.
        XmlKindCase{"DateTimeAtMidnight", "fieldtype=\"dateTime\"", "19880412", def("X", FieldType::DateTime),
                    DateTime::encodeDate(1988, 4, 12)},
        // The column's name comes from fieldname; the ROW attribute stays X.
        XmlKindCase{"FieldName", "fieldname=\"Dvě slova\" fieldtype=\"i2\"", "7", def("Dvě slova", FieldType::Int16),
                    std::int64_t{7}},
        // A number column with an empty value holds NULL; a text column an empty text.
        XmlKindCase{"EmptyNumber", "fieldtype=\"i4\"", "", def("X", FieldType::Int32), Variant()},
        XmlKindCase{"EmptyText", "fieldtype=\"string\" WIDTH=\"5\"", "", def("X", FieldType::String, 5), ""}),
    [](const ::testing::TestParamInfo<XmlKindCase>& info) { return info.param.label; });

TEST(PacketTestXml, MissingAttributeIsNull)
{
    const DataPacket read = readPacket(
        packetOf("<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"string\" WIDTH=\"5\"/>",
                 "<ROW A=\"1\"/><ROW B=\"x\"/><ROW/>"),
        "null.xml");
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{std::int64_t{1}, Variant()},
                                                            {Variant(), "x"},
                                                            {Variant(), Variant()}}));
}

TEST(PacketTestXml, DeltaRowsGiveTheTableTheHostSees)
{
    // Row 2 deleted; row 4 modifies row 3: B missing keeps "puvodni", C empty becomes NULL.
    const DataPacket read = readPacket(
        packetOf("<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"string\" WIDTH=\"9\"/>"
                 "<FIELD attrname=\"C\" fieldtype=\"string\" WIDTH=\"9\"/>",
                 "<ROW A=\"1\" B=\"prvni\" C=\"c\"/>"
                 "<ROW RowState=\"2\" A=\"2\" B=\"smazany\"/>"
                 "<ROW RowState=\"1\" A=\"3\" B=\"puvodni\" C=\"c\"/>"
                 "<ROW RowState=\"8\" A=\"30\" C=\"\"/>"
                 "<ROW RowState=\"4\" A=\"5\"/>"),
        "delta.xml");
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{std::int64_t{1}, "prvni", "c"},
                                                            {std::int64_t{30}, "puvodni", Variant()},
                                                            {std::int64_t{5}, Variant(), Variant()}}));
}

TEST(PacketTestXml, ChangeLogInParamsLinksRows)
{
    const DataPacket read = readPacket(packetOf("<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"i4\"/>",
                                                "<ROW RowState=\"1\" A=\"1\" B=\"10\"/><ROW A=\"2\" B=\"20\"/>"
                                                "<ROW RowState=\"8\" B=\"11\"/>",
                                                "<PARAMS CHANGE_LOG=\"3 1 8\" LCID=\"1029\"/>"),
                                       "log.xml");
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{std::int64_t{1}, std::int64_t{11}},
                                                            {std::int64_t{2}, std::int64_t{20}}}));
}

// "Příliš" in code page 1250.
constexpr std::string_view kName1250 = "P\xF8\xEDli\x9A";

TEST(PacketTestXml, UndeclaredEncodingThatIsNotUtf8IsWindows1250)
{
    const DataPacket read =
        readPacket(packetOf("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"9\"/>", "<ROW N=\"" + std::string(kName1250) + "\"/>"),
                   "ansi.xml");
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{{"Příliš"}}));
}

TEST(PacketTestXml, DeclaredEncodingIsHonoured)
{
    std::string bytes = packetOf("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"9\"/>",
                                 "<ROW N=\"" + std::string(kName1250) + "\"/>");
    bytes.replace(bytes.find("standalone"), 0, "encoding=\"windows-1250\" ");
    EXPECT_EQ(readPacket(bytes, "ansi.xml").rows, (std::vector<std::vector<Variant>>{{"Příliš"}}));
}

TEST(PacketTestXml, ByteOrderMarkAndBlanksBeforeARootWithoutDeclaration)
{
    const std::string bytes = "\xEF\xBB\xBF\r\n  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                              "<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"9\"/></FIELDS></METADATA>"
                              "<ROWDATA><ROW N=\"Příliš\"/></ROWDATA></DATAPACKET>";
    EXPECT_EQ(readPacket(bytes, "bom.xml").rows, (std::vector<std::vector<Variant>>{{"Příliš"}}));
}

struct BadXmlCase {
    const char* label;
    std::string bytes;
    std::string expectedPart;
};

class PacketTestXmlBad : public ::testing::TestWithParam<BadXmlCase> {};

TEST_P(PacketTestXmlBad, IsRefusedNamingTheFile)
{
    try {
        readPacket(GetParam().bytes, "spatny.xml");
        FAIL() << "no error";
    } catch (const DataSetError& error) {
        const std::string message = error.what();
        EXPECT_TRUE(message.starts_with("Soubor spatny.xml není platný")) << message;
        EXPECT_NE(message.find(GetParam().expectedPart), std::string::npos) << message;
    }
}

const std::string kIntField = "<FIELD attrname=\"Pocet\" fieldtype=\"i4\"/>";

// The packet with a declaration of the entity "n" after its XML declaration.
std::string withEntityN(std::string packet)
{
    return packet.insert(packet.find('\n') + 1, "<!DOCTYPE DATAPACKET [<!ENTITY n \"12\">]>\n");
}

INSTANTIATE_TEST_SUITE_P(
    Bad, PacketTestXmlBad,
    ::testing::Values(
        BadXmlCase{"NotWellFormed", "<DATAPACKET><METADATA>", "XML"},
        BadXmlCase{"OtherRoot", "<?xml version=\"1.0\"?><TABLE/>", "DATAPACKET"},
        BadXmlCase{"NoFields", "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "sloupc"},
        BadXmlCase{"NestedTable", packetOf("<FIELD attrname=\"Detail\" fieldtype=\"nested\"/>", ""), "'Detail'"},
        BadXmlCase{"UnknownType", packetOf("<FIELD attrname=\"Plocha\" fieldtype=\"r4\"/>", ""), "'Plocha'"},
        BadXmlCase{"FieldWithoutName", packetOf("<FIELD fieldtype=\"i4\"/>", ""), "názvu"},
        BadXmlCase{"BadWidth", packetOf("<FIELD attrname=\"N\" fieldtype=\"string\" WIDTH=\"x\"/>", ""), "'N'"},
        BadXmlCase{"NotANumber", packetOf(kIntField, "<ROW Pocet=\"12a\"/>"), "'12a'"},
        BadXmlCase{"NumberWithBlank", packetOf(kIntField, "<ROW Pocet=\" 12\"/>"), "'Pocet'"},
        BadXmlCase{"OutOfRange", packetOf("<FIELD attrname=\"Maly\" fieldtype=\"i1\"/>", "<ROW Maly=\"128\"/>"), "'128'"},
        BadXmlCase{"NegativeUnsigned", packetOf("<FIELD attrname=\"U\" fieldtype=\"ui4\"/>", "<ROW U=\"-1\"/>"), "'-1'"},
        BadXmlCase{"NoSuchDate", packetOf("<FIELD attrname=\"D\" fieldtype=\"date\"/>", "<ROW D=\"20230229\"/>"), "'20230229'"},
        BadXmlCase{"DateWithDashes", packetOf("<FIELD attrname=\"D\" fieldtype=\"date\"/>", "<ROW D=\"2024-03-15\"/>"), "'D'"},
        BadXmlCase{"TimeWithoutMilliseconds", packetOf("<FIELD attrname=\"T\" fieldtype=\"time\"/>", "<ROW T=\"14:30:15\"/>"), "'T'"},
        BadXmlCase{"DateTimeNoSuchDate", packetOf("<FIELD attrname=\"DT\" fieldtype=\"dateTime\"/>", "<ROW DT=\"20230229\"/>"),
                   "'20230229'"},
        BadXmlCase{"DateTimeDateTooShort", packetOf("<FIELD attrname=\"DT\" fieldtype=\"dateTime\"/>", "<ROW DT=\"2024031\"/>"),
                   "'DT'"},
        BadXmlCase{"DateTimeWithoutT",
                   packetOf("<FIELD attrname=\"DT\" fieldtype=\"dateTime\"/>", "<ROW DT=\"20240315 14:30:15250\"/>"), "'DT'"},
        BadXmlCase{"Boolean", packetOf("<FIELD attrname=\"B\" fieldtype=\"boolean\"/>", "<ROW B=\"yes\"/>"), "'yes'"},
        BadXmlCase{"Base64", packetOf("<FIELD attrname=\"Obr\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>", "<ROW Obr=\"A*==\"/>"),
                   "'Obr'"},
        BadXmlCase{"CurrencyText", packetOf("<FIELD attrname=\"C\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>", "<ROW C=\"1,5\"/>"),
                   "'1,5'"},
        BadXmlCase{"RowState", packetOf(kIntField, "<ROW RowState=\"x\"/>"), "stav"},
        BadXmlCase{"ChangeLog", packetOf(kIntField, "<ROW/>", "<PARAMS CHANGE_LOG=\"1 0 x\"/>"), "změn"},
        BadXmlCase{"DefaultOrder", packetOf(kIntField, "<ROW/>", "<PARAMS DEFAULT_ORDER=\"1 x\"/>"), "DEFAULT_ORDER"},
        BadXmlCase{"PrimaryKeyPastSixteenBits", packetOf(kIntField, "<ROW/>", "<PARAMS PRIMARY_KEY=\"65536\"/>"),
                   "PRIMARY_KEY"},
        BadXmlCase{"ModifiedWithoutOriginal", packetOf(kIntField, "<ROW RowState=\"8\"/>"), "původní"},
        BadXmlCase{"EntityInAValue",
                   withEntityN(packetOf(kIntField, "<ROW Pocet=\"&n;\"/>")),
                   "odkaz na entitu"}),
    [](const ::testing::TestParamInfo<BadXmlCase>& info) { return info.param.label; });

// A column named as the row state's attribute keeps its values: its ROW attribute is another,
// its name given by fieldname.
TEST(PacketTestXml, ColumnNamedRowStateReadsBack)
{
    DataPacket packet;
    packet.fields = {def("RowState", FieldType::String, 9), def("Pocet", FieldType::Int32)};
    packet.rows = {{"nový", std::int64_t{8}}, {"4", std::int64_t{1}}};
    const std::string written = xmlPacket(packet);
    EXPECT_NE(written.find("<FIELD attrname=\"RowState_\" fieldname=\"RowState\""), std::string::npos) << written;
    EXPECT_EQ(readPacket(written, "stav.xml"), packet);
}

TEST(PacketTestXml, WrittenFormIsTheDataPacketLayout)
{
    DataPacket packet;
    packet.fields = {def("Nazev", FieldType::String, 24, 0, true), def("Castka", FieldType::Currency),
                     def("Kurz", FieldType::Bcd, 2, 10), def("Den", FieldType::Date), def("Obr", FieldType::Bytes)};
    packet.rows = {{"Kůň \"A\" & <B>", Currency::fromUnits(12'505'000), Currency::fromUnits(-123'456),
                    DateTime::encodeDate(2024, 3, 5), Bytes{"GIF8"}},
                   {Variant(), Variant(), Variant(), Variant(), Variant()}};
    // The Bcd value is rounded to its two decimals.
    EXPECT_EQ(xmlPacket(packet),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<DATAPACKET Version=\"2.0\">\n"
              "  <METADATA>\n"
              "    <FIELDS>\n"
              "      <FIELD attrname=\"Nazev\" fieldtype=\"string\" required=\"true\" WIDTH=\"24\"/>\n"
              "      <FIELD attrname=\"Castka\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>\n"
              "      <FIELD attrname=\"Kurz\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"10\"/>\n"
              "      <FIELD attrname=\"Den\" fieldtype=\"date\"/>\n"
              "      <FIELD attrname=\"Obr\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>\n"
              "    </FIELDS>\n"
              "    <PARAMS LCID=\"1029\"/>\n"
              "  </METADATA>\n"
              "  <ROWDATA>\n"
              "    <ROW Nazev=\"Kůň &quot;A&quot; &amp; &lt;B&gt;\" Castka=\"1250.5\" Kurz=\"-12.35\" Den=\"20240305\" "
              "Obr=\"R0lGOA==\"/>\n"
              "    <ROW/>\n"
              "  </ROWDATA>\n"
              "</DATAPACKET>\n");
}

} // namespace
} // namespace platform
