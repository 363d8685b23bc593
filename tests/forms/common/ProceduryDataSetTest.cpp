// Calculated columns appended to a dataset before it opens.
#include "forms/common/ProceduryDataSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dataset/DataSetError.h"

namespace {

using platform::ClientDataSet;
using platform::FieldType;

// A closed dataset with the stored fields Cislo and Nazev.
void storedFields(ClientDataSet& dataSet)
{
    dataSet.AddFieldDef({"Cislo", FieldType::Int32});
    dataSet.AddFieldDef({"Nazev", FieldType::String, 20});
    dataSet.CreateFields();
}

TEST(ProceduryDataSetTest, AppendsCalculatedColumnsInCallOrder)
{
    ClientDataSet dataSet;
    storedFields(dataSet);
    forms::TProceduryDataSet procedury(dataSet);
    procedury.PridejSloupecInteger("Pocet");
    procedury.PridejSloupecString("Zkratka", 4);
    procedury.PridejSloupecDatum("Datum");
    dataSet.SetOnCalcFields([](ClientDataSet& row) {
        row.FieldByName("Zkratka").SetAsString(row.FieldByName("Nazev").AsString());
        row.FieldByName("Pocet").SetAsInteger(row.FieldByName("Cislo").AsInteger() * 10);
    });
    dataSet.CreateDataSet();
    dataSet.Append();
    dataSet.FieldByName("Cislo").SetAsInteger(7);
    dataSet.FieldByName("Nazev").SetAsString("Žluťoučký");
    dataSet.Post();

    struct Expected {
        const char* name;
        FieldType type;
        int size;
        bool calculated;
    };
    const std::vector<Expected> expected = {{"Cislo", FieldType::Int32, 0, false},
                                            {"Nazev", FieldType::String, 20, false},
                                            {"Pocet", FieldType::Int32, 0, true},
                                            {"Zkratka", FieldType::String, 4, true},
                                            {"Datum", FieldType::Date, 0, true}};
    ASSERT_EQ(dataSet.FieldCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const platform::Field& field = *dataSet.Fields()[i];
        EXPECT_EQ(field.FieldName(), expected[i].name);
        EXPECT_EQ(field.DataType(), expected[i].type) << expected[i].name;
        EXPECT_EQ(field.Size(), expected[i].size) << expected[i].name;
        EXPECT_EQ(field.Calculated(), expected[i].calculated) << expected[i].name;
    }
    EXPECT_EQ(dataSet.FieldByName("Pocet").AsInteger(), 70);
    EXPECT_EQ(dataSet.FieldByName("Zkratka").AsString(), "Žluť");
    EXPECT_TRUE(dataSet.FieldByName("Datum").IsNull());
}

struct RefusalCase {
    const char* label;
    std::function<void(ClientDataSet&)> prepare;
    std::function<void(forms::TProceduryDataSet&)> add;
};

void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.label; }

class ProceduryRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ProceduryRefusalTest, LeavesTheFieldsAsTheyWere)
{
    ClientDataSet dataSet;
    storedFields(dataSet);
    GetParam().prepare(dataSet);
    const int fields = dataSet.FieldCount();
    forms::TProceduryDataSet procedury(dataSet);
    EXPECT_THROW(GetParam().add(procedury), platform::DataSetError);
    EXPECT_EQ(dataSet.FieldCount(), fields);
}

const auto nothing = [](ClientDataSet&) {};

INSTANTIATE_TEST_SUITE_P(Rows, ProceduryRefusalTest, ::testing::Values(
    RefusalCase{"WhileOpen", [](ClientDataSet& d) { d.CreateDataSet(); },
                [](forms::TProceduryDataSet& p) { p.PridejSloupecInteger("Pocet"); }},
    RefusalCase{"NameOfAStoredField", nothing, [](forms::TProceduryDataSet& p) { p.PridejSloupecString("Nazev", 5); }},
    RefusalCase{"NameInOtherCase", nothing, [](forms::TProceduryDataSet& p) { p.PridejSloupecDatum("CISLO"); }},
    RefusalCase{"NameOfACalculatedField",
                [](ClientDataSet& d) { forms::TProceduryDataSet(d).PridejSloupecInteger("Pocet"); },
                [](forms::TProceduryDataSet& p) { p.PridejSloupecInteger("Pocet"); }}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
