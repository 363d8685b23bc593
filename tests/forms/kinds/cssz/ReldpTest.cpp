// The pension-insurance record sheets "RELDP": the filing of TGenerujRELDP from linked datasets
// made in the test, and the kind in the real main window, offscreen: its set-up, "Uložit"
// against golden files and the published schema, "Email" and the data copy of every sheet's rows.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/cssz/GenerujRELDP.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSource.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/CsszFiling.h"
#include "tests/forms/kinds/DataRows.h"
#include "tests/forms/kinds/KindFiling.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/forms/kinds/SchemaCheck.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using platform::DateTime;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;
using test_support::readBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "reldp";
const fs::path kSchema = fs::path(TEST_FIXTURES) / "xsd" / "ELDP09.xsd";
const std::string kNamespace = "http://schemas.cssz.cz/ELDP09";

// ---------------------------------------------------------------------------------------------
// The generator on linked datasets made in the test.

using kinds_test::Row;
using kinds_test::packet;

std::vector<FieldDef> sheetColumns()
{
    std::vector<FieldDef> fields = {{"Poradi", FieldType::Int32}};
    for (const char* name : {"Rok", "TypELDP", "Okres", "NazevOkresu", "RodneCislo", "Prijmeni", "Jmeno", "Titul",
                             "Ulice", "CP", "PSC", "Obec", "Posta", "Stat", "RPrijmeni", "MistoNar", "VarSym", "ICO",
                             "Firma"})
        fields.push_back({name, FieldType::String, 60});
    for (const char* name : {"DenOpravy", "DenNarozeni", "DenVCOd", "DenVyhotov"})
        fields.push_back({name, FieldType::Date});
    return fields;
}

std::vector<FieldDef> rowColumns()
{
    std::vector<FieldDef> fields = {{"Poradi", FieldType::Int32}, {"Kod", FieldType::String, 10},
                                    {"MalyRozsah", FieldType::Boolean}, {"Od", FieldType::Date},
                                    {"Do", FieldType::Date}, {"Dny", FieldType::Int32}};
    for (int month = 1; month <= 13; ++month)
        fields.push_back({(month < 10 ? "M0" : "M") + std::to_string(month), FieldType::String, 3});
    for (const char* name : {"VymZaklad", "VylDoby", "DobyOdect"})
        fields.push_back({name, FieldType::Currency});
    return fields;
}

Row sheet(std::int64_t poradi) { return {{"Poradi", poradi}}; }

Row item(std::int64_t poradi, const char* kod, double zaklad = 0)
{
    return {{"Poradi", poradi}, {"Kod", kod}, {"VymZaklad", platform::Currency::fromDouble(zaklad)}};
}

// The sheets and their rows linked on "Poradi", as the kind links them.
class GenerujRELDPTest : public ::testing::Test {
protected:
    std::string generate(const std::vector<Row>& sheets, const std::vector<Row>& items,
                         const std::vector<FieldDef>& itemFields = rowColumns())
    {
        listy_.SetIndexFieldNames("Poradi");
        listy_.SetData(packet(sheetColumns(), sheets));
        radky_.SetIndexFieldNames("Poradi");
        odkaz_.SetDataSet(&listy_);
        radky_.SetMasterSource(&odkaz_);
        radky_.SetMasterFields("Poradi");
        radky_.SetData(packet(itemFields, items));
        forms::TGenerujRELDP generator;
        generator.SetDataSetRELDP(&listy_);
        generator.SetDataSetRadkyRELDP(&radky_);
        generator.Generuj();
        generator.Uloz(path_.string());
        return readBytes(path_);
    }

    platform::XmlDocument saved() const { return platform::XmlDocument::load(path_.string()); }

    // The attribute of every element of that name below the path, in order.
    std::vector<std::string> attributes(const std::string& attribute, const std::vector<std::string>& path) const
    {
        const platform::XmlDocument document = saved();
        std::vector<std::string> found;
        for (const platform::XmlElement& eldp : document.root()->children()) {
            std::vector<platform::XmlElement> level = {eldp};
            for (const std::string& step : path) {
                std::vector<platform::XmlElement> next;
                for (const platform::XmlElement& element : level)
                    for (const platform::XmlElement& child : element.children())
                        if (child.name() == step)
                            next.push_back(child);
                level = next;
            }
            for (const platform::XmlElement& element : level)
                found.push_back(element.attribute(attribute).value_or("?"));
        }
        return found;
    }

