// The print-only kinds "DBMes", "DBRok", "PrilohaZD" and the fallback "Ostatni" in the main
// window, offscreen: their set-up from the INI file, printing through their templates (seen in
// the preview's PDF export, read with pdftotext) and the copies of their data files.
#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/framework/FactorySpravaForm.h"
#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/DruhyFormularu.h"
#include "platform/dataset/DataPacket.h"
#include "platform/process/Process.h"
#include "tests/forms/kinds/KindWindow.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ModalWatch.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using kinds_test::stateOf;
using kinds_test::WindowState;
using platform::Currency;
using platform::Variant;
using test_support::click;

const std::string designTitle = "Zkouška názvu formuláře";

// The texts of the fixture data, as the templates print them.
const std::vector<const char*> bonusTexts = {"Jan Dvořák", "1250,5", "Eva Černá", "604"};
const std::vector<const char*> annexTexts = {"Stavby Říčany s.r.o.", "2024", "Petr Šťastný", "3120",
                                             "Jana Horáková", "2785,25", "Luboš Kříž"};

const WindowState designState{designTitle, true, true, true};

// A form job in a folder of its own: the INI file and the data files it names.
class DruhyFormularuTest : public kinds_test::KindWindowTest {
protected:
    // A fixture data file copied into the job's folder; its full path.
    std::string data(const char* fixture, const std::string& name) const
    {
        fs::copy_file(fs::path(TEST_FIXTURES) / fixture, dir_ / name, fs::copy_options::overwrite_existing);
        return (dir_ / name).string();
    }

    // Writes the INI file's section "Start" from its lines, in UTF-8 with a byte-order mark.
    std::string ini(const std::vector<std::string>& keys) const
    {
        std::string text = "\xEF\xBB\xBF[Start]\r\n";
        for (const std::string& key : keys)
            text += key + "\r\n";
        test_support::writeBytes(ini_, text);
        return ini_;
    }

    const fs::path& dir_ = folder_.path();
    const std::string ini_ = file("formular.ini").string();
};

