// The kind "PrilDPH" in the real main window, offscreen: its set-up, the calculated columns of
// the company block and the header (seen in the data copies and in the print), the filing
// "DPHEVD" saved through "Uložit" and mailed through "Email", and a failed save.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "forms/framework/ChybovyDialog.h"
#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/DruhyFormularu.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/ui/UiAction.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using platform::MessageKind;
using test_support::RecordedDialog;
using test_support::click;
using test_support::readBytes;
using test_support::writeBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "prildph";
const char* const kFiles[] = {"UdFirmy", "HlavaDPH", "RadkyPr"};
const RecordedDialog kHotovo = RecordedDialog::message(MessageKind::Information, "Informace", "HOTOVO");
const platform::SaveFileRequest kSaveRequest{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};
const std::string kDesignTitle = "Zkouška názvu formuláře";

// The text with every run of blanks and line ends made one blank, so that a print's texts can
// be found whatever spacing pdftotext gives them.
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

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The lines of the text that hold the part, in order.
std::vector<std::string> linesOf(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream input(text);
    for (std::string line; std::getline(input, line);)
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The texts of the columns of every row of a data copy, in row order.
std::vector<std::vector<std::string>> rowsOf(const fs::path& copy, const std::vector<std::string>& columns)
{
    platform::ClientDataSet dataSet;
    dataSet.SetFileName(copy.string());
    dataSet.Open();
    std::vector<std::vector<std::string>> rows;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        std::vector<std::string> row;
        for (const std::string& column : columns)
            row.push_back(dataSet.FieldByName(column).AsString());
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> fieldsOf(const fs::path& copy)
{
    platform::ClientDataSet dataSet;
    dataSet.SetFileName(copy.string());
    dataSet.Open();
    std::vector<std::string> names;
    for (const platform::Field* field : dataSet.Fields())
        names.push_back(field->FieldName());
    return names;
}

class PrilDPHTest : public test_support::UiApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        UiApplicationTest::SetUpTestSuite();
        forms::RegistrujDruhyFormularu();
    }

    void SetUp() override { platform::setExceptionHandler(forms::ZobrazChybu); }
    void TearDown() override { platform::setExceptionHandler({}); }

    // Copies a fixture set's three data files (or the replacements given by INI key, from the
    // folder "pripady") into the test's folder and writes the job's INI file naming them.
    std::string prepare(const std::string& set, const std::map<std::string, std::string>& replacements = {},
                        bool edit = false) const
    {
        std::string ini = "[Start]\r\nParametr=PrilDPH\r\n";
        for (const char* key : kFiles) {
            const auto replacement = replacements.find(key);
            const fs::path source = replacement != replacements.end() ? kFixtures / "pripady" / replacement->second
                                                                      : kFixtures / set / (std::string(key) + ".xml");
            fs::copy_file(source, data(key), fs::copy_options::overwrite_existing);
            ini += std::string(key) + "=" + data(key).string() + "\r\n";
        }
        if (edit)
            ini += "Editovat=1\r\n";
        const fs::path path = folder_.path() / "prildph.ini";
        writeBytes(path, ini);
        return path.string();
    }

    fs::path data(const std::string& key) const { return folder_.path() / (key + ".xml"); }
    fs::path copyOf(const std::string& key) const { return folder_.path() / ("Kopie" + key + ".xml"); }
    std::string golden(const std::string& set) const { return readBytes(kFixtures / set / "DPHEVD.golden.xml"); }

    static void showAndActivate(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const test_support::TempFolder folder_;
};

class PrilDPHWindowTest : public PrilDPHTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrilDPHWindowTest, TitleAndButtons)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {}, GetParam()));
    showAndActivate(window);
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Příloha DPH");
    EXPECT_TRUE(window.btnTisk->isEnabled());
    EXPECT_TRUE(window.btnUlozit->isEnabled());
    EXPECT_TRUE(window.btnEMail->isEnabled());
    EXPECT_EQ(window.btnKopie->isHidden(), !GetParam());
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, PrilDPHWindowTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "EditMode" : "Normal"); });

struct SaveCase {
    const char* set;
    const char* czechText;  // a text of the set as iconv decodes it
};

void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.set; }

class PrilDPHSaveTest : public PrilDPHTest, public ::testing::WithParamInterface<SaveCase> {};

