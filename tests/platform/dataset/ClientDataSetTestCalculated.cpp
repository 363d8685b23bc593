#include "platform/dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ClientDataSetTestSupport.h"
#include "platform/dataset/DataPacket.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

using dataset_test::column;
using dataset_test::dataSetError;
using dataset_test::def;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::DataSetState;
using platform::DateTime;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace {

const DateTime kMay9 = DateTime::encodeDate(2024, 5, 9);
const DateTime kMay10 = DateTime::encodeDate(2024, 5, 10);

DataPacket confirmations()
{
    return {{def("Jmeno", FieldType::String, 20), def("Prijmeni", FieldType::WideString, 30),
             def("Podepsal", FieldType::Boolean), def("Poradi", FieldType::Int32), def("Vyplneno", FieldType::DateTime)},
            {{Variant("Jan"), Variant("Novák"), Variant(true), Variant(std::int64_t{1}),
              Variant(DateTime::combine(kMay9, DateTime::encodeTime(14, 30, 0)))},
             {Variant("Šárka"), Variant("Řezníčková-Dvořáková"), Variant(false), Variant(std::int64_t{2}), Variant(kMay10)},
             {Variant("Li"), Variant("Ωmega"), Variant(), Variant(std::int64_t{3}), Variant()}}};
}

// A kind's dataset with calculated columns, set up in its before-open step as a form kind
// does it: definitions from the file, a field per stored column, then the calculated ones.
class Calculated : public testing::Test {
protected:
    void SetUp() override
    {
        platform::writePacketFile(file("potvrzeni.xml"), confirmations());
        dataSet.SetFileName(file("potvrzeni.xml"));
        dataSet.SetBeforeOpen([](ClientDataSet& d) {
            d.UpdateFieldDefs();
            d.CreateFields();
            d.AddCalculatedField("TiskJmeno", FieldType::String, 12);
            d.AddCalculatedField("Pomlcky", FieldType::String, 15);
            d.AddCalculatedField("Desitky", FieldType::Int32);
            d.AddCalculatedField("Den", FieldType::Date);
        });
        dataSet.SetOnCalcFields([this](ClientDataSet& d) {
            ++runs;
            states.push_back(d.State());
            d.FieldByName("TiskJmeno").SetAsString(d.FieldByName("Jmeno").AsString() + " "
                                                   + d.FieldByName("Prijmeni").AsString());
            d.FieldByName("Pomlcky").SetAsString(d.FieldByName("Podepsal").AsBoolean() ? "--------------" : "");
            d.FieldByName("Desitky").SetAsInteger(d.FieldByName("Poradi").AsInteger() * 10);
            d.FieldByName("Den").SetValue(d.FieldByName("Vyplneno").Value());
            if (extra)
                extra(d);
        });
    }

    std::string file(const char* name) const { return (folder.path() / name).string(); }

    test_support::TempFolder folder;
    ClientDataSet dataSet;
    int runs = 0;
    std::vector<DataSetState> states;
    std::function<void(ClientDataSet&)> extra;
};

TEST_F(Calculated, ValuesFollowEachRow)
{
    dataSet.Open();
    EXPECT_EQ(dataSet.FieldCount(), 9);
    EXPECT_TRUE(dataSet.FieldByName("tiskjmeno").Calculated());
    EXPECT_EQ(dataSet.FieldByName("TiskJmeno").Index(), 5);
    EXPECT_EQ(column(dataSet, "TiskJmeno"), (std::vector<std::string>{"Jan Novák", "Šárka Řezníč", "Li ?mega"}));
    EXPECT_EQ(column(dataSet, "Pomlcky"), (std::vector<std::string>{"--------------", "", ""}));
    EXPECT_EQ(column(dataSet, "Desitky"), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(column(dataSet, "Den"), (std::vector<std::string>{"09.05.2024", "10.05.2024", ""}));
    dataSet.Last();
    dataSet.Prior();
    EXPECT_EQ(dataSet.FieldByName("Desitky").AsInteger(), 20);
}

TEST_F(Calculated, HookRunsWhenRowBecomesCurrentNotOnReads)
{
    dataSet.Open();
    EXPECT_EQ(runs, 1);
    for (int i = 0; i < 3; ++i) {
        for (Field* field : dataSet.Fields())
            field->AsString();
    }
    EXPECT_EQ(runs, 1);

    const auto step = [&](const char* what, auto&& move) {
        SCOPED_TRACE(what);
        const int before = runs;
        move();
        EXPECT_EQ(runs, before + 1);
        dataSet.FieldByName("TiskJmeno").AsString();
        dataSet.FieldByName("Den").AsDateTime();
        EXPECT_EQ(runs, before + 1);
    };
    step("Next", [&] { dataSet.Next(); });
    const platform::Bookmark second = dataSet.GetBookmark();
    step("Last", [&] { dataSet.Last(); });
    step("Prior", [&] { dataSet.Prior(); });
    step("First", [&] { dataSet.First(); });
    step("GotoBookmark", [&] { dataSet.GotoBookmark(second); });
    step("Post", [&] {
        dataSet.Edit();
        dataSet.FieldByName("Jmeno").SetAsString("Eva");
        dataSet.Post();
    });
    step("Cancel", [&] {
        dataSet.Edit();
        dataSet.Cancel();
    });
    step("Delete", [&] { dataSet.Delete(); });
    EXPECT_EQ(states, std::vector<DataSetState>(static_cast<std::size_t>(runs), DataSetState::CalcFields));
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
}

TEST_F(Calculated, PostedChangeIsCalculated)
{
    dataSet.Open();
    dataSet.Edit();
    dataSet.FieldByName("Jmeno").SetAsString("Petr");
    dataSet.FieldByName("Podepsal").SetAsBoolean(false);
    dataSet.Post();
    EXPECT_EQ(dataSet.FieldByName("TiskJmeno").AsString(), "Petr Novák");
    EXPECT_EQ(dataSet.FieldByName("Pomlcky").AsString(), "");
}

TEST_F(Calculated, OnlyCalculatedFieldsMayBeSetInHook)
{
    std::vector<std::string> errors;
    extra = [&](ClientDataSet& d) {
        errors.push_back(dataSetError([&] { d.FieldByName("Jmeno").SetAsString("X"); }));
    };
    dataSet.Open();
    EXPECT_EQ(errors, std::vector<std::string>{"Datová sada není v režimu úprav"});
    EXPECT_EQ(dataSet.FieldByName("Jmeno").AsString(), "Jan");
    EXPECT_EQ(dataSetError([&] { dataSet.FieldByName("TiskJmeno").SetAsString("X"); }), "Datová sada není v režimu úprav");
}

TEST_F(Calculated, AreNotStoredInTheFile)
{
    dataSet.Open();
    dataSet.SaveToFile(file("ulozeno.cds"));
    EXPECT_EQ(platform::readPacketFile(file("ulozeno.cds")), confirmations());
}

TEST_F(Calculated, MissingStoredColumnFailsTheOpen)
{
    extra = [](ClientDataSet& d) { d.FieldByName("Titul").AsString(); };
    EXPECT_EQ(dataSetError([&] { dataSet.Open(); }), "Pole 'Titul' nebylo nalezeno (soubor " + file("potvrzeni.xml") + ")");
    EXPECT_FALSE(dataSet.Active());
}

TEST_F(Calculated, ColumnsAreAddedOnlyWhileClosedAndUnderNewNames)
{
    dataSet.Open();
    EXPECT_EQ(dataSetError([&] { dataSet.AddCalculatedField("Novy", FieldType::String, 5); }),
              "Operaci nelze provést s otevřenou datovou sadou");
    dataSet.Close();
    EXPECT_EQ(dataSet.FieldCount(), 9);
    EXPECT_EQ(dataSetError([&] { dataSet.AddCalculatedField("JMENO", FieldType::String, 5); }), "Pole 'JMENO' již existuje");
    EXPECT_EQ(dataSetError([&] { dataSet.AddCalculatedField("Castka", FieldType::Float); }),
              "Počítané pole 'Castka' může být jen text, celé číslo nebo datum");
    EXPECT_EQ(dataSet.FieldCount(), 9);
}

// The data copy of a form kind: every field, calculated ones included, becomes a stored
// column of a new table, filled row by row and saved next to the source.
class Copy : public Calculated, public testing::WithParamInterface<const char*> {
protected:
    std::string copyOf(ClientDataSet& source, const std::string& path)
    {
        ClientDataSet copy;
        for (Field* field : source.Fields())
            copy.AddFieldDef(def(field->FieldName(), field->DataType(), field->Size()));
        copy.CreateDataSet();
        for (source.First(); !source.Eof(); source.Next()) {
            copy.Append();
            for (Field* field : source.Fields())
                copy.FieldByName(field->FieldName()).SetValue(field->Value());
            copy.Post();
        }
        copy.SaveToFile(path);
        return test_support::readBytes(path);
    }
};

TEST_P(Copy, HoldsCalculatedColumnsAsStored)
{
    dataSet.Open();
    const std::string path = file(GetParam());
    const std::string bytes = copyOf(dataSet, path);
    const bool xml = std::string_view(GetParam()).ends_with(".xml") || std::string_view(GetParam()).ends_with(".XML");
    EXPECT_EQ(bytes.substr(0, xml ? 5 : 4), xml ? "<?xml" : "\x96\x19\xE0\xBD");

    DataPacket expected = confirmations();
    expected.fields.push_back(def("TiskJmeno", FieldType::String, 12));
    expected.fields.push_back(def("Pomlcky", FieldType::String, 15));
    expected.fields.push_back(def("Desitky", FieldType::Int32));
    expected.fields.push_back(def("Den", FieldType::Date));
    const std::vector<Variant> calculated[] = {
        {Variant("Jan Novák"), Variant("--------------"), Variant(std::int64_t{10}), Variant(kMay9)},
        {Variant("Šárka Řezníč"), Variant(""), Variant(std::int64_t{20}), Variant(kMay10)},
        {Variant("Li ?mega"), Variant(""), Variant(std::int64_t{30}), Variant()}};
    for (std::size_t i = 0; i < 3; ++i)
        expected.rows[i].insert(expected.rows[i].end(), calculated[i].begin(), calculated[i].end());
    EXPECT_EQ(platform::readPacketFile(path), expected);
    EXPECT_TRUE(dataSet.Eof());
}

INSTANTIATE_TEST_SUITE_P(BothForms, Copy, testing::Values("Kopiepotvrzeni.xml", "KopiePOTVRZENI.XML", "Kopiepotvrzeni.cds"));

TEST_F(Calculated, CopyOfEmptyTableHoldsStructure)
{
    DataPacket empty = confirmations();
    empty.rows.clear();
    platform::writePacketFile(file("potvrzeni.xml"), empty);
    dataSet.Open();
    EXPECT_EQ(runs, 0);

    ClientDataSet copy;
    for (Field* field : dataSet.Fields())
        copy.AddFieldDef(def(field->FieldName(), field->DataType(), field->Size()));
    copy.CreateDataSet();
    copy.SaveToFile(file("kopie.cds"));
    const DataPacket saved = platform::readPacketFile(file("kopie.cds"));
    EXPECT_EQ(saved.fields.size(), 9u);
    EXPECT_EQ(saved.fields[8], def("Den", FieldType::Date));
    EXPECT_TRUE(saved.rows.empty());
}

} // namespace
