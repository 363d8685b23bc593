// The kind "DPH" in the real main window, offscreen: its set-up, the filing "DPHDP3" saved
// through "Uložit" and mailed through "Email", the calculated columns of the company block and
// the header in the data copies and in the print, and what a missing column does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/framework/ChybovyDialog.h"
#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/DruhyFormularu.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/ui/UiAction.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using platform::MessageKind;
using test_support::click;
using test_support::readBytes;
using test_support::RecordedDialog;
using test_support::writeBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "dph";
const fs::path kSchema = fs::path(TEST_FIXTURES) / "xsd" / "dphdp3_epo2.xsd";
const char* const kFiles[] = {"UdFirmy", "HlavaDPH", "TabDPH"};
const RecordedDialog kHotovo = RecordedDialog::message(MessageKind::Information, "Informace", "HOTOVO");
const platform::SaveFileRequest kSaveRequest{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};
const std::string kDesignTitle = "Zkouška názvu formuláře";

// The text with every run of blanks and line ends made one blank.
std::string singleBlanks(const std::string& text)
{
    std::string result;
    for (const char znak : text) {
        const bool blank = znak == ' ' || znak == '\n' || znak == '\t' || znak == '\f';
        if (!blank)
            result += znak;
        else if (result.empty() || result.back() != ' ')
            result += ' ';
    }
    return result;
}

class DPHTest : public test_support::UiApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        UiApplicationTest::SetUpTestSuite();
        forms::RegistrujDruhyFormularu();
    }

    void SetUp() override { platform::setExceptionHandler(forms::ZobrazChybu); }
    void TearDown() override { platform::setExceptionHandler({}); }

    // Copies a fixture set's three data files (or the replacements given by INI key, paths
    // under the kind's fixtures) into the test's folder and writes the job's INI file.
    std::string prepare(const std::string& set, const std::map<std::string, fs::path>& replacements = {},
                        bool edit = false, const std::string& key = "DPH") const
    {
        std::string ini = "[Start]\r\nParametr=" + key + "\r\n";
        for (const char* file : kFiles) {
            const auto replacement = replacements.find(file);
            const fs::path source = replacement != replacements.end() ? kFixtures / replacement->second
                                                                      : kFixtures / set / (std::string(file) + ".xml");
            fs::copy_file(source, data(file), fs::copy_options::overwrite_existing);
            ini += std::string(file) + "=" + data(file).string() + "\r\n";
        }
        if (edit)
            ini += "Editovat=1\r\n";
        const fs::path path = folder_.path() / "dph.ini";
        writeBytes(path, ini);
        return path.string();
    }

    fs::path data(const std::string& file) const { return folder_.path() / (file + ".xml"); }
    fs::path copy(const std::string& file) const { return folder_.path() / ("Kopie" + file + ".xml"); }

    static void showAndActivate(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The names of the files in the test's folder, sorted.
    std::vector<std::string> filesLeft() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const test_support::TempFolder folder_;
};

struct WindowCase {
    const char* label;
    bool edit;
};

void PrintTo(const WindowCase& row, std::ostream* out)
{
    *out << row.label;
}

class DPHWindowTest : public DPHTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(DPHWindowTest, TitleAndButtons)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {}, GetParam().edit));
    showAndActivate(window);
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Přiznání k DPH");
    EXPECT_TRUE(window.btnTisk->isEnabled());
    EXPECT_TRUE(window.btnUlozit->isEnabled());
    EXPECT_TRUE(window.btnEMail->isEnabled());
    EXPECT_EQ(window.btnKopie->isHidden(), !GetParam().edit);
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, DPHWindowTest,
                         ::testing::Values(WindowCase{"Normal", false}, WindowCase{"EditMode", true}),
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
    std::istringstream lines(err);
    const std::regex attribute("Schemas validity error : Element '[A-Za-z0-9]+', attribute '([a-z0-9_]+)'");
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Schemas validity error") == std::string::npos)
            continue;
        std::smatch match;
        EXPECT_TRUE(std::regex_search(line, match, attribute)) << line;
        if (!match.empty())
            refused.insert(match[1]);
    }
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
    const std::string target = (folder_.path() / "přiznání.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    const std::string golden = readBytes(kFixtures / GetParam().set / "DPHDP3.golden.xml");
    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), golden);
    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), golden);
    EXPECT_EQ(dialogs.calls(),
              (std::vector<RecordedDialog>{RecordedDialog::saveFile(kSaveRequest), kHotovo,
                                           RecordedDialog::saveFile(kSaveRequest), kHotovo}));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), target);

    const fs::path decoded = folder_.path() / "decoded.txt";
    EXPECT_EQ(platform::runAndWait({ICONV, "-f", "windows-1250", "-t", "utf-8", "-o", decoded.string(), target}), 0);
    EXPECT_NE(readBytes(decoded).find(GetParam().czechText), std::string::npos);

    const test_support::ToolResult schema =
        test_support::runTool({XMLLINT, "--noout", "--nonet", "--schema", kSchema.string(), target});
    EXPECT_EQ(schema.status == 0, GetParam().refused.empty()) << schema.err;
    EXPECT_EQ(refusedAttributes(schema.err), GetParam().refused) << schema.err;
}

