// The print-only kinds with calculated columns "Potvrzeni", "HlasZP" and "PoSrDane" in the real
// main window, offscreen: their set-up, the calculated columns of every fixture row as "Kopie
// dat" writes them, printing through their templates (the preview's PDF export read with
// pdftotext), the insurer's template of "HlasZP" and a data file that lacks a stored column.
#include <gtest/gtest.h>


#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "forms/framework/frmTiskFormular.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ModalWatch.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::WindowState;
using test_support::readBytes;
using test_support::writeBytes;

using Rows = std::vector<std::vector<std::string>>;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "potvrzeni";

std::vector<std::string> times(int count, const std::string& value)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), value);
}

// The case's label, then the values of the calculated columns in their order.
std::vector<std::string> row(const std::string& label, const std::vector<std::vector<std::string>>& parts)
{
    std::vector<std::string> values = {label};
    for (const std::vector<std::string>& part : parts)
        values.insert(values.end(), part.begin(), part.end());
    return values;
}

const std::vector<std::string> kPotvrzeniColumns = {
    "TiskJmenoPrijmeni", "PomlckyPodepsal", "PomlckyNepodepsal", "PomlckyZuctProvedeno", "PomlckyZuctNeprovedeno",
    "DiteZTPObd1", "DitePrvniObd1", "DiteDruheObd1", "DiteTretiObd1",
    "DiteZTPObd2", "DitePrvniObd2", "DiteDruheObd2", "DiteTretiObd2",
    "DiteZTPObd3", "DitePrvniObd3", "DiteDruheObd3", "DiteTretiObd3",
    "DiteZTPObd4", "DitePrvniObd4", "DiteDruheObd4", "DiteTretiObd4",
    "ZTPObd1", "ZTPObd2", "ZakObd1", "ZakObd2", "ZakObd3"};

// The dashes: signed / not signed, settled / not settled.
const std::string kDash14 = "--------------";
const std::string kDash10 = "----------";
const std::string kDash8 = "--------";
const std::vector<std::string> kSignedSettled = {kDash14, "", kDash8, ""};
const std::vector<std::string> kSignedOnly = {kDash14, "", "", kDash8};
const std::vector<std::string> kSettledOnly = {"", kDash10, kDash8, ""};
const std::vector<std::string> kNeither = {"", kDash10, "", kDash8};

// 70 characters, the last two of them Czech letters; the fixture's longer name goes on "íčkem DrSc.".
const std::string kName70 = "prof. Ing. Přemysl Bořivoj Šťastný-Žluťoučký z Dlouhé Řečice nad Úhlař";