// Set 1: a monthly customer's statement; the third supply row has no date, so its "VetaE" has
// no "d_uskut_pl"; amounts with fractions are read as whole numbers; the blank "ZastIC" writes
// no "zast_ic". Set 2: a quarterly supplier's statement of whole amounts with no date of its
// own and fractional quantities; "ZastIC" "0000000000" writes no "zast_ic".
TEST_P(PrilDPHSaveTest, SavedFilingEqualsTheGoldenFile)
{
    const std::string target = (folder_.path() / "příloha.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), golden(GetParam().set));
    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), golden(GetParam().set));
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{RecordedDialog::saveFile(kSaveRequest), kHotovo,
                                                            RecordedDialog::saveFile(kSaveRequest), kHotovo}));

    // No public schema of "DPHEVD" is at hand: the file is checked as well-formed XML.
    EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", "--nonet", target}), 0);
    const fs::path decoded = folder_.path() / "decoded.txt";
    EXPECT_EQ(platform::runAndWait({ICONV, "-f", "windows-1250", "-t", "utf-8", "-o", decoded.string(), target}), 0);
    EXPECT_NE(readBytes(decoded).find(GetParam().czechText), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FixtureSets, PrilDPHSaveTest,
                         ::testing::Values(SaveCase{"sada1", "zkrobchjm=\"Železářství Kovář &amp; syn, s.r.o.\""},
                                           SaveCase{"sada2", "naz_obce=\"Říčany\" prijmeni=\"Šťastný\""}),
                         [](const auto& info) { return std::string(info.param.set); });

TEST_F(PrilDPHTest, EmailMailsTheFilingNamedAfterTheKeyWithoutSubjectOrBody)
{
    const std::string attachment = platform::programFolder() + "PrilDPH.xml";
    fs::remove(attachment);
    const test_support::FakeMail mail;
    test_support::ScriptedDialogs dialogs;
    {
        TfrmTiskFormular window(prepare("sada2"));
        showAndActivate(window);
        click(window, "btnEMail");
    }
    const test_support::ComposeCall compose = {"", "", "", {fs::canonical(attachment).string()}};
    EXPECT_EQ(mail.waitForComposeCalls(1), std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(readBytes(attachment), golden("sada2"));
    EXPECT_TRUE(dialogs.calls().empty());
    fs::remove(attachment);
}

TEST_F(PrilDPHTest, CopyInEditModeWritesTheThreeDatasetsWithTheirCalculatedColumns)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare("sada1", {}, true));
    showAndActivate(window);
    click(window, "btnKopie");
    EXPECT_EQ(dialogs.calls(), std::vector<RecordedDialog>{kHotovo});

    const std::vector<std::string> companyColumns = {"IdentifikaceZast", "TiskJmenoNeboFirma", "TiskOpravnenaOsoba",
                                                     "TiskKontakt"};
    const std::vector<std::string> companyFields = fieldsOf(copyOf("UdFirmy"));
    ASSERT_EQ(companyFields.size(), 34u);
    EXPECT_EQ(std::vector<std::string>(companyFields.end() - 4, companyFields.end()), companyColumns);
    EXPECT_EQ(rowsOf(copyOf("UdFirmy"), companyColumns),
              (std::vector<std::vector<std::string>>{
                  {"", "", "Jiří Kovář / jednatel", "Božena Němcová"},
                  {"EV-77", "Daně Vyšehrad s.r.o.", "Nikdo Jiný / předseda", " "}}));

    const std::vector<std::string> headerColumns = {"TypSHL",          "Mesic",           "Ctvrt",     "Rok",
                                                    "Datum",           "SumaPlneni",      "KrizekOdberatel",
                                                    "KrizekDodavatel", "TiskMesic",       "TiskCtvrtleti",
                                                    "TiskRok"};
    EXPECT_EQ(fieldsOf(copyOf("HlavaDPH")), headerColumns);
    EXPECT_EQ(rowsOf(copyOf("HlavaDPH"), headerColumns),
              (std::vector<std::vector<std::string>>{
                  {"O", "05", "0", "2024", "14.06.2024", "3805", "X", " ", "05", "", "2024"}}));

    const std::vector<std::string> supplyColumns = {"Datum", "DIC", "Kod", "Mnozstvi", "MJ", "ZakladDPH"};
    EXPECT_EQ(fieldsOf(copyOf("RadkyPr")), supplyColumns);
    EXPECT_EQ(rowsOf(copyOf("RadkyPr"), {"Kod", "ZakladDPH"}),
              (std::vector<std::vector<std::string>>{
                  {"1", "100"}, {"4", "-30"}, {"", "0"}, {"11", "2500,5"}, {"5", "1234,75"}}));
}

