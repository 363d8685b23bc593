// The advance-tax settlement "VyZaDane" and the withholding-tax settlement "VySrDane" in the
// real main window, offscreen: their set-up, the filings saved through "Uložit" against golden
// files, a settlement type that stops the save, "Email" and "Kopie dat".
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <QLabel>

#include "forms/framework/frmTiskFormular.h"
#include "platform/process/Process.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/Buttons.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::WindowState;
using test_support::readBytes;
using test_support::writeBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "vyuctovani";

struct Kind {
    const char* name;
    const char* title;
    std::vector<std::string> keys;  // the settlement's key first
    const char* golden;
    const char* sets[2];
    const char* body;
    const char* typeError;
};

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

const Kind kKinds[] = {
    {"VyZaDane", "Vyúčtování zálohové daně", {"VyucZalDane", "Zamestnanci", "TabPril"}, "DPZVD6.golden.xml",
     {"zd1", "zd2"}, "V příloze posílám vyúčtování zálohové daně v elektronické podobě",
     "Chybny typ vyuctovani zalohove dane"},
    {"VySrDane", "Vyúčtování srážkové daně", {"SouborXML"}, "DPSVD2.golden.xml", {"sd1", "sd2"},
     "V příloze posílám vyúčtování srážkové daně v elektronické podobě", "Chybny typ vyuctovani srazkove dane"},
};

class VyuctovaniOknoTest : public kinds_test::KindWindowTest, public ::testing::WithParamInterface<Kind> {
protected:
    std::string prepare(const char* set, const kinds_test::Replacements& replacements = {}, bool edit = false) const
    {
        return writeJob("job.ini", GetParam().name, GetParam().keys, kFixtures / set, replacements, edit);
    }
};

TEST_P(VyuctovaniOknoTest, TitleAndButtonsInBothModes)
{
    for (const kinds_test::Mode& mode : kinds_test::kModes) {
        test_support::ScriptedDialogs dialogs;
        TfrmTiskFormular window(prepare(GetParam().sets[0], {}, mode.edit));
        showAndActivate(window);
        EXPECT_EQ(kinds_test::stateOf(window), (WindowState{GetParam().title, true, true, mode.edit})) << mode.label;
        EXPECT_TRUE(dialogs.calls().empty());
    }
}

TEST_P(VyuctovaniOknoTest, SavedFilingEqualsTheGoldenFileTwice)
{
    for (const char* set : GetParam().sets) {
        test_support::ScriptedDialogs dialogs;
        TfrmTiskFormular window(prepare(set));
        showAndActivate(window);
        const std::string golden = readBytes(kFixtures / set / GetParam().golden);
        EXPECT_EQ(save(window, "vyúčtování.xml"), golden) << set;
        EXPECT_EQ(save(window, "vyúčtování.xml"), golden) << set;
        EXPECT_TRUE(dialogs.calls().empty());
    }
}

// A settlement type of a lower-case letter, of "Ř" or empty: the error, no file, an old file kept.
TEST_P(VyuctovaniOknoTest, WrongSettlementTypeShowsTheErrorAndWritesNothing)
{
    const std::string data = readBytes(kFixtures / GetParam().sets[0] / (GetParam().keys[0] + ".xml"));
    const std::string typeR = "TypVyuctovani=\"R\"";
    ASSERT_NE(data.find(typeR), std::string::npos);
    for (const char* type : {"r", "Ř", ""}) {
        std::string wrong = data;
        wrong.replace(wrong.find(typeR), typeR.size(), "TypVyuctovani=\"" + std::string(type) + "\"");
        const fs::path replacement = file("chybny.xml");
        writeBytes(replacement, wrong);
        writeBytes(file("staré.xml"), "staré");
        test_support::ScriptedDialogs dialogs;
        TfrmTiskFormular window(prepare(GetParam().sets[0], {{GetParam().keys[0], replacement}}));
        showAndActivate(window);
        EXPECT_EQ(failedSave(window, "nové.xml"), GetParam().typeError) << type;
        EXPECT_EQ(failedSave(window, "staré.xml"), GetParam().typeError) << type;
        EXPECT_FALSE(fs::exists(file("nové.xml"))) << type;
        EXPECT_EQ(readBytes(file("staré.xml")), "staré") << type;
    }
}

