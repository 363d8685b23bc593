// The editable grid over a client dataset: what it shows, how edits reach the dataset and
// when they are posted, and how the grid's current row and the dataset's cursor go together.
#include "platform/datagrid/DataGrid.h"
#include "platform/datagrid/DataSetModel.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <string>
#include <vector>

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace platform {
namespace {

const std::vector<FieldDef> columns = {
    {"Vyber", FieldType::Boolean},
    {"Nazev", FieldType::String, 20},
    {"Castka", FieldType::Float},
};

DataPacket threeRows()
{
    return {columns,
            {{false, std::string("Alfa"), 1250.5}, {true, std::string("Beta"), 2.0}, {Variant(), std::string("Gama"), 0.25}}};
}

class DataGridTest : public test_support::UiApplicationTest {
protected:
    void SetUp() override
    {
        data_.SetData(threeRows());
        grid_.setDataSource(&source_);
        grid_.show();
    }

    DataSetModel& model() const { return grid_.dataSetModel(); }
    QModelIndex cell(int row, int column) const { return model().index(row, column); }
    QString text(int row, int column) const { return cell(row, column).data().toString(); }
    bool ticked(int row) const { return cell(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    void tick(int row, bool on) const { model().setData(cell(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole); }
    void select(int row) { grid_.setCurrentIndex(cell(row, 1)); }

    // The open cell editor of the grid; null when there is none.
    QLineEdit* editor() const
    {
        const auto editors = grid_.viewport()->findChildren<QLineEdit*>();
        for (QLineEdit* editor : editors)
            if (!editor->isHidden())
                return editor;
        return nullptr;
    }

    test_support::ScriptedDialogs dialogs_;
    ClientDataSet data_;
    DataSource source_{&data_};
    DataGrid grid_;
};

TEST_F(DataGridTest, ShowsEveryFieldWithBooleansAsCheckBoxes)
{
    ASSERT_EQ(model().rowCount(), 3);
    ASSERT_EQ(model().columnCount(), 3);
    std::vector<QString> headers;
    for (int column = 0; column < 3; ++column)
        headers.push_back(model().headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headers, (std::vector<QString>{"Vyber", "Nazev", "Castka"}));

    // A NULL boolean reads as false; floats take the decimal comma of the Czech profile.
    EXPECT_EQ((std::vector<bool>{ticked(0), ticked(1), ticked(2)}), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(cell(0, 0).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(text(0, 1), "Alfa");
    EXPECT_EQ(text(0, 2), "1250,5");
    EXPECT_EQ(text(2, 2), "0,25");
    EXPECT_FALSE(cell(0, 1).data(Qt::CheckStateRole).isValid());

    EXPECT_EQ(model().flags(cell(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    EXPECT_EQ(model().flags(cell(0, 1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    EXPECT_EQ(model().flags(cell(0, 2)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    EXPECT_EQ(grid_.currentIndex().row(), 0);
}

TEST_F(DataGridTest, ClosedDataSetOrNoSourceShowsNothing)
{
    data_.Close();
    grid_.resync();
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 0);

    data_.SetData(threeRows());
    grid_.resync();
    EXPECT_EQ(model().rowCount(), 3);
    grid_.setDataSource(nullptr);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 0);
}

TEST_F(DataGridTest, CalculatedFieldsAreShownButNotEditable)
{
    ClientDataSet calculated;
    for (const FieldDef& column : columns)
        calculated.AddFieldDef(column);
    calculated.CreateFields();
    calculated.AddCalculatedField("Popis", FieldType::String, 30);
    calculated.SetOnCalcFields([](ClientDataSet& dataSet) {
        dataSet.FieldByName("Popis").SetAsString("* " + dataSet.FieldByName("Nazev").AsString());
    });
    calculated.SetData(threeRows());
    DataSource source(&calculated);
    DataGrid grid;
    grid.setDataSource(&source);

    const QModelIndex popis = grid.dataSetModel().index(1, 3);
    EXPECT_EQ(popis.data().toString(), "* Beta");
    EXPECT_EQ(grid.dataSetModel().flags(popis), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_FALSE(grid.dataSetModel().setData(popis, "jiný"));
    EXPECT_EQ(calculated.State(), DataSetState::Browse);
}

TEST_F(DataGridTest, TickIsPostedWhenTheCursorLeavesTheRow)
{
    select(1);
    EXPECT_EQ(data_.RecNo(), 2);
    tick(1, false);
    // The tick is in the row's edit, not yet in the table.
    EXPECT_EQ(data_.State(), DataSetState::Edit);
    EXPECT_FALSE(data_.DataChanged());
    EXPECT_FALSE(ticked(1));

    select(2);
    EXPECT_EQ(data_.RecNo(), 3);
    EXPECT_EQ(data_.State(), DataSetState::Browse);
    EXPECT_TRUE(data_.DataChanged());
    EXPECT_EQ(data_.Data().rows[1][0], Variant(false));
    EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(DataGridTest, EditOfAnotherRowMovesTheCursorThereFirst)
{
    select(0);
    ASSERT_TRUE(model().setData(cell(0, 1), "Alfa 2"));
    // Editing row 3 leaves row 1, which is posted.
    ASSERT_TRUE(model().setData(cell(2, 2), "7,5"));
    EXPECT_EQ(data_.RecNo(), 3);
    EXPECT_EQ(data_.State(), DataSetState::Edit);
    EXPECT_EQ(data_.Data().rows[0][1], Variant(std::string("Alfa 2")));
    EXPECT_EQ(text(2, 2), "7,5");
    EXPECT_EQ(data_.FieldByName("Castka").AsFloat(), 7.5);
}

TEST_F(DataGridTest, UnchangedValuesStartNoEdit)
{
    select(1);
    EXPECT_TRUE(model().setData(cell(1, 1), "Beta"));
    tick(1, true);
    EXPECT_TRUE(model().setData(cell(1, 2), "2"));
    EXPECT_EQ(data_.State(), DataSetState::Browse);
    select(0);
    EXPECT_FALSE(data_.DataChanged());
}

TEST_F(DataGridTest, ValueTheFieldRefusesIsShownAndNotStored)
{
    select(0);
    dialogs_.acceptMessage();
    EXPECT_FALSE(model().setData(cell(0, 2), "abc"));
    EXPECT_EQ(dialogs_.calls(), (std::vector<test_support::RecordedDialog>{test_support::RecordedDialog::message(
                                    MessageKind::Error, test_support::UiApplicationTest::programName,
                                    "Hodnotu 'abc' pole 'Castka' nelze převést na reálné číslo")}));
    EXPECT_EQ(text(0, 2), "1250,5");
    EXPECT_EQ(data_.FieldByName("Castka").AsFloat(), 1250.5);
}

TEST_F(DataGridTest, SelectingARowGoneFromTheDataSetReturnsToTheCursor)
{
    data_.Last();
    data_.Delete();  // the last row goes; the new last row, "Beta", is current
    dialogs_.acceptMessage();
    select(2);
    EXPECT_EQ(dialogs_.calls(), (std::vector<test_support::RecordedDialog>{test_support::RecordedDialog::message(
                                    MessageKind::Error, test_support::UiApplicationTest::programName,
                                    "Záznam nebyl nalezen")}));
    EXPECT_EQ(grid_.currentIndex().row(), 1);
    EXPECT_EQ(data_.RecNo(), 2);
}

TEST_F(DataGridTest, ResyncShowsChangesAndTheCursorMadeOutsideTheGrid)
{
    data_.First();
    data_.Next();
    data_.Edit();
    data_.FieldByName("Nazev").SetAsString("Beta nová");
    data_.Next();  // posts row 2; row 3 is current
    EXPECT_EQ(text(1, 1), "Beta");

    grid_.resync();
    EXPECT_EQ(text(1, 1), "Beta nová");
    EXPECT_EQ(grid_.currentIndex().row(), 2);
    EXPECT_EQ(data_.RecNo(), 3);
}

TEST_F(DataGridTest, ResyncKeepsTheCursorPastTheLastRow)
{
    data_.Last();
    data_.Next();
    ASSERT_TRUE(data_.Eof());
    grid_.resync();
    EXPECT_TRUE(data_.Eof());
    EXPECT_EQ(data_.RecNo(), 3);
    EXPECT_EQ(grid_.currentIndex().row(), 2);
    // Selecting the row the grid shows as current moves nothing: the cursor stays past the end.
    select(2);
    EXPECT_TRUE(data_.Eof());
    select(0);
    EXPECT_FALSE(data_.Eof());
    EXPECT_EQ(data_.RecNo(), 1);
}

TEST_F(DataGridTest, ResyncAtTheFirstRowKeepsBof)
{
    ASSERT_TRUE(data_.Bof());
    grid_.resync();
    EXPECT_TRUE(data_.Bof());
    EXPECT_EQ(data_.RecNo(), 1);
}

TEST_F(DataGridTest, CommittedEditorTextGoesIntoTheCurrentRow)
{
    select(1);
    grid_.edit(cell(1, 1));
    QLineEdit* open = editor();
    ASSERT_NE(open, nullptr);
    open->setText("Beta upravená");

    grid_.commitEditor();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(data_.State(), DataSetState::Edit);
    EXPECT_EQ(data_.FieldByName("Nazev").AsString(), "Beta upravená");
    EXPECT_EQ(text(1, 1), "Beta upravená");
}

TEST_F(DataGridTest, ResyncDropsAnEditorLeftOpen)
{
    select(1);
    grid_.edit(cell(1, 1));
    QLineEdit* open = editor();
    ASSERT_NE(open, nullptr);
    open->setText("Zahozeno");

    data_.Next();
    grid_.resync();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(data_.RecNo(), 3);
    EXPECT_EQ(data_.State(), DataSetState::Browse);
    EXPECT_FALSE(data_.DataChanged());
    EXPECT_EQ(text(1, 1), "Beta");
}

TEST_F(DataGridTest, EditorTextIsStoredWhenTheGridMovesToAnotherRow)
{
    select(0);
    grid_.edit(cell(0, 1));
    QLineEdit* open = editor();
    ASSERT_NE(open, nullptr);
    open->setText("Alfa nová");

    select(2);
    EXPECT_EQ(data_.RecNo(), 3);
    EXPECT_TRUE(data_.DataChanged());
    EXPECT_EQ(data_.Data().rows[0][1], Variant(std::string("Alfa nová")));
}

// A list as the host writes it: a tick, texts of declared widths, a date and an amount.
class DataGridColumnsTest : public test_support::UiApplicationTest {
protected:
    void SetUp() override
    {
        data_.SetData({{{"Vyber", FieldType::Boolean},
                        {"Faktura", FieldType::String, 20},
                        {"EMail", FieldType::String, 60},
                        {"Poznamka", FieldType::WideString, 250},
                        {"Datum", FieldType::Date},
                        {"Castka", FieldType::Currency}},
                       {{true, std::string("2024-001"), std::string("jan.novak@example.cz"), std::string("Záloha"),
                         Variant(), 1250.5}}});
        grid_.resize(800, 300);
        grid_.show();
        grid_.setDataSource(&source_);
    }

    int width(const char* title) const
    {
        for (int column = 0; column < grid_.dataSetModel().columnCount(); ++column)
            if (grid_.dataSetModel().headerData(column, Qt::Horizontal).toString() == QLatin1String(title))
                return grid_.columnWidth(column);
        ADD_FAILURE() << "no column " << title;
        return 0;
    }

    // The width a text needs in the grid's cells, their margins on both sides included.
    int needed(const QString& text) const
    {
        const int margin = grid_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid_) + 1;
        return grid_.fontMetrics().horizontalAdvance(text) + 2 * margin;
    }

    test_support::ScriptedDialogs dialogs_;
    ClientDataSet data_;
    DataSource source_{&data_};
    DataGrid grid_;
};

TEST_F(DataGridColumnsTest, EachColumnIsAsWideAsItsDisplayWidthAtMostAsTheGrid)
{
    // A text of its declared width in digits, and the widest text of a date or an amount.
    EXPECT_GE(width("Faktura"), needed(QString(20, QLatin1Char('0'))));
    EXPECT_LT(width("Faktura"), needed(QString(30, QLatin1Char('0'))));
    EXPECT_GE(width("EMail"), needed(QString(60, QLatin1Char('0'))));
    EXPECT_GE(width("Datum"), needed(QStringLiteral("30.12.2024")));
    EXPECT_GE(width("Castka"), needed(QStringLiteral("1250000,75")));
    // A tick is at least as wide as its title; 250 characters take no more than the grid shows.
    EXPECT_GE(width("Vyber"), grid_.horizontalHeader()->sectionSizeHint(0));
    EXPECT_EQ(width("Poznamka"), grid_.viewport()->width());
    EXPECT_TRUE(QTest::qWaitFor([this] { return grid_.horizontalScrollBar()->isVisible(); }));
}

TEST_F(DataGridColumnsTest, UserResizesAColumnAndReadingTheDataSetAnewKeepsIt)
{
    QHeaderView* header = grid_.horizontalHeader();
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
    // The border after "Faktura" dragged 40 pixels to the left.
    const int before = width("Faktura");
    const QPoint border(header->sectionViewportPosition(1) + before - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(header->viewport(), border - QPoint(40, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border - QPoint(40, 0));
    EXPECT_EQ(width("Faktura"), before - 40);

    grid_.resync();
    EXPECT_EQ(width("Faktura"), before - 40);
}

// What a cell of each kind of field shows, what its editor starts from, and its alignment.
struct ShownCase {
    const char* label;
    FieldDef field;
    Variant value;
    const char* shown;
    const char* edited;
    bool right;
};

void PrintTo(const ShownCase& row, std::ostream* out)
{
    *out << row.label;
}

class DataGridShownTest : public test_support::UiApplicationTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(DataGridShownTest, NumbersAreRightAlignedAndMoneyInTheCurrencyFormat)
{
    ClientDataSet data;
    data.SetData({{GetParam().field}, {{GetParam().value}}});
    DataSource source(&data);
    DataGrid grid;
    grid.setDataSource(&source);
    const QModelIndex cell = grid.dataSetModel().index(0, 0);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString().toStdString(), GetParam().shown);
    EXPECT_EQ(cell.data(Qt::EditRole).toString().toStdString(), GetParam().edited);
    const auto alignment = Qt::Alignment::fromInt(cell.data(Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(alignment.testFlag(Qt::AlignRight), GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataGridShownTest, ::testing::Values(
    ShownCase{"Money", {"Castka", FieldType::Currency}, 1137.5, "1\u00A0137,50 Kč", "1137,5", true},
    ShownCase{"NegativeMoney", {"Castka", FieldType::Currency}, -0.5, "-0,50 Kč", "-0,5", true},
    ShownCase{"MoneyOfMillions", {"Castka", FieldType::Currency}, 1234567.891, "1\u00A0234\u00A0567,89 Kč",
              "1234567,891", true},
    ShownCase{"NoMoney", {"Castka", FieldType::Currency}, Variant(), "", "", true},
    ShownCase{"Float", {"Kurz", FieldType::Float}, 1137.5, "1137,5", "1137,5", true},
    ShownCase{"Integer", {"Pocet", FieldType::Int32}, std::int64_t{-42}, "-42", "-42", true},
    ShownCase{"DigitsAsText", {"Faktura", FieldType::String, 20}, std::string("1137"), "1137", "1137", false},
    ShownCase{"Date", {"Datum", FieldType::Date}, Variant(), "", "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DataGridColumnsTest, MoneyColumnIsAsWideAsAnAmountOfMillions)
{
    EXPECT_GE(width("Castka"), needed(QStringLiteral("9\u00A0999\u00A0999,99 Kč")));
}

} // namespace
} // namespace platform
