// The kind "PrilohaND" in the real main window, offscreen: its set-up, the month and year
// texts and the cross marks (seen in the data copy and in the print), the filing "NEMPRI"
// saved through "Uložit" and mailed through "Email", an empty data file and a missing column.
#include <gtest/gtest.h>

#include <filesystem>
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
using kinds_test::singleBlanks;
using test_support::readBytes;
using test_support::writeBytes;
using Rows = std::vector<std::vector<std::string>>;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "prilohand";
const fs::path kCases = kFixtures / "pripady";
const std::string kNamespace = "http://schemas.cssz.cz/nem/NEMPRI17";

const std::vector<std::string> kMonthColumns = {
    "VypUdajMesic01", "VypUdajMesic02", "VypUdajMesic03", "VypUdajMesic04", "VypUdajMesic05", "VypUdajMesic06",
    "VypUdajMesic07", "VypUdajMesic08", "VypUdajMesic09", "VypUdajMesic10", "VypUdajMesic11", "VypUdajMesic12"};
const std::vector<std::string> kYearColumns = {
    "VypUdajRok01", "VypUdajRok02", "VypUdajRok03", "VypUdajRok04", "VypUdajRok05", "VypUdajRok06",
    "VypUdajRok07", "VypUdajRok08", "VypUdajRok09", "VypUdajRok10", "VypUdajRok11", "VypUdajRok12"};
const std::vector<std::string> kCrossColumns = {
    "KrizekDenVznikuPracoval", "KrizekDenVznikuNepracoval", "KrizekJeDuchod",      "KrizekNeniDuchod",
    "KrizekJeStudent",         "KrizekNeniStudent",         "KrizekJeNastupPPM",   "KrizekNeniNastupPPM",
    "KrizekJsouPrazdniny",     "KrizekNejsouPrazdniny",     "KrizekBylaPrevedena", "KrizekNebylaProvedena",
    "KrizekJeExekuce",         "KrizekNeniExekuce",         "KrizekJeInsolvence",  "KrizekNeniInsolvence"};

// Set 1: three annexes numbered 1 to 3. The first a sickness claim: a blank month left out but
// counted in the totals, an empty month text written with empty month and year, a zero income
// written "0", no leaving date, leading zeros of the codes and the birth number dropped and
// those of the company number kept. The second with sickness and maternity both claimed
// (maternity wins, no number), a zero probable income and hours written empty, the dates of
// page 2. The third with no benefit, no month and no amount. Set 2: sickness and care both
// claimed (care wins with its number) and all twelve months written.
const kinds_test::FilingKind kPrilohaND = {
    .kind = "PrilohaND",
    .ini = "prilohand.ini",
    .keys = {"PrilohaND"},
    .fixtures = kFixtures,
    .sets = {
        {"sada1", "<kontaktniPracovnik>Božena Němcová</kontaktniPracovnik>"},
        {"sada2", "<nazevZamestnavatel>Říčanská pekárna s.r.o.</nazevZamestnavatel>"},
    },
    .title = "Příloha - nemocenské dávky",
    .golden = "NEMPRI.golden.xml",
    .savedAs = "příloha.xml",
    .nameSpace = kNamespace,
};

class PrilohaNDTest : public kinds_test::FilingKindTest {
protected:
    PrilohaNDTest() : FilingKindTest(kPrilohaND) {}
};

using kinds_test::KindSaveTest;
using kinds_test::KindTitleTest;
using ::testing::ValuesIn;

INSTANTIATE_TEST_SUITE_P(PrilohaND, KindTitleTest, ValuesIn(kinds_test::inEveryMode(kPrilohaND)), kinds_test::modeName);
INSTANTIATE_TEST_SUITE_P(PrilohaND, KindSaveTest, ValuesIn(kinds_test::inEverySet(kPrilohaND)), kinds_test::setName);

TEST_F(PrilohaNDTest, EmptyDataFileWritesTheRootAlone)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"PrilohaND", kCases / "Prazdny.xml"}}));
    showAndActivate(window);
    EXPECT_EQ(save(window, "příloha.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
              "<NEMPRI xmlns=\"http://schemas.cssz.cz/nem/NEMPRI17\" version=\"2017.0\" partialAccept=\"A\"/>\n");
}