TEST_F(PrilDPHTest, HeaderCrossesAndPeriodTextsOfEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare("sada1", {{"HlavaDPH", "HlavaDPH.xml"}}, true));
    showAndActivate(window);
    click(window, "btnKopie");

    // TypSHL, Mesic, Ctvrt, Rok, then the crosses of a customer and a supplier and the period
    // texts; only the first character of TypSHL counts, and letter case too.
    const std::vector<std::vector<std::string>> expected = {
        {"O", "05", "0", "2024", "X", " ", "05", "", "2024"},
        {"D", "00", "3", "0000", " ", "X", "", "3", ""},
        {"R", "0", "1", "2023", " ", " ", "0", "1", "2023"},
        {"d", "12", "4", "2025", " ", " ", "12", "4", "2025"},
        {"o", "01", "2", "2022", " ", " ", "01", "2", "2022"},
        {"", "00", "0", "0000", " ", " ", "", "", ""},
        {"OD", "11", "4", "2024", "X", " ", "11", "4", "2024"},
        {"DO", "10", "4", "2024", " ", "X", "10", "4", "2024"},
    };
    EXPECT_EQ(rowsOf(copyOf("HlavaDPH"), {"TypSHL", "Mesic", "Ctvrt", "Rok", "KrizekOdberatel", "KrizekDodavatel",
                                          "TiskMesic", "TiskCtvrtleti", "TiskRok"}),
              expected);
    EXPECT_EQ(rowsOf(copyOf("HlavaDPH"), {"SumaPlneni"}), std::vector<std::vector<std::string>>(8, {"3805"}));
}

struct SumCase {
    const char* label;
    const char* supplyRows;        // in the folder "pripady"
    std::optional<std::int32_t> sum;
    const char* error;             // the set-up's error when there is no sum
};

void PrintTo(const SumCase& row, std::ostream* out) { *out << row.label; }

