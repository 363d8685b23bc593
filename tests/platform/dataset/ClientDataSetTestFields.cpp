#include "platform/dataset/Field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ClientDataSetTestSupport.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/format/ConvertError.h"
#include "tests/support/TempFolder.h"

using dataset_test::dataSetError;
using dataset_test::def;
using platform::Bytes;
using platform::ClientDataSet;
using platform::Currency;
using platform::DataPacket;
using platform::DateTime;
using platform::Field;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

namespace {

const DateTime kMay9 = DateTime::encodeDate(2024, 5, 9);
const DateTime kMay9Afternoon = DateTime::combine(kMay9, DateTime::encodeTime(14, 30, 0));

// A one-row dataset holding the value in a column "Pole" of the definition.
class OneValue {
public:
    OneValue(FieldDef column, Variant value)
    {
        column.name = "Pole";
        dataSet_.SetData({{column}, {{std::move(value)}}});
    }

    Field& field() { return dataSet_.FieldByName("Pole"); }
    ClientDataSet& dataSet() { return dataSet_; }

private:
    ClientDataSet dataSet_;
};

struct TextCase {
    const char* name;
    FieldDef column;
    Variant value;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class AsString : public testing::TestWithParam<TextCase> {};

TEST_P(AsString, FollowsCzechProfile)
{
    OneValue one(GetParam().column, GetParam().value);
    EXPECT_EQ(one.field().AsString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    All, AsString,
    testing::Values(
        TextCase{"String", def("", FieldType::String, 20), Variant("Příliš žluťoučký"), "Příliš žluťoučký"},
        TextCase{"WideString", def("", FieldType::WideString, 20), Variant("Ωμέγα €"), "Ωμέγα €"},
        TextCase{"Memo", def("", FieldType::Memo), Variant("řádek\r\ndruhý"), "řádek\r\ndruhý"},
        TextCase{"WideMemo", def("", FieldType::WideMemo), Variant("日本"), "日本"},
        TextCase{"Int8", def("", FieldType::Int8), Variant(std::int64_t{-128}), "-128"},
        TextCase{"Int16", def("", FieldType::Int16), Variant(std::int64_t{32767}), "32767"},
        TextCase{"Int32", def("", FieldType::Int32), Variant(std::int64_t{-2147483648LL}), "-2147483648"},
        TextCase{"Int64", def("", FieldType::Int64), Variant(std::int64_t{5000000000LL}), "5000000000"},
        TextCase{"UInt8", def("", FieldType::UInt8), Variant(std::int64_t{255}), "255"},
        TextCase{"UInt16", def("", FieldType::UInt16), Variant(std::int64_t{65535}), "65535"},
        TextCase{"UInt32", def("", FieldType::UInt32), Variant(std::int64_t{4294967295LL}), "4294967295"},
        TextCase{"AutoInc", def("", FieldType::AutoInc), Variant(std::int64_t{7}), "7"},
        TextCase{"BooleanTrue", def("", FieldType::Boolean), Variant(true), "True"},
        TextCase{"BooleanFalse", def("", FieldType::Boolean), Variant(false), "False"},
        TextCase{"Float", def("", FieldType::Float), Variant(1250.5), "1250,5"},
        TextCase{"FloatThird", def("", FieldType::Float), Variant(1.0 / 3), "0,333333333333333"},
        TextCase{"FloatLarge", def("", FieldType::Float), Variant(1e20), "1E20"},
        TextCase{"FloatWhole", def("", FieldType::Float), Variant(-12.0), "-12"},
        TextCase{"Currency", def("", FieldType::Currency), Variant(Currency::fromUnits(12'505'000)), "1250,5"},
        TextCase{"CurrencyCents", def("", FieldType::Currency), Variant(Currency::fromUnits(-1)), "-0,0001"},
        TextCase{"Bcd", def("", FieldType::Bcd, 4), Variant(Currency::fromUnits(12'345)), "1,2345"},
        TextCase{"BcdWhole", def("", FieldType::Bcd, 2), Variant(Currency::fromInt(100)), "100"},
        TextCase{"Date", def("", FieldType::Date), Variant(kMay9), "09.05.2024"},
        TextCase{"Time", def("", FieldType::Time), Variant(DateTime::encodeTime(9, 5, 7)), "9:05:07"},
        TextCase{"TimeMidnight", def("", FieldType::Time), Variant(DateTime()), "0:00:00"},
        TextCase{"DateTime", def("", FieldType::DateTime), Variant(kMay9Afternoon), "09.05.2024 14:30:00"},
        TextCase{"DateTimeMidnight", def("", FieldType::DateTime), Variant(kMay9), "09.05.2024"},
        TextCase{"NullString", def("", FieldType::String, 5), Variant(), ""},
        TextCase{"NullInt", def("", FieldType::Int32), Variant(), ""},
        TextCase{"NullFloat", def("", FieldType::Float), Variant(), ""},
        TextCase{"NullBoolean", def("", FieldType::Boolean), Variant(), ""},
        TextCase{"NullDate", def("", FieldType::Date), Variant(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AsStringBytes, KeepsEveryByte)
{
    const std::string bytes("\x00\x01\xFF", 3);
    OneValue one(def("", FieldType::Bytes), Variant(Bytes{bytes}));
    EXPECT_EQ(one.field().AsString(), bytes);
}

class NullReads : public testing::TestWithParam<FieldType> {};

TEST_P(NullReads, GiveEmptyValues)
{
    OneValue one(def("", GetParam(), GetParam() == FieldType::String ? 10 : 0), Variant());
    Field& field = one.field();
    EXPECT_TRUE(field.IsNull());
    EXPECT_EQ(field.Value(), Variant());
    EXPECT_EQ(field.AsString(), "");
    EXPECT_EQ(field.AsInteger(), 0);
    EXPECT_EQ(field.AsLargeInt(), 0);
    EXPECT_FALSE(field.AsBoolean());
    EXPECT_EQ(field.AsCurrency(), Currency());
    EXPECT_EQ(field.AsDateTime(), DateTime());
    EXPECT_EQ(field.AsFloat(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(All, NullReads,
                         testing::Values(FieldType::String, FieldType::Int32, FieldType::Boolean, FieldType::Float,
                                         FieldType::Currency, FieldType::Date, FieldType::Bytes));

// A typed read of a stored value: the expected result, or the expected error message.
struct ReadCase {
    const char* name;
    FieldDef column;
    Variant value;
    std::function<Variant(Field&)> read;
    Variant expected;
    std::string error;  // empty: the read succeeds
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

Variant asInteger(Field& f)
{
    return std::int64_t{f.AsInteger()};
}

Variant asLargeInt(Field& f)
{
    return f.AsLargeInt();
}

Variant asBoolean(Field& f)
{
    return f.AsBoolean();
}

Variant asCurrency(Field& f)
{
    return f.AsCurrency();
}

Variant asDateTime(Field& f)
{
    return f.AsDateTime();
}

Variant asFloat(Field& f)
{
    return f.AsFloat();
}

std::string cannot(const char* text, const char* target)
{
    return std::string("Hodnotu '") + text + "' pole 'Pole' nelze převést na " + target;
}

class TypedRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TypedRead, ConvertsOrNamesFieldAndText)
{
    const ReadCase& c = GetParam();
    OneValue one(c.column, c.value);
    if (c.error.empty())
        EXPECT_EQ(c.read(one.field()), c.expected);
    else
        EXPECT_EQ(dataSetError([&] { c.read(one.field()); }), c.error);
}

const FieldDef kText = def("", FieldType::String, 30);

INSTANTIATE_TEST_SUITE_P(
    FromText, TypedRead,
    testing::Values(
        ReadCase{"Integer", kText, Variant("42"), asInteger, Variant(std::int64_t{42}), ""},
        ReadCase{"IntegerHex", kText, Variant("$10"), asInteger, Variant(std::int64_t{16}), ""},
        ReadCase{"IntegerWord", kText, Variant("abc"), asInteger, {}, cannot("abc", "celé číslo")},
        ReadCase{"IntegerDecimal", kText, Variant("1,5"), asInteger, {}, cannot("1,5", "celé číslo")},
        ReadCase{"IntegerTooLarge", kText, Variant("2147483648"), asInteger, {}, cannot("2147483648", "celé číslo")},
        ReadCase{"IntegerEmpty", kText, Variant(""), asInteger, Variant(std::int64_t{0}), ""},
        ReadCase{"LargeInt", kText, Variant("5000000000"), asLargeInt, Variant(std::int64_t{5000000000LL}), ""},
        ReadCase{"BooleanT", kText, Variant("True"), asBoolean, Variant(true), ""},
        ReadCase{"BooleanLowerY", kText, Variant("yes"), asBoolean, Variant(true), ""},
        ReadCase{"BooleanF", kText, Variant("False"), asBoolean, Variant(false), ""},
        ReadCase{"BooleanLowerN", kText, Variant("ne"), asBoolean, Variant(false), ""},
        ReadCase{"BooleanAno", kText, Variant("Ano"), asBoolean, {}, cannot("Ano", "logickou hodnotu")},
        ReadCase{"BooleanDigit", kText, Variant("1"), asBoolean, {}, cannot("1", "logickou hodnotu")},
        ReadCase{"Currency", kText, Variant("1250,5"), asCurrency, Variant(Currency::fromUnits(12'505'000)), ""},
        ReadCase{"CurrencyDot", kText, Variant("12.5"), asCurrency, {}, cannot("12.5", "hodnotu typu měna")},
        ReadCase{"Float", kText, Variant("2,5"), asFloat, Variant(2.5), ""},
        ReadCase{"FloatExponent", kText, Variant("-1,5E3"), asFloat, Variant(-1500.0), ""},
        ReadCase{"FloatDot", kText, Variant("2.5"), asFloat, {}, cannot("2.5", "reálné číslo")},
        ReadCase{"Date", kText, Variant("9.5.2024"), asDateTime, Variant(kMay9), ""},
        ReadCase{"DateAndTime", kText, Variant("09.05.2024 14:30"), asDateTime, Variant(kMay9Afternoon), ""},
        ReadCase{"DateImpossible", kText, Variant("31.4.2024"), asDateTime, {}, cannot("31.4.2024", "datum a čas")},
        ReadCase{"DateIso", kText, Variant("2024-05-09"), asDateTime, {}, cannot("2024-05-09", "datum a čas")}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    FromOtherTypes, TypedRead,
    testing::Values(
        ReadCase{"Int64TooLargeForInteger", def("", FieldType::Int64), Variant(std::int64_t{5000000000LL}), asInteger, {},
                 cannot("5000000000", "celé číslo")},
        ReadCase{"Int64AsLargeInt", def("", FieldType::Int64), Variant(std::int64_t{-5000000000LL}), asLargeInt,
                 Variant(std::int64_t{-5000000000LL}), ""},
        ReadCase{"UInt32AsInteger", def("", FieldType::UInt32), Variant(std::int64_t{4294967295LL}), asInteger, {},
                 cannot("4294967295", "celé číslo")},
        ReadCase{"FloatHalfToEven", def("", FieldType::Float), Variant(2.5), asInteger, Variant(std::int64_t{2}), ""},
        ReadCase{"FloatHalfUp", def("", FieldType::Float), Variant(3.5), asInteger, Variant(std::int64_t{4}), ""},
        ReadCase{"CurrencyAsInteger", def("", FieldType::Currency), Variant(Currency::fromUnits(126'000)), asInteger,
                 Variant(std::int64_t{13}), ""},
        ReadCase{"BooleanAsInteger", def("", FieldType::Boolean), Variant(true), asInteger, {}, cannot("True", "celé číslo")},
        ReadCase{"IntegerAsBoolean", def("", FieldType::Int32), Variant(std::int64_t{1}), asBoolean, {},
                 cannot("1", "logickou hodnotu")},
        ReadCase{"FloatAsCurrency", def("", FieldType::Float), Variant(0.1), asCurrency, Variant(Currency::fromUnits(1000)), ""},
        ReadCase{"IntegerAsCurrency", def("", FieldType::Int16), Variant(std::int64_t{-3}), asCurrency,
                 Variant(Currency::fromInt(-3)), ""},
        ReadCase{"BcdAsFloat", def("", FieldType::Bcd, 2), Variant(Currency::fromUnits(12'500)), asFloat, Variant(1.25), ""},
        ReadCase{"DateAsFloatIsDayNumber", def("", FieldType::Date), Variant(kMay9), asFloat, Variant(45421.0), ""},
        ReadCase{"DateTimeAsFloat", def("", FieldType::DateTime), Variant(DateTime(45421.75)), asFloat, Variant(45421.75), ""},
        ReadCase{"BooleanAsFloat", def("", FieldType::Boolean), Variant(false), asFloat, {}, cannot("False", "reálné číslo")},
        ReadCase{"BooleanAsDate", def("", FieldType::Boolean), Variant(true), asDateTime, {}, cannot("True", "datum a čas")},
        ReadCase{"MemoAsInteger", def("", FieldType::Memo), Variant("12"), asInteger, Variant(std::int64_t{12}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A write into a field of the definition during an edit: the value it then holds, or the error.
struct WriteCase {
    const char* name;
    FieldDef column;
    std::function<void(Field&)> write;
    Variant held;
    std::string error;  // empty: the write succeeds
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class TypedWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(TypedWrite, ConvertsToFieldType)
{
    const WriteCase& c = GetParam();
    OneValue one(c.column, Variant());
    one.dataSet().Edit();
    if (c.error.empty()) {
        c.write(one.field());
        one.dataSet().Post();
        EXPECT_EQ(one.field().Value(), c.held);
    } else {
        EXPECT_EQ(dataSetError([&] { c.write(one.field()); }), c.error);
        EXPECT_TRUE(one.field().IsNull());
    }
}

std::function<void(Field&)> text(const char* value)
{
    return [value](Field& f) { f.SetAsString(value); };
}

INSTANTIATE_TEST_SUITE_P(
    All, TypedWrite,
    testing::Values(
        WriteCase{"TextIntoInteger", def("", FieldType::Int32), text("-12"), Variant(std::int64_t{-12}), ""},
        WriteCase{"WordIntoInteger", def("", FieldType::Int32), text("dvanáct"), {}, cannot("dvanáct", "celé číslo")},
        WriteCase{"EmptyTextClearsInteger", def("", FieldType::Int32), text(""), Variant(), ""},
        WriteCase{"TooLargeForInt8", def("", FieldType::Int8), [](Field& f) { f.SetAsInteger(128); }, {},
                  cannot("128", "celé číslo")},
        WriteCase{"NegativeIntoUInt16", def("", FieldType::UInt16), [](Field& f) { f.SetAsInteger(-1); }, {},
                  cannot("-1", "celé číslo")},
        WriteCase{"LargeIntoUInt32", def("", FieldType::UInt32), text("4294967295"), Variant(std::int64_t{4294967295LL}), ""},
        WriteCase{"FloatIntoInteger", def("", FieldType::Int32), [](Field& f) { f.SetAsFloat(7.5); },
                  Variant(std::int64_t{8}), ""},
        WriteCase{"TextIntoBoolean", def("", FieldType::Boolean), text("N"), Variant(false), ""},
        WriteCase{"TextIntoFloat", def("", FieldType::Float), text("0,25"), Variant(0.25), ""},
        WriteCase{"FloatIntoCurrencyIsExact", def("", FieldType::Currency), [](Field& f) { f.SetAsFloat(0.1); },
                  Variant(Currency::fromUnits(1000)), ""},
        WriteCase{"TextIntoCurrency", def("", FieldType::Currency), text("-0,5"), Variant(Currency::fromUnits(-5000)), ""},
        WriteCase{"TextIntoBcd", def("", FieldType::Bcd, 2), text("x"), {}, cannot("x", "hodnotu typu měna")},
        WriteCase{"DateKeepsDayOnly", def("", FieldType::Date), [](Field& f) { f.SetAsDateTime(kMay9Afternoon); },
                  Variant(kMay9), ""},
        WriteCase{"TimeKeepsTimeOnly", def("", FieldType::Time), [](Field& f) { f.SetAsDateTime(kMay9Afternoon); },
                  Variant(DateTime::encodeTime(14, 30, 0)), ""},
        WriteCase{"TextIntoDateTime", def("", FieldType::DateTime), text("9.5.2024 14:30:00"), Variant(kMay9Afternoon), ""},
        WriteCase{"TextIntoTime", def("", FieldType::Time), text("14:30"), Variant(DateTime::encodeTime(14, 30, 0)), ""},
        WriteCase{"DateOutOfRange", def("", FieldType::DateTime), [](Field& f) { f.SetAsFloat(1e7); }, {},
                  cannot("10000000", "datum a čas")},
        WriteCase{"TextIntoBytes", def("", FieldType::Bytes), text("ab"), Variant(Bytes{"ab"}), ""},
        WriteCase{"NumberIntoString", def("", FieldType::String, 10), [](Field& f) { f.SetAsFloat(2.5); },
                  Variant("2,5"), ""},
        WriteCase{"StringCutToSize", def("", FieldType::String, 5), text("abcdefgh"), Variant("abcde"), ""},
        WriteCase{"StringCutKeepsCzechLetters", def("", FieldType::String, 7), text("Žluťoučký kůň"),
                  Variant("Žluťouč"), ""},
        WriteCase{"StringOutside1250", def("", FieldType::String, 10), text("α+Ω=€"), Variant("?+?=€"), ""},
        WriteCase{"MemoOutside1250NotCut", def("", FieldType::Memo), text("řádek α řádek"), Variant("řádek ? řádek"), ""},
        WriteCase{"WideStringCutToSize", def("", FieldType::WideString, 3), text("αβγδ"), Variant("αβγ"), ""},
        WriteCase{"WideStringCutBeforeSurrogatePair", def("", FieldType::WideString, 3), text("ab😀c"), Variant("ab"), ""},
        WriteCase{"ClearEmptiesField", def("", FieldType::String, 5), [](Field& f) { f.SetAsString("x"); f.Clear(); },
                  Variant(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldNames, AreMatchedWithoutAsciiCase)
{
    ClientDataSet dataSet;
    dataSet.SetData({{def("Castka", FieldType::Currency), def("Poradi", FieldType::Int32)},
                     {{Variant(Currency::fromInt(5)), Variant(std::int64_t{1})}}});
    EXPECT_EQ(&dataSet.FieldByName("castka"), dataSet.Fields()[0]);
    EXPECT_EQ(&dataSet.FieldByName("PORADI"), dataSet.Fields()[1]);
    EXPECT_EQ(dataSet.FindField("pOrAdI"), dataSet.Fields()[1]);
    EXPECT_EQ(dataSet.FindField("Poradi "), nullptr);
    EXPECT_EQ(dataSet.FindField("Částka"), nullptr);
    EXPECT_EQ(dataSetError([&] { dataSet.FieldByName("Cástka"); }), "Pole 'Cástka' nebylo nalezeno");
    EXPECT_EQ(dataSetError([&] { dataSet.FieldByName("Dny"); }), "Pole 'Dny' nebylo nalezeno");
}

TEST(FieldNames, DescribeTheColumn)
{
    ClientDataSet dataSet;
    dataSet.SetData({{def("Kod", FieldType::String, 4), def("Castka", FieldType::Bcd, 2)}, {}});
    const Field& kod = dataSet.FieldByName("kod");
    EXPECT_EQ(kod.FieldName(), "Kod");
    EXPECT_EQ(kod.DataType(), FieldType::String);
    EXPECT_EQ(kod.Size(), 4);
    EXPECT_FALSE(kod.Calculated());
    EXPECT_EQ(dataSet.FieldByName("Castka").Index(), 1);
    EXPECT_EQ(&kod.DataSet(), &dataSet);
}

TEST(LoadedValues, AreHeldAsTheColumnHoldsThem)
{
    // A packet may carry a value in another form than the column keeps it.
    ClientDataSet dataSet;
    dataSet.SetData({{def("Kod", FieldType::String, 3), def("Castka", FieldType::Currency), def("Den", FieldType::Date)},
                     {{Variant("ABCDE"), Variant(0.1), Variant(kMay9Afternoon)}}});
    EXPECT_EQ(dataSet.FieldByName("Kod").Value(), Variant("ABC"));
    EXPECT_EQ(dataSet.FieldByName("Castka").Value(), Variant(Currency::fromUnits(1000)));
    EXPECT_EQ(dataSet.FieldByName("Den").Value(), Variant(kMay9));
}

TEST(LoadedValues, ThatDoNotFitFailTheOpen)
{
    ClientDataSet dataSet;
    EXPECT_EQ(dataSetError([&] {
                  dataSet.SetData({{def("Dny", FieldType::Int16)}, {{Variant("abc")}}});
              }),
              "Hodnotu 'abc' pole 'Dny' nelze převést na celé číslo");
    EXPECT_FALSE(dataSet.Active());
}

// The errors about a field of a dataset read from a file name the file; those of a dataset
// without a file stay as they were.
struct FieldErrorCase {
    const char* name;
    bool fromFile;
    std::function<void(ClientDataSet&)> action;
    std::string expected;  // "@" stands for the file
};

void PrintTo(const FieldErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldErrors : public testing::TestWithParam<FieldErrorCase> {};

// The message of the DataSetError or ConvertError that the call raises, or "<no error>".
std::string fieldError(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::DataSetError& error) {
        return std::string("DataSetError: ") + error.what();
    } catch (const platform::ConvertError& error) {
        return std::string("ConvertError: ") + error.what();
    }
    return "<no error>";
}

TEST_P(FieldErrors, NameTheFieldAndTheFile)
{
    const FieldErrorCase& c = GetParam();
    const DataPacket rows{{def("Kod", FieldType::String, 10), def("Castka", FieldType::Currency)},
                          {{Variant("x1"), Variant(Currency::fromInt(900000000000000))},
                           {Variant("1.5"), Variant(Currency::fromInt(900000000000000))}}};
    const test_support::TempFolder folder;
    const std::string path = (folder.path() / "Radky.xml").string();
    ClientDataSet dataSet;
    if (c.fromFile) {
        platform::writePacketFile(path, rows);
        dataSet.SetFileName(path);
        dataSet.Open();
    } else {
        dataSet.SetData(rows);
    }
    std::string expected = c.expected;
    if (const auto at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, path);
    EXPECT_EQ(fieldError([&] { c.action(dataSet); }), expected);
}

void sumCastka(ClientDataSet& dataSet)
{
    Currency sum;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        dataSet.FieldByName("Castka").AddTo(sum);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FieldErrors,
    testing::Values(
        FieldErrorCase{"MissingField", true, [](ClientDataSet& d) { d.FieldByName("Zaklad"); },
                       "DataSetError: Pole 'Zaklad' nebylo nalezeno (soubor @)"},
        FieldErrorCase{"TextNotAnAmount", true, [](ClientDataSet& d) { d.FieldByName("Kod").AsCurrency(); },
                       "DataSetError: Hodnotu 'x1' pole 'Kod' nelze převést na hodnotu typu měna (soubor @)"},
        FieldErrorCase{"SetTextIntoAmount", true,
                       [](ClientDataSet& d) {
                           d.Edit();
                           d.FieldByName("Castka").SetAsString("abc");
                       },
                       "DataSetError: Hodnotu 'abc' pole 'Castka' nelze převést na hodnotu typu měna (soubor @)"},
        FieldErrorCase{"SumPastTheCurrency", true, sumCastka,
                       "ConvertError: Přetečení hodnoty typu měna (pole 'Castka', soubor @)"},
        FieldErrorCase{"MissingFieldWithoutFile", false, [](ClientDataSet& d) { d.FieldByName("Zaklad"); },
                       "DataSetError: Pole 'Zaklad' nebylo nalezeno"},
        FieldErrorCase{"SumPastTheCurrencyWithoutFile", false, sumCastka,
                       "ConvertError: Přetečení hodnoty typu měna (pole 'Castka')"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldSum, AddsTheAmountsExactly)
{
    ClientDataSet dataSet;
    dataSet.SetData({{def("Castka", FieldType::Currency)},
                     {{Variant(Currency::fromUnits(1))}, {Variant()}, {Variant(Currency::fromUnits(-30001))}}});
    Currency sum = Currency::fromInt(3);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        dataSet.FieldByName("Castka").AddTo(sum);
    EXPECT_EQ(sum, Currency::fromUnits(0));
}

} // namespace
