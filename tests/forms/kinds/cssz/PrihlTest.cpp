// The employee registration "Prihl": the filing "ONZ" of TGenerujPrihl from datasets made in
// the test, and the kind in the real main window, offscreen: its set-up, "Uložit" against
// golden files, "Email" and the data copy.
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
#include "forms/kinds/cssz/GenerujPrihl.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/xml/XmlDocument.h"
#include "tests/forms/kinds/CsszFiling.h"
#include "tests/forms/kinds/DataRows.h"
#include "tests/forms/kinds/KindFiling.h"
#include "tests/forms/kinds/KindWindow.h"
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

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "prihl";
const std::string kNamespace = "http://schemas.cssz.cz/ONZ2009";

// ---------------------------------------------------------------------------------------------
// The generator on datasets made in the test.

// The values of one row by column; a column not named is NULL.
using kinds_test::Row;
using kinds_test::packet;

const std::vector<const char*> kTextColumns = {
    "Okres", "Akce", "DuchodTyp", "ZdrPoj", "NazevSNP", "NazevMNP", "Rodne", "Prijmeni", "DrivPrij", "Jmeno",
    "Titul", "RodnePrij", "MistoNar", "Pohlavi", "Obcanstvi", "Ulice", "CP", "PSC", "Obec", "Posta", "Stat",
    "UliceCR", "CPCR", "PSCCR", "ObecCR", "PostaCR", "UliceKon", "CPKon", "PSCKon", "ObecKon", "StatKon",
    "PostaKon", "VarSym", "ICO", "Firma", "Cinnost", "MistoVyk", "KodCiziPoj", "CiziNazev", "CiziUlice",
    "CiziCP", "CiziPSC", "CiziObec", "CiziStat", "CiziID"};

std::vector<FieldDef> allColumns()
{
    std::vector<FieldDef> fields = {{"Poradi", FieldType::Int32}};
    for (const char* name : {"Datum", "DatumOd", "DuchodOd", "Narozen", "DenVstupu", "DenKonce"})
        fields.push_back({name, FieldType::Date});
    fields.push_back({"MalyRozsah", FieldType::Boolean});
    for (const char* name : kTextColumns)
        fields.push_back({name, FieldType::String, 60});
    return fields;
}

class GenerujPrihlTest : public ::testing::Test {
protected:
    // The saved filing of the rows.
    std::string generate(const std::vector<Row>& rows, const std::vector<FieldDef>& fields = allColumns())
    {
        prihlasky_.SetData(packet(fields, rows));
        forms::TGenerujPrihl generator;
        generator.SetDataSetPrihl(&prihlasky_);
        generator.Generuj();
        generator.Uloz(path_.string());
        return readBytes(path_);
    }

    platform::XmlDocument saved() const { return platform::XmlDocument::load(path_.string()); }

    platform::ClientDataSet prihlasky_;
    const test_support::TempFolder folder_;
    const fs::path path_ = folder_.path() / "ONZ.xml";
};

struct ValueCase {
    const char* label;
    Row row;
    std::vector<std::string> path;  // below "employee"
    const char* attribute;
    std::optional<std::string> value;  // none: the attribute or its element is left out
};

void PrintTo(const ValueCase& row, std::ostream* out) { *out << row.label; }

class PrihlValueTest : public GenerujPrihlTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PrihlValueTest, ValueAsTheTablesSay)
{
    generate({GetParam().row});
    const platform::XmlDocument document = saved();
    const std::optional<platform::XmlElement> employee = document.root()->child("employee");
    ASSERT_TRUE(employee);
    EXPECT_EQ(kinds_test::attributeAt(*employee, GetParam().path, GetParam().attribute), GetParam().value);
}

const DateTime kDay = DateTime::encodeDate(2025, 6, 30);

