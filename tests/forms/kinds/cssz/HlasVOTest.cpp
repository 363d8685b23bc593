// The kind "HlasVO" in the real main window, offscreen: its set-up, the calculated bank
// connection (seen in the data copy and in the print), the filing "pvpoj" saved through
// "Uložit" and mailed through "Email", the bank codes that leave out the payment element, an
// empty data file and missing columns.
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <ostream>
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
using kinds_test::PrintCase;
using kinds_test::fieldsOf;
using kinds_test::rowsOf;
using test_support::readBytes;
using test_support::writeBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "hlasvo";
const fs::path kCases = kFixtures / "pripady";
const std::string kNamespace = "http://schemas.cssz.cz/POJ/PVPOJ2016";
const std::string kPayment = "    <platebniUdaje>\n      <bankaCisloUctu>19-123456789/0100</bankaCisloUctu>\n"
                             "    </platebniUdaje>\n";

// The text with the one occurrence of `from` replaced; a test failure when it does not occur.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Set 1: two rows, of which only the first is written; the amounts are texts with blanks
// around them, kept; the bank account and code lose theirs. Set 2: amounts of a currency
// column, bank code "0000" (no "platebniUdaje"), no optional text set, no filling date.
const kinds_test::FilingKind kHlasVO = {
    .kind = "HlasVO",
    .ini = "hlasvo.ini",
    .keys = {"HlasVO"},
    .fixtures = kFixtures,
    .sets = {
        {"sada1", "<nazev>Železářství Kovář &amp; syn, s.r.o.</nazev>"},
        {"sada2", "<obec>Říčany</obec>"},
    },
    .title = "Přehled o výši pojistného",
    .golden = "pvpoj.golden.xml",
    .savedAs = "přehled.xml",
    .nameSpace = kNamespace,
};

class HlasVOTest : public kinds_test::FilingKindTest {
protected:
    HlasVOTest() : FilingKindTest(kHlasVO) {}

    // The job on set 1's data file with one text of it replaced.
    std::string prepareVariant(const std::string& from, const std::string& to) const
    {
        writeBytes(file("varianta.xml"), replaced(readBytes(kFixtures / "sada1" / "HlasVO.xml"), from, to));
        return prepare("sada1", {{"HlasVO", file("varianta.xml")}});
    }
};

using kinds_test::KindSaveTest;
using kinds_test::KindTitleTest;
using ::testing::ValuesIn;

INSTANTIATE_TEST_SUITE_P(HlasVO, KindTitleTest, ValuesIn(kinds_test::inEveryMode(kHlasVO)), kinds_test::modeName);
INSTANTIATE_TEST_SUITE_P(HlasVO, KindSaveTest, ValuesIn(kinds_test::inEverySet(kHlasVO)), kinds_test::setName);

struct BankCase {
    const char* label;
    const char* bankCode;  // "KBanky" of set 1's first row
    const char* payment;   // the element "platebniUdaje" written, empty when left out
};

void PrintTo(const BankCase& row, std::ostream* out) { *out << row.label; }

class HlasVOBankTest : public HlasVOTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(HlasVOBankTest, OnlyTheBankCodeOfExactlyFourZerosLeavesOutThePaymentElement)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepareVariant("KBanky=\" 0100\"", std::string("KBanky=\"") + GetParam().bankCode + "\""));
    showAndActivate(window);
    EXPECT_EQ(save(window, "přehled.xml"), replaced(golden("sada1"), kPayment, GetParam().payment));
}

