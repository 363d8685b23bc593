#include "platform/dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ClientDataSetTestSupport.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

using dataset_test::column;
using dataset_test::dataSetError;
using dataset_test::def;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::DataSetState;
using platform::FieldType;
using platform::Variant;

namespace {

// The invoice list as Posmik reads it.
DataPacket invoices()
{
    return {{def("Vyber", FieldType::Boolean), def("Faktura", FieldType::String, 10), def("EMail", FieldType::String, 40)},
            {{Variant(false), Variant("2024001"), Variant("a@firma.cz")},
             {Variant(true), Variant("2024002"), Variant("b@firma.cz")},
             {Variant(false), Variant("2024003"), Variant()}}};
}

struct EditCase {
    const char* name;
    std::function<void(ClientDataSet&)> change;  // starts on the first row
    std::vector<std::string> faktury;  // "Faktura" of the rows afterwards
    bool changed;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

void setFaktura(ClientDataSet& d, const char* text)
{
    d.FieldByName("Faktura").SetAsString(text);
}

class Editing : public testing::TestWithParam<EditCase> {};

TEST_P(Editing, ChangesRowsAndTracksChange)
{
    ClientDataSet dataSet;
    dataSet.SetData(invoices());
    GetParam().change(dataSet);
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
    EXPECT_EQ(dataSet.DataChanged(), GetParam().changed);
    EXPECT_EQ(column(dataSet, "Faktura"), GetParam().faktury);
}

INSTANTIATE_TEST_SUITE_P(
    All, Editing,
    testing::Values(
        EditCase{"EditPost", [](ClientDataSet& d) { d.Edit(); setFaktura(d, "X"); d.Post(); },
                 {"X", "2024002", "2024003"}, true},
        EditCase{"EditCancel", [](ClientDataSet& d) { d.Edit(); setFaktura(d, "X"); d.Cancel(); },
                 {"2024001", "2024002", "2024003"}, false},
        EditCase{"InsertPost", [](ClientDataSet& d) { d.Next(); d.Insert(); setFaktura(d, "X"); d.Post(); },
                 {"2024001", "X", "2024002", "2024003"}, true},
        EditCase{"InsertCancel", [](ClientDataSet& d) { d.Insert(); setFaktura(d, "X"); d.Cancel(); },
                 {"2024001", "2024002", "2024003"}, false},
        EditCase{"AppendPost", [](ClientDataSet& d) { d.Append(); setFaktura(d, "X"); d.Post(); },
                 {"2024001", "2024002", "2024003", "X"}, true},
        EditCase{"AppendEmptyRowPosted", [](ClientDataSet& d) { d.Append(); d.Post(); },
                 {"2024001", "2024002", "2024003", ""}, true},
        EditCase{"Delete", [](ClientDataSet& d) { d.Next(); d.Delete(); }, {"2024001", "2024003"}, true},
        EditCase{"DeleteDuringInsertCancelsIt", [](ClientDataSet& d) { d.Insert(); setFaktura(d, "X"); d.Delete(); },
                 {"2024001", "2024002", "2024003"}, false},
        EditCase{"DeleteDuringEditDeletesRow", [](ClientDataSet& d) { d.Edit(); setFaktura(d, "X"); d.Delete(); },
                 {"2024002", "2024003"}, true},
        EditCase{"MovingPostsModifiedEdit", [](ClientDataSet& d) { d.Edit(); setFaktura(d, "X"); d.Next(); },
                 {"X", "2024002", "2024003"}, true},
        EditCase{"MovingPostsModifiedInsert", [](ClientDataSet& d) { d.Insert(); setFaktura(d, "X"); d.Last(); },
                 {"X", "2024001", "2024002", "2024003"}, true},
        EditCase{"MovingDropsUnmodifiedInsert", [](ClientDataSet& d) { d.Insert(); d.Next(); },
                 {"2024001", "2024002", "2024003"}, false},
        EditCase{"SecondEditKeepsFirstChanges",
                 [](ClientDataSet& d) { d.Edit(); setFaktura(d, "X"); d.Edit(); d.Post(); },
                 {"X", "2024002", "2024003"}, true},
        EditCase{"SetFromVariant",
                 [](ClientDataSet& d) { d.Edit(); d.FieldByName("Faktura").SetValue(Variant(std::int64_t{77})); d.Post(); },
                 {"77", "2024002", "2024003"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditState, FollowsOperations)
{
    ClientDataSet dataSet;
    EXPECT_EQ(dataSet.State(), DataSetState::Inactive);
    dataSet.SetData(invoices());
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
    dataSet.Edit();
    EXPECT_EQ(dataSet.State(), DataSetState::Edit);
    dataSet.Cancel();
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
    dataSet.Append();
    EXPECT_EQ(dataSet.State(), DataSetState::Insert);
    EXPECT_TRUE(dataSet.FieldByName("Faktura").IsNull());
    dataSet.Post();
    EXPECT_EQ(dataSet.State(), DataSetState::Browse);
}

TEST(EditState, WritesOutsideEditingAreRefused)
{
    ClientDataSet dataSet;
    dataSet.AddFieldDef(def("Faktura", FieldType::String, 10));
    dataSet.CreateFields();
    dataSet.SetData(invoices());
    EXPECT_EQ(dataSetError([&] { setFaktura(dataSet, "X"); }), "Datová sada není v režimu úprav");
    EXPECT_EQ(dataSetError([&] { dataSet.Post(); }), "Datová sada není v režimu úprav");
    EXPECT_EQ(dataSet.FieldByName("Faktura").AsString(), "2024001");
    EXPECT_FALSE(dataSet.DataChanged());

    dataSet.Close();
    EXPECT_EQ(dataSetError([&] { setFaktura(dataSet, "X"); }), "Datová sada není otevřena");
    EXPECT_EQ(dataSetError([] { ClientDataSet().FieldByName("Faktura"); }), "Pole 'Faktura' nebylo nalezeno");
}

TEST(EditState, EditOnEmptyTableInserts)
{
    ClientDataSet dataSet;
    dataSet.AddFieldDef(def("Faktura", FieldType::String, 10));
    dataSet.CreateDataSet();
    dataSet.Edit();
    EXPECT_EQ(dataSet.State(), DataSetState::Insert);
    setFaktura(dataSet, "X");
    dataSet.Post();
    EXPECT_EQ(column(dataSet, "Faktura"), std::vector<std::string>{"X"});
}

TEST(EditState, EditedValueIsSeenBeforePostOnly)
{
    ClientDataSet dataSet;
    dataSet.SetData(invoices());
    dataSet.Edit();
    setFaktura(dataSet, "X");
    EXPECT_EQ(dataSet.FieldByName("Faktura").AsString(), "X");
    EXPECT_EQ(dataSet.Data().rows[0][1], Variant("2024001"));
    dataSet.Post();
    EXPECT_EQ(dataSet.Data().rows[0][1], Variant("X"));
}

// A list file on disk, as Posmik opens it and closes it at the end.
class WriteBack : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        path = (folder.path() / GetParam()).string();
        platform::writePacketFile(path, invoices());
        dataSet.SetFileName(path);
        dataSet.Open();
    }

    // Puts other content into the file behind the dataset's back, so that a save shows.
    void replaceFileContent()
    {
        DataPacket other = invoices();
        other.rows.resize(1);
        platform::writePacketFile(path, other);
    }

    std::vector<Variant> fakturaColumn() const
    {
        std::vector<Variant> values;
        for (const auto& row : platform::readPacketFile(path).rows)
            values.push_back(row[1]);
        return values;
    }

    test_support::TempFolder folder;
    std::string path;
    ClientDataSet dataSet;
};

TEST_P(WriteBack, UnchangedDataIsNotWritten)
{
    replaceFileContent();
    dataSet.Close();
    EXPECT_FALSE(dataSet.Active());
    EXPECT_EQ(fakturaColumn(), std::vector<Variant>{Variant("2024001")});
}

TEST_P(WriteBack, PostedChangeIsWritten)
{
    replaceFileContent();
    dataSet.Next();
    dataSet.Edit();
    dataSet.FieldByName("Vyber").SetAsBoolean(true);
    dataSet.Next();
    dataSet.Close();
    const DataPacket saved = platform::readPacketFile(path);
    ASSERT_EQ(saved.rows.size(), 3u);
    EXPECT_EQ(saved.rows[1][0], Variant(true));
    EXPECT_EQ(saved.fields, invoices().fields);
}

TEST_P(WriteBack, MissingFileIsWrittenEvenUnchanged)
{
    std::filesystem::remove(path);
    dataSet.Close();
    EXPECT_EQ(platform::readPacketFile(path), invoices());
}

TEST_P(WriteBack, UnpostedEditIsDropped)
{
    dataSet.Edit();
    setFaktura(dataSet, "posted");
    dataSet.Post();
    dataSet.Next();
    dataSet.Edit();
    setFaktura(dataSet, "unposted");
    dataSet.Close();
    EXPECT_EQ(fakturaColumn(), (std::vector<Variant>{Variant("posted"), Variant("2024002"), Variant("2024003")}));
}

TEST_P(WriteBack, UnpostedInsertIsDropped)
{
    dataSet.Delete();
    dataSet.Append();
    setFaktura(dataSet, "unposted");
    dataSet.Close();
    EXPECT_EQ(fakturaColumn(), (std::vector<Variant>{Variant("2024002"), Variant("2024003")}));
}

TEST_P(WriteBack, SaveClearsChangeSoCloseWritesNothing)
{
    dataSet.Delete();
    dataSet.SaveToFile();
    EXPECT_FALSE(dataSet.DataChanged());
    replaceFileContent();
    dataSet.Close();
    EXPECT_EQ(fakturaColumn(), std::vector<Variant>{Variant("2024001")});
}

TEST_P(WriteBack, ReopenReadsWhatWasWritten)
{
    dataSet.Last();
    dataSet.Delete();
    dataSet.Close();
    dataSet.Open();
    EXPECT_EQ(column(dataSet, "Faktura"), (std::vector<std::string>{"2024001", "2024002"}));
    EXPECT_FALSE(dataSet.DataChanged());
}

INSTANTIATE_TEST_SUITE_P(BothForms, WriteBack, testing::Values("seznam.xml", "seznam.cds"));

// The host's default order and primary key number the file's columns: a save keeps them while
// the stored fields are those columns in their order.
TEST(WriteBackKeys, StayWhileTheFieldsAreTheFilesColumns)
{
    const struct {
        const char* label;
        std::function<void(ClientDataSet&)> beforeOpen;
        bool kept;
        std::size_t vyber;  // the saved column of Vyber
    } cases[] = {
        {"fields from the file", [](ClientDataSet&) {}, true, 0},
        {"fields made from its definitions", [](ClientDataSet& d) { d.UpdateFieldDefs(); d.CreateFields(); }, true, 0},
        {"fields in another order",
         [](ClientDataSet& d) {
             d.AddFieldDef(def("Faktura", FieldType::String, 10));
             d.AddFieldDef(def("Vyber", FieldType::Boolean));
             d.AddFieldDef(def("EMail", FieldType::String, 40));
             d.CreateFields();
         },
         false, 1},
        {"some of its columns",
         [](ClientDataSet& d) {
             d.AddFieldDef(def("Vyber", FieldType::Boolean));
             d.AddFieldDef(def("Faktura", FieldType::String, 10));
             d.CreateFields();
         },
         false, 0},
    };
    for (const char* name : {"seznam.xml", "seznam.cds"}) {
        for (const auto& c : cases) {
            test_support::TempFolder folder;
            const std::string path = (folder.path() / name).string();
            DataPacket keyed = invoices();
            keyed.defaultOrder = {2};
            keyed.primaryKey = {2, 3};
            platform::writePacketFile(path, keyed);
            ClientDataSet dataSet;
            dataSet.SetFileName(path);
            dataSet.SetBeforeOpen(c.beforeOpen);
            dataSet.Open();
            dataSet.Edit();
            dataSet.FieldByName("Vyber").SetAsBoolean(true);
            dataSet.Post();
            dataSet.Close();
            const DataPacket saved = platform::readPacketFile(path);
            EXPECT_EQ(saved.defaultOrder, c.kept ? keyed.defaultOrder : std::vector<std::uint16_t>()) << name << ", " << c.label;
            EXPECT_EQ(saved.primaryKey, c.kept ? keyed.primaryKey : std::vector<std::uint16_t>()) << name << ", " << c.label;
            EXPECT_EQ(saved.rows[0][c.vyber], Variant(true)) << name << ", " << c.label;
        }
    }
}

TEST(WriteBackFailure, KeepsDatasetOpen)
{
    test_support::TempFolder folder;
    const std::string path = (folder.path() / "seznam.xml").string();
    platform::writePacketFile(path, invoices());
    ClientDataSet dataSet;
    dataSet.SetFileName(path);
    dataSet.Open();
    dataSet.Delete();
    dataSet.SetFileName((folder.path() / "chybi" / "seznam.xml").string());
    EXPECT_ANY_THROW(dataSet.Close());
    EXPECT_TRUE(dataSet.Active());
    EXPECT_EQ(dataSet.RecordCount(), 2);
}

TEST(WriteBackNoFile, CreatedTableWithoutNameIsNotWritten)
{
    test_support::TempFolder folder;
    ClientDataSet dataSet;
    dataSet.AddFieldDef(def("Faktura", FieldType::String, 10));
    dataSet.CreateDataSet();
    EXPECT_FALSE(dataSet.DataChanged());
    dataSet.Append();
    setFaktura(dataSet, "X");
    dataSet.Post();
    dataSet.Close();
    EXPECT_FALSE(dataSet.Active());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(dataSetError([&] { dataSet.SaveToFile(); }), "Datová sada není otevřena");
}

class Opening : public testing::Test {
protected:
    std::string file(const char* name) const { return (folder.path() / name).string(); }

    test_support::TempFolder folder;
    ClientDataSet dataSet;
};

TEST_F(Opening, WithoutFileNameFails)
{
    EXPECT_EQ(dataSetError([&] { dataSet.Open(); }), "Není zadán soubor s daty");
    EXPECT_EQ(dataSetError([&] { dataSet.UpdateFieldDefs(); }), "Není zadán soubor s daty");
    EXPECT_FALSE(dataSet.Active());
}

TEST_F(Opening, MissingOrDamagedFileFails)
{
    dataSet.SetFileName(file("chybi.xml"));
    EXPECT_NE(dataSetError([&] { dataSet.Open(); }), "<no error>");
    EXPECT_FALSE(dataSet.Active());

    test_support::writeBytes(file("vadny.cds"), "\x96\x19\xE0\xBD\x02");
    dataSet.SetFileName(file("vadny.cds"));
    EXPECT_NE(dataSetError([&] { dataSet.Open(); }), "<no error>");
    EXPECT_FALSE(dataSet.Active());
    EXPECT_EQ(dataSet.FieldCount(), 0);
}

TEST_F(Opening, FieldsComeFromFileAndGoOnClose)
{
    platform::writePacketFile(file("a.xml"), invoices());
    platform::writePacketFile(file("b.xml"), {{def("Jmeno", FieldType::String, 20)}, {{Variant("Eva")}}});
    dataSet.SetFileName(file("a.xml"));
    dataSet.Open();
    EXPECT_EQ(dataSet.FieldCount(), 3);
    EXPECT_EQ(dataSet.FieldDefs(), invoices().fields);
    EXPECT_EQ(dataSet.Fields()[2]->FieldName(), "EMail");
    EXPECT_EQ(dataSet.Fields()[2]->Index(), 2);
    dataSet.Close();
    EXPECT_EQ(dataSet.FieldCount(), 0);

    dataSet.SetFileName(file("b.xml"));
    dataSet.Open();
    EXPECT_EQ(column(dataSet, "jmeno"), std::vector<std::string>{"Eva"});
}

TEST_F(Opening, DefinitionsReadWithoutOpening)
{
    platform::writePacketFile(file("a.cds"), invoices());
    dataSet.SetFileName(file("a.cds"));
    dataSet.UpdateFieldDefs();
    EXPECT_FALSE(dataSet.Active());
    EXPECT_EQ(dataSet.FieldDefs(), invoices().fields);
}

TEST_F(Opening, CreatedFieldsBindByNameInAnyCase)
{
    platform::writePacketFile(file("a.xml"), invoices());
    dataSet.SetFileName(file("a.xml"));
    dataSet.AddFieldDef(def("FAKTURA", FieldType::String, 10));
    dataSet.AddFieldDef(def("vyber", FieldType::Boolean));
    dataSet.CreateFields();
    dataSet.Open();
    EXPECT_EQ(dataSet.FieldCount(), 2);
    EXPECT_EQ(column(dataSet, "Faktura"), (std::vector<std::string>{"2024001", "2024002", "2024003"}));
    EXPECT_EQ(column(dataSet, "Vyber"), (std::vector<std::string>{"False", "True", "False"}));
    dataSet.Close();
    EXPECT_EQ(dataSet.FieldCount(), 2);
}

TEST_F(Opening, CreatedFieldMissingInFileFails)
{
    platform::writePacketFile(file("a.xml"), invoices());
    dataSet.SetFileName(file("a.xml"));
    dataSet.AddFieldDef(def("Faktura", FieldType::String, 10));
    dataSet.AddFieldDef(def("Castka", FieldType::Currency));
    dataSet.CreateFields();
    EXPECT_EQ(dataSetError([&] { dataSet.Open(); }), "Pole 'Castka' nebylo nalezeno (soubor " + file("a.xml") + ")");
    EXPECT_FALSE(dataSet.Active());
}

TEST_F(Opening, StructureChangesOnlyWhileClosed)
{
    dataSet.SetData(invoices());
    const std::string open = "Operaci nelze provést s otevřenou datovou sadou";
    EXPECT_EQ(dataSetError([&] { dataSet.AddFieldDef(def("X", FieldType::Int32)); }), open);
    EXPECT_EQ(dataSetError([&] { dataSet.CreateFields(); }), open);
    EXPECT_EQ(dataSetError([&] { dataSet.CreateDataSet(); }), open);
    EXPECT_EQ(dataSetError([&] { dataSet.SetData(invoices()); }), open);
    dataSet.Close();
    dataSet.AddFieldDef(def("X", FieldType::Int32));
    EXPECT_EQ(dataSetError([&] { dataSet.AddFieldDef(def("x", FieldType::Int16)); }), "Pole 'x' již existuje");
}

TEST_F(Opening, BeforeOpenRunsFirst)
{
    platform::writePacketFile(file("a.xml"), invoices());
    std::vector<std::string> seen;
    dataSet.SetBeforeOpen([&](ClientDataSet& d) {
        seen.push_back(d.Active() ? "open" : "closed");
        d.SetFileName(file("a.xml"));
    });
    dataSet.Open();
    dataSet.Open();
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});
    EXPECT_EQ(dataSet.RecordCount(), 3);
}

} // namespace