INSTANTIATE_TEST_SUITE_P(
    Rows, PrihlValueTest,
    ::testing::Values(
        ValueCase{"MaleSex", {{"Pohlavi", "M"}}, {"client", "stat"}, "mal", "1"},
        ValueCase{"FemaleSex", {{"Pohlavi", "Ž"}}, {"client", "stat"}, "mal", "2"},
        ValueCase{"SmallZIsNoSex", {{"Pohlavi", "ž"}}, {"client", "stat"}, "mal", ""},
        ValueCase{"ZWithoutCaronIsNoSex", {{"Pohlavi", "Z"}}, {"client", "stat"}, "mal", ""},
        ValueCase{"BlankBeforeMIsNoSex", {{"Pohlavi", " M"}}, {"client", "stat"}, "mal", ""},
        ValueCase{"EmptySex", {{"Pohlavi", ""}}, {"client", "stat"}, "mal", ""},
        ValueCase{"PensionZeroLeavesOutPens", {{"DuchodTyp", "0"}}, {"pens"}, "typ", std::nullopt},
        ValueCase{"PensionTwoZeros", {{"DuchodTyp", "00"}}, {"pens"}, "typ", "00"},
        ValueCase{"PensionBlankZero", {{"DuchodTyp", " 0"}}, {"pens"}, "typ", " 0"},
        ValueCase{"PensionEmpty", {{"DuchodTyp", ""}}, {"pens"}, "typ", ""},
        ValueCase{"PensionNull", {}, {"pens"}, "typ", ""},
        ValueCase{"PensionDate", {{"DuchodTyp", "S"}, {"DuchodOd", kDay}}, {"pens"}, "tak", "2025-06-30"},
        ValueCase{"PensionZeroDate", {{"DuchodTyp", "S"}}, {"pens"}, "tak", ""},
        ValueCase{"ActionWithLeadingZero", {{"Akce", "01"}}, {}, "act", "1"},
        ValueCase{"ActionZero", {{"Akce", "0"}}, {}, "act", ""},
        ValueCase{"ActionZeros", {{"Akce", "000"}}, {}, "act", ""},
        ValueCase{"ActionBlankStopsTheZeros", {{"Akce", " 01"}}, {}, "act", " 01"},
        ValueCase{"ZeroDate", {}, {}, "dat", ""},
        ValueCase{"Date", {{"Datum", kDay}}, {}, "dat", "2025-06-30"},
        ValueCase{"DateAndTime", {{"DatumOd", DateTime(kDay.value() + 0.75)}}, {}, "fro", "2025-06-30"},
        ValueCase{"ZeroEndLeavesOutTo", {}, {"job"}, "to", std::nullopt},
        ValueCase{"End", {{"DenKonce", kDay}}, {"job"}, "to", "2025-06-30"},
        ValueCase{"SequenceFromPoradi", {{"Poradi", std::int64_t{42}}}, {}, "sqnr", "42"},
        ValueCase{"DistrictTrimmedZerosKept", {{"Okres", " 0712 "}}, {}, "dep", "0712"},
        ValueCase{"HealthInsurerEmpty", {{"ZdrPoj", ""}}, {"insh"}, "cnr", ""},
        ValueCase{"HealthInsurerBlanksKept", {{"ZdrPoj", " 2 1 "}}, {"insh"}, "cnr", " 2 1 "},
        ValueCase{"StateInsurerBlankLeftOut", {{"NazevSNP", "  "}}, {"inso"}, "nam", std::nullopt},
        ValueCase{"StateInsurer", {{"NazevSNP", " VZP "}}, {"inso"}, "nam", "VZP"},
        ValueCase{"OtherInsurer", {{"NazevMNP", "Allianz"}}, {"insp"}, "nam", "Allianz"},
        ValueCase{"NoOtherInsurer", {}, {"insp"}, "nam", std::nullopt},
        ValueCase{"TitleBlankLeftOut", {{"Titul", " "}}, {"client", "name"}, "tit", std::nullopt},
        ValueCase{"FormerSurname", {{"DrivPrij", " Malá "}}, {"client", "name"}, "ona", "Malá"},
        ValueCase{"SurnameAlways", {}, {"client", "name"}, "sur", ""},
        ValueCase{"StreetLeftOutWhenEmpty", {}, {"client", "adr"}, "str", std::nullopt},
        ValueCase{"BirthNumberZerosKept", {{"Rodne", " 0051011234 "}}, {"client"}, "bno", "0051011234"},
        ValueCase{"CompanyNumberLeftOutWhenEmpty", {{"ICO", " "}}, {"comp"}, "id", std::nullopt},
        ValueCase{"CompanyNumberZerosKept", {{"ICO", "00025123"}}, {"comp"}, "id", "00025123"},
        ValueCase{"SmallScope", {{"MalyRozsah", true}}, {"job"}, "sme", "A"},
        ValueCase{"NoSmallScope", {{"MalyRozsah", false}}, {"job"}, "sme", "N"},
        ValueCase{"SmallScopeNull", {}, {"job"}, "sme", "N"},
        ValueCase{"ForeignInsurerTrimmed", {{"CiziID", " X12 "}}, {"forin"}, "id", "X12"},
        ValueCase{"ForeignInsurerEmptyLeftOut", {{"CiziObec", " "}}, {"forin"}, "cit", std::nullopt},
        ValueCase{"Version", {}, {}, "ver", "2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GenerujPrihlTest, EmptyRowWritesEveryElementInItsOrder)
{
    EXPECT_EQ(generate({{{"Poradi", std::int64_t{1}}}}),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
              "<ONZ xmlns=\"http://schemas.cssz.cz/ONZ2009\" version=\"2009,1\">\n"
              "  <employee sqnr=\"1\" dep=\"\" act=\"\" dat=\"\" fro=\"\" ver=\"2\">\n"
              "    <client bno=\"\">\n"
              "      <name sur=\"\" fir=\"\"/>\n"
              "      <birth dat=\"\" nam=\"\" cit=\"\"/>\n"
              "      <stat mal=\"\" cnt=\"\"/>\n"
              "      <adr num=\"\" pnu=\"\" cit=\"\" pos=\"\" cnt=\"\"/>\n"
              "      <fdr num=\"\" pnu=\"\" cit=\"\" pos=\"\"/>\n"
              "      <cdr num=\"\" pnu=\"\" cit=\"\" cnt=\"\" pos=\"\"/>\n"
              "    </client>\n"
              "    <comp vs=\"\" nam=\"\"/>\n"
              "    <job fro=\"\" rel=\"\" per=\"\" sme=\"N\"/>\n"
              "    <forin/>\n"
              "    <pens typ=\"\" tak=\"\"/>\n"
              "    <insh cnr=\"\"/>\n"
              "  </employee>\n"
              "</ONZ>\n");
}

TEST_F(GenerujPrihlTest, EmptyDataGiveTheRootAlone)
{
    EXPECT_EQ(generate({}), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                            "<ONZ xmlns=\"http://schemas.cssz.cz/ONZ2009\" version=\"2009,1\"/>\n");
}

TEST_F(GenerujPrihlTest, TenRowsInStoredOrderNumberedByPoradi)
{
    std::vector<Row> rows;
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) {
        const std::int64_t poradi = (i * 7) % 10 + 1;
        rows.push_back({{"Poradi", poradi}, {"DuchodTyp", "0"}});
        expected.push_back(std::to_string(poradi));
    }
    generate(rows);
    EXPECT_TRUE(prihlasky_.Eof());
    const platform::XmlDocument document = saved();
    std::vector<std::string> written;
    for (const platform::XmlElement& employee : document.root()->children())
        written.push_back(employee.attribute("sqnr").value_or("?"));
    EXPECT_EQ(written, expected);
}

TEST_F(GenerujPrihlTest, MissingColumnFailsTheFiling)
{
    std::vector<FieldDef> fields = allColumns();
    fields.pop_back();
    try {
        generate({{}}, fields);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Pole 'CiziID' nebylo nalezeno");
    }
    EXPECT_FALSE(fs::exists(path_));
}

// ---------------------------------------------------------------------------------------------
// The kind in the main window.

const kinds_test::FilingKind kPrihl = {
    .kind = "Prihl",
    .ini = "prihl.ini",
    .keys = {"Prihl"},
    .fixtures = kFixtures,
    .sets = {{"sada1", ""}, {"sada2", ""}},
    .title = "Přihláška / Odhláška - ČSSZ",
    .golden = "ONZ.golden.xml",
    .savedAs = "přihláška.xml",
    .nameSpace = kNamespace,
};

using kinds_test::KindSaveTest;
using kinds_test::KindTitleTest;
using ::testing::ValuesIn;

INSTANTIATE_TEST_SUITE_P(Prihl, KindTitleTest, ValuesIn(kinds_test::inEveryMode(kPrihl)), kinds_test::modeName);
INSTANTIATE_TEST_SUITE_P(Prihl, KindSaveTest, ValuesIn(kinds_test::inEverySet(kPrihl)), kinds_test::setName);

class PrihlTest : public kinds_test::FilingKindTest {
protected:
    PrihlTest() : FilingKindTest(kPrihl) {}
};

TEST_F(PrihlTest, EmailMailsTheFilingNamedAfterTheKey)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("sada1"), "Prihl.xml");
    const test_support::ComposeCall compose = {"", "Přihláška ČSSZ",
                                               "V příloze posílám přihlášku pro ČSSZ v elektronické podobě",
                                               {kinds_test::besideProgram("Prihl.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / "sada1" / "ONZ.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PrihlTest, CopyWritesEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada2", {}, true));
    showAndActivate(window);
    copyData(window);
    EXPECT_EQ(kinds_test::rowsOf(copyOf("Prihl"), {"Poradi", "Prijmeni", "Akce"}),
              (std::vector<std::vector<std::string>>{{"7", " Novák ", "000"}, {"3", "Ďurová", "1"}}));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PrihlTest, MissingColumnIsAnErrorAndNothingIsSaved)
{
    const fs::path data = file("BezCiziID.xml");
    std::vector<FieldDef> fields = allColumns();
    fields.pop_back();
    platform::writePacketFile(data.string(), packet(fields, {{{"Poradi", std::int64_t{1}}}}));
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"Prihl", data}}));
    showAndActivate(window);
    EXPECT_EQ(failedSave(window, "přihláška.xml"), "Pole 'CiziID' nebylo nalezeno (soubor " + dataOf("Prihl").string() + ")");
    EXPECT_FALSE(fs::exists(file("přihláška.xml")));
}

} // namespace