TEST_F(PrilohaNDTest, EmailMailsTheAnnexesWithTheirSubjectAndBody)
{
    test_support::ScriptedDialogs dialogs;
    const kinds_test::Mailed mailed = email(prepare("sada1"), "PrilohaND.xml");
    const test_support::ComposeCall compose = {"", "Příloha - nemocenské dávky",
                                               "V příloze posílám přílohu nemocenské dávky v elektronické podobě",
                                               {kinds_test::besideProgram("PrilohaND.xml")}};
    EXPECT_EQ(mailed.composeCalls, std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(mailed.attachment, golden("sada1"));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PrilohaNDTest, CopyHoldsTheFortyCalculatedColumnsInOrderAfterTheStoredOnes)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {}, true));
    showAndActivate(window);
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());

    std::vector<std::string> calculated = kMonthColumns;
    calculated.insert(calculated.end(), kYearColumns.begin(), kYearColumns.end());
    calculated.insert(calculated.end(), kCrossColumns.begin(), kCrossColumns.end());
    const std::vector<std::string> fields = fieldsOf(copyOf("PrilohaND"));
    ASSERT_EQ(fields.size(), 81u + 40u);
    EXPECT_EQ(fields.front(), "JeZahranicni");
    EXPECT_EQ(std::vector<std::string>(fields.end() - 40, fields.end()), calculated);
    EXPECT_EQ(rowsOf(copyOf("PrilohaND"), {"Prijmeni", "VypUdajMesic01", "VypUdajRok01", "KrizekJeNastupPPM",
                                           "KrizekNeniNastupPPM"}),
              (Rows{{"Kovář", "05", "2023", "", "X"}, {"Veselá", "04", "2023", "X", ""},
                    {"Novák", "", "", "", "X"}}));
}

// Rows of "pripady/Sloupce.xml": all flags true and month texts of every shape; all false and
// no month texts; and two rows of alternating flags, the first with month "NN/20NN" in MesicNN.
TEST_F(PrilohaNDTest, MonthYearAndCrossColumnsOfEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"PrilohaND", kCases / "Sloupce.xml"}}, true));
    showAndActivate(window);
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());

    EXPECT_EQ(rowsOf(copyOf("PrilohaND"), kMonthColumns),
              (Rows{{"05", "", "", "1", "12", "7", "07", "08", "Ří", "10", "", "12"},
                    {"", "", "", "", "", "", "", "", "", "", "", ""},
                    {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"},
                    {"", "", "", "", "", "", "", "", "", "", "", ""}}));
    EXPECT_EQ(rowsOf(copyOf("PrilohaND"), kYearColumns),
              (Rows{{"2017", "2017", "", "", "2024", "202", "20", "", "/202", "2023", "", "2023"},
                    {"", "", "", "", "", "", "", "", "", "", "", ""},
                    {"2001", "2002", "2003", "2004", "2005", "2006", "2007", "2008", "2009", "2010", "2011", "2012"},
                    {"", "", "", "", "", "", "", "", "", "", "", ""}}));
    EXPECT_EQ(rowsOf(copyOf("PrilohaND"), kCrossColumns),
              (Rows{{"X", "", "X", "", "X", "", "X", "", "X", "", "X", "", "X", "", "X", ""},
                    {"", "X", "", "X", "", "X", "", "X", "", "X", "", "X", "", "X", "", "X"},
                    {"X", "", "", "X", "X", "", "X", "", "", "X", "", "X", "X", "", "", "X"},
                    {"", "X", "X", "", "", "X", "", "X", "X", "", "X", "", "", "X", "X", ""}}));
}

TEST_F(PrilohaNDTest, PrintShowsTheCalculatedColumnsOfEveryAnnex)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1"));
    showAndActivate(window);

    const kinds_test::Printed shown = print(window);
    EXPECT_EQ(shown.pages, "Strana 1 z 1");
    const std::string printed = singleBlanks(shown.text);
    for (const char* expected :
         {"Šablona PrilND", "Pojištěnec |Kovář|", "Měsíce |05/2023|06/2023|/|", "Pracoval |X|| důchod ||X|",
          "Převedena ||X| PPM ||X|", "Insolvence ||X|", "Pojištěnec |Veselá|", "Měsíce |04/2023|/|/|",
          "Pracoval ||X| důchod |X||", "Převedena |X|| PPM |X||", "Insolvence |X||", "Pojištěnec |Novák|"})
        EXPECT_NE(printed.find(singleBlanks(expected)), std::string::npos) << expected << " in\n" << printed;
}

TEST_F(PrilohaNDTest, MissingColumnSavesNothing)
{
    writeBytes(file("stará.xml"), "<NEMPRI/>\n");
    std::string data = readBytes(kFixtures / "sada1" / "PrilohaND.xml");
    const std::string column = "attrname=\"ZapPrijemMR\"";
    data.replace(data.find(column), column.size(), "attrname=\"PrijemMR\"");
    writeBytes(file("bez.xml"), data);

    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("sada1", {{"PrilohaND", file("bez.xml")}}));
    showAndActivate(window);
    EXPECT_EQ(failedSave(window, "stará.xml"),
              "Pole 'ZapPrijemMR' nebylo nalezeno (soubor " + dataOf("PrilohaND").string() + ")");
    EXPECT_EQ(readBytes(file("stará.xml")), "<NEMPRI/>\n");
}

} // namespace
