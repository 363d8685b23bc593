// The kind "DPH" in the real main window, offscreen: its set-up, the filing "DPHDP3" saved
// through "Uložit" and mailed through "Email", the calculated columns of the company block and
// the header in the data copies and in the print, and what a missing column does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/forms/kinds/SchemaCheck.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::PrintCase;
using test_support::readBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "dph";
const fs::path kSchema = fs::path(TEST_FIXTURES) / "xsd" / "dphdp3_epo2.xsd";
const std::string kDesignTitle = "Zkouška názvu formuláře";

class DPHTest : public kinds_test::KindWindowTest {
protected:
    // The job on a fixture set's three data files, or on the replacements given by INI key.
    std::string prepare(const std::string& set, const kinds_test::Replacements& replacements = {},
                        bool edit = false, const std::string& key = "DPH") const
    {
        return writeJob("dph.ini", key, {"UdFirmy", "HlavaDPH", "TabDPH"}, kFixtures / set, replacements, edit);
    }
};

class DPHWindowTest : public DPHTest, public ::testing::WithParamInterface<kinds_test::Mode> {};

TEST_P(DPHWindowTest, TitleAndButtons)
{
    EXPECT_EQ(openedState(prepare("sada1", {}, GetParam().edit)),
              (kinds_test::WindowState{"Přiznání k DPH", true, true, GetParam().edit}));
}

INSTANTIATE_TEST_SUITE_P(Modes, DPHWindowTest, ::testing::ValuesIn(kinds_test::kModes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DPHTest, KeyInLowerCaseIsTheFallbackKind)
{
    // The fallback kind wants its own data file, which the job does not name.
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {}, false, "dph"));
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text, "Není definován soubor se vstupními daty");
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), kDesignTitle);
}

// The attributes that the published schema refuses in a file, by xmllint's messages.
std::set<std::string> refusedAttributes(const std::string& err)
{
    std::set<std::string> refused;
    for (const auto& [element, attribute] : kinds_test::refusedBySchema(err))
        refused.insert(attribute);
    return refused;
}

struct SaveCase {
    const char* set;
    const char* czechText;  // a text of the set as iconv decodes it
    std::set<std::string> refused;  // the attributes the schema refuses; none: the schema accepts
};

void PrintTo(const SaveCase& row, std::ostream* out)
{
    *out << row.set;
}

class DPHSaveTest : public DPHTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DPHSaveTest, SavedFilingEqualsTheGoldenFile)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    const std::string golden = readBytes(kFixtures / GetParam().set / "DPHDP3.golden.xml");
    EXPECT_EQ(save(window, "přiznání.xml"), golden);
    EXPECT_EQ(save(window, "přiznání.xml"), golden);
    EXPECT_TRUE(dialogs.calls().empty());
    const std::string target = file("přiznání.xml").string();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), target);

    EXPECT_NE(fromWindows1250(target).find(GetParam().czechText), std::string::npos);

    const test_support::ToolResult schema = kinds_test::checkSchema(kSchema, target);
    EXPECT_EQ(schema.status == 0, GetParam().refused.empty()) << schema.err;
    EXPECT_EQ(refusedAttributes(schema.err), GetParam().refused) << schema.err;
}

// The first set is one the schema allows: whole amounts, a tax office, a tax number, a
// representative without a company number. The second keeps what the return's own rules write
// and the schema refuses: amounts with hellers where the return takes whole crowns, an empty
// amount and a blank date of discovery; its zero with decimals and its coefficient with a
// fraction the schema takes, written with a point.
INSTANTIATE_TEST_SUITE_P(FixtureSets, DPHSaveTest,
                         ::testing::Values(SaveCase{"sada1", "zkrobchjm=\"Dvořák &amp; syn stavby, s.r.o.\"", {}},
                                           SaveCase{"sada2",
                                                    "zast_nazev=\"Účetní služby Kraus a spol., s.r.o.\"",
                                                    {"d_zjist", "dan23", "dan5", "dan_psl23_e", "obrat23", "obrat5",
                                                     "p_dop_nrg", "pln_vyvoz", "odp_sum_nar", "odp_tuz23", "pln23",
                                                     "dan_zocelk", "dano", "dano_da", "odp_zocelk"}}),
                         [](const auto& info) { return std::string(info.param.set); });