TEST_F(DruhyFormularuTest, KindsAreRegisteredOnceInTheFixedOrder)
{
    // The fixed order of all kinds; every kind built so far takes its place in it.
    const std::vector<std::string> order = {"SHlaseni", "DPH", "Potvrzeni", "PrDPH", "DBMes", "DBRok", "Ostatni",
                                            "PrilDPH", "PrilohaZD", "Prihl", "RELDP", "VySrDane", "HlasZP", "HlasVO",
                                            "PoSrDane", "Vykazy", "PrilohaND", "KHlaseni", "VyZaDane"};
    const std::vector<forms::TInfoSpravaForm>& entries = forms::TFactorySpravaForm::Instance().Seznam();
    const std::size_t count = entries.size();
    forms::RegistrujDruhyFormularu();
    EXPECT_EQ(entries.size(), count);

    std::vector<std::string> keys;
    auto place = order.begin();
    for (const forms::TInfoSpravaForm& info : entries) {
        keys.push_back(info.Popis);
        EXPECT_EQ(info.Ostatni, info.Popis == "Ostatni") << info.Popis;
        place = std::find(place, order.end(), info.Popis);
        ASSERT_NE(place, order.end()) << info.Popis << " twice, out of order or unknown";
        ++place;
    }
    for (const char* key : {"DBMes", "DBRok", "Ostatni", "PrilohaZD"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
}

// One kind's job: the INI keys (the data files named by fixture and copied as "<key>.xml"),
// what the set-up shows, and what its print shows.
struct KindCase {
    const char* label;
    std::vector<std::string> keys;
    std::vector<std::pair<const char*, const char*>> dataFiles;  // INI key, fixture
    std::string title;
    const char* heading;
    std::vector<const char*> printed;
};

void PrintTo(const KindCase& row, std::ostream* out) { *out << row.label; }

class KindTest : public DruhyFormularuTest, public ::testing::WithParamInterface<KindCase> {
protected:
    std::string jobIni()
    {
        std::vector<std::string> keys = GetParam().keys;
        for (const auto& [key, fixture] : GetParam().dataFiles)
            keys.push_back(std::string(key) + "=" + data(fixture, std::string(key) + ".xml"));
        return ini(keys);
    }
};

TEST_P(KindTest, SetsUpAsPrintOnlyAndPrintsItsTemplateWithItsAliases)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(jobIni());
    EXPECT_EQ(stateOf(window), designState);
    showAndActivate(window);
    EXPECT_EQ(stateOf(window), (WindowState{GetParam().title, true, false, false}));

    const auto [pages, text] = print(window);
    EXPECT_EQ(pages, "Strana 1 z 1");
    EXPECT_NE(text.find(GetParam().heading), std::string::npos) << text;
    for (const char* expected : GetParam().printed)
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, KindTest, ::testing::Values(
    KindCase{"DBMes", {"Parametr=DBMes"}, {{"Bonus", "Bonus.xml"}}, "Žádost o daňový bonus - měsíční",
             "Šablona BonusMes", bonusTexts},
    KindCase{"DBRok", {"Parametr=DBRok"}, {{"Bonus", "Bonus.xml"}}, "Žádost o daňový bonus - roční",
             "Šablona BonusRok", bonusTexts},
    KindCase{"PrilohaZD", {"Parametr=PrilohaZD"}, {{"ParPril", "ParPril.xml"}, {"TabPril", "TabPril.xml"}},
             "Příloha vyúčtování zálohové daně", "Šablona PrilohaZD", annexTexts},
    KindCase{"OstatniByItsKey", {"Parametr=Ostatni", "NazevFormulare=Vlastní přehled"},
             {{"SouborXML", "Bonus.xml"}}, "Vlastní přehled", "Šablona Ostatni", bonusTexts},
    KindCase{"UnregisteredKey", {"Parametr=Vlastni"}, {{"SouborXML", "Bonus.xml"}}, "Tisk formuláře",
             "Šablona Vlastni", bonusTexts}),
    [](const auto& info) { return std::string(info.param.label); });

struct EditCase {
    const char* label;
    const char* line;
    bool editMode;
};

void PrintTo(const EditCase& row, std::ostream* out) { *out << '"' << row.line << '"'; }

class EditModeTest : public DruhyFormularuTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditModeTest, CopyButtonShownInEditModeOnly)
{
    test_support::ScriptedDialogs dialogs;
    std::vector<std::string> keys = {"Parametr=DBRok", "Bonus=" + data("Bonus.xml", "Bonus.xml")};
    if (*GetParam().line != '\0')
        keys.push_back(GetParam().line);
    TfrmTiskFormular window(ini(keys));
    showAndActivate(window);
    EXPECT_EQ(stateOf(window), (WindowState{"Žádost o daňový bonus - roční", true, false, GetParam().editMode}));
}