    platform::ClientDataSet listy_;
    platform::ClientDataSet radky_;
    platform::DataSource odkaz_;
    const test_support::TempFolder folder_;
    const fs::path path_ = folder_.path() / "RELDP.xml";
};

struct ValueCase {
    const char* label;
    Row sheet;  // "Poradi" 1 added
    Row item;   // "Poradi" 1 added
    std::vector<std::string> path;  // below "eldp09"
    const char* attribute;
    std::string value;
};

void PrintTo(const ValueCase& row, std::ostream* out) { *out << row.label; }

class ReldpValueTest : public GenerujRELDPTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ReldpValueTest, ValueAsTheTablesSay)
{
    Row master = GetParam().sheet;
    master["Poradi"] = std::int64_t{1};
    Row detail = GetParam().item;
    detail["Poradi"] = std::int64_t{1};
    generate({master}, {detail});
    const platform::XmlDocument document = saved();
    EXPECT_EQ(kinds_test::attributeAt(*document.root()->child("eldp09"), GetParam().path, GetParam().attribute),
              GetParam().value);
}

const DateTime kDay = DateTime::encodeDate(2024, 2, 29);
const platform::Currency kTwelveAndHalf = platform::Currency::fromDouble(12.5);

INSTANTIATE_TEST_SUITE_P(
    Rows, ReldpValueTest,
    ::testing::Values(
        ValueCase{"YearAsItIs", {{"Rok", "2019"}}, {}, {}, "yer", "2019"},
        ValueCase{"DistrictWithoutLeadingZero", {{"Okres", "0100"}}, {}, {}, "dep", "100"},
        ValueCase{"DistrictNameTrimmed", {{"NazevOkresu", "  Zlín "}}, {}, {}, "nam", "Zlín"},
        ValueCase{"TypeWithItsBlanks", {{"TypELDP", " 1 "}}, {}, {}, "typ", " 1 "},
        ValueCase{"ZeroCorrectionDate", {}, {}, {}, "dre", ""},
        ValueCase{"CorrectionDate", {{"DenOpravy", kDay}}, {}, {}, "dre", "2024-02-29"},
        ValueCase{"SequenceFromPoradi", {}, {}, {}, "sqnr", "1"},
        ValueCase{"BirthNumberKeepsZeros", {{"RodneCislo", " 0051011234 "}}, {}, {"client"}, "bno", "0051011234"},
        ValueCase{"PostCodeOfZerosEmpty", {{"PSC", "00000"}}, {}, {"client", "adr"}, "pnu", ""},
        ValueCase{"CompanyNumberLosesZeros", {{"ICO", "00025123"}}, {}, {"comp"}, "id", "25123"},
        ValueCase{"SymbolLosesZeros", {{"VarSym", " 0099 "}}, {}, {"comp"}, "vs", "99"},
        ValueCase{"ZeroBirthDate", {}, {}, {"client", "birth"}, "dat", ""},
        ValueCase{"IssueDate", {{"DenVyhotov", kDay}}, {}, {"comp"}, "cre", "2024-02-29"},
        ValueCase{"TitleEmpty", {}, {}, {"client", "name"}, "tit", ""},
        ValueCase{"ZeroAmountEmpty", {}, {{"VymZaklad", platform::Currency{}}}, {"items", "t1"}, "inc", ""},
        ValueCase{"TwelveAndAHalf", {}, {{"VylDoby", kTwelveAndHalf}}, {"items", "t1"}, "dex", "12,5"},
        ValueCase{"NegativeAmount", {}, {{"DobyOdect", platform::Currency::fromDouble(-3.25)}}, {"items", "t1"}, "dar", "-3,25"},
        ValueCase{"SumOfTwelveAndAHalf", {}, {{"VylDoby", kTwelveAndHalf}}, {"items"}, "sdex", "12,5"},
        ValueCase{"ZeroSumEmpty", {}, {}, {"items"}, "sinc", ""},
        ValueCase{"DaysZeroEmpty", {}, {{"Dny", std::int64_t{0}}}, {"items", "t1"}, "din", ""},
        ValueCase{"Days", {}, {{"Dny", std::int64_t{31}}}, {"items", "t1"}, "din", "31"},
        ValueCase{"CodeWithoutZeros", {}, {{"Kod", " 01 "}}, {"items", "t1"}, "cod", "1"},
        ValueCase{"MonthTrimmed", {}, {{"M07", " x"}}, {"items", "t1"}, "m7", "x"},
        ValueCase{"MonthZeroEmpty", {}, {{"M13", "0"}}, {"items", "t1"}, "m13", ""},
        ValueCase{"SmallScope", {}, {{"MalyRozsah", true}}, {"items", "t1"}, "sre", "A"},
        ValueCase{"NoSmallScope", {}, {}, {"items", "t1"}, "sre", "N"},
        ValueCase{"RowFrom", {}, {{"Od", kDay}}, {"items", "t1"}, "fro", "2024-02-29"},
        ValueCase{"RowZeroTo", {}, {}, {"items", "t1"}, "to", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujRELDPTest, SheetsInPoradiOrderRowsNumberedWithinEachSheet)
{
    generate({sheet(2), sheet(9), sheet(1)},
             {item(1, "a", 100), item(2, "b", 1), item(1, "c", 200), item(2, "d", 2), item(1, "e", 300)});
    EXPECT_EQ(attributes("sqnr", {}), (std::vector<std::string>{"1", "2", "9"}));
    EXPECT_EQ(attributes("coun", {"items"}), (std::vector<std::string>{"3", "2", ""}));
    EXPECT_EQ(attributes("sinc", {"items"}), (std::vector<std::string>{"600", "3", ""}));
    EXPECT_EQ(attributes("row", {"items", "t1"}), (std::vector<std::string>{"1", "2", "3", "1", "2"}));
    EXPECT_EQ(attributes("cod", {"items", "t1"}), (std::vector<std::string>{"a", "c", "e", "b", "d"}));
}

TEST_F(GenerujRELDPTest, SheetWithoutRowsHasFourEmptySums)
{
    EXPECT_NE(generate({sheet(1)}, {item(2, "x", 5)}).find("    <items coun=\"\" sdex=\"\" sinc=\"\" sdar=\"\"/>\n"),
              std::string::npos);
}

TEST_F(GenerujRELDPTest, SumsAreExactAndPairedWithTheirColumns)
{
    Row first = item(1, "1");
    first["VymZaklad"] = platform::Currency::fromDouble(0.1);
    first["VylDoby"] = platform::Currency::fromDouble(1000000000.0001);
    first["DobyOdect"] = platform::Currency::fromDouble(7);
    Row second = item(1, "1");
    second["VymZaklad"] = platform::Currency::fromDouble(0.2);
    second["VylDoby"] = platform::Currency::fromDouble(0.0002);
    const std::string filing = generate({sheet(1)}, {first, second});
    EXPECT_NE(filing.find("<items coun=\"2\" sdex=\"1000000000,0003\" sinc=\"0,3\" sdar=\"7\">"), std::string::npos)
        << filing;
    EXPECT_NE(filing.find("inc=\"0,1\" dex=\"1000000000,0001\" dar=\"7\"/>"), std::string::npos) << filing;
}

TEST_F(GenerujRELDPTest, EmptySheetsGiveTheRootAlone)
{
    EXPECT_EQ(generate({}, {item(1, "1")}), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                                            "<RELDP xmlns=\"http://schemas.cssz.cz/ELDP09\" version=\"2009,1\"/>\n");
}

TEST_F(GenerujRELDPTest, MissingColumnFailsTheFiling)
{
    std::vector<FieldDef> fields = rowColumns();
    fields.pop_back();
    try {
        generate({sheet(1)}, {item(1, "1")}, fields);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Pole 'DobyOdect' nebylo nalezeno");
    }
    EXPECT_FALSE(fs::exists(path_));
}

// ---------------------------------------------------------------------------------------------
// The kind in the main window.

const kinds_test::FilingKind kReldp = {
    .kind = "RELDP",
    .ini = "reldp.ini",
    .keys = {"EvListy", "RadkyEL"},
    .fixtures = kFixtures,
    .sets = {{"sada1", ""}, {"sada2", ""}},
    .title = "Evidenční list",
    .golden = "RELDP.golden.xml",
    .savedAs = "evidenční list.xml",
    .nameSpace = kNamespace,
};

using kinds_test::KindSaveTest;
using kinds_test::KindTitleTest;
using ::testing::ValuesIn;

INSTANTIATE_TEST_SUITE_P(Reldp, KindTitleTest, ValuesIn(kinds_test::inEveryMode(kReldp)), kinds_test::modeName);
INSTANTIATE_TEST_SUITE_P(Reldp, KindSaveTest, ValuesIn(kinds_test::inEverySet(kReldp)), kinds_test::setName);

class ReldpTest : public kinds_test::FilingKindTest {
protected:
    ReldpTest() : FilingKindTest(kReldp) {}

    // The lines that xmllint writes when it validates the file against the schema.
    std::vector<std::string> schemaComplaints(const fs::path& filing) const
    {
        const test_support::ToolResult lint = kinds_test::checkSchema(kSchema, filing);
        EXPECT_NE(lint.status, 0);
        return test_support::splitLines(lint.out + lint.err);
    }
};

TEST_F(ReldpTest, SchemaNamesTheNamespaceWritten)
{
    const platform::XmlDocument schema = platform::XmlDocument::load(kSchema.string());
    EXPECT_EQ(schema.root()->attribute("targetNamespace"), kNamespace);
}

// The first set holds data the schema allows: its only complaint is the attribute "tco" of
// each sheet, which the filing does not write.
TEST_F(ReldpTest, SchemaMissesOnlyTheAttributeTcoOfEachSheet)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1"));
    showAndActivate(window);
    save(window, "reldp.xml");
    const std::string filing = file("reldp.xml").string();
    const std::string tco = ": element eldp09: Schemas validity error : Element '{http://schemas.cssz.cz/ELDP09}eldp09': "
                            "The attribute 'tco' is required but missing.";
    EXPECT_EQ(schemaComplaints(filing),
              (std::vector<std::string>{filing + ":3" + tco, filing + ":16" + tco, filing + " fails to validate"}));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ReldpTest, EmailMailsTheFilingNamedAfterTheKey)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("sada1"), "RELDP.xml");
    const test_support::ComposeCall compose = {"", "Evidenční list důchodového pojištění",
                                               "V příloze posílám RELDP v elektronické podobě",
                                               {kinds_test::besideProgram("RELDP.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / "sada1" / "RELDP.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

// The copy of the rows holds every sheet's rows and the rows of no sheet, in order of "Poradi",
// not only the rows of the sheet the link last showed; the filing is the same afterwards.
TEST_F(ReldpTest, CopyWritesEverySheetAndEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada2", {}, true));
    showAndActivate(window);
    copyData(window);
    EXPECT_EQ(kinds_test::rowsOf(copyOf("EvListy"), {"Poradi", "Rok"}),
              (std::vector<std::vector<std::string>>{{"3", " 2020 "}, {"4", "2021"}, {"5", "2019"}}));
    EXPECT_EQ(kinds_test::rowsOf(copyOf("RadkyEL"), {"Poradi", "Kod", "Dny"}),
              (std::vector<std::vector<std::string>>{{"4", "1", "365"}, {"4", "1", "10"}, {"5", "000", "0"},
                                                     {"5", "2", "31"}, {"5", "3", "1"}, {"5", "4", "2"},
                                                     {"9", "9", "5"}}));
    EXPECT_EQ(kinds_test::fieldsOf(copyOf("RadkyEL")), kinds_test::fieldsOf(dataOf("RadkyEL")));
    EXPECT_EQ(save(window, "reldp.xml"), readBytes(kFixtures / "sada2" / "RELDP.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(ReldpTest, MissingColumnIsAnErrorAndNothingIsSaved)
{
    const fs::path rows = file("BezKodu.xml");
    std::vector<FieldDef> fields = rowColumns();
    fields.erase(fields.begin() + 1);
    platform::writePacketFile(rows.string(), packet(fields, {{{"Poradi", std::int64_t{1}}}}));
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"RadkyEL", rows}}));
    showAndActivate(window);
    EXPECT_EQ(failedSave(window, "reldp.xml"), "Pole 'Kod' nebylo nalezeno (soubor " + dataOf("RadkyEL").string() + ")");
    EXPECT_FALSE(fs::exists(file("reldp.xml")));
}

} // namespace
