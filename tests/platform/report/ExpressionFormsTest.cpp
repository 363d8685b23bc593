// Every expression form of report texts with the text it prints: operators on column values,
// functions, report variables, Line# and CopyName#, conditions with Value, and what stays as it
// stands.
#include "platform/report/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include "platform/report/DataLinks.h"
#include "tests/platform/report/ReportTestData.h"

namespace {

using namespace platform;

struct FormCase {
    const char* text;
    const char* expected;
    DisplayFormat format = {};
};

void PrintTo(const FormCase& row, std::ostream* out)
{
    *out << row.text;
}

class ExpressionFormsTest : public ::testing::TestWithParam<FormCase> {
protected:
    void SetUp() override
    {
        report_test::openTable(items, {{{"Nazev", FieldType::String, 30}, {"Cena", FieldType::Currency},
                                        {"Pocet", FieldType::Int32}, {"Datum", FieldType::Date},
                                        {"Sleva", FieldType::Float}, {"Prazdne", FieldType::String, 5}},
                                       {{Variant("  čaj zelený "), Variant(Currency::fromUnits(1175000)),
                                         Variant(std::int64_t{3}), Variant(DateTime::encodeDate(2024, 1, 31)),
                                         Variant(2.5), Variant()}}});
        links.add("Polozky", &items);
    }