INSTANTIATE_TEST_SUITE_P(Rows, EditModeTest, ::testing::Values(
    EditCase{"One", "Editovat=1", true},
    EditCase{"HexOne", "Editovat=0x1", true},
    EditCase{"DollarHex", "Editovat=$10", true},
    EditCase{"Negative", "Editovat=-1", true},
    EditCase{"Zero", "Editovat=0", false},
    EditCase{"True", "Editovat=True", false},
    EditCase{"Empty", "Editovat=", false},
    EditCase{"Missing", "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DruhyFormularuTest, PrintingTwiceReadsNothingAgain)
{
    test_support::ScriptedDialogs dialogs;
    const std::string bonus = data("Bonus.xml", "Bonus.xml");
    TfrmTiskFormular window(ini({"Parametr=DBMes", "Bonus=" + bonus}));
    showAndActivate(window);
    const kinds_test::Printed first = print(window);

    // Neither the INI file nor the data file is read again, after the preview either.
    ini({"Parametr=DBMes", "Bonus=" + bonus, "Editovat=1"});
    fs::remove(bonus);
    const kinds_test::Printed second = print(window);
    EXPECT_EQ(second.pages, first.pages);
    EXPECT_EQ(second.text, first.text);
    EXPECT_NE(second.text.find("Jan Dvořák"), std::string::npos);
    EXPECT_EQ(stateOf(window), (WindowState{"Žádost o daňový bonus - měsíční", true, false, false}));
}

TEST_F(DruhyFormularuTest, MissingTemplateGivesAnEmptyPreviewAndNoMessage)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini({"Parametr=Chybejici", "SouborXML=" + data("Bonus.xml", "Bonus.xml")}));
    showAndActivate(window);
    std::string pages;
    test_support::ModalAnswer answer([&](QWidget& preview) {
        if (const auto* label = preview.findChild<QLabel*>(QStringLiteral("pageLabel")))
            pages = label->text().toStdString();
        click(preview, "close");
    });
    click(window, "btnTisk");
    EXPECT_EQ(pages, "Strana 0 z 0");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DruhyFormularuTest, EditModePrintsNothing)
{
    // The report engine has no designer: nothing opens.
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini({"Parametr=DBMes", "Bonus=" + data("Bonus.xml", "Bonus.xml"), "Editovat=1"}));
    showAndActivate(window);
    const test_support::ModalWatch watch;
    click(window, "btnTisk");
    EXPECT_EQ(watch.shown(), std::vector<std::string>{});
    EXPECT_TRUE(dialogs.calls().empty());
}

class TemplatePathTest : public DruhyFormularuTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TemplatePathTest, KeyWithAPathIsNoTemplateName)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(ini({std::string("Parametr=") + GetParam(), "SouborXML=" + data("Bonus.xml", "Bonus.xml")}));
    showAndActivate(window);
    EXPECT_EQ(stateOf(window), (WindowState{"Tisk formuláře", true, false, false}));
    const test_support::ModalWatch watch;
    click(window, "btnTisk");
    EXPECT_EQ(watch.shown(), std::vector<std::string>{});
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[0].text, std::string("Název šablony sestavy nesmí obsahovat cestu: ") + GetParam() + ".fr3");
}

INSTANTIATE_TEST_SUITE_P(Rows, TemplatePathTest,
                         ::testing::Values("../kinds/Vlastni", "..\\Vlastni", "sablony/Vlastni", "/tmp/Vlastni", ".."));

struct FailureCase {
    const char* label;
    std::vector<std::string> keys;  // "@" stands for the fixture Bonus.xml in the job's folder
    const char* error;              // empty: the dataset engine's error
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.label; }

class FailedSetUpTest : public DruhyFormularuTest, public ::testing::WithParamInterface<FailureCase> {};

// The window keeps its design, except that a kind without a filing offers no save or mail.
TEST_P(FailedSetUpTest, KeepsTheDesignAndRefusesToPrintOrCopy)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    std::string path = (dir_ / "chybi.ini").string();
    if (!GetParam().keys.empty()) {
        std::vector<std::string> keys;
        for (std::string key : GetParam().keys) {
            if (const auto at = key.find('@'); at != std::string::npos)
                key.replace(at, 1, data("Bonus.xml", "Bonus.xml"));
            keys.push_back(key);
        }
        path = ini(keys);
    }
    TfrmTiskFormular window(path);
    showAndActivate(window);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    if (*GetParam().error != '\0') {
        EXPECT_EQ(dialogs.calls()[0].text, GetParam().error);
    }
    EXPECT_EQ(stateOf(window), (WindowState{designTitle, true, false, true}));

    EXPECT_EQ(refused(window, "btnTisk"), "Data formuláře nebyla načtena");
    EXPECT_EQ(refused(window, "btnKopie"), "Data formuláře nebyla načtena");
}