// The first set is one the schema allows: whole amounts, a tax office, a tax number, a
// representative without a company number. The second keeps what the return's own rules write
// and the schema refuses: amounts with the decimal comma, a zero with decimals, an empty
// amount and a blank date of discovery.
INSTANTIATE_TEST_SUITE_P(FixtureSets, DPHSaveTest,
                         ::testing::Values(SaveCase{"sada1", "zkrobchjm=\"Dvořák &amp; syn stavby, s.r.o.\"", {}},
                                           SaveCase{"sada2",
                                                    "zast_nazev=\"Účetní služby Kraus a spol., s.r.o.\"",
                                                    {"d_zjist", "dan23", "dan5", "dan_psl23_e", "obrat23", "obrat5",
                                                     "p_dop_nrg", "p_zb23", "pln_vyvoz", "odp_sum_nar", "odp_tuz23",
                                                     "pln23", "koef_p20_nov", "dan_zocelk", "dano", "dano_da",
                                                     "odp_zocelk"}}),
                         [](const auto& info) { return std::string(info.param.set); });

TEST_F(DPHTest, EmailMailsTheFilingNamedAfterTheKey)
{
    const std::string attachment = platform::programFolder() + "DPH.xml";
    fs::remove(attachment);
    const test_support::FakeMail mail;
    test_support::ScriptedDialogs dialogs;
    {
        TfrmTiskFormular window(prepare("sada1"));
        showAndActivate(window);
        click(window, "btnEMail");
    }
    const test_support::ComposeCall compose = {"",
                                               "Přiznání k DPH",
                                               "V příloze posílám přiznání k DPH v elektronické podobě",
                                               {fs::canonical(attachment).string()}};
    EXPECT_EQ(mail.waitForComposeCalls(1), std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(readBytes(attachment), readBytes(kFixtures / "sada1" / "DPHDP3.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
    fs::remove(attachment);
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
    const std::string target = (folder_.path() / "přiznání.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    dialogs.acceptMessage();
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare("sada1", {}, true));
    showAndActivate(window);

    click(window, "btnKopie");
    EXPECT_EQ(copiedRows(data("UdFirmy"), copy("UdFirmy"), kCompanyColumns),
              (CalculatedRows{companyRow("1234", "Karel Říha", "Jiří Dvořák / jednatel", "Eva Malá"),
                              companyRow("9999", "Druhý řádek", "Nikdo Nikdo / nikdo", "Nikdo Nikdo")}));
    EXPECT_EQ(
        copiedRows(data("HlavaDPH"), copy("HlavaDPH"), kHeaderColumns),
        (CalculatedRows{headerRow(" ", "X", " ", "03", "", "2024"), headerRow(" ", " ", "X", "04", "2", "2023")}));
    EXPECT_EQ(copiedRows(data("TabDPH"), copy("TabDPH"), {}).size(), 1u);
    EXPECT_EQ(layoutOf(copy("UdFirmy"), kCompanyColumns),
              (std::vector<std::string>{"String 70", "String 100", "String 100", "String 100"}));
    EXPECT_EQ(layoutOf(copy("HlavaDPH"), kHeaderColumns),
              (std::vector<std::string>{"String 1", "String 1", "String 1", "String 2", "String 1", "String 4"}));

    // A second copy overwrites the first; the filing still comes from the first rows.
    fs::remove(copy("TabDPH"));
    click(window, "btnKopie");
    EXPECT_TRUE(fs::exists(copy("TabDPH")));
    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), readBytes(kFixtures / "sada1" / "DPHDP3.golden.xml"));
    EXPECT_EQ(dialogs.calls(),
              (std::vector<RecordedDialog>{kHotovo, kHotovo, RecordedDialog::saveFile(kSaveRequest), kHotovo}));
}

TEST_F(DPHTest, CrossesAndPeriodTextsOfEachHeaderRow)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare("sada1", {{"HlavaDPH", "hlavicky/HlavaDPH.xml"}}, true));
    showAndActivate(window);
    click(window, "btnKopie");
    // Typ, Mesic, Ctvrt and Rok of the rows: R 03 0 2024; RO 00 1 0000; D 0 4 2023; O " 00" 0 2024;
    // r 12 0 2024; (empty) 01 0 2024; " R" 02 0 2024; E 00 3 2024.
    EXPECT_EQ(copiedRows(data("HlavaDPH"), copy("HlavaDPH"), kHeaderColumns),
              (CalculatedRows{headerRow("X", " ", " ", "03", "", "2024"), headerRow("X", " ", " ", "", "1", ""),
                              headerRow(" ", "X", " ", "0", "4", "2023"), headerRow(" ", " ", "X", " 0", "", "2024"),
                              headerRow(" ", " ", " ", "12", "", "2024"), headerRow(" ", " ", " ", "01", "", "2024"),
                              headerRow(" ", " ", " ", "02", "", "2024"), headerRow(" ", " ", " ", "", "3", "2024")}));
}

