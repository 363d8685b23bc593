// The real Darvel, started as the accounting application starts it, with a user played by the
// driver plugin (driver/DarvelDriver.cpp) that answers the dialogs and presses the buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/FakeMail.h"
#include "tests/support/LeakOptions.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XWindow.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::splitLines;
using test_support::writeBytes;

struct DarvelRun {
    int exitCode = -1;
    std::string standardError;
    // The driver's event lines, fields separated by tabs; empty without a display.
    std::vector<std::string> events;
};

std::string pdfText(const fs::path& pdf)
{
    const fs::path text = pdf.string() + ".txt";
    EXPECT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0);
    return readBytes(text);
}

class DarvelTest : public ::testing::Test {
protected:
    // Darvel, its templates and data files in a program folder of their own: templates, and
    // data files named without a folder, are read from beside the executable.
    static void SetUpTestSuite()
    {
        programFolder_ = std::make_unique<test_support::TempFolder>();
        const fs::path& folder = programFolder_->path();
        fs::copy_file(DARVEL, folder / "Darvel");
        fs::permissions(folder / "Darvel", fs::perms::owner_all);
        for (const char* name : {"dbmes.fr3", "DBMes.fr3", "Bonus.xml"})
            fs::copy_file(fs::path(TEST_FIXTURES) / name, folder / name);
        fs::copy_file(fs::path(KINDS_FIXTURES) / "potvrzeni" / "SouborXML.xml", folder / "SouborXML.xml");
    }

    static void TearDownTestSuite() { programFolder_.reset(); }

    static fs::path program() { return programFolder_->path() / "Darvel"; }

    // Runs Darvel with the arguments; with the driver offscreen or, when `xDisplay` names one,
    // on that X server; or without any display.
    DarvelRun run(const std::vector<std::string>& arguments, bool display = true,
                  const std::string& xDisplay = {}) const
    {
        const fs::path errors = dir_ / "stderr.txt";
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec env \"$@\" 2>\"$0\"", errors.string(),
                                         "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
        if (display) {
            argv.insert(argv.end(), {"QT_PLUGIN_PATH=" DRIVER_PLUGINS, "QT_QPA_GENERIC_PLUGINS=darveldriver:" + dir_.string(),
                                     test_support::qtLeakOptions()});
            if (xDisplay.empty())
                argv.push_back("QT_QPA_PLATFORM=offscreen");
            else
                argv.insert(argv.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xDisplay});
        }
        argv.push_back(program().string());
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        DarvelRun result;
        result.exitCode = platform::runAndWait(argv);
        result.standardError = readBytes(errors);
        if (fs::exists(dir_ / "events.txt"))
            result.events = splitLines(readBytes(dir_ / "events.txt"));
        return result;
    }

    void pressButtons(const std::string& names) const { writeBytes(dir_ / "press", names); }

    // The data of the statements' job, and its filing.
    static fs::path vykazyFixtures() { return fs::path(KINDS_FIXTURES) / "vykazy1"; }
    fs::path vykazyIni() const { return dir_ / "vykazy.ini"; }

    // Writes the statements' job: its INI file (vykazyIni) and data files in the test's folder.
    void writeVykazyJob() const
    {
        std::string ini = "[Start]\r\nParametr=Vykazy\r\n";
        for (const std::string key : {"UdFirmy", "Vysledovka", "Aktiva", "Pasiva"}) {
            fs::copy_file(vykazyFixtures() / (key + ".xml"), dir_ / (key + ".xml"));
            ini += key + "=" + (dir_ / (key + ".xml")).string() + "\r\n";
        }
        writeBytes(vykazyIni(), ini);
    }

    test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();

private:
    static std::unique_ptr<test_support::TempFolder> programFolder_;
};

std::unique_ptr<test_support::TempFolder> DarvelTest::programFolder_;

