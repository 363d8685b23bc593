// The kind "Vykazy" in the real main window, offscreen: its set-up, the filing "DPPDP8" saved
// through "Uložit" and mailed through "Email", a failed save, the data copy and the print.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "platform/process/Process.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using test_support::readBytes;
using test_support::writeBytes;

const fs::path kFixtures = TEST_FIXTURES;

class VykazyTest : public kinds_test::KindWindowTest {
protected:
    // The job on a fixture set's four data files, or on the replacements given by INI key.
    std::string prepare(const std::string& set, const kinds_test::Replacements& replacements = {},
                        bool edit = false) const
    {
        return writeJob("vykazy.ini", "Vykazy", {"UdFirmy", "Vysledovka", "Aktiva", "Pasiva"}, kFixtures / set,
                        replacements, edit);
    }
};

class VykazyWindowTest : public VykazyTest, public ::testing::WithParamInterface<kinds_test::Mode> {};

TEST_P(VykazyWindowTest, TitleAndButtons)
{
    EXPECT_EQ(openedState(prepare("vykazy1", {}, GetParam().edit)),
              (kinds_test::WindowState{"Výkazy podvojného účetnictví", true, true, GetParam().edit}));
}

INSTANTIATE_TEST_SUITE_P(Modes, VykazyWindowTest, ::testing::ValuesIn(kinds_test::kModes),
                         [](const auto& info) { return std::string(info.param.label); });

struct SaveCase {
    const char* set;
    const char* czechText;  // a text of the set as iconv decodes it
};

void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.set; }

class VykazySaveTest : public VykazyTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(VykazySaveTest, SavedFilingEqualsTheGoldenFile)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    const std::string golden = readBytes(kFixtures / GetParam().set / "DPPDP8.golden.xml");
    EXPECT_EQ(save(window, "výkazy.xml"), golden);
    EXPECT_EQ(save(window, "výkazy.xml"), golden);
    EXPECT_TRUE(dialogs.calls().empty());

    const fs::path target = file("výkazy.xml");
    EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", "--nonet", target.string()}), 0);
    EXPECT_NE(fromWindows1250(target).find(GetParam().czechText), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FixtureSets, VykazySaveTest,
                         ::testing::Values(SaveCase{"vykazy1", "zkrobchjm=\"Dvořák &amp; syn, s.r.o.\""},
                                           SaveCase{"vykazy2", "opr_prijmeni=\"Žáková\""}),
                         [](const auto& info) { return std::string(info.param.set); });

TEST_F(VykazyTest, EmailMailsTheFilingNamedAfterTheKey)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("vykazy1"), "Vykazy.xml");
    const test_support::ComposeCall compose = {"", "Výkazy podvojného účetnictví",
                                               "V příloze posílám výkazy podvojného účetnictví v elektronické podobě",
                                               {kinds_test::besideProgram("Vykazy.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / "vykazy1" / "DPPDP8.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

struct FaultCase {
    const char* label;
    const char* key;
    const char* file;
    std::optional<std::string> oldContent;  // none: the target does not exist
    const char* message;
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.label; }

class VykazyFaultTest : public VykazyTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(VykazyFaultTest, FailedSaveShowsTheEngineErrorAndWritesNothing)
{
    const fs::path target = file("výkazy.xml");
    if (GetParam().oldContent)
        writeBytes(target, *GetParam().oldContent);
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("vykazy1", {{GetParam().key, kFixtures / GetParam().file}}));
    showAndActivate(window);

    EXPECT_EQ(failedSave(window, "výkazy.xml"),
              std::string(GetParam().message) + " (soubor " + dataOf(GetParam().key).string() + ")");
    if (GetParam().oldContent)
        EXPECT_EQ(readBytes(target), *GetParam().oldContent);
    else
        EXPECT_FALSE(fs::exists(target));
    // No temporary file is left beside the target either.
    std::vector<std::string> expected = {"Aktiva.xml", "Pasiva.xml", "UdFirmy.xml", "Vysledovka.xml", "vykazy.ini"};
    if (GetParam().oldContent)
        expected.push_back("výkazy.xml");
    EXPECT_EQ(filesLeft(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VykazyFaultTest,
    ::testing::Values(
        FaultCase{"MissingColumnNoFile", "Pasiva", "chyby/PasivaBezNetto.xml", std::nullopt,
                  "Pole 'Netto' nebylo nalezeno"},
        FaultCase{"MissingColumnOldFile", "Pasiva", "chyby/PasivaBezNetto.xml", "<Pisemnost/>\n",
                  "Pole 'Netto' nebylo nalezeno"},
        FaultCase{"LineNumberNotANumber", "Aktiva", "chyby/AktivaRadekText.xml", "<Pisemnost/>\n",
                  "Hodnotu 'A1' pole 'CisloRadku' nelze převést na celé číslo"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(VykazyTest, CopyInEditModeWritesTheFourCopiesAndSaveStillUsesTheFirstCompanyRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("vykazy1", {}, true));
    showAndActivate(window);

    copyData(window);
    const std::map<std::string, int> rows = {{"UdFirmy", 2}, {"Vysledovka", 2}, {"Aktiva", 3}, {"Pasiva", 2}};
    for (const auto& [key, count] : rows) {
        SCOPED_TRACE(key);
        EXPECT_EQ(kinds_test::recordCount(copyOf(key)), count);
    }

    EXPECT_EQ(save(window, "výkazy.xml"), readBytes(kFixtures / "vykazy1" / "DPPDP8.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(VykazyTest, PrintShowsTheFourDatasetsUnderTheirAliases)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("vykazy1"));
    showAndActivate(window);

    const kinds_test::Printed printed = print(window);
    EXPECT_EQ(printed.pages, "Strana 1 z 1");
    for (const char* expected : {"Firma Dvořák & syn, s.r.o.", "Firma Druhý řádek", "Vysledovka 1 950000,75",
                                 "Aktiva 3 -1234,25", "Pasiva 25 0,01"})
        EXPECT_NE(printed.text.find(expected), std::string::npos) << expected << " in\n" << printed.text;
}

} // namespace