struct PrintCase {
    const char* set;
    std::vector<std::string> printed;
    std::vector<std::string> absent;
};

void PrintTo(const PrintCase& row, std::ostream* out)
{
    *out << row.set;
}

class DPHPrintTest : public DPHTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(DPHPrintTest, PrintShowsTheCalculatedColumns)
{
    const fs::path pdf = folder_.path() / "dph.pdf";
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(pdf.string());
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    std::string pageLabel;
    {
        const test_support::ModalAnswer exportAndClose([&](QWidget& preview) {
            if (auto* label = preview.findChild<QLabel*>(QStringLiteral("pageLabel")))
                pageLabel = label->text().toStdString();
            if (auto* exportPdf = preview.findChild<QAbstractButton*>(QStringLiteral("exportPdf")))
                exportPdf->click();
            preview.close();
        });
        click(window, "btnTisk");
    }
    EXPECT_EQ(pageLabel, "Strana 1 z 1");
    ASSERT_TRUE(fs::exists(pdf));
    const fs::path text = folder_.path() / "dph.txt";
    ASSERT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0);
    const std::string printed = singleBlanks(readBytes(text));
    for (const std::string& expected : GetParam().printed)
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
    for (const std::string& unexpected : GetParam().absent)
        EXPECT_EQ(printed.find(unexpected), std::string::npos) << unexpected << " in\n" << printed;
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
    const std::string target = (folder_.path() / "přiznání.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {{"HlavaDPH", "chyby/HlavaDPHBezTextDuvodu.xml"}}));
    showAndActivate(window);
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Přiznání k DPH");

    click(window, "btnUlozit");
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[1].text, "Pole 'TextDuvodu' nebylo nalezeno");
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"HlavaDPH.xml", "TabDPH.xml", "UdFirmy.xml", "dph.ini"}));
}

TEST_F(DPHTest, MissingColumnOfTheCompanyColumnsFailsTheSetUp)
{
    const std::string target = (folder_.path() / "přiznání.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    dialogs.acceptSave(target);
    dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {{"UdFirmy", "chyby/UdFirmyBezSestPrijmeni.xml"}}));
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text, "Pole 'SestPrijmeni' nebylo nalezeno");
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), kDesignTitle);

    // Nothing was opened: the save has no data to write.
    click(window, "btnUlozit");
    ASSERT_EQ(dialogs.calls().size(), 3u);
    EXPECT_EQ(dialogs.calls()[2].text, "Data formuláře nebyla načtena");
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