// The design after a failed set-up of a kind that writes no filing: no save, no mail.
const std::string failedPrintOnlyState =
    "state\tZkouška názvu formuláře\tbtnTisk,btnUlozit disabled,btnEMail disabled,btnKopie";

struct ArgumentsCase {
    const char* label;
    std::vector<std::string> arguments;
    bool display;
};

void PrintTo(const ArgumentsCase& row, std::ostream* out) { *out << row.label; }

class DarvelArgumentsTest : public DarvelTest, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(DarvelArgumentsTest, NeedsExactlyOneArgument)
{
    const DarvelRun result = run(GetParam().arguments, GetParam().display);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.standardError.find("Program vyžaduje 1 parametr"), std::string::npos) << result.standardError;
    // No window: the error box is all there is.
    const std::vector<std::string> expected = GetParam().display
        ? std::vector<std::string>{"message\tError\tDarvel\tProgram vyžaduje 1 parametr"}
        : std::vector<std::string>{};
    EXPECT_EQ(result.events, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, DarvelArgumentsTest, ::testing::Values(
    ArgumentsCase{"NoArgument", {}, true},
    ArgumentsCase{"TwoArguments", {"a.ini", "b.ini"}, true},
    ArgumentsCase{"NoArgumentWithoutDisplay", {}, false},
    ArgumentsCase{"TwoArgumentsWithoutDisplay", {"a.ini", "b.ini"}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DarvelTest, MissingIniFileReachesTheFallbackAndItsError)
{
    const DarvelRun result = run({(dir_ / "chybi.ini").string()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.events, (std::vector<std::string>{
        "exception\tDarvel\tNení definován soubor se vstupními daty\tZásobník volání,Načtené moduly,Systém",
        failedPrintOnlyState, failedPrintOnlyState}));
}

// On a real X server without a window manager nothing activates the window; it is set up for
// its kind all the same, without any click.
TEST_F(DarvelTest, SetsUpOnADesktopThatDoesNotActivateTheWindow)
{
    const test_support::XvfbDisplay display;
    writeBytes(dir_ / "formular.ini", "[Start]\r\nParametr=DBMes\r\nBonus=Bonus.xml\r\nEditovat=1\r\n");
    const DarvelRun result = run({(dir_ / "formular.ini").string()}, true, display.name());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::string state =
        "state\tŽádost o daňový bonus - měsíční\tbtnTisk,btnUlozit disabled,btnEMail disabled,btnKopie";
    EXPECT_EQ(result.events, (std::vector<std::string>{state, state}));
}

// The accounting application's longest kind of title: 116 characters.
const std::string longTitle =
    "Potvrzení o zdanitelných příjmech ze závislé činnosti a z funkčních požitků a o sražených zálohách na daň "
    "(rok 2024)";

// A fallback job that prints "dbmes.fr3" under the title, in an INI file in UTF-8.
std::string fallbackJob(const std::string& title)
{
    return "\xEF\xBB\xBF[Start]\r\nParametr=dbmes\r\nSouborXML=Bonus.xml\r\nNazevFormulare=" + title + "\r\n";
}

// The fields of a "window" event: left, top, width, height, whether the title shows whole, the
// title label's left edge and the width of its text.
struct WindowPlace {
    int left = -1;
    int top = -1;
    int width = 0;
    int height = 0;
    std::string title;
    int titleLeft = 0;
    int titleWidth = 0;
};

std::optional<WindowPlace> windowPlace(const std::vector<std::string>& events)
{
    for (const std::string& event : events) {
        if (!event.starts_with("window\t"))
            continue;
        std::istringstream fields(event.substr(7));
        WindowPlace place;
        fields >> place.left >> place.top >> place.width >> place.height >> place.title >> place.titleLeft
            >> place.titleWidth;
        return place;
    }
    return std::nullopt;
}

struct PlacementCase {
    const char* label;
    std::string ini;
    bool widened;  // the title widens the window past its design width
};

void PrintTo(const PlacementCase& row, std::ostream* out) { *out << row.label; }

class DarvelPlacementTest : public DarvelTest, public ::testing::WithParamInterface<PlacementCase> {};

// On a real X server (1024 x 768, no window manager) the window stands centred on the screen
// once its title is set, and a title wider than the screen wraps within it.
TEST_P(DarvelPlacementTest, WindowIsCentredOnTheScreenWithItsWholeTitle)
{
    const test_support::XvfbDisplay display;
    writeBytes(dir_ / "formular.ini", GetParam().ini);
    pressButtons("window\n");
    const DarvelRun result = run({(dir_ / "formular.ini").string()}, true, display.name());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::optional<WindowPlace> place = windowPlace(result.events);
    ASSERT_TRUE(place) << ::testing::PrintToString(result.events);
    EXPECT_EQ(place->title, "whole");
    EXPECT_EQ(place->width > 385, GetParam().widened) << ::testing::PrintToString(result.events);
    EXPECT_LE(place->width, 1024);
    EXPECT_LE(place->height, 768);
    EXPECT_NEAR(place->left, (1024 - place->width) / 2, 1);
    EXPECT_NEAR(place->top, (768 - place->height) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, DarvelPlacementTest, ::testing::Values(
    PlacementCase{"DesignWidth", fallbackJob("Tisk formuláře"), false},
    PlacementCase{"PoSrDane", "[Start]\r\nParametr=PoSrDane\r\nSouborXML=SouborXML.xml\r\n", true},
    PlacementCase{"LongTitle", fallbackJob(longTitle), true},
    PlacementCase{"TitleWiderThanTheScreen", fallbackJob(longTitle + " - " + longTitle), true}),
    [](const auto& info) { return std::string(info.param.label); });

class DarvelKeyboardTest : public DarvelTest, public ::testing::WithParamInterface<const char*> {};

// Right after the first showing, with no click and no window manager to activate the window,
// "Tisk formuláře" has the keyboard focus and a key typed on the X server presses it.
TEST_P(DarvelKeyboardTest, FirstButtonHasTheFocusAndTheKeyPressesIt)
{
    const test_support::XvfbDisplay display;
    writeBytes(dir_ / "formular.ini", fallbackJob(longTitle));
    pressButtons(std::string("focus\nkey ") + GetParam() + "\n");
    const DarvelRun result = run({(dir_ / "formular.ini").string()}, true, display.name());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::string state = "state\t" + longTitle + "\tbtnTisk,btnUlozit disabled,btnEMail disabled,btnKopie hidden";
    EXPECT_EQ(result.events, (std::vector<std::string>{
        state, "focus\tbtnTisk\tactive", std::string("key\t") + GetParam(), "preview\tStrana 1 z 1",
        "save\tExport do PDF\tDokument PDF (*.pdf)|*.pdf\tpdf", state}));
    EXPECT_NE(pdfText(dir_ / "save-1.pdf").find("Jan Dvořák"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, DarvelKeyboardTest, ::testing::Values("space", "Return"));

TEST_F(DarvelTest, KeyInOtherLetterCasePrintsTheTemplateNamedAfterIt)
{
    // "dbmes" is no registered key ("DBMes" is): the fallback prints "dbmes.fr3" with the data
    // file, a bare name, from the program folder. The key "Bonus" would serve the kind DBMes.
    writeBytes(dir_ / "formular.ini", "[Start]\r\nParametr=dbmes\r\nSouborXML=Bonus.xml\r\nBonus=Bonus.xml\r\n");
    pressButtons("btnTisk\n");
    const DarvelRun result = run({(dir_ / "formular.ini").string()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::string state = "state\tTisk formuláře\tbtnTisk,btnUlozit disabled,btnEMail disabled,btnKopie hidden";
    EXPECT_EQ(result.events, (std::vector<std::string>{
        state, "press\tbtnTisk", "preview\tStrana 1 z 1", "save\tExport do PDF\tDokument PDF (*.pdf)|*.pdf\tpdf",
        state}));
    const std::string text = pdfText(dir_ / "save-1.pdf");
    for (const char* expected : {"Vlastní šablona dbmes", "Jan Dvořák", "1250,5", "Eva Černá", "604"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_EQ(text.find("BonusMes"), std::string::npos) << text;
}

TEST_F(DarvelTest, ClosingRightAfterEmailLosesNoMail)
{
    // A slow mail client: the driver closes the window while the hand-off is still under way.
    test_support::FakeMail mail;
    mail.setComposeDelay(std::chrono::milliseconds(300));
    writeVykazyJob();
    pressButtons("btnEMail\n");
    const DarvelRun result = run({vykazyIni().string()});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::string state = "state\tVýkazy podvojného účetnictví\tbtnTisk,btnUlozit,btnEMail,btnKopie hidden";
    EXPECT_EQ(result.events, (std::vector<std::string>{state, "press\tbtnEMail", state}));

    const fs::path attachment = program().parent_path() / "Vykazy.xml";
    EXPECT_EQ(mail.composeCalls(), (std::vector<test_support::ComposeCall>{
        {"", "Výkazy podvojného účetnictví", "V příloze posílám výkazy podvojného účetnictví v elektronické podobě",
         {fs::canonical(attachment).string()}}}));
    EXPECT_EQ(readBytes(attachment), readBytes(vykazyFixtures() / "DPPDP8.golden.xml"));
}

struct MailFailureCase {
    const char* label;
    std::string presses;
    std::chrono::milliseconds composeTime;
    bool closedFirst;  // the window closes before the hand-off ends
};

void PrintTo(const MailFailureCase& row, std::ostream* out) { *out << row.label; }

class DarvelMailFailureTest : public DarvelTest, public ::testing::WithParamInterface<MailFailureCase> {};

// On a desktop with a window manager, a mail client that cannot be started is reported in
// Darvel's error box, while the window is open or once it has closed; the filing stays written.
TEST_P(DarvelMailFailureTest, EmailShowsWhyTheMailClientDidNotOpen)
{
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox);
    test_support::FakeMail mail;
    mail.setComposeStatus(3);
    mail.setComposeDelay(GetParam().composeTime);
    writeVykazyJob();
    pressButtons(GetParam().presses);
    const DarvelRun result = run({vykazyIni().string()}, true, display.name());
    EXPECT_EQ(result.exitCode, 0) << result.standardError;

    const std::string state = "state\tVýkazy podvojného účetnictví\tbtnTisk,btnUlozit,btnEMail,btnKopie hidden";
    ASSERT_EQ(result.events.size(), 4u) << ::testing::PrintToString(result.events);
    const std::size_t box = GetParam().closedFirst ? 3 : 2;
    EXPECT_EQ(result.events[0], state);
    EXPECT_EQ(result.events[1], "press\tbtnEMail");
    EXPECT_EQ(result.events[5 - box], state);
    EXPECT_TRUE(result.events[box].starts_with(
        "message\tError\tDarvel\tPoštovního klienta nelze spustit (xdg-email skončil s kódem "))
        << result.events[box];
    EXPECT_EQ(mail.composeCalls().size(), 1u);
    EXPECT_EQ(readBytes(program().parent_path() / "Vykazy.xml"), readBytes(vykazyFixtures() / "DPPDP8.golden.xml"));
}

INSTANTIATE_TEST_SUITE_P(Rows, DarvelMailFailureTest, ::testing::Values(
    MailFailureCase{"WindowOpen", "btnEMail\nmessage\n", std::chrono::milliseconds(0), false},
    MailFailureCase{"WindowClosed", "btnEMail\n", std::chrono::milliseconds(500), true}),
    [](const auto& info) { return std::string(info.param.label); });

// Lets the driver go on when the test has looked at the window: at the end of the scope,
// whether the test got that far or not.
class HoldRelease {
public:
    explicit HoldRelease(fs::path folder) : folder_(std::move(folder)) {}
    ~HoldRelease() { writeBytes(folder_ / "release", ""); }
    HoldRelease(const HoldRelease&) = delete;
    HoldRelease& operator=(const HoldRelease&) = delete;

private:
    fs::path folder_;
};

// The Czech self-employed's yearly statement for the social security, a title that widens the
// window.
const std::string osvcTitle = "Přehled o příjmech a výdajích OSVČ a o pojistném";

struct FramedCase {
    const char* label;
    test_support::XvfbDisplay::ScreenSize screen;
    std::string title;
};

void PrintTo(const FramedCase& row, std::ostream* out) { *out << row.label; }

class DarvelFramedTest : public DarvelTest, public ::testing::WithParamInterface<FramedCase> {};

// Under a window manager the window is as wide as its title needs, with the title's left margin
// on its right too, within the screen; its frame, title bar included, stands centred on the
// screen, and the window is active. Seen from outside, through the X server, once the window has
// set its title and the window manager has placed it.
TEST_P(DarvelFramedTest, FrameIsCentredAroundTheWholeTitle)
{
    const test_support::XvfbDisplay::ScreenSize screen = GetParam().screen;
    std::future<DarvelRun> running;
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox, screen);
    writeBytes(dir_ / "formular.ini", fallbackJob(GetParam().title));
    pressButtons("window\nhold\n");
    running = std::async(std::launch::async,
                         [&] { return run({(dir_ / "formular.ini").string()}, true, display.name()); });
    test_support::ScreenBox frame;
    test_support::ScreenBox client;
    std::optional<WindowPlace> place;
    {
        const HoldRelease release(dir_);
        const auto window = test_support::XWindow::find(display.name(), "Tiskový formulář");
        // The driver writes "window" once the window has set its title and is on the screen;
        // the window manager then carries out the window's last requests.
        ASSERT_TRUE(test_support::waitUntil(
            [&] {
                place = fs::exists(dir_ / "events.txt") ? windowPlace(splitLines(readBytes(dir_ / "events.txt")))
                                                        : std::nullopt;
                return place.has_value();
            },
            std::chrono::seconds(20)));
        const int needed = place->titleLeft + place->titleWidth + place->titleLeft;
        const bool placed = test_support::waitUntil(
            [&] {
                frame = window.frame();
                client = window.client();
                return client.width >= needed && std::abs(frame.left - (screen.width - frame.width) / 2) <= 1
                    && std::abs(frame.top - (screen.height - frame.height) / 2) <= 1;
            },
            std::chrono::seconds(20));
        EXPECT_TRUE(placed) << "the frame " << ::testing::PrintToString(frame) << " around " << client.width
                            << " pixels; the title's text is " << place->titleWidth << " pixels wide, from "
                            << place->titleLeft;
        EXPECT_GT(frame.height, client.height) << "no title bar";
        EXPECT_LE(frame.width, screen.width);
        EXPECT_TRUE(test_support::waitUntil([&] { return window.active(); }, std::chrono::seconds(20)));
    }
    const DarvelRun result = running.get();
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
}

INSTANTIATE_TEST_SUITE_P(Rows, DarvelFramedTest, ::testing::Values(
    FramedCase{"DesignWidth", {1280, 800}, "Tisk formuláře"},
    FramedCase{"Osvc1024x768", {1024, 768}, osvcTitle},
    FramedCase{"Osvc1280x800", {1280, 800}, osvcTitle},
    FramedCase{"LongTitle1024x768", {1024, 768}, longTitle},
    FramedCase{"LongTitle1280x800", {1280, 800}, longTitle},
    FramedCase{"TitleWiderThanTheScreen", {1024, 768}, longTitle + " - " + longTitle}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