std::vector<std::string> concat(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Rows kPotvrzeniRows = {
    row("vse", {{"Ing. Jiří Dvořák Ph.D."}, kSignedSettled,
                {"01 - 12", "02 - 12", "03 - 12", "04 - 12", "05 - 12", "06 - 12", "07 - 12", "08 - 12", "09 - 12",
                 "10 - 12", "11 - 12", "12 - 12", "13 - 12", "14 - 12", "15 - 12", "16 - 12", "17 - 12", "18 - 12",
                 "19 - 12", "20 - 12", "21 - 12"}}),
    row("nic", {{""}, kNeither, times(21, "")}),
    row("jmeno-prijmeni", {{" Eva Černá"}, kSignedOnly,
                           concat({"00 - 05", "01 - 12", "05 - 00", "001 - 1", "00 - ", " - 00"}, times(15, " - "))}),
    row("titul-pred", {{"Mgr."}, kSettledOnly, times(21, " - ")}),
    row("mezery", {{"   Novák CSc."}, kNeither, concat(times(20, ""), {" 0 - 00"})}),
    row("dlouhe", {{kName70}, kSignedSettled, times(21, " - ")}),
    row("presne70", {{kName70}, kNeither, times(21, " - ")}),
};

const Rows kHlasZPRows = {
    {"radne", "X", "", "01/2024", "1234/5a"},
    {"opravne", "", "X", "12/2023", "12"},
    {"male-r", "", "", "/", ""},
    {"prazdny-typ", "", "", "02/2024", "7/ 5"},
    {"r-s-mezerou", "", "", "03/2024", "0/0"},
    {"dlouhe", "", "", "123456/789", "1234567/89"},
};

const Rows kPoSrDaneRows = {
    {"oba", "X", "X"},
    {"jen-cr", "X", " "},
    {"jen-eu", " ", "X"},
    {"zadny", " ", " "},
};

struct Kind {
    const char* name;
    const char* title;
    const char* key;  // the INI key of the data file; the fixture "<key>.xml"
    std::vector<std::string> lines;  // further lines of the job
    std::vector<std::string> calculated;
    Rows rows;  // "Pripad", then the calculated columns
    std::vector<std::string> printed;
};

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

const Kind kKinds[] = {
    {"Potvrzeni", "Potvrzení o zdanitelných příjmech", "Potvrzeni", {}, kPotvrzeniColumns, kPotvrzeniRows,
     {"Šablona Potvrzeni", "Případ vse jméno <Ing. Jiří Dvořák Ph.D.>",
      "Podpis <--------------> <> zúčtování <--------> <>",
      "Děti <01 - 12> <02 - 12> <03 - 12> <04 - 12> <05 - 12> <06 - 12> <07 - 12> <08 - 12>",
      "Děti <09 - 12> <10 - 12> <11 - 12> <12 - 12> <13 - 12> <14 - 12> <15 - 12> <16 - 12>",
      "ZTP <17 - 12> <18 - 12> studium <19 - 12> <20 - 12> <21 - 12>",
      "Případ nic jméno <> Podpis <> <----------> zúčtování <> <-------->",
      "Případ dlouhe jméno <" + kName70 + ">"}},
    {"HlasZP", "Přehled o výši pojistného", "HlZdrPoj", {"Pojistovna=111"},
     {"KrizekIsRadne", "KrizekIsOpravne", "Obdobi", "CisloDomu"}, kHlasZPRows,
     {"Šablona HlasZP111 Všeobecná zdravotní pojišťovna",
      "Případ radne řádné <X> opravné <> období <01/2024> číslo <1234/5a>",
      "Případ opravne řádné <> opravné <X> období <12/2023> číslo <12>",
      "Případ dlouhe řádné <> opravné <> období <123456/789> číslo <1234567/89>"}},
    {"PoSrDane", "Potvrzení o zdanitelných příjmech - srážková daň", "SouborXML", {},
     {"KrizekIsRezidentCR", "KrizekIsRezidentEU"}, kPoSrDaneRows,
     {"Šablona PoSrDane", "Poplatník Jiří Dvořák ČR <X> EU <X>", "Poplatník Eva Černá ČR <X> EU < >",
      "Poplatník Luboš Kříž ČR < > EU <X>", "Poplatník Petr Šťastný ČR < > EU < >"}},
};

// A kind's job in the test's folder: its data file from the fixtures (or the replacement) and
// the further lines.
class PotvrzeniTest : public kinds_test::KindWindowTest {
protected:
    std::string prepare(const Kind& kind, bool edit = false, const std::vector<std::string>& lines = {},
                        const kinds_test::Replacements& replacements = {}) const
    {
        const std::string ini = writeJob("job.ini", kind.name, {kind.key}, kFixtures, replacements, edit);
        std::string text = readBytes(ini);
        for (const std::string& line : lines)
            text += line + "\r\n";
        writeBytes(ini, text);
        return ini;
    }
};

class KindTest : public PotvrzeniTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(KindTest, PrintOnlyWithCopyInEditModeOnly)
{
    for (const kinds_test::Mode& mode : kinds_test::kModes)
        EXPECT_EQ(openedState(prepare(GetParam(), mode.edit, GetParam().lines)),
                  (WindowState{GetParam().title, true, false, mode.edit}))
            << mode.label;
}

// The copy holds the stored columns as they were and the calculated ones after them, with the
// values of each row.
TEST_P(KindTest, CopyDataWritesTheCalculatedColumnsOfEveryRow)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam(), true, GetParam().lines));
    showAndActivate(window);
    copyData(window);
    const fs::path data = dataOf(GetParam().key);
    const fs::path copy = copyOf(GetParam().key);
    ASSERT_TRUE(fs::exists(copy));
    const std::vector<std::string> stored = kinds_test::fieldsOf(data);
    EXPECT_EQ(kinds_test::fieldsOf(copy), concat(stored, GetParam().calculated));
    EXPECT_EQ(kinds_test::rowsOf(copy, stored), kinds_test::rowsOf(data, stored));
    EXPECT_EQ(kinds_test::rowsOf(copy, concat({"Pripad"}, GetParam().calculated)), GetParam().rows);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_P(KindTest, PrintsTheCalculatedValuesThroughItsTemplate)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam(), false, GetParam().lines));
    showAndActivate(window);
    const kinds_test::Printed printed = print(window);
    EXPECT_EQ(printed.pages, "Strana 1 z 1");
    const std::string text = kinds_test::singleBlanks(printed.text);
    for (const std::string& expected : GetParam().printed)
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The name is cut to 70 characters, not to 70 bytes of its UTF-8 form.
TEST_F(PotvrzeniTest, LongNameIsCutToSeventyCharacters)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(kKinds[0]));
    showAndActivate(window);
    const std::string text = kinds_test::singleBlanks(print(window).text);
    EXPECT_EQ(text.find("Úhlaří"), std::string::npos) << text;
    EXPECT_EQ(text.find("DrSc."), std::string::npos) << text;
}

struct Insurer {
    const char* label;
    const char* code;
    const char* heading;
};