    ClientDataSet items;
    DataLinks links;
    const std::vector<ReportVariable> variables = {
        {"Dodavatel", "'Žluťoučký kůň'"},
        {"Sazba", "21"},
        {"Sazba DPH", "0.21"},
        {"Splatnost", "EncodeDate(2024, 3, 15)"},
        {"Mezisoucet", "<Polozky.\"Cena\"> * <Polozky.\"Pocet\">"},
        {"CopyName0", "'Originál'"},
        {"Kruh", "<Kruh> + 1"},
        {"Count", "'počet'"},
        // Declared for the host to set, which it does not.
        {"Cislo", ""},
        {"Empresa", "  "},
        {"Titulo", "'Faktura č. ' + <Cislo>"},
        {"Radek", "Empresa"},
    };
};

TEST_P(ExpressionFormsTest, PrintsItsValue)
{
    // 5 March 2024, 14:07:09, page 2 of 5, the fourth row of its band.
    ExpressionEvaluator evaluator(links, DateTime::combine(DateTime::encodeDate(2024, 3, 5), DateTime::encodeTime(14, 7, 9)));
    evaluator.setPage(2, 5);
    evaluator.setLine(4);
    evaluator.setVariables(variables);
    EXPECT_EQ(evaluator.expand(GetParam().text, GetParam().format), GetParam().expected);
}

const DisplayFormat money{FormatKind::Numeric, "%2.2m"};

INSTANTIATE_TEST_SUITE_P(Arithmetic, ExpressionFormsTest, ::testing::Values(
    FormCase{"[<Polozky.\"Cena\"> * <Polozky.\"Pocet\">]", "352,5"},
    FormCase{"[<Polozky.\"Cena\"> * <Polozky.\"Pocet\">]", "352,50 Kč", money},
    FormCase{"[Polozky.\"Pocet\" * 2]", "6"},
    FormCase{"[<Polozky.\"Pocet\"> + 2 * 3] [(<Polozky.\"Pocet\"> + 2) * 3]", "9 15"},
    FormCase{"[<Polozky.\"Pocet\"> / 2] [7 div 2] [7 mod 2]", "1,5 3 1"},
    FormCase{"[<Polozky.\"Cena\"> - 17.5] [<Polozky.\"Cena\"> + 2]", "100 119,5"},
    FormCase{"[<Polozky.\"Sleva\"> * 2] [<Polozky.\"Pocet\"> * 1.5]", "5 4,5"},
    FormCase{"[-<Polozky.\"Pocet\">] [-(2 - 5)]", "-3 3"},
    FormCase{"[<Polozky.\"Datum\"> + 10]", "10.02.2024"}));

INSTANTIATE_TEST_SUITE_P(Comparisons, ExpressionFormsTest, ::testing::Values(
    FormCase{"[<Polozky.\"Pocet\"> > 2] [<Polozky.\"Cena\"> <= 100] [<Polozky.\"Pocet\"> <> 3]", "True False False"},
    FormCase{"[<Polozky.\"Cena\"> = 117.5] [<Polozky.\"Cena\"> >= 117.5] [<Polozky.\"Pocet\"> < 3]", "True True False"},
    FormCase{"['abc' < 'abd'] [Trim(<Polozky.\"Nazev\">) = 'čaj zelený']", "True True"},
    FormCase{"[not (1 = 1)] [True xor False] [(1 < 2) and (2 < 1)] [(1 < 2) or (2 < 1)]", "False True False True"}));

INSTANTIATE_TEST_SUITE_P(Texts, ExpressionFormsTest, ::testing::Values(
    FormCase{"['Položka: ' + Trim(<Polozky.\"Nazev\">) + '.']", "Položka: čaj zelený."},
    FormCase{"['It''s']", "It's"},
    FormCase{"[UpperCase(Trim(<Polozky.\"Nazev\">))]", "ČAJ ZELENÝ"},
    FormCase{"[Copy('Žluťoučký kůň', 3, 4)] [Copy('abc', 0, 2)] [Copy('abc', 2, 10)] [Copy('abc', 5, 1)]", "uťou ab bc "},
    FormCase{"<[<Polozky.\"Prazdne\"> + 'x']>", "<>"}));

INSTANTIATE_TEST_SUITE_P(Functions, ExpressionFormsTest, ::testing::Values(
    FormCase{"[IIF(<Polozky.\"Pocet\"> > 2, 'hodně', 'málo')] [IIF(<Page> = 1, 'první', 'další')]", "hodně další"},
    FormCase{"[IIF((<Polozky.\"Pocet\"> > 2) and (<Polozky.\"Sleva\"> < 1), 1, 0)]", "0"},
    FormCase{"[IIF(<Polozky.\"Pocet\"> mod 2, 'liché', 'sudé')] [IIF(<Polozky.\"Pocet\"> - 3, 'ne', 'tři')]", "liché tři"},
    FormCase{"[IntToStr(<Polozky.\"Pocet\"> * 2) + ' ks']", "6 ks"},
    FormCase{"[FloatToStr(<Polozky.\"Sleva\">)] [FloatToStr(1 / 4)]", "2,5 0,25"},
    FormCase{"[FormatFloat('#,##0.00', <Polozky.\"Cena\">)] [FormatFloat('0.0', 1234.56)]", "117,50 1234,6"},
    FormCase{"[Round(2.5)] [Round(3.5)] [Round(-2.5)] [Round(2.51)] [Round(<Polozky.\"Cena\">)]", "2 4 -2 3 118"},
    FormCase{"[Trim('  a b  ')]|", "a b|"},
    FormCase{"[Date] [Date()] [Time]", "05.03.2024 05.03.2024 14:07:09"},
    FormCase{"[EncodeDate(2024, 2, 29)]", "29.02.2024"},
    FormCase{"[EncodeDate(2023, 2, 29)]", "[EncodeDate(2023, 2, 29)]"},
    FormCase{"[FormatDateTime('dddd d. mmmm yyyy', <Polozky.\"Datum\">)]", "středa 31. leden 2024"},
    FormCase{"[FormatDateTime('ddd dd.mm. hh:nn', Date + Time)] [FormatDateTime('', Date)]", "út 05.03. 14:07 05.03.2024"},
    FormCase{"[FormatFloat('#,##0.00 Kč', <Polozky.\"Cena\">)] [FormatFloat('0.00E+00', 1234)]", "117,50 Kč 1,23E+03"},
    FormCase{"[Format('%d ks po %2.2m', [<Polozky.\"Pocet\">, <Polozky.\"Cena\">])]", "3 ks po 117,50 Kč"},
    FormCase{"[Format('%s: %5.1f %%', ['Sleva', <Polozky.\"Sleva\">])] [Format('bez hodnot', [])]", "Sleva:   2,5 % bez hodnot"},
    FormCase{"[DateToStr(<Polozky.\"Datum\">)] [TimeToStr(Time)] [DateToStr('1.2.2024')]", "31.01.2024 14:07:09 01.02.2024"},
    FormCase{"[Length('Žluťoučký')] [Pos('ou', 'Žluťoučký')] [Pos('x', 'abc')] [Length(<Polozky.\"Prazdne\">)]", "9 5 0 0"},
    FormCase{"[StrToInt('42') + 1] [StrToInt('$1F')] [StrToFloat(' 2,5 ') * 2]", "43 31 5"},
    FormCase{"[LowerCase('ŽLUŤOUČKÝ Kůň')] [UpperCase(Copy('čaj', 1, 1))]", "žluťoučký kůň Č"}));

INSTANTIATE_TEST_SUITE_P(InlineFormats, ExpressionFormsTest, ::testing::Values(
    FormCase{"[<Polozky.\"Cena\"> #n%2,2n]", "117,50"},
    FormCase{"[<Polozky.\"Cena\"> * 1000 #n#,##0.00]", "117500,00"},
    FormCase{"[<Polozky.\"Datum\"> #ddddd d. mmmm yyyy]", "středa 31. leden 2024"},
    FormCase{"[Date #ddd.mm.yyyy] [Date#dd/mm]", "05.03.2024 [Date#dd/mm]"},
    FormCase{"[<Polozky.\"Pocet\"> > 2 #bNe,Ano] [<Polozky.\"Pocet\"> > 5 #bNe,Ano]", "Ano Ne"},
    FormCase{"[<Polozky.\"Pocet\"> #n0.0] [<Polozky.\"Cena\">]", "3,0 117,50 Kč", money},
    FormCase{"[Page# #n00] [<Line#>#n000]", "02 004"},
    FormCase{"[FormatFloat('#,##0', 5) #n0.00] ['#nic']", "5,00 #nic"},
    FormCase{"[<Polozky.\"Nazev\"> #n0.00]|", "  čaj zelený |"},
    FormCase{"[Nevim #n0.00]", "[Nevim #n0.00]"}));

INSTANTIATE_TEST_SUITE_P(Variables, ExpressionFormsTest, ::testing::Values(
    FormCase{"[Dodavatel], [<Dodavatel>]", "Žluťoučký kůň, Žluťoučký kůň"},
    FormCase{"[<Sazba> + 1] [<Sazba DPH>]", "22 0,21"},
    FormCase{"[Splatnost] [Splatnost - <Polozky.\"Datum\">]", "15.03.2024 44"},
    FormCase{"[Mezisoucet]", "352,50 Kč", money},
    FormCase{"[Line#] [LINE#] [<Line#>] [Line]", "4 4 4 4"},
    FormCase{"[CopyName#]", "Originál"},
    FormCase{"[Count] [<Count>] [Length(Count)]", "počet počet 5"},
    FormCase{"[Kruh]", "[Kruh]"},
    FormCase{"<[Cislo]|[Empresa]|[Titulo]|[Radek]|[Length(Cislo)]|[IIF(Cislo = '', 'x', 'y')]>", "<||||0|y>"},
    FormCase{"[Cislo #n0.00]|[<Empresa>]|[Neznama]", "||[Neznama]"}));

// The designer's library beyond the functions above; on 5 March 2024 at 14:07:09.
INSTANTIATE_TEST_SUITE_P(StandardFunctions, ExpressionFormsTest, ::testing::Values(
    FormCase{"[Now] [Now()] [Time()]", "05.03.2024 14:07:09 05.03.2024 14:07:09 14:07:09"},
    FormCase{"[DayOf(<Polozky.\"Datum\">)]/[MonthOf(<Polozky.\"Datum\">)]/[YearOf(<Polozky.\"Datum\">)]", "31/1/2024"},
    FormCase{"[DayOfWeek(<Polozky.\"Datum\">)] [DayOfWeek(EncodeDate(2024, 3, 3))] [DayOfWeek(EncodeDate(2024, 3, 9))]", "4 1 7"},
    FormCase{"[IncMonth(<Polozky.\"Datum\">)] [IncMonth(<Polozky.\"Datum\">, 13)] [IncMonth(<Polozky.\"Datum\">, -2)]", "29.02.2024 28.02.2025 30.11.2023"},
    FormCase{"[DaysInMonth(2024, 2)] [DaysInMonth(2100, 2)] [IsLeapYear(2000)] [IsLeapYear(1900)]", "29 28 True False"},
    FormCase{"[TimeToStr(EncodeTime(8, 5, 3, 0))] [TimeToStr(EncodeTime(23, 59, 0, 0))] [EncodeTime(24, 0, 0, 0)]", "8:05:03 23:59:00 [EncodeTime(24, 0, 0, 0)]"},
    FormCase{"[DateTimeToStr(<Polozky.\"Datum\"> + 0.75)] [StrToDate('1.2.2024') + 1] [StrToTime('6:00') * 4]", "31.01.2024 18:00:00 02.02.2024 1"},
    FormCase{"[StrToDateTime('29.02.2024 6:00')]", "29.02.2024 6:00:00"},
    FormCase{"[QuotedStr('it''s')] [QuotedStr('')]", "'it''s' ''"},
    FormCase{"[FormatMaskText('000\\.000\\.000\\-00;0;_', '12345678901')]", "123.456.789-01"},
    FormCase{"[FormatMaskText('(999) 000-0000;0;_', '4155551234')]|[FormatMaskText('00/00/0000;1;_', '31-01-2024')]", "(415) 555-1234|31.01.2024"},
    FormCase{"[FormatMaskText('>LL 000;0;_', 'ab12')]", "AB 12 "},
    FormCase{"[NameCase('jan NOVÁK')] [AnsiUpperCase('čaj')] [AnsiLowerCase('ČAJ')]", "Jan Novák ČAJ čaj"},
    FormCase{"[CompareText('abc', 'ABC')] [CompareText('abc', 'abd')] [CompareText('b', 'A')]", "0 -1 1"},
    FormCase{"[Chr(65)][Chr(382)] [Ord('A')] [Ord('Ž')]", "Až 65 381"},
    FormCase{"[VarToStr(<Polozky.\"Prazdne\">)]|[VarToStr(<Polozky.\"Pocet\">)]", "|3"},
    FormCase{"[ValidInt('12')] [ValidInt('1,5')] [ValidFloat('1,5')] [ValidFloat('x')] [ValidDate('31.1.2024')] [ValidDate('31.2.2024')]", "True False True False True False"},
    FormCase{"[Abs(-3)] [Abs(-2.5)] [Abs(-<Polozky.\"Cena\">)]", "3 2,5 117,5"},
    FormCase{"[Int(7.9)] [Int(-7.9)] [Frac(7.25)] [Trunc(-7.9)] [Trunc(<Polozky.\"Cena\">)]", "7 -7 0,25 -7 117"},
    FormCase{"[Sqrt(16)] [Exp(0)] [Ln(1)] [Round(Pi * 100)] [Round(Pi)] [Sin(0)] [Cos(0)] [Round(ArcTan(1) * 4 * 1000)]", "4 1 0 314 3 0 1 3142"},
    FormCase{"[MinOf(3, 2)] [MaxOf(3, 2)] [MaxOf(<Polozky.\"Pocet\">, 2.5)] [MinOf('b', 'a')]", "2 3 3 a"},
    FormCase{"[Sqrt(-1)] [Ln(0)] [Chr(-1)] [DayOf('x')] [DaysInMonth(2024, 13)] [MinOf(1)]", "[Sqrt(-1)] [Ln(0)] [Chr(-1)] [DayOf('x')] [DaysInMonth(2024, 13)] [MinOf(1)]"}));

INSTANTIATE_TEST_SUITE_P(StayAsWritten, ExpressionFormsTest, ::testing::Values(
    FormCase{"[1 / 0]", "[1 / 0]"},
    FormCase{"['abc' * 2]", "['abc' * 2]"},
    FormCase{"[Neznama(1)]", "[Neznama(1)]"},
    FormCase{"[Copy('abc', 1)]", "[Copy('abc', 1)]"},
    FormCase{"[<Polozky.\"Pocet\"> +]", "[<Polozky.\"Pocet\"> +]"},
    FormCase{"[<Polozky.\"Pocet\"]", "[<Polozky.\"Pocet\"]"},
    FormCase{"['neuzavřeno]", "['neuzavřeno]"},
    FormCase{"[SUM(<Polozky.\"Cena\">, MasterData1)]", "[SUM(<Polozky.\"Cena\">, MasterData1)]"},
    FormCase{"[Nevim]", "[Nevim]"},
    // Beside each error a call that works, which the errors do not stop.
    FormCase{"[StrToInt('x')] [StrToInt('1,5')] [StrToFloat('2.5')] [StrToInt('7')]", "[StrToInt('x')] [StrToInt('1,5')] [StrToFloat('2.5')] 7"},
    FormCase{"[Format('%d', ['x'])] [Format('%d %d', [1])] [Format('%d', 1)] [Format('%d', [1])]", "[Format('%d', ['x'])] [Format('%d %d', [1])] [Format('%d', 1)] 1"},
    FormCase{"[FormatDateTime('dd', 'zítra')] [DateToStr(True)] [Pos('a')] [Pos('a', 'ba')]", "[FormatDateTime('dd', 'zítra')] [DateToStr(True)] [Pos('a')] 2"}));

TEST(ExpressionConditionTest, ValueIsTheGivenValue)
{
    DataLinks links;
    const ExpressionEvaluator evaluator(links, DateTime());
    const struct {
        const char* condition;
        Variant value;
        std::optional<bool> expected;
    } rows[] = {
        {"Value > 100", Variant(Currency::fromUnits(1175000)), true},
        {"Value > 100", Variant(std::int64_t{100}), false},
        {"<Value> < 0", Variant(-0.5), true},
        {"Value = 'A'", Variant("A"), true},
        {"Value = 'A'", Variant(), false},
        {"Value", Variant(true), true},
        // A number holds when it is not zero, as in a data band's filter.
        {"Value + 1", Variant(std::int64_t{1}), true},
        {"Value mod 2", Variant(std::int64_t{4}), false},
        {"Value", Variant(-0.25), true},
        {"Value", Variant(0.0), false},
        {"Value", Variant(Currency::fromUnits(1)), true},
        {"Value", Variant(Currency()), false},
        {"Value", Variant("true"), true},
        {"Value", Variant("1"), false},
        {"Value", Variant(), false},
        {"Value", Variant(DateTime(45000)), false},
        {"Value >", Variant(std::int64_t{1}), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(evaluator.holds(row.condition, row.value), row.expected) << row.condition;
}

} // namespace
