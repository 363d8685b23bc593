#include "platform/dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClientDataSetTestSupport.h"
#include "platform/dataset/DataSource.h"

using dataset_test::column;
using dataset_test::dataSetError;
using dataset_test::def;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::DataSource;
using platform::FieldType;
using platform::Variant;

namespace {

using Texts = std::vector<std::string>;

// Record sheets (master) stored out of order, and their rows (detail), linked by "Poradi".
DataPacket sheets()
{
    DataPacket packet{{def("Poradi", FieldType::Int32), def("Prijmeni", FieldType::String, 20)}, {}};
    for (const auto& [poradi, name] : {std::pair{3, "Cerny"}, {1, "Adam"}, {4, "Dusek"}, {2, "Bily"}})
        packet.rows.push_back({Variant(std::int64_t{poradi}), Variant(name)});
    return packet;
}

DataPacket sheetRows()
{
    DataPacket packet{{def("Kod", FieldType::String, 5), def("PORADI", FieldType::Int32)}, {}};
    for (const auto& [kod, poradi] : {std::pair{"a1", 1}, {"c1", 3}, {"a2", 1}, {"b1", 2}, {"a3", 1}})
        packet.rows.push_back({Variant(kod), Variant(std::int64_t{poradi})});
    return packet;
}

class MasterDetail : public testing::Test {
protected:
    void SetUp() override
    {
        master.SetIndexFieldNames("Poradi");
        detail.SetIndexFieldNames("Poradi");
        detail.SetMasterSource(&source);
        detail.SetMasterFields("Poradi");
        master.SetData(sheets());
        detail.SetData(sheetRows());
    }

    // The detail's "Kod" for each master row in turn.
    std::vector<Texts> walk()
    {
        std::vector<Texts> rows;
        for (master.First(); !master.Eof(); master.Next())
            rows.push_back(column(detail, "Kod"));
        return rows;
    }

    ClientDataSet master;
    DataSource source{&master};
    ClientDataSet detail;
};

TEST_F(MasterDetail, DetailRowsFollowMasterRow)
{
    EXPECT_EQ(column(master, "Prijmeni"), (Texts{"Adam", "Bily", "Cerny", "Dusek"}));
    EXPECT_EQ(walk(), (std::vector<Texts>{{"a1", "a2", "a3"}, {"b1"}, {"c1"}, {}}));
}

TEST_F(MasterDetail, DetailFollowsEveryMoveAndStartsOnItsFirstRow)
{
    master.First();
    detail.Last();
    EXPECT_EQ(detail.FieldByName("Kod").AsString(), "a3");
    master.Last();
    EXPECT_TRUE(detail.IsEmpty());
    EXPECT_TRUE(detail.Eof());
    EXPECT_TRUE(detail.Bof());
    master.Prior();
    EXPECT_EQ(detail.RecNo(), 1);
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("Kod").AsString(), "c1");
    master.First();
    EXPECT_EQ(detail.FieldByName("Kod").AsString(), "a1");
    EXPECT_EQ(detail.RecordCount(), 3);
}

TEST_F(MasterDetail, NewDetailRowTakesMasterKey)
{
    master.Next();
    detail.Append();
    EXPECT_EQ(detail.FieldByName("Poradi").AsInteger(), 2);
    detail.FieldByName("Kod").SetAsString("b2");
    detail.Post();
    EXPECT_EQ(column(detail, "Kod"), (Texts{"b1", "b2"}));
    EXPECT_EQ(walk(), (std::vector<Texts>{{"a1", "a2", "a3"}, {"b1", "b2"}, {"c1"}, {}}));
    EXPECT_EQ(detail.Data().rows.back(), (std::vector<Variant>{Variant("b2"), Variant(std::int64_t{2})}));
}

TEST_F(MasterDetail, DetailRowMovedToOtherKeyLeavesView)
{
    detail.Edit();
    detail.FieldByName("Poradi").SetAsInteger(4);
    detail.Post();
    EXPECT_EQ(column(detail, "Kod"), (Texts{"a2", "a3"}));
    EXPECT_EQ(walk(), (std::vector<Texts>{{"a2", "a3"}, {"b1"}, {"c1"}, {"a1"}}));
}