INSTANTIATE_TEST_SUITE_P(
    BankCodes, HlasVOBankTest,
    ::testing::Values(
        BankCase{"FourZeros", "0000", ""},
        BankCase{"BlankBeforeFourZeros", " 0000",
                 "    <platebniUdaje>\n      <bankaCisloUctu>19-123456789/0000</bankaCisloUctu>\n"
                 "    </platebniUdaje>\n"},
        BankCase{"FourZerosBeforeBlank", "0000 ",
                 "    <platebniUdaje>\n      <bankaCisloUctu>19-123456789/0000</bankaCisloUctu>\n"
                 "    </platebniUdaje>\n"},
        BankCase{"ThreeZeros", "000",
                 "    <platebniUdaje>\n      <bankaCisloUctu>19-123456789/000</bankaCisloUctu>\n"
                 "    </platebniUdaje>\n"},
        BankCase{"Empty", "",
                 "    <platebniUdaje>\n      <bankaCisloUctu>19-123456789/</bankaCisloUctu>\n"
                 "    </platebniUdaje>\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HlasVOTest, EmptyDataFileWritesEmptyTextsASlashAndDayZero)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"HlasVO", kCases / "Prazdny.xml"}}));
    showAndActivate(window);
    EXPECT_EQ(save(window, "přehled.xml"), readBytes(kCases / "prazdny.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(HlasVOTest, EmailMailsTheStatementWithItsSubjectAndBody)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("sada2"), "HlasVO.xml");
    const test_support::ComposeCall compose = {"", "Přehled o výši pojistného",
                                               "V příloze posílám přehled o výši pojistného v elektronické podobě",
                                               {kinds_test::besideProgram("HlasVO.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, golden("sada2"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(HlasVOTest, CopyHoldsTheBankConnectionOfEveryRowAsAnOrdinaryColumn)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"HlasVO", kCases / "BankSpojeni.xml"}}, true));
    showAndActivate(window);
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());

    EXPECT_EQ(fieldsOf(copyOf("HlasVO")), (std::vector<std::string>{"BankUcet", "KBanky", "BankSpojeni"}));
    // The account and the code each without the blanks (and tabs) around them, joined by
    // " / "; the column holds 30 characters.
    EXPECT_EQ(rowsOf(copyOf("HlasVO"), {"BankSpojeni"}),
              (std::vector<std::vector<std::string>>{{"19-123456789 / 0100"},
                                                     {" / "},
                                                     {" / "},
                                                     {"123 / 0000"},
                                                     {"2001234567 / 2010"},
                                                     {"123456789012345678901234567890"},
                                                     {"1 2 / 06 00"}}));
}

class HlasVOPrintTest : public HlasVOTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(HlasVOPrintTest, PrintShowsTheBankConnectionOfEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);
    printShows(window, GetParam());

    // The print walked every row; the statement saved after it is still the first row's.
    EXPECT_EQ(save(window, "přehled.xml"), golden(GetParam().set));
}

INSTANTIATE_TEST_SUITE_P(
    FixtureSets, HlasVOPrintTest,
    ::testing::Values(PrintCase{"sada1",
                                {"Šablona HlasVO", "Zaměstnavatel |Železářství Kovář & syn, s.r.o.|01|2024|",
                                 "Bankovní spojení |19-123456789 / 0100|", "Pojistné celkem |47576|",
                                 "Zaměstnavatel |Druhý řádek s.r.o.|02|2024|", "Bankovní spojení |777 / 0300|"}},
                      PrintCase{"sada2",
                                {"Šablona HlasVO", "Zaměstnavatel |Šťastný Jiří|12| 2023 |",
                                 "Bankovní spojení | / 0000|", "Pojistné celkem |14388,73|"}}),
    [](const auto& info) { return std::string(info.param.set); });

TEST_F(HlasVOTest, MissingFillingDateSavesNothing)
{
    writeBytes(file("přehled.xml"), "<pvpoj/>\n");
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepareVariant("attrname=\"DenVyplneni\"", "attrname=\"DatumVyplneni\""));
    showAndActivate(window);
    EXPECT_EQ(failedSave(window, "přehled.xml"),
              "Pole 'DenVyplneni' nebylo nalezeno (soubor " + dataOf("HlasVO").string() + ")");
    EXPECT_EQ(readBytes(file("přehled.xml")), "<pvpoj/>\n");
}

TEST_F(HlasVOTest, MissingBankCodeFailsAtOpening)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(prepareVariant("attrname=\"KBanky\"", "attrname=\"KodBanky\""));
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text, "Pole 'KBanky' nebylo nalezeno (soubor " + dataOf("HlasVO").string() + ")");
}

} // namespace
