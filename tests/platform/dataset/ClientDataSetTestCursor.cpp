#include "platform/dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ClientDataSetTestSupport.h"

using dataset_test::column;
using dataset_test::dataSetError;
using dataset_test::def;
using platform::Bookmark;
using platform::ClientDataSet;
using platform::DataPacket;
using platform::FieldType;
using platform::Variant;

namespace {

// A table of `count` rows whose column "Cislo" holds 1, 2, 3 ... and "Nazev" "r1", "r2" ...
DataPacket numbered(int count)
{
    DataPacket packet{{def("Cislo", FieldType::Int32), def("Nazev", FieldType::String, 10)}, {}};
    for (int i = 1; i <= count; ++i)
        packet.rows.push_back({Variant(std::int64_t{i}), Variant("r" + std::to_string(i))});
    return packet;
}

enum class Move { None, First, Next, Prior, Last };

struct Step {
    Move move;
    bool bof;
    bool eof;
    int recNo;  // also the "Cislo" of the current row; 0 on an empty table
};

struct CursorCase {
    const char* name;
    int rows;
    std::vector<Step> steps;  // the first step is the state right after opening
};

void PrintTo(const CursorCase& c, std::ostream* os)
{
    *os << c.name;
}

class Cursor : public testing::TestWithParam<CursorCase> {};

TEST_P(Cursor, FollowsMovesAtBothEnds)
{
    ClientDataSet dataSet;
    dataSet.SetData(numbered(GetParam().rows));
    const char* names[] = {"open", "First", "Next", "Prior", "Last"};
    int number = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.move) {
        case Move::None: break;
        case Move::First: dataSet.First(); break;
        case Move::Next: dataSet.Next(); break;
        case Move::Prior: dataSet.Prior(); break;
        case Move::Last: dataSet.Last(); break;
        }
        SCOPED_TRACE(testing::Message() << "step " << ++number << " " << names[static_cast<int>(step.move)]);
        EXPECT_EQ(dataSet.Bof(), step.bof);
        EXPECT_EQ(dataSet.Eof(), step.eof);
        EXPECT_EQ(dataSet.RecNo(), step.recNo);
        EXPECT_EQ(dataSet.FieldByName("Cislo").AsInteger(), step.recNo);
    }
    EXPECT_EQ(dataSet.RecordCount(), GetParam().rows);
    EXPECT_EQ(dataSet.IsEmpty(), GetParam().rows == 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, Cursor,
    testing::Values(
        CursorCase{"Empty", 0,
                   {{Move::None, true, true, 0}, {Move::Next, true, true, 0}, {Move::Prior, true, true, 0},
                    {Move::Last, true, true, 0}, {Move::First, true, true, 0}}},
        CursorCase{"OneRow", 1,
                   {{Move::None, true, false, 1}, {Move::Next, false, true, 1}, {Move::Next, false, true, 1},
                    {Move::Prior, true, false, 1}, {Move::Prior, true, false, 1}, {Move::Last, false, true, 1},
                    {Move::First, true, false, 1}}},
        CursorCase{"ThreeRowsForward", 3,
                   {{Move::None, true, false, 1}, {Move::Next, false, false, 2}, {Move::Next, false, false, 3},
                    {Move::Next, false, true, 3}, {Move::Next, false, true, 3}, {Move::Prior, false, false, 2}}},
        CursorCase{"ThreeRowsBackward", 3,
                   {{Move::Last, false, true, 3}, {Move::Prior, false, false, 2}, {Move::Prior, false, false, 1},
                    {Move::Prior, true, false, 1}, {Move::Next, false, false, 2}, {Move::First, true, false, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CursorLoop, VisitsEveryRowOnce)
{
    ClientDataSet dataSet;
    dataSet.SetData(numbered(3));
    EXPECT_EQ(column(dataSet, "Nazev"), (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_TRUE(dataSet.Eof());
    EXPECT_EQ(dataSet.RecNo(), 3);
}

TEST(CursorClosed, MovesAreRefused)
{
    ClientDataSet dataSet;
    for (void (ClientDataSet::*move)() : {&ClientDataSet::First, &ClientDataSet::Next, &ClientDataSet::Prior,
                                          &ClientDataSet::Last, &ClientDataSet::Insert, &ClientDataSet::Edit})
        EXPECT_EQ(dataSetError([&] { (dataSet.*move)(); }), "Datová sada není otevřena");
    EXPECT_EQ(dataSet.RecNo(), 0);
    EXPECT_EQ(dataSet.RecordCount(), 0);
}

class Bookmarks : public testing::Test {
protected:
    void SetUp() override
    {
        dataSet.SetData(numbered(3));
        dataSet.Next();
        second = dataSet.GetBookmark();
    }

    void insertRow(bool append, int number)
    {
        if (append)
            dataSet.Append();
        else
            dataSet.Insert();
        dataSet.FieldByName("Cislo").SetAsInteger(number);
        dataSet.Post();
    }

    ClientDataSet dataSet;
    Bookmark second;
};

TEST_F(Bookmarks, SurviveInsertsBeforeAndAfter)
{
    dataSet.First();
    insertRow(false, 10);
    insertRow(true, 11);
    dataSet.First();
    insertRow(false, 12);
    EXPECT_EQ(column(dataSet, "Cislo"), (std::vector<std::string>{"12", "10", "1", "2", "3", "11"}));

    dataSet.GotoBookmark(second);
    EXPECT_EQ(dataSet.FieldByName("Nazev").AsString(), "r2");
    EXPECT_EQ(dataSet.RecNo(), 4);
    EXPECT_FALSE(dataSet.Bof());
    EXPECT_FALSE(dataSet.Eof());
}

TEST_F(Bookmarks, SurviveSorting)
{
    dataSet.Last();
    insertRow(true, 0);
    dataSet.SetIndexFieldNames("Cislo");
    EXPECT_EQ(column(dataSet, "Cislo"), (std::vector<std::string>{"0", "1", "2", "3"}));
    dataSet.GotoBookmark(second);
    EXPECT_EQ(dataSet.FieldByName("Nazev").AsString(), "r2");
    EXPECT_EQ(dataSet.RecNo(), 3);
}

TEST_F(Bookmarks, OfDeletedRowIsNotFound)
{
    dataSet.GotoBookmark(second);
    dataSet.Delete();
    EXPECT_EQ(dataSetError([&] { dataSet.GotoBookmark(second); }), "Záznam nebyl nalezen");
    EXPECT_EQ(dataSetError([&] { dataSet.GotoBookmark(Bookmark{}); }), "Záznam nebyl nalezen");
}

TEST_F(Bookmarks, NameDistinctRows)
{
    dataSet.First();
    const Bookmark first = dataSet.GetBookmark();
    dataSet.Last();
    EXPECT_NE(first, second);
    EXPECT_NE(dataSet.GetBookmark(), second);
    dataSet.Insert();
    EXPECT_EQ(dataSet.GetBookmark(), Bookmark{});
}

TEST(BookmarkEmpty, IsTheEmptyBookmark)
{
    ClientDataSet dataSet;
    dataSet.SetData(numbered(0));
    EXPECT_EQ(dataSet.GetBookmark(), Bookmark{});
}

struct PositionCase {
    const char* name;
    int startRow;  // 1-based row current before the change
    bool append;
    std::vector<std::string> order;  // "Nazev" of the rows afterwards
    int recNo;  // the new row's number
};

void PrintTo(const PositionCase& c, std::ostream* os)
{
    *os << c.name;
}

class InsertPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(InsertPosition, PutsNewRowInPlaceAndMakesItCurrent)
{
    const PositionCase& c = GetParam();
    ClientDataSet dataSet;
    dataSet.SetData(numbered(3));
    for (int i = 1; i < c.startRow; ++i)
        dataSet.Next();
    if (c.append)
        dataSet.Append();
    else
        dataSet.Insert();
    dataSet.FieldByName("Nazev").SetAsString("new");
    dataSet.Post();
    EXPECT_EQ(dataSet.FieldByName("Nazev").AsString(), "new");
    EXPECT_EQ(dataSet.RecNo(), c.recNo);
    EXPECT_EQ(column(dataSet, "Nazev"), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    All, InsertPosition,
    testing::Values(PositionCase{"InsertOnFirst", 1, false, {"new", "r1", "r2", "r3"}, 1},
                    PositionCase{"InsertOnSecond", 2, false, {"r1", "new", "r2", "r3"}, 2},
                    PositionCase{"InsertOnLast", 3, false, {"r1", "r2", "new", "r3"}, 3},
                    PositionCase{"AppendOnFirst", 1, true, {"r1", "r2", "r3", "new"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeleteCase {
    const char* name;
    int rows;
    int deleteRow;
    std::string current;  // "Nazev" of the row current afterwards, "" when none is left
    int recNo;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class DeletePosition : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeletePosition, MakesNextRowCurrent)
{
    const DeleteCase& c = GetParam();
    ClientDataSet dataSet;
    dataSet.SetData(numbered(c.rows));
    for (int i = 1; i < c.deleteRow; ++i)
        dataSet.Next();
    dataSet.Delete();
    EXPECT_EQ(dataSet.FieldByName("Nazev").AsString(), c.current);
    EXPECT_EQ(dataSet.RecNo(), c.recNo);
    EXPECT_EQ(dataSet.RecordCount(), c.rows - 1);
}

INSTANTIATE_TEST_SUITE_P(All, DeletePosition,
                         testing::Values(DeleteCase{"First", 3, 1, "r2", 1}, DeleteCase{"Middle", 3, 2, "r3", 2},
                                         DeleteCase{"Last", 3, 3, "r2", 2}, DeleteCase{"Only", 1, 1, "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteEmpty, IsRefused)
{
    ClientDataSet dataSet;
    dataSet.SetData(numbered(0));
    EXPECT_EQ(dataSetError([&] { dataSet.Delete(); }), "Operaci nelze provést s prázdnou datovou sadou");
}

TEST(Sorting, IndexSortsStablyByEachFieldInTurn)
{
    DataPacket packet{{def("Poradi", FieldType::Int16), def("Kod", FieldType::String, 5), def("Pozn", FieldType::String, 5)},
                      {}};
    const std::pair<int, const char*> rows[] = {{2, "b"}, {1, "b"}, {2, "a"}, {1, "a"}, {2, "b"}, {1, "b"}};
    int n = 0;
    for (const auto& [poradi, kod] : rows)
        packet.rows.push_back({Variant(std::int64_t{poradi}), Variant(kod), Variant("p" + std::to_string(++n))});
    ClientDataSet dataSet;
    dataSet.SetData(packet);

    dataSet.SetIndexFieldNames("Poradi");
    EXPECT_EQ(column(dataSet, "Pozn"), (std::vector<std::string>{"p2", "p4", "p6", "p1", "p3", "p5"}));
    dataSet.SetIndexFieldNames("poradi ; KOD");
    EXPECT_EQ(column(dataSet, "Pozn"), (std::vector<std::string>{"p4", "p2", "p6", "p3", "p1", "p5"}));
    dataSet.SetIndexFieldNames("");
    EXPECT_EQ(column(dataSet, "Pozn"), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5", "p6"}));
    EXPECT_EQ(dataSetError([&] { dataSet.SetIndexFieldNames("Chybi"); }), "Pole 'Chybi' nebylo nalezeno");
}

TEST(Sorting, NullsComeFirstAndPostedRowsTakeTheirPlace)
{
    ClientDataSet dataSet;
    dataSet.SetIndexFieldNames("Nazev");
    dataSet.SetData({{def("Nazev", FieldType::String, 10)}, {{Variant("Cap")}, {Variant("Zub")}, {Variant()}, {Variant("Ara")}}});
    EXPECT_EQ(column(dataSet, "Nazev"), (std::vector<std::string>{"", "Ara", "Cap", "Zub"}));

    dataSet.First();
    dataSet.Edit();
    dataSet.FieldByName("Nazev").SetAsString("Brk");
    dataSet.Post();
    EXPECT_EQ(dataSet.FieldByName("Nazev").AsString(), "Brk");
    EXPECT_EQ(dataSet.RecNo(), 2);
    EXPECT_EQ(column(dataSet, "Nazev"), (std::vector<std::string>{"Ara", "Brk", "Cap", "Zub"}));
}

} // namespace