void PrintTo(const Insurer& insurer, std::ostream* out)
{
    *out << insurer.label;
}

class InsurerTest : public PotvrzeniTest, public ::testing::WithParamInterface<Insurer> {};

TEST_P(InsurerTest, PrintsTheTemplateOfTheInsurer)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(kKinds[1], false, {std::string("Pojistovna=") + GetParam().code}));
    showAndActivate(window);
    const std::string text = kinds_test::singleBlanks(print(window).text);
    EXPECT_NE(text.find(GetParam().heading), std::string::npos) << text;
    for (const char* other : {"HlasZP111", "HlasZP211", "bez kódu"})
        if (std::string(GetParam().heading).find(other) == std::string::npos) {
            EXPECT_EQ(text.find(other), std::string::npos) << other << " in\n" << text;
        }
    EXPECT_NE(text.find("Případ radne řádné <X> opravné <> období <01/2024> číslo <1234/5a>"), std::string::npos)
        << text;
}

INSTANTIATE_TEST_SUITE_P(Codes, InsurerTest, ::testing::Values(
    Insurer{"VZP", "111", "Šablona HlasZP111 Všeobecná zdravotní pojišťovna"},
    Insurer{"ZPMV", "211", "Šablona HlasZP211 Zdravotní pojišťovna ministerstva vnitra"},
    Insurer{"Empty", "", "Šablona HlasZP bez kódu pojišťovny"}),
    [](const auto& info) { return std::string(info.param.label); });

class InsurerPathTest : public PotvrzeniTest, public ::testing::WithParamInterface<const char*> {};

// A code that would take the template from another folder: the error, no preview, and the
// window stays as it was.
TEST_P(InsurerPathTest, CodeWithAPathIsRefused)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(kKinds[1], false, {std::string("Pojistovna=") + GetParam()}));
    showAndActivate(window);
    EXPECT_EQ(kinds_test::stateOf(window), (WindowState{kKinds[1].title, true, false, false}));
    dialogs.acceptException();
    const test_support::ModalWatch watch;
    test_support::click(window, "btnTisk");
    EXPECT_EQ(watch.shown(), std::vector<std::string>{});
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text,
              std::string("Název šablony sestavy nesmí obsahovat cestu: HlasZP") + GetParam() + ".fr3");
    EXPECT_EQ(kinds_test::stateOf(window), (WindowState{kKinds[1].title, true, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Codes, InsurerPathTest,
                         ::testing::Values("/111", "../111", "sablony/111", "..\\111", "1\\11", "..", "111/.."));

struct MissingColumn {
    const Kind* kind;
    const char* column;
};

void PrintTo(const MissingColumn& missing, std::ostream* out)
{
    *out << missing.kind->name << " without " << missing.column;
}

class MissingColumnTest : public PotvrzeniTest, public ::testing::WithParamInterface<MissingColumn> {};

// A stored column that a calculated one reads is missing: the set-up stops with the dataset's
// error, and nothing can be printed or copied.
TEST_P(MissingColumnTest, StopsTheSetUp)
{
    const Kind& kind = *GetParam().kind;
    const std::string column = GetParam().column;
    std::string data = readBytes(kFixtures / (std::string(kind.key) + ".xml"));
    const std::string field = "attrname=\"" + column + "\"";
    ASSERT_NE(data.find(field), std::string::npos);
    data.replace(data.find(field), field.size(), "attrname=\"Jiny\"");
    const fs::path replacement = file("bez.xml");
    writeBytes(replacement, data);

    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(prepare(kind, true, kind.lines, {{kind.key, replacement}}));
    WindowState design = kinds_test::stateOf(window);
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text,
              "Pole '" + column + "' nebylo nalezeno (soubor " + dataOf(kind.key).string() + ")");
    // The design stays, but a kind without a filing offers no save or mail.
    design.save = false;
    EXPECT_EQ(kinds_test::stateOf(window), design);

    dialogs.acceptException();
    dialogs.acceptException();
    test_support::click(window, "btnTisk");
    test_support::click(window, "btnKopie");
    ASSERT_EQ(dialogs.calls().size(), 3u);
    EXPECT_EQ(dialogs.calls()[1].text, "Data formuláře nebyla načtena");
    EXPECT_EQ(dialogs.calls()[2].text, "Data formuláře nebyla načtena");
    EXPECT_FALSE(fs::exists(copyOf(kind.key)));
}

INSTANTIATE_TEST_SUITE_P(Columns, MissingColumnTest, ::testing::Values(
    MissingColumn{&kKinds[0], "Podepsal"},
    MissingColumn{&kKinds[0], "TitulZa"},
    MissingColumn{&kKinds[0], "ZakDo3"},
    MissingColumn{&kKinds[1], "CisOr"},
    MissingColumn{&kKinds[2], "IsRezidentEU"}));

} // namespace
