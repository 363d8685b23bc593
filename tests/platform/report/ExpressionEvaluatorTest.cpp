// Expressions in report texts: dataset columns by alias, system variables, and texts that
// stay as they stand.
#include "platform/report/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include "platform/dataset/DataSetError.h"
#include "platform/report/DataLinks.h"
#include "platform/report/ReportError.h"
#include "tests/platform/report/ReportTestData.h"

namespace {

using namespace platform;

struct ExpandCase {
    const char* text;
    DisplayFormat format;
    const char* expected;
};

void PrintTo(const ExpandCase& row, std::ostream* out)
{
    *out << row.text;
}

class ExpandTest : public ::testing::TestWithParam<ExpandCase> {
protected:
    void SetUp() override
    {
        report_test::openTable(firma, {{{"Nazev", FieldType::String, 30}, {"Castka", FieldType::Float},
                                        {"Datum", FieldType::Date}, {"Prazdne", FieldType::String, 5}},
                                       {{Variant("Žluťoučký kůň, s.r.o."), Variant(1234.5),
                                         Variant(DateTime::encodeDate(2024, 1, 31)), Variant()}}});
        links.add("Firma", &firma);
    }

    ClientDataSet firma;
    DataLinks links;
};

TEST_P(ExpandTest, ReplacesExpressions)
{
    // 5 March 2024, 14:07:09
    ExpressionEvaluator evaluator(links, DateTime::combine(DateTime::encodeDate(2024, 3, 5), DateTime::encodeTime(14, 7, 9)));
    evaluator.setPage(2, 5);
    EXPECT_EQ(evaluator.expand(GetParam().text, GetParam().format), GetParam().expected);
}

const DisplayFormat plain;
const DisplayFormat money{FormatKind::Numeric, "%2.2n"};

INSTANTIATE_TEST_SUITE_P(Texts, ExpandTest, ::testing::Values(
    ExpandCase{"[Firma.\"Nazev\"]", plain, "Žluťoučký kůň, s.r.o."},
    ExpandCase{"Firma: [firma.\"NAZEV\"]!", plain, "Firma: Žluťoučký kůň, s.r.o.!"},
    ExpandCase{"[<Firma.\"Nazev\">]", plain, "Žluťoučký kůň, s.r.o."},
    ExpandCase{"[ Firma . \"Nazev\" ]", plain, "Žluťoučký kůň, s.r.o."},
    ExpandCase{"[Firma.\"Castka\"]", plain, "1234,5"},
    ExpandCase{"[Firma.\"Castka\"] Kč", money, "1234,50 Kč"},
    ExpandCase{"[Firma.\"Datum\"]", plain, "31.01.2024"},
    ExpandCase{"<[Firma.\"Prazdne\"]>", plain, "<>"},
    ExpandCase{"Strana [Page] z [TotalPages]", plain, "Strana 2 z 5"},
    ExpandCase{"[PAGE#]/[totalpages#]", plain, "2/5"},
    ExpandCase{"[<Page>]", plain, "2"},
    ExpandCase{"[Date] [Time]", plain, "05.03.2024 14:07:09"},
    ExpandCase{"[Date]", DisplayFormat{FormatKind::DateTime, "d. m. yy"}, "5. 3. 24"},
    ExpandCase{"[Page]", money, "2,00"},
    ExpandCase{"[Firma.\"Nazev\"]", money, "Žluťoučký kůň, s.r.o."},
    ExpandCase{"[Banka.\"Nazev\"]", plain, "[Banka.\"Nazev\"]"},
    ExpandCase{"[Firma.\"Ucet\"]", plain, "[Firma.\"Ucet\"]"},
    ExpandCase{"[Firma.Nazev]", plain, "[Firma.Nazev]"},
    ExpandCase{"[IIF(<Page> = 1, 'a', 'b')]", plain, "b"},
    ExpandCase{"[SUM(<Firma.\"Castka\">,MasterData1)]", plain, "[SUM(<Firma.\"Castka\">,MasterData1)]"},
    ExpandCase{"[a[Page]b] [Page]", plain, "[a[Page]b] 2"},
    ExpandCase{"['x]' + 'y'] [Page]", plain, "x]y 2"},
    ExpandCase{"[Page] [neuzavřeno", plain, "2 [neuzavřeno"},
    ExpandCase{"bez závorek ]", plain, "bez závorek ]"},
    ExpandCase{"[]", plain, "[]"},
    ExpandCase{"", plain, ""}));

TEST(ExpressionEvaluatorTest, ReadsTheCurrentRow)
{
    ClientDataSet items;
    report_test::itemsTable(items, 3);
    DataLinks links;
    links.add("Polozky", &items);
    const ExpressionEvaluator evaluator(links, DateTime());
    items.Next();
    EXPECT_EQ(evaluator.expand("[Polozky.\"Cislo\"]: [Polozky.\"Body\"]", {}), "2: 4");
    items.Last();
    const std::optional<ExpressionValue> price = evaluator.field("polozky", "cena");
    ASSERT_TRUE(price);
    EXPECT_EQ(price->text, "37,5");
    EXPECT_EQ(std::get<Currency>(price->value), Currency::fromUnits(375000));
}

TEST(ExpressionEvaluatorTest, ClosedDataSetIsAnError)
{
    ClientDataSet closed;
    closed.AddFieldDef({"Nazev", FieldType::String, 10});
    closed.CreateFields();
    DataLinks links;
    links.add("Report", &closed);
    const ExpressionEvaluator evaluator(links, DateTime());
    EXPECT_THROW(evaluator.expand("[Report.\"Nazev\"]", {}), DataSetError);
}

struct AliasCase {
    const char* first;
    const char* second;
    const char* error;  // null: both are bound
};

class DataLinksTest : public ::testing::TestWithParam<AliasCase> {};

TEST_P(DataLinksTest, BindsDistinctIdentifiers)
{
    ClientDataSet a;
    ClientDataSet b;
    DataLinks links;
    const AliasCase& row = GetParam();
    links.add(row.first, &a);
    if (!row.error) {
        links.add(row.second, &b);
        EXPECT_EQ(links.find(row.first), &a);
        EXPECT_EQ(links.find(row.second), &b);
        return;
    }
    try {
        links.add(row.second, &b);
        FAIL() << "no error";
    } catch (const ReportError& error) {
        EXPECT_STREQ(error.what(), row.error);
    }
    EXPECT_EQ(links.find(row.first), &a);
}

INSTANTIATE_TEST_SUITE_P(Aliases, DataLinksTest, ::testing::Values(
    AliasCase{"Firma", "TabPril", nullptr},
    AliasCase{"Report", "_Report2", nullptr},
    AliasCase{"Report", "Report", "Komponenta s názvem Report již existuje"},
    AliasCase{"Report", "REPORT", "Komponenta s názvem REPORT již existuje"},
    AliasCase{"Report", "2Report", "'2Report' není platný název komponenty"},
    AliasCase{"Report", "Tab Pril", "'Tab Pril' není platný název komponenty"},
    AliasCase{"Report", "Příloha", "'Příloha' není platný název komponenty"},
    AliasCase{"Report", "", "'' není platný název komponenty"}));

TEST(DataLinksTest, UnboundAliasFindsNothing)
{
    ClientDataSet a;
    DataLinks links;
    links.add("Firma", &a);
    EXPECT_EQ(links.find("Firm"), nullptr);
    EXPECT_EQ(links.find("Firma2"), nullptr);
}

} // namespace