TEST_F(DPHTest, EmailMailsTheFilingNamedAfterTheKey)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("sada1"), "DPH.xml");
    const test_support::ComposeCall compose = {"",
                                               "Přiznání k DPH",
                                               "V příloze posílám přiznání k DPH v elektronické podobě",
                                               {kinds_test::besideProgram("DPH.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / "sada1" / "DPHDP3.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

// The calculated columns of each row of a copy, by name.
using CalculatedRows = std::vector<std::map<std::string, std::string>>;

// Checks that the copy holds the source's columns and rows and after them the calculated
// columns, and gives the calculated values of each row.
CalculatedRows copiedRows(const fs::path& source, const fs::path& copy, const std::vector<std::string>& calculated)
{
    platform::ClientDataSet original;
    original.SetFileName(source.string());
    original.Open();
    platform::ClientDataSet copied;
    copied.SetFileName(copy.string());
    copied.Open();

    std::vector<std::string> expectedNames;
    for (const platform::Field* field : original.Fields())
        expectedNames.push_back(field->FieldName());
    expectedNames.insert(expectedNames.end(), calculated.begin(), calculated.end());
    std::vector<std::string> names;
    for (const platform::Field* field : copied.Fields()) {
        names.push_back(field->FieldName());
        EXPECT_FALSE(field->Calculated()) << field->FieldName();
    }
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(copied.RecordCount(), original.RecordCount());

    CalculatedRows rows;
    for (original.First(), copied.First(); !original.Eof() && !copied.Eof(); original.Next(), copied.Next()) {
        for (const platform::Field* field : original.Fields())
            EXPECT_EQ(copied.FieldByName(field->FieldName()).AsString(), field->AsString()) << field->FieldName();
        std::map<std::string, std::string> row;
        for (const std::string& name : calculated)
            row[name] = copied.FieldByName(name).AsString();
        rows.push_back(row);
    }
    return rows;
}

// The types and sizes of the copy's columns of those names, as "String 70".
std::vector<std::string> layoutOf(const fs::path& copy, const std::vector<std::string>& names)
{
    const platform::DataPacket packet = platform::readPacketFile(copy.string());
    std::vector<std::string> layout;
    for (const std::string& name : names)
        for (const platform::FieldDef& field : packet.fields)
            if (field.name == name)
                layout.push_back((field.type == platform::FieldType::String ? "String " : "other ")
                                 + std::to_string(field.size));
    return layout;
}

const std::vector<std::string> kCompanyColumns = {"IdentifikaceZast", "TiskJmenoNeboFirma", "TiskOpravnenaOsoba",
                                                  "TiskKontakt"};
const std::vector<std::string> kHeaderColumns = {"KrizekIsRadne", "KrizekIsDodatecne", "KrizekIsOpravne",
                                                 "TiskMesic",     "TiskCtvrtleti",     "TiskRok"};

std::map<std::string, std::string> companyRow(const char* identifikace, const char* jmeno, const char* opravnena,
                                              const char* kontakt)
{
    return {{"IdentifikaceZast", identifikace},
            {"TiskJmenoNeboFirma", jmeno},
            {"TiskOpravnenaOsoba", opravnena},
            {"TiskKontakt", kontakt}};
}

std::map<std::string, std::string> headerRow(const char* radne, const char* dodatecne, const char* opravne,
                                             const char* mesic, const char* ctvrtleti, const char* rok)
{
    return {{"KrizekIsRadne", radne}, {"KrizekIsDodatecne", dodatecne}, {"KrizekIsOpravne", opravne},
            {"TiskMesic", mesic},     {"TiskCtvrtleti", ctvrtleti},     {"TiskRok", rok}};
}

TEST_F(DPHTest, CopyWritesTheThreeDatasetsWithTheirCalculatedColumns)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {}, true));
    showAndActivate(window);

    copyData(window);
    EXPECT_EQ(copiedRows(dataOf("UdFirmy"), copyOf("UdFirmy"), kCompanyColumns),
              (CalculatedRows{companyRow("1234", "Karel Říha", "Jiří Dvořák / jednatel", "Eva Malá"),
                              companyRow("9999", "Druhý řádek", "Nikdo Nikdo / nikdo", "Nikdo Nikdo")}));
    EXPECT_EQ(
        copiedRows(dataOf("HlavaDPH"), copyOf("HlavaDPH"), kHeaderColumns),
        (CalculatedRows{headerRow(" ", "X", " ", "03", "", "2024"), headerRow(" ", " ", "X", "04", "2", "2023")}));
    EXPECT_EQ(copiedRows(dataOf("TabDPH"), copyOf("TabDPH"), {}).size(), 1u);
    EXPECT_EQ(layoutOf(copyOf("UdFirmy"), kCompanyColumns),
              (std::vector<std::string>{"String 70", "String 100", "String 100", "String 100"}));
    EXPECT_EQ(layoutOf(copyOf("HlavaDPH"), kHeaderColumns),
              (std::vector<std::string>{"String 1", "String 1", "String 1", "String 2", "String 1", "String 4"}));

    // A second copy overwrites the first; the filing still comes from the first rows.
    fs::remove(copyOf("TabDPH"));
    copyData(window);
    EXPECT_TRUE(fs::exists(copyOf("TabDPH")));
    EXPECT_EQ(save(window, "přiznání.xml"), readBytes(kFixtures / "sada1" / "DPHDP3.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DPHTest, CrossesAndPeriodTextsOfEachHeaderRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"HlavaDPH", kFixtures / "hlavicky/HlavaDPH.xml"}}, true));
    showAndActivate(window);
    copyData(window);
    // Typ, Mesic, Ctvrt and Rok of the rows: R 03 0 2024; RO 00 1 0000; D 0 4 2023; O " 00" 0 2024;
    // r 12 0 2024; (empty) 01 0 2024; " R" 02 0 2024; E 00 3 2024.
    EXPECT_EQ(copiedRows(dataOf("HlavaDPH"), copyOf("HlavaDPH"), kHeaderColumns),
              (CalculatedRows{headerRow("X", " ", " ", "03", "", "2024"), headerRow("X", " ", " ", "", "1", ""),
                              headerRow(" ", "X", " ", "0", "4", "2023"), headerRow(" ", " ", "X", " 0", "", "2024"),
                              headerRow(" ", " ", " ", "12", "", "2024"), headerRow(" ", " ", " ", "01", "", "2024"),
                              headerRow(" ", " ", " ", "02", "", "2024"), headerRow(" ", " ", " ", "", "3", "2024")}));
}

class DPHPrintTest : public DPHTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(DPHPrintTest, PrintShowsTheCalculatedColumns)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);
    printShows(window, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    FixtureSets, DPHPrintTest,
    ::testing::Values(PrintCase{"sada1",
                                {"Šablona DPH", "Firma Dvořák & syn stavby, s.r.o.", "Zástupce <1234> <Karel Říha>",
                                 "Podepisuje <Jiří Dvořák / jednatel>", "Kontakt <Eva Malá>",
                                 "Zástupce <9999> <Druhý řádek>", "Řádné < > Dodatečné <X> Opravné < >",
                                 "Období <03> <> <2024>", "Řádné < > Dodatečné < > Opravné <X>",
                                 "Období <04> <2> <2023>", "Řádek 1 250000 52500"},
                                {"Řádné <X>"}},
                      PrintCase{"sada2",
                                {"Firma Nováková", "Zástupce <123456> <Účetní služby Kraus a spol., s.r.o.>",
                                 "Podepisuje < / >", "Kontakt < >", "Řádné <X> Dodatečné < > Opravné < >",
                                 "Období <> <2> <2024>", "Řádek 1 250002,38 52500,5"},
                                {"Dodatečné <X>", "Opravné <X>"}}),
    [](const auto& info) { return std::string(info.param.set); });

TEST_F(DPHTest, MissingReasonColumnFailsTheSaveAndWritesNothing)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"HlavaDPH", kFixtures / "chyby/HlavaDPHBezTextDuvodu.xml"}}));
    showAndActivate(window);
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Přiznání k DPH");

    EXPECT_EQ(failedSave(window, "přiznání.xml"),
              "Pole 'TextDuvodu' nebylo nalezeno (soubor " + dataOf("HlavaDPH").string() + ")");
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"HlavaDPH.xml", "TabDPH.xml", "UdFirmy.xml", "dph.ini"}));
}

TEST_F(DPHTest, MissingColumnOfTheCompanyColumnsFailsTheSetUp)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {{"UdFirmy", kFixtures / "chyby/UdFirmyBezSestPrijmeni.xml"}}));
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text, "Pole 'SestPrijmeni' nebylo nalezeno (soubor " + dataOf("UdFirmy").string() + ")");
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), kDesignTitle);

    // Nothing was opened: the save has no data to write and asks for no file.
    EXPECT_EQ(refused(window, "btnUlozit"), "Data formuláře nebyla načtena");
}

} // namespace
