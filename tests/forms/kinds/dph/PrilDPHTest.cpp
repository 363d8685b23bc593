// The kind "PrilDPH" in the real main window, offscreen: its set-up, the calculated columns of
// the company block and the header (seen in the data copies and in the print), the filing
// "DPHEVD" saved through "Uložit" and mailed through "Email", and a failed save.
#include <gtest/gtest.h>

#include <QLabel>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "tests/forms/kinds/KindFiling.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::fieldsOf;
using kinds_test::rowsOf;
using test_support::readBytes;
using test_support::writeBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "prildph";
const fs::path kCases = kFixtures / "pripady";
const std::string kDesignTitle = "Zkouška názvu formuláře";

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

// Set 1: a monthly customer's statement; the third supply row has no date, so its "VetaE" has
// no "d_uskut_pl"; amounts with fractions are read as whole numbers; the blank "ZastIC" writes
// no "zast_ic". Set 2: a quarterly supplier's statement of whole amounts with no date of its
// own and fractional quantities; "ZastIC" "0000000000" writes no "zast_ic".
const kinds_test::FilingKind kPrilDPH = {
    .kind = "PrilDPH",
    .ini = "prildph.ini",
    .keys = {"UdFirmy", "HlavaDPH", "RadkyPr"},
    .fixtures = kFixtures,
    .sets = {
        {"sada1", "zkrobchjm=\"Železářství Kovář &amp; syn, s.r.o.\""},
        {"sada2", "naz_obce=\"Říčany\" prijmeni=\"Šťastný\""},
    },
    .title = "Příloha DPH",
    .golden = "DPHEVD.golden.xml",
    .savedAs = "příloha.xml",
    .nameSpace = "",
};

class PrilDPHTest : public kinds_test::FilingKindTest {
protected:
    PrilDPHTest() : FilingKindTest(kPrilDPH) {}
};

using kinds_test::KindSaveTest;
using kinds_test::KindTitleTest;
using ::testing::ValuesIn;

INSTANTIATE_TEST_SUITE_P(PrilDPH, KindTitleTest, ValuesIn(kinds_test::inEveryMode(kPrilDPH)), kinds_test::modeName);
INSTANTIATE_TEST_SUITE_P(PrilDPH, KindSaveTest, ValuesIn(kinds_test::inEverySet(kPrilDPH)), kinds_test::setName);

TEST_F(PrilDPHTest, EmailMailsTheFilingNamedAfterTheKeyWithoutSubjectOrBody)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("sada2"), "PrilDPH.xml");
    const test_support::ComposeCall compose = {"", "", "", {kinds_test::besideProgram("PrilDPH.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, golden("sada2"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PrilDPHTest, CopyInEditModeWritesTheThreeDatasetsWithTheirCalculatedColumns)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {}, true));
    showAndActivate(window);
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());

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
    TfrmTiskFormular window(prepare("sada1", {{"HlavaDPH", kCases / "HlavaDPH.xml"}}, true));
    showAndActivate(window);
    copyData(window);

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
    if (!GetParam().sum)
        dialogs.acceptException();
    TfrmTiskFormular window(prepare("sada1", {{"RadkyPr", kCases / GetParam().supplyRows}}, true));
    showAndActivate(window);

    if (!GetParam().sum) {
        ASSERT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
        EXPECT_EQ(dialogs.calls()[0].text, GetParam().error);
        EXPECT_EQ(window.labNazevFormulare->text().toStdString(), kDesignTitle);
        return;
    }
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());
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
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada2", {{"RadkyPr", kCases / "RadkyPrPrazdne.xml"}}));
    showAndActivate(window);

    // The golden file of the set up to its first "VetaE", then the end of the form.
    const std::string full = golden("sada2");
    const std::string expected = full.substr(0, full.find("    <VetaE")) + "  </DPHEVD>\n</Pisemnost>\n";
    EXPECT_EQ(save(window, "příloha.xml"), expected);
}

