// Copies of the form kinds' datasets: "Kopie" + name beside the source, in the packet form the
// name asks for, calculated columns stored with their values, rows in the source's order.
#include "forms/common/KopieClientDataSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::ClientDataSet;
using platform::Currency;
using platform::DateTime;
using platform::FieldType;
using platform::Variant;

const std::string xmlStart = "<?xml";
const std::string binaryMagic = "\x96\x19\xE0\xBD";

// Opens the fixture Polozky.xml, copied to `path`, with three calculated columns appended:
// Popis (8 characters) = Nazev + "/" + Cislo, Dvakrat = 2 × Cislo, Splatnost = Den + 14 days.
void openItems(ClientDataSet& items, const fs::path& path)
{
    fs::copy_file(fs::path(TEST_FIXTURES) / "Polozky.xml", path);
    items.SetFileName(path.string());
    items.UpdateFieldDefs();
    items.CreateFields();
    forms::TProceduryDataSet procedury(items);
    procedury.PridejSloupecString("Popis", 8);
    procedury.PridejSloupecInteger("Dvakrat");
    procedury.PridejSloupecDatum("Splatnost");
    items.SetOnCalcFields([](ClientDataSet& row) {
        const std::int32_t number = row.FieldByName("Cislo").AsInteger();
        row.FieldByName("Popis").SetAsString(row.FieldByName("Nazev").AsString() + "/" + std::to_string(number));
        row.FieldByName("Dvakrat").SetAsInteger(2 * number);
        row.FieldByName("Splatnost").SetAsFloat(row.FieldByName("Den").AsFloat() + 14);
    });
    items.Open();
}

struct Column {
    std::string name;
    FieldType type;
    int size;
    friend bool operator==(const Column&, const Column&) = default;
};

void PrintTo(const Column& column, std::ostream* out)
{
    *out << column.name << " (" << static_cast<int>(column.type) << ", " << column.size << ")";
}

std::vector<Column> columns(const platform::DataPacket& packet)
{
    std::vector<Column> result;
    for (const platform::FieldDef& field : packet.fields) {
        EXPECT_FALSE(field.required) << field.name;
        result.push_back({field.name, field.type, field.size});
    }
    return result;
}

Variant date(int year, int month, int day)
{
    return DateTime::encodeDate(year, month, day);
}

Variant whole(std::int64_t value)
{
    return value;
}

struct FormCase {
    const char* label;
    const char* name;
    bool xml;
};

void PrintTo(const FormCase& row, std::ostream* out) { *out << row.name; }

class CopyFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(CopyFormTest, WritesKopieBesideTheSourceWithCalculatedValues)
{
    const test_support::TempFolder folder;
    ClientDataSet items;
    openItems(items, folder.path() / GetParam().name);
    items.Next();

    forms::TKopieClientDataSet(items).Execute();

    const fs::path copy = folder.path() / (std::string("Kopie") + GetParam().name);
    const std::string bytes = test_support::readBytes(copy);
    if (GetParam().xml) {
        EXPECT_EQ(bytes.substr(0, xmlStart.size()), xmlStart);
        EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", copy.string()}), 0);
    } else {
        EXPECT_EQ(bytes.substr(0, 4), binaryMagic);
    }

    const platform::DataPacket read = platform::readPacketFile(copy.string());
    EXPECT_EQ(columns(read), (std::vector<Column>{
        {"Cislo", FieldType::Int32, 0}, {"Nazev", FieldType::String, 20}, {"Cena", FieldType::Currency, 0},
        {"Den", FieldType::Date, 0}, {"Popis", FieldType::String, 8}, {"Dvakrat", FieldType::Int32, 0},
        {"Splatnost", FieldType::Date, 0}}));
    // The rows in the source's order; Popis cut to its 8 characters.
    EXPECT_EQ(read.rows, (std::vector<std::vector<Variant>>{
        {whole(1), "Šroub M6", Currency::fromUnits(125000), date(2024, 1, 31), "Šroub M6", whole(2), date(2024, 2, 14)},
        {whole(2), "Matice", Currency::fromUnits(7500), date(2024, 2, 15), "Matice/2", whole(4), date(2024, 2, 29)},
        {whole(3), "Podložka", Currency::fromUnits(12500000), date(2024, 12, 24), "Podložka", whole(6),
         date(2025, 1, 7)}}));

    // The source is on the row it was on.
    EXPECT_EQ(items.RecNo(), 2);
    EXPECT_EQ(items.FieldByName("Nazev").AsString(), "Matice");
    EXPECT_EQ(items.FieldByName("Dvakrat").AsInteger(), 4);
}

INSTANTIATE_TEST_SUITE_P(Rows, CopyFormTest, ::testing::Values(
    FormCase{"Xml", "polozky.xml", true},
    FormCase{"UpperXml", "POLOZKY.XML", true},
    FormCase{"MixedXml", "Polozky.Xml", true},
    FormCase{"Cds", "polozky.cds", false},
    FormCase{"XmlWithoutDot", "polozkyxml", false},
    FormCase{"XmlNotLast", "polozky.xml.bak", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KopieClientDataSetTest, EmptySourceGivesTheColumnsAndNoRows)
{
    const test_support::TempFolder folder;
    fs::copy_file(fs::path(TEST_FIXTURES) / "Prazdna.xml", folder.path() / "prazdna.dat");
    ClientDataSet empty;
    empty.SetFileName((folder.path() / "prazdna.dat").string());
    empty.Open();

    forms::TKopieClientDataSet(empty).Execute();

    const platform::DataPacket read = platform::readPacketFile((folder.path() / "Kopieprazdna.dat").string());
    EXPECT_EQ(columns(read), (std::vector<Column>{{"Cislo", FieldType::Int32, 0}, {"Nazev", FieldType::String, 20}}));
    EXPECT_TRUE(read.rows.empty());
}

TEST(KopieClientDataSetTest, SecondCopyReplacesTheFirst)
{
    const test_support::TempFolder folder;
    ClientDataSet items;
    openItems(items, folder.path() / "polozky.xml");
    forms::TKopieClientDataSet(items).Execute();

    items.Last();
    items.Edit();
    items.FieldByName("Nazev").SetAsString("Vrut");
    items.Post();
    forms::TKopieClientDataSet(items).Execute();

    const platform::DataPacket read = platform::readPacketFile((folder.path() / "Kopiepolozky.xml").string());
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[2][1], Variant("Vrut"));
    EXPECT_EQ(read.rows[2][4], Variant("Vrut/3"));
    EXPECT_EQ(items.RecNo(), 3);
}

TEST(KopieClientDataSetTest, RefusedSourcesWriteNothing)
{
    const test_support::TempFolder folder;
    const fs::path source = folder.path() / "polozky.xml";
    {
        ClientDataSet closed;
        fs::copy_file(fs::path(TEST_FIXTURES) / "Polozky.xml", source);
        closed.SetFileName(source.string());
        EXPECT_THROW(forms::TKopieClientDataSet(closed).Execute(), platform::DataSetError);
    }
    {
        ClientDataSet unnamed;
        unnamed.SetData(platform::readPacketFile(source.string()));
        try {
            forms::TKopieClientDataSet(unnamed).Execute();
            ADD_FAILURE() << "copied a dataset without a file name";
        } catch (const platform::DataSetError& error) {
            EXPECT_STREQ(error.what(), "Není zadán soubor s daty");
        }
    }
    EXPECT_FALSE(fs::exists("Kopie"));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<fs::path>{"polozky.xml"});
}

} // namespace