TEST_P(VyuctovaniOknoTest, EmailMailsTheFilingNamedAfterTheKind)
{
    test_support::ScriptedDialogs dialogs;
    const std::string attachment = std::string(GetParam().name) + ".xml";
    const kinds_test::Mailed mailed = email(prepare(GetParam().sets[1]), attachment);
    const test_support::ComposeCall compose = {"", GetParam().title, GetParam().body,
                                               {kinds_test::besideProgram(attachment)}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, readBytes(kFixtures / GetParam().sets[1] / GetParam().golden));
    EXPECT_TRUE(dialogs.calls().empty());
}

// Each data file is copied beside it in the order of the keys, the settlement with its
// calculated columns.
TEST_P(VyuctovaniOknoTest, CopyDataWritesEveryDataFile)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().sets[0], {}, true));
    showAndActivate(window);
    copyData(window);
    for (const std::string& key : GetParam().keys) {
        ASSERT_TRUE(fs::exists(copyOf(key))) << key;
        EXPECT_EQ(kinds_test::recordCount(copyOf(key)), kinds_test::recordCount(dataOf(key))) << key;
    }
    const std::vector<std::string> calculated = {"IdentZastupce", "Zastupce", "OpravOsoba", "Sestavil", "Sidlo"};
    std::vector<std::string> expectedFields = kinds_test::fieldsOf(dataOf(GetParam().keys[0]));
    expectedFields.insert(expectedFields.end(), calculated.begin(), calculated.end());
    EXPECT_EQ(kinds_test::fieldsOf(copyOf(GetParam().keys[0])), expectedFields);
    EXPECT_EQ(kinds_test::rowsOf(copyOf(GetParam().keys[0]), calculated),
              (std::vector<std::vector<std::string>>{{"123", "Daně Brno s.r.o.", "Jiří Dvořák / jednatel", "Eva Malá",
                                                      "Náměstí Svobody 1234 / 5a, 60200  Brno"}}));
    EXPECT_TRUE(dialogs.calls().empty());
}

class VyZaDaneTiskTest : public kinds_test::KindWindowTest {};

INSTANTIATE_TEST_SUITE_P(Kinds, VyuctovaniOknoTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// "Tisk formuláře" of "VyZaDane": the settlement's preview, and after it is closed the annex's.
TEST_F(VyZaDaneTiskTest, ShowsTheSettlementThenTheAnnex)
{
    TfrmTiskFormular window(writeJob("job.ini", "VyZaDane", {"VyucZalDane", "Zamestnanci", "TabPril"}, kFixtures / "zd1"));
    showAndActivate(window);
    std::vector<std::string> shown;
    {
        test_support::ScriptedDialogs dialogs;
        const auto exportAndClose = [&](QWidget& preview) {
            const fs::path pdf = file("náhled" + std::to_string(shown.size() + 1) + ".pdf");
            dialogs.acceptSave(pdf.string());
            test_support::click(preview, "exportPdf");
            test_support::click(preview, "close");
            const fs::path text = file(pdf.filename().string() + ".txt");
            EXPECT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0);
            shown.push_back(kinds_test::singleBlanks(readBytes(text)));
        };
        const test_support::ModalAnswer first(exportAndClose);
        const test_support::ModalAnswer second(exportAndClose);
        test_support::click(window, "btnTisk");
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Šablona VyZaDane"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Sídlo <Náměstí Svobody 1234 / 5a, 60200 Brno>"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Zástupce <123> <Daně Brno s.r.o.>"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("Šablona PrilohaZD"), std::string::npos) << shown[1];
}

} // namespace