INSTANTIATE_TEST_SUITE_P(Rows, FailedSetUpTest, ::testing::Values(
    FailureCase{"NoIniFile", {}, "Není definován soubor se vstupními daty"},
    FailureCase{"NeitherKey", {"NazevFormulare=Přehled"}, "Není definován soubor se vstupními daty"},
    FailureCase{"EmptyParametr", {"Parametr=", "SouborXML=@"}, "Není definován typ formuláře"},
    FailureCase{"FallbackDataMissing", {"Parametr=Vlastni", "SouborXML=/neexistuje/Bonus.xml"}, ""},
    FailureCase{"KindDataMissing", {"Parametr=DBMes", "Bonus=/neexistuje/Bonus.xml"}, ""},
    FailureCase{"SecondDataMissing", {"Parametr=PrilohaZD", "ParPril=@", "TabPril="}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// A copy and what it must hold: the fixture's rows, in XML or binary form.
struct CopyCase {
    const char* label;
    const char* kind;
    std::vector<std::pair<const char*, const char*>> dataFiles;  // INI key, file name (fixture)
};

void PrintTo(const CopyCase& row, std::ostream* out) { *out << row.label; }

class CopyTest : public DruhyFormularuTest, public ::testing::WithParamInterface<CopyCase> {};

const std::vector<std::vector<Variant>> bonusRows = {
    {Variant("Jan Dvořák"), Variant(std::int64_t{2}), Variant(Currency::fromUnits(12505000))},
    {Variant("Eva Černá"), Variant(std::int64_t{1}), Variant(Currency::fromUnits(6040000))}};
const std::vector<std::vector<Variant>> parPrilRows = {{Variant("Stavby Říčany s.r.o."), Variant(std::int64_t{2024})}};
const std::vector<std::vector<Variant>> tabPrilRows = {
    {Variant("Petr Šťastný"), Variant(Currency::fromUnits(31200000))},
    {Variant("Jana Horáková"), Variant(Currency::fromUnits(27852500))},
    {Variant("Luboš Kříž"), Variant(Currency::fromUnits(0))}};

const std::vector<std::vector<Variant>>& rowsOf(const std::string& key)
{
    return key == "ParPril" ? parPrilRows : key == "TabPril" ? tabPrilRows : bonusRows;
}

TEST_P(CopyTest, WritesKopieBesideEachDataFile)
{
    test_support::ScriptedDialogs dialogs;
    std::vector<std::string> keys = {std::string("Parametr=") + GetParam().kind, "Editovat=1"};
    for (const auto& [key, name] : GetParam().dataFiles) {
        const std::string fixture = std::string(key == std::string("SouborXML") ? "Bonus" : key) + ".xml";
        data(fixture.c_str(), name);
        // The host writes Windows paths: "\" is a separator too.
        keys.push_back(std::string(key) + "=" + dir_.string() + "\\" + name);
    }
    TfrmTiskFormular window(ini(keys));
    showAndActivate(window);
    ASSERT_EQ(stateOf(window).copy, true);
    copyData(window);
    copyData(window);
    EXPECT_TRUE(dialogs.calls().empty());

    for (const auto& [key, name] : GetParam().dataFiles) {
        SCOPED_TRACE(name);
        const fs::path copy = dir_ / (std::string("Kopie") + name);
        const std::string bytes = test_support::readBytes(copy);
        std::string extension = fs::path(name).extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (extension == ".xml") {
            EXPECT_EQ(bytes.substr(0, 5), "<?xml");
            EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", copy.string()}), 0);
        } else {
            EXPECT_EQ(bytes.substr(0, 4), "\x96\x19\xE0\xBD");
        }
        EXPECT_EQ(platform::readPacketFile(copy.string()).rows, rowsOf(key));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CopyTest, ::testing::Values(
    CopyCase{"DBMesXml", "DBMes", {{"Bonus", "Bonus.xml"}}},
    CopyCase{"DBRokBinary", "DBRok", {{"Bonus", "bonus.cds"}}},
    CopyCase{"PrilohaZDUpperXmlAndBinary", "PrilohaZD", {{"ParPril", "ParPril.XML"}, {"TabPril", "TabPril.dat"}}},
    CopyCase{"Ostatni", "Vlastni", {{"SouborXML", "data.Xml"}}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