// A print and what the supply rows show of the header under them.
struct PrintRows {
    kinds_test::PrintCase print;
    std::string sumUnderRow;  // the header's sum as printed under each supply row
    std::size_t supplyRows;
};

void PrintTo(const PrintRows& row, std::ostream* out) { *out << row.print.set; }

class PrilDPHPrintTest : public PrilDPHTest, public ::testing::WithParamInterface<PrintRows> {};

// The template prints the header once more under each supply row: computing the header there
// must leave the supply rows where the print walks them. A save after the print, which leaves
// the supply rows at their end, still writes every supply row.
TEST_P(PrilDPHPrintTest, PrintShowsTheCalculatedColumnsAndSaveAfterItWritesEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().print.set));
    showAndActivate(window);

    const std::string printed = printShows(window, GetParam().print);
    EXPECT_EQ(occurrences(printed, "Plnění |"), GetParam().supplyRows) << printed;
    EXPECT_EQ(occurrences(printed, "součet u řádku " + GetParam().sumUnderRow), GetParam().supplyRows) << printed;

    EXPECT_EQ(linesOf(save(window, "příloha.xml"), "<VetaE "), linesOf(golden(GetParam().print.set), "<VetaE "));
}

INSTANTIATE_TEST_SUITE_P(
    FixtureSets, PrilDPHPrintTest,
    ::testing::Values(
        PrintRows{{"sada1",
                   {"Šablona PrilDPH", "Firma Železářství Kovář & syn, s.r.o.", "Zástupce |||",
                    "Oprávněná osoba |Jiří Kovář / jednatel|", "Kontakt |Božena Němcová|", "Firma Druhá firma a.s.",
                    "Zástupce |EV-77|Daně Vyšehrad s.r.o.|", "Oprávněná osoba |Nikdo Jiný / předseda|",
                    "Kontakt | |", "Součet plnění 3805", "Odběratel |X| dodavatel | |", "Období |05||2024|",
                    "Plnění |1|100|", "Plnění |4|-30|", "Plnění ||0|", "Plnění |11|2500,5|", "Plnění |5|1234,75|"}},
                  "3805", 5},
        PrintRows{{"sada2",
                   {"Šablona PrilDPH", "Zástupce |12.03.1968|Marie Veselá|", "Oprávněná osoba |  / |",
                    "Kontakt | |", "Součet plnění 147500", "Odběratel | | dodavatel |X|", "Období ||2|2024|",
                    "Plnění |5|150000|", "Plnění |21|-2500|", "Plnění |3|0|"}},
                  "147500", 3}),
    [](const auto& info) { return std::string(info.param.print.set); });

struct FaultCase {
    const char* label;
    std::optional<std::string> oldContent;  // none: the target does not exist
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.label; }

class PrilDPHFaultTest : public PrilDPHTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrilDPHFaultTest, SupplyRowsWithoutACodeSaveNothing)
{
    const fs::path target = file("příloha.xml");
    if (GetParam().oldContent)
        writeBytes(target, *GetParam().oldContent);
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"RadkyPr", kCases / "RadkyPrBezKodu.xml"}}));
    showAndActivate(window);

    EXPECT_EQ(failedSave(window, "příloha.xml"), "Pole 'Kod' nebylo nalezeno (soubor " + dataOf("RadkyPr").string() + ")");
    if (GetParam().oldContent)
        EXPECT_EQ(readBytes(target), *GetParam().oldContent);
    else
        EXPECT_FALSE(fs::exists(target));
    std::vector<std::string> expected = {"HlavaDPH.xml", "RadkyPr.xml", "UdFirmy.xml", "prildph.ini"};
    if (GetParam().oldContent)
        expected.push_back("příloha.xml");
    EXPECT_EQ(filesLeft(), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrilDPHFaultTest,
                         ::testing::Values(FaultCase{"NoFile", std::nullopt}, FaultCase{"OldFile", "<Pisemnost/>\n"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