class PrilDPHSumTest : public PrilDPHTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(PrilDPHSumTest, SumOfTheTaxBasesWithinTheColumnsRangeOrAnError)
{
    test_support::ScriptedDialogs dialogs;
    if (GetParam().sum)
        dialogs.acceptMessage();
    else
        dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {{"RadkyPr", GetParam().supplyRows}}, true));
    showAndActivate(window);

    if (!GetParam().sum) {
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
        EXPECT_EQ(dialogs.calls()[0].text, GetParam().error);
        EXPECT_EQ(window.labNazevFormulare->text().toStdString(), kDesignTitle);
        return;
    }
    click(window, "btnKopie");
    EXPECT_EQ(dialogs.calls(), std::vector<RecordedDialog>{kHotovo});
    EXPECT_EQ(rowsOf(copyOf("HlavaDPH"), {"SumaPlneni"}),
              (std::vector<std::vector<std::string>>{{std::to_string(*GetParam().sum)}}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrilDPHSumTest,
    ::testing::Values(
        SumCase{"NoSupplyRow", "RadkyPrPrazdne.xml", 0, ""},
        SumCase{"LargestSum", "RadkyPrHorniMez.xml", 2147483647, ""},
        SumCase{"SmallestSum", "RadkyPrDolniMez.xml", -2147483647 - 1, ""},
        SumCase{"AboveTheRange", "RadkyPrNadMezi.xml", std::nullopt,
                "Součet základů daně řádků přílohy 2147483648 přesahuje rozsah pole 'SumaPlneni'"},
        SumCase{"BelowTheRange", "RadkyPrPodMezi.xml", std::nullopt,
                "Součet základů daně řádků přílohy -2147483649 přesahuje rozsah pole 'SumaPlneni'"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrilDPHTest, NoSupplyRowGivesNoVetaE)
{
    const std::string target = (folder_.path() / "příloha.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare("sada2", {{"RadkyPr", "RadkyPrPrazdne.xml"}}));
    showAndActivate(window);
    click(window, "btnUlozit");

    // The golden file of the set up to its first "VetaE", then the end of the form.
    const std::string full = golden("sada2");
    const std::string expected = full.substr(0, full.find("    <VetaE")) + "  </DPHEVD>\n</Pisemnost>\n";
    EXPECT_EQ(readBytes(target), expected);
}

struct PrintCase {
    const char* set;
    std::vector<std::string> printed;
    std::string sumUnderRow;  // the header's sum as printed under each supply row
    std::size_t supplyRows;
};

void PrintTo(const PrintCase& row, std::ostream* out) { *out << row.set; }

class PrilDPHPrintTest : public PrilDPHTest, public ::testing::WithParamInterface<PrintCase> {};

// The template prints the header once more under each supply row: computing the header there
// must leave the supply rows where the print walks them. A save after the print, which leaves
// the supply rows at their end, still writes every supply row.
TEST_P(PrilDPHPrintTest, PrintShowsTheCalculatedColumnsAndSaveAfterItWritesEveryRow)
{
    const fs::path pdf = folder_.path() / "prildph.pdf";
    const std::string target = (folder_.path() / "příloha.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(pdf.string());
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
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
    const fs::path text = folder_.path() / "prildph.txt";
    ASSERT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0);
    const std::string printed = singleBlanks(readBytes(text));
    for (const std::string& expected : GetParam().printed)
        EXPECT_NE(printed.find(singleBlanks(expected)), std::string::npos) << expected << " in\n" << printed;
    EXPECT_EQ(occurrences(printed, "Plnění |"), GetParam().supplyRows) << printed;
    EXPECT_EQ(occurrences(printed, "součet u řádku " + GetParam().sumUnderRow), GetParam().supplyRows) << printed;

    click(window, "btnUlozit");
    EXPECT_EQ(linesOf(readBytes(target), "<VetaE "), linesOf(golden(GetParam().set), "<VetaE "));
}

INSTANTIATE_TEST_SUITE_P(
    FixtureSets, PrilDPHPrintTest,
    ::testing::Values(
        PrintCase{"sada1",
                  {"Šablona PrilDPH", "Firma Železářství Kovář & syn, s.r.o.", "Zástupce |||",
                   "Oprávněná osoba |Jiří Kovář / jednatel|", "Kontakt |Božena Němcová|", "Firma Druhá firma a.s.",
                   "Zástupce |EV-77|Daně Vyšehrad s.r.o.|", "Oprávněná osoba |Nikdo Jiný / předseda|",
                   "Kontakt | |", "Součet plnění 3805", "Odběratel |X| dodavatel | |", "Období |05||2024|",
                   "Plnění |1|100|", "Plnění |4|-30|", "Plnění ||0|", "Plnění |11|2500,5|", "Plnění |5|1234,75|"},
                  "3805", 5},
        PrintCase{"sada2",
                  {"Šablona PrilDPH", "Zástupce |12.03.1968|Marie Veselá|", "Oprávněná osoba |  / |",
                   "Kontakt | |", "Součet plnění 147500", "Odběratel | | dodavatel |X|", "Období ||2|2024|",
                   "Plnění |5|150000|", "Plnění |21|-2500|", "Plnění |3|0|"},
                  "147500", 3}),
    [](const auto& info) { return std::string(info.param.set); });

struct FaultCase {
    const char* label;
    std::optional<std::string> oldContent;  // none: the target does not exist
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.label; }

class PrilDPHFaultTest : public PrilDPHTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrilDPHFaultTest, SupplyRowsWithoutACodeSaveNothing)
{
    const std::string target = (folder_.path() / "příloha.xml").string();
    if (GetParam().oldContent)
        writeBytes(target, *GetParam().oldContent);
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {{"RadkyPr", "RadkyPrBezKodu.xml"}}));
    showAndActivate(window);

    click(window, "btnUlozit");
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[1].text, "Pole 'Kod' nebylo nalezeno");
    if (GetParam().oldContent)
        EXPECT_EQ(readBytes(target), *GetParam().oldContent);
    else
        EXPECT_FALSE(fs::exists(target));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"HlavaDPH.xml", "RadkyPr.xml", "UdFirmy.xml", "prildph.ini"};
    if (GetParam().oldContent)
        expected.push_back("příloha.xml");
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrilDPHFaultTest,
                         ::testing::Values(FaultCase{"NoFile", std::nullopt}, FaultCase{"OldFile", "<Pisemnost/>\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