TEST_F(MasterDetail, ClosedMasterShowsAllRowsInIndexOrder)
{
    master.Close();
    EXPECT_EQ(column(detail, "Kod"), (Texts{"a1", "a2", "a3", "b1", "c1"}));
    master.SetData(sheets());
    EXPECT_EQ(column(detail, "Kod"), (Texts{"a1", "a2", "a3"}));
}

TEST_F(MasterDetail, MasterOfAnotherTypeIsConverted)
{
    // The master keeps its key as text; the detail as a number.
    ClientDataSet textMaster;
    textMaster.SetData({{def("Poradi", FieldType::String, 5)}, {{Variant("2")}, {Variant("x")}}});
    source.SetDataSet(&textMaster);
    EXPECT_EQ(column(detail, "Kod"), Texts{"b1"});
    textMaster.Next();
    EXPECT_TRUE(detail.IsEmpty());
    source.SetDataSet(&master);
}

TEST_F(MasterDetail, MissingLinkFieldsAreErrors)
{
    EXPECT_EQ(dataSetError([&] { detail.SetMasterFields("Cislo"); }), "Pole 'Cislo' nebylo nalezeno");
    detail.SetMasterFields("Poradi");

    ClientDataSet rows;
    rows.SetIndexFieldNames("Poradi");
    EXPECT_EQ(dataSetError([&] { rows.SetData({{def("Kod", FieldType::String, 5)}, {}}); }), "Pole 'Poradi' nebylo nalezeno");
    EXPECT_FALSE(rows.Active());
}

TEST_F(MasterDetail, NestedDetailFollowsItsMaster)
{
    DataSource rowSource(&detail);
    ClientDataSet notes;
    notes.SetIndexFieldNames("Kod");
    notes.SetMasterSource(&rowSource);
    notes.SetMasterFields("Kod");
    notes.SetData({{def("Kod", FieldType::String, 5), def("Text", FieldType::String, 10)},
                   {{Variant("a2"), Variant("n1")}, {Variant("b1"), Variant("n2")}, {Variant("a2"), Variant("n3")}}});
    EXPECT_TRUE(notes.IsEmpty());
    detail.Next();
    EXPECT_EQ(column(notes, "Text"), (Texts{"n1", "n3"}));
    master.Next();
    EXPECT_EQ(column(notes, "Text"), Texts{"n2"});
}

TEST(MasterDetailLifetime, DetailOutlivesSourceAndMaster)
{
    ClientDataSet detail;
    detail.SetIndexFieldNames("Poradi");
    detail.SetMasterFields("Poradi");
    {
        auto master = std::make_unique<ClientDataSet>();
        DataSource source(master.get());
        detail.SetMasterSource(&source);
        master->SetData(sheets());
        detail.SetData(sheetRows());
        EXPECT_EQ(column(detail, "Kod"), Texts{"c1"});
        master.reset();
        EXPECT_EQ(source.DataSet(), nullptr);
        detail.SetIndexFieldNames("Poradi");
        EXPECT_EQ(detail.RecordCount(), 5);
    }
    EXPECT_EQ(detail.MasterSource(), nullptr);
    detail.Close();
}

TEST(MasterDetailLifetime, SourceAndMasterOutliveDetail)
{
    ClientDataSet master;
    DataSource source(&master);
    {
        ClientDataSet detail;
        detail.SetIndexFieldNames("Poradi");
        detail.SetMasterFields("Poradi");
        detail.SetMasterSource(&source);
        detail.SetData(sheetRows());
    }
    master.SetData(sheets());
    master.Next();
    master.Close();
}

TEST(MasterDetailLifetime, DetailMovedToAnotherSource)
{
    ClientDataSet master;
    master.SetData(sheets());
    DataSource first(&master);
    DataSource second;
    ClientDataSet detail;
    detail.SetIndexFieldNames("Poradi");
    detail.SetMasterFields("Poradi");
    detail.SetMasterSource(&first);
    detail.SetData(sheetRows());
    EXPECT_EQ(column(detail, "Kod"), Texts{"c1"});
    detail.SetMasterSource(&second);
    EXPECT_EQ(detail.RecordCount(), 5);
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 5);
    second.SetDataSet(&master);
    EXPECT_EQ(column(detail, "Kod"), (Texts{"a1", "a2", "a3"}));
}

} // namespace
