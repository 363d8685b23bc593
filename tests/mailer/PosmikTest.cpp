// The real Posmik, started as the accounting application starts it, on a list of five invoices
// in a folder of their own, with a user played by the driver plugin (driver/PosmikDriver.cpp),
// Lentor beside Posmik and a fake sendmail first on PATH (test_support::FakeMail).
//
// Lentor is the fake fixtures/FakeLentor.py, which records how it was called and copies a
// hand-written PDF, unless the build names the real one in POSMIK_REAL_LENTOR; the checks of
// Lentor's command line and of the PDF-info XML it read need the fake's records. The tests are
// built both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/FakeMail.h"
#include "tests/support/LeakOptions.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"
#include "tests/support/XWindow.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::splitLines;
using test_support::splitAtNul;
using test_support::writeBytes;
using Lines = std::vector<std::string>;

// Makes the file when it goes, so that a program waiting for it goes on whatever the test found.
class TouchOnExit {
public:
    explicit TouchOnExit(fs::path file) : file_(std::move(file)) {}
    ~TouchOnExit() { writeBytes(file_, ""); }
    TouchOnExit(const TouchOnExit&) = delete;
    TouchOnExit& operator=(const TouchOnExit&) = delete;

private:
    fs::path file_;
};

#ifdef POSMIK_REAL_LENTOR
constexpr bool fakeLentor = false;
#else
constexpr bool fakeLentor = true;
#endif

const std::string subject = "Faktura za služby – říjen";
const std::string body = "Dobrý den,\nv příloze zasíláme fakturu.\n\nS pozdravem\nÚčtárna";
// The message at a run's end with the invoices mailed and those of the run not mailed (a line
// end is "\n" in the driver's log).
std::string endMessage(std::size_t mailed, std::size_t notMailed)
{
    return "message\tInformation\tPosmik\tGenerování PDF souborů dokončeno\\n\\nOdesláno faktur: "
        + std::to_string(mailed) + "\\nNeodesláno faktur: " + std::to_string(notMailed);
}
const std::string red = "#ff0000";

// The list's invoices in order: their print jobs (relative to the list folder, as "Soubor"
// names them with "\") and their addresses.
const Lines jobs = {"fa1.txt", "tisk/fa2.txt", "fa3.txt", "fa4.txt", "fa5.txt"};
const Lines addresses = {"jan.novak@example.cz", "eva.cerna@example.cz", "petr.svoboda@example.cz",
                         "ucetni@firma.example.cz", "marie.dvorakova@example.cz"};

std::map<std::string, std::string> keyValues(const std::string& text)
{
    std::map<std::string, std::string> result;
    for (const std::string& line : splitLines(text)) {
        const auto equals = line.find('=');
        result[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return result;
}

std::string state(const std::string& caption, const std::string& colour, int row)
{
    return "state\t" + caption + "\t" + colour + "\t" + std::to_string(row) + "\t5";
}

// One message that the fake sendmail took, as Python's email parser read it.
struct SentMail {
    Lines arguments;
    test_support::ParsedMail parsed;
    fs::path attachmentFile;  // the attachment's bytes
};

struct PosmikRun {
    int exitCode = -1;
    std::string standardError;
    Lines events;
};

class PosmikTest : public ::testing::Test {
protected:
    // Posmik and Lentor (with the module it loads for its windows and printers) in a program
    // folder of their own: Posmik starts the Lentor beside it.
    static void SetUpTestSuite()
    {
        programFolder_ = std::make_unique<test_support::TempFolder>();
        const fs::path& folder = programFolder_->path();
        fs::copy_file(POSMIK, folder / "Posmik");
#ifdef POSMIK_REAL_LENTOR
        fs::copy_file(POSMIK_REAL_LENTOR, folder / "Lentor");
        // The modules that Lentor loads from its own folder.
        for (const char* module : {POSMIK_REAL_LENTOR_DESKTOP, POSMIK_REAL_LENTOR_XML, POSMIK_REAL_LENTOR_MAIL})
            fs::copy_file(module, folder / fs::path(module).filename());
#else
        fs::copy_file(fs::path(TEST_FIXTURES) / "FakeLentor.py", folder / "Lentor");
#endif
        for (const char* program : {"Posmik", "Lentor"})
            fs::permissions(folder / program, fs::perms::owner_all);
    }

    static void TearDownTestSuite() { programFolder_.reset(); }

    static fs::path programFolder() { return programFolder_->path(); }

    // The host's folder with the INI file, and the list folder below it holding the list, the
    // print jobs in code page 852 and the PDF of invoice 4, made before. The INI file names
    // the list with "\", in code page 1250.
    void SetUp() override
    {
        for (const fs::path& folder : {log_, driver_, list_ / "tisk"})
            fs::create_directories(folder);

        fs::copy_file(fs::path(TEST_FIXTURES) / "seznam.xml", list_ / "seznam.xml");
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            writeBytes(list_ / jobs[i], "Faktura \x9F. 2024-00" + number + "\r\n"
                                        "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n\f");
        }
        fs::copy_file(fs::path(TEST_FIXTURES) / "existujici.pdf", list_ / "FA2024-004.pdf");
        writeBytes(ini_, "[Start]\r\nCestaMORVAK=" + (dir_ / "MORVAK").string() +
                             "\r\nSestavy=Faktury \xE8. 5\\seznam.xml\r\n");
    }

    // The driver's script, one command a line; a line end inside a command is written "\n".
    void script(const Lines& commands) const
    {
        std::string text;
        for (std::string command : commands) {
            for (auto at = command.find('\n'); at != std::string::npos; at = command.find('\n', at + 2))
                command.replace(at, 1, "\\n");
            text += command + "\n";
        }
        writeBytes(driver_ / "script", text);
    }

    // Runs Posmik offscreen with the driver on the INI file, in the test folder; `environment`
    // adds NAME=value settings.
    PosmikRun run(const Lines& environment = {}) const
    {
        const fs::path errors = dir_ / "stderr.txt";
        Lines argv = {"/bin/sh", "-c", "cd \"$1\" && shift && exec env \"$@\" 2>\"$0\"", errors.string(), dir_.string(),
                      "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                      "QT_QPA_PLATFORM=offscreen", "QT_PLUGIN_PATH=" DRIVER_PLUGINS,
                      "QT_QPA_GENERIC_PLUGINS=posmikdriver:" + driver_.string(),
                      test_support::qtLeakOptions(),
                      "POSMIK_FAKE_LOG=" + log_.string(),
                      "POSMIK_FAKE_PDF=" TEST_FIXTURES "/vzor.pdf"};
        argv.insert(argv.end(), environment.begin(), environment.end());
        argv.push_back((programFolder() / "Posmik").string());
        argv.push_back(ini_.string());
        PosmikRun result;
        result.exitCode = platform::runAndWait(argv);
        result.standardError = readBytes(errors);
        if (fs::exists(driver_ / "events.txt"))
            result.events = splitLines(readBytes(driver_ / "events.txt"));
        return result;
    }

    // The addresses sendmail was called for, in order, also those it refused.
    Lines sendmailCalls() const
    {
        Lines calls;
        for (const test_support::SendmailCall& call : mail_.sendmailCalls())
            calls.push_back(call.recipient());
        return calls;
    }

    // The messages sendmail took, in order, parsed back by Python's email package.
    std::vector<SentMail> sentMails() const
    {
        std::vector<SentMail> mails;
        for (const test_support::SendmailCall& call : mail_.sendmailCalls()) {
            if (call.status != 0)
                continue;
            SentMail mail{call.arguments, test_support::parseMail(call.message),
                          dir_ / ("attachment-" + std::to_string(mails.size() + 1))};
            writeBytes(mail.attachmentFile, mail.parsed.attachment.value_or(""));
            mails.push_back(std::move(mail));
        }
        return mails;
    }

    Lines recipients() const
    {
        Lines result;
        for (const SentMail& mail : sentMails())
            result.push_back(mail.parsed.fields.at("to_addr"));
        return result;
    }

    // The fake Lentor's calls: the program path and the arguments of each.
    std::vector<Lines> lentorCalls() const
    {
        std::vector<Lines> calls;
        for (int n = 1; fs::exists(log_ / (std::to_string(n) + ".argv")); ++n)
            calls.push_back(splitAtNul(readBytes(log_ / (std::to_string(n) + ".argv"))));
        return calls;
    }

    std::string listFolder() const { return list_.string() + "/"; }

    test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path log_ = dir_ / "lentor";
    const fs::path driver_ = dir_ / "driver";
    const fs::path list_ = dir_ / "MORVAK" / "Faktury č. 5";
    const fs::path ini_ = dir_ / "posmik.ini";
    test_support::FakeMail mail_;

private:
    static std::unique_ptr<test_support::TempFolder> programFolder_;
};

std::unique_ptr<test_support::TempFolder> PosmikTest::programFolder_;

// The colour of the button's caption in the idle window, from the run's first state line.
std::string idleColour(const PosmikRun& result)
{
    if (result.events.empty())
        return {};
    const std::string& first = result.events.front();
    const auto start = first.find('\t', first.find('\t') + 1) + 1;
    return first.substr(start, first.find('\t', start) - start);
}

TEST_F(PosmikTest, StartMailsTheTickedInvoicesFromTheCurrentRowDown)
{
    script({"subject\t" + subject, "body\t" + body, "state", "press", "state", "press", "state"});
    const PosmikRun result = run();
    ASSERT_EQ(result.exitCode, 0) << result.standardError;

    // Invoices 2 and 4 are ticked; a second run, from past the last row, finds nothing.
    const std::string idle = idleColour(result);
    EXPECT_NE(idle, red);
    EXPECT_EQ(result.events, (Lines{state("Start", idle, 1),
                                    "press\tStart", state("STOP", red, 1), endMessage(2, 0), state("Start", idle, 5),
                                    "press\tStart", state("STOP", red, 5), endMessage(0, 0), state("Start", idle, 5)}));

    const std::vector<SentMail> mails = sentMails();
    ASSERT_EQ(mails.size(), 2u);
    const struct {
        std::string address;
        std::string pdf;
    } expected[] = {{addresses[1], "FA2024-002.pdf"}, {addresses[3], "FA2024-004.pdf"}};
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const SentMail& mail = mails[i];
        EXPECT_EQ(mail.arguments, (Lines{"-oi", "--", expected[i].address}));
        EXPECT_EQ(mail.parsed.fields.at("to_count"), "1");
        EXPECT_EQ(mail.parsed.fields.at("to_addr"), expected[i].address);
        EXPECT_EQ(mail.parsed.fields.at("subject"), subject);
        EXPECT_EQ(mail.parsed.fields.at("defects"), "0");
        EXPECT_EQ(mail.parsed.body, body + "\n");
        EXPECT_EQ(mail.parsed.fields.at("attachment_name"), expected[i].pdf);
        EXPECT_EQ(mail.parsed.fields.at("attachment_type"), "application/pdf");
        EXPECT_EQ(platform::runAndWait({QPDF, "--check", mail.attachmentFile.string()}), 0) << expected[i].pdf;
    }
    if (fakeLentor) {
        EXPECT_TRUE(mails[0].parsed.attachment == readBytes(fs::path(TEST_FIXTURES) / "vzor.pdf"));
    }
    // The PDF that was there is mailed as it is, and its print job is left alone.
    EXPECT_TRUE(mails[1].parsed.attachment == readBytes(fs::path(TEST_FIXTURES) / "existujici.pdf"));
    EXPECT_TRUE(fs::exists(list_ / "fa4.txt"));
    EXPECT_FALSE(fs::exists(list_ / "tisk" / "fa2.txt")) << "Lentor deletes the print job it has printed";
    EXPECT_TRUE(fs::exists(list_ / "FA2024-002.pdf"));

    // The list changed nowhere: it is not written back.
    EXPECT_EQ(readBytes(list_ / "seznam.xml"), readBytes(fs::path(TEST_FIXTURES) / "seznam.xml"));

    if (!fakeLentor)
        return;
    // Lentor ran once, for invoice 2, on an argument vector: nothing quoted, nothing split.
    EXPECT_EQ(lentorCalls(), (std::vector<Lines>{{(programFolder() / "Lentor").string(),
                                                  listFolder() + "tisk/fa2.txt", "PDF", "L", "-x",
                                                  listFolder() + "InfoPDF.XML"}}));
    const std::string info = readBytes(log_ / "1.infopdf");
    EXPECT_EQ(info.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u) << info;
    EXPECT_NE(info.find("/Faktury \xE8. 5/"), std::string::npos) << "the folder in code page 1250";
    EXPECT_EQ(keyValues(readBytes(log_ / "1.parsed")),
              (std::map<std::string, std::string>{{"root", "PDF"},
                                                  {"children", "soubor,adresar"},
                                                  {"soubor", "FA2024-002.pdf"},
                                                  {"adresar", listFolder()}}));
}

TEST_F(PosmikTest, StopEndsTheRunBeforeTheNextInvoiceAndStartGoesOnAfterIt)
{
    // Invoice 1 is ticked in the grid; STOP is pressed while invoice 1 is being done.
    script({"subject\t" + subject, "body\t" + body, "tick\t1", "state", "stop-at-row\t2", "press", "state", "press",
            "state"});
    const PosmikRun result = run();
    ASSERT_EQ(result.exitCode, 0) << result.standardError;

    const std::string idle = idleColour(result);
    EXPECT_EQ(result.events, (Lines{state("Start", idle, 1),
                                    "press\tStart", state("STOP", red, 1), "press\tSTOP", endMessage(1, 2),
                                    state("Start", idle, 2),
                                    "press\tStart", state("STOP", red, 2), endMessage(2, 0), state("Start", idle, 5)}));
    EXPECT_EQ(recipients(), (Lines{addresses[0], addresses[1], addresses[3]}));

    // The tick made in the grid is in the list file, in the XML form its name asks for.
    EXPECT_EQ(platform::runAndWait({"/bin/sh", "-c",
                                    "test \"$(\"$0\" --xpath 'string(/DATAPACKET/ROWDATA/ROW[1]/@Vyber)' \"$1\")\" = TRUE",
                                    XMLLINT, (list_ / "seznam.xml").string()}),
              0);
}

// On a real X server without a window manager nothing activates the window; the list is in the
// grid all the same, without any click.
TEST_F(PosmikTest, ListIsShownOnADesktopThatDoesNotActivateTheWindow)
{
    const test_support::XvfbDisplay display;
    script({"state"});
    const PosmikRun result = run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.events, (Lines{state("Start", idleColour(result), 1)}));
}

// On a real X server, a list of seven invoices with longer addresses and names: each column is
// as wide as its declared width needs, the addresses whole, and the grid scrolls sideways to
// the columns that do not fit the window.
TEST_F(PosmikTest, GridColumnsShowTheirWholeTexts)
{
    const test_support::XvfbDisplay display;
    fs::copy_file(fs::path(TEST_FIXTURES) / "seznam7.xml", list_ / "seznam.xml", fs::copy_options::overwrite_existing);
    script({"state", "columns"});
    const PosmikRun result = run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.events, (Lines{"state\tStart\t" + idleColour(result) + "\t1\t7",
                                    "column\tVyber\tfits", "column\tSoubor\tfits", "column\tFaktura\tfits",
                                    "column\tEMail\tfits", "column\tOdberatel\tfits", "column\tCastka\tfits",
                                    "scroll\tshown"}));
}

// On a desktop with a window manager, typed through the X server: Tab moves between the grid's
// cells, Ctrl+Tab and Ctrl+Shift+Tab leave the grid for the next and the previous control, also
// from an open cell editor, whose text stays in the row.
TEST_F(PosmikTest, CtrlTabLeavesTheGridForTheNextControl)
{
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox);
    script({"active", "focus", "key\tTab", "focus", "key\tctrl+Tab", "focus", "key\tshift+Tab", "focus",
            "key\tctrl+shift+Tab", "focus", "key\tTab", "focus", "key\tx", "focus", "key\tctrl+Tab", "focus",
            "key\tTab", "focus", "key\tTab", "focus"});
    const PosmikRun result = run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const auto focus = [](const std::string& widget, const std::string& column, const std::string& text) {
        return "focus\t" + widget + "\t1\t" + column + "\t" + text + "\tactive";
    };
    EXPECT_EQ(result.events, (Lines{focus("grdSeznamFaktur", "1", ""),
                                    focus("grdSeznamFaktur", "2", "fa1.txt"),
                                    focus("edPredmet", "2", "fa1.txt"),
                                    focus("grdSeznamFaktur", "2", "fa1.txt"),
                                    focus("btnStart", "2", "fa1.txt"),
                                    focus("grdSeznamFaktur", "2", "fa1.txt"),
                                    focus("editor", "2", "fa1.txt"),
                                    focus("edPredmet", "2", "x"),
                                    focus("memTeloMailu", "2", "x"),
                                    focus("btnStart", "2", "x")}));
}

// On a desktop with a window manager, the list of seven invoices: the amounts (a column of
// subtype Money) right-aligned in the regional currency format, the thousands grouped by a
// no-break space; texts left-aligned, also when they are digits; every column fits its texts.
TEST_F(PosmikTest, AmountsAreShownRightAlignedInTheCurrencyFormat)
{
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox);
    fs::copy_file(fs::path(TEST_FIXTURES) / "seznam7.xml", list_ / "seznam.xml", fs::copy_options::overwrite_existing);
    script({"cells\tCastka", "cells\tFaktura", "columns"});
    const PosmikRun result = run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const std::string nbsp = "\u00A0";
    EXPECT_EQ(result.events, (Lines{"cell\t1" + nbsp + "250,50 Kč\tright", "cell\t3" + nbsp + "000,00 Kč\tright",
                                    "cell\t99,90 Kč\tright", "cell\t15" + nbsp + "000,00 Kč\tright",
                                    "cell\t42,00 Kč\tright", "cell\t128" + nbsp + "400,75 Kč\tright",
                                    "cell\t860,00 Kč\tright",
                                    "cell\t2024-001\tleft", "cell\t2024-002\tleft", "cell\t2024-003\tleft",
                                    "cell\t2024-004\tleft", "cell\t2024-005\tleft", "cell\t2024-006\tleft",
                                    "cell\t2024-007\tleft",
                                    "column\tVyber\tfits", "column\tSoubor\tfits", "column\tFaktura\tfits",
                                    "column\tEMail\tfits", "column\tOdberatel\tfits", "column\tCastka\tfits",
                                    "scroll\tshown"}));
    // The list is not written back: the amounts in it stay as the host wrote them.
    EXPECT_EQ(readBytes(list_ / "seznam.xml"), readBytes(fs::path(TEST_FIXTURES) / "seznam7.xml"));
}

TEST_F(PosmikTest, ClosingTheWindowDuringARunEndsItAfterTheCurrentInvoice)
{
    // The window is closed once invoice 2 has been chosen: it is made and mailed, as after
    // "STOP", invoice 4 is not, and the window closes without the end message.
    script({"subject\t" + subject, "body\t" + body, "tick\t1", "close-at-row\t3", "press"});
    const PosmikRun result = run();
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    ASSERT_EQ(result.events.size(), 3u);
    EXPECT_EQ(result.events[0], "press\tStart");
    EXPECT_EQ(result.events[2], "close");
    EXPECT_EQ(recipients(), (Lines{addresses[0], addresses[1]}));
    EXPECT_EQ(sendmailCalls(), (Lines{addresses[0], addresses[1]}));
    EXPECT_FALSE(fs::exists(list_ / "tisk" / "fa2.txt"));
    EXPECT_TRUE(fs::exists(list_ / "FA2024-002.pdf"));
    // The tick made in the grid was posted by the run and is written back.
    EXPECT_EQ(platform::runAndWait({"/bin/sh", "-c",
                                    "test \"$(\"$0\" --xpath 'string(/DATAPACKET/ROWDATA/ROW[1]/@Vyber)' \"$1\")\" = TRUE",
                                    XMLLINT, (list_ / "seznam.xml").string()}),
              0);
}

// The setting that has the fake Lentor run fixtures/CoverWindow.py (with Debian's Python and
// its imaging library) and wait for it; its finding goes to `result`. With `close` it first
// closes Posmik's window.
std::string coverWindowDuringLentor(const fs::path& result, bool close)
{
    return "POSMIK_FAKE_DURING=/usr/bin/python3\t" TEST_FIXTURES "/CoverWindow.py\t" + result.string()
        + (close ? "\tclose" : "");
}

// On a desktop with a window manager, while Lentor makes invoice 2's PDF, another window is put
// over Posmik's and taken away (fixtures/CoverWindow.py, run by the fake Lentor): Posmik paints
// its window anew during the step, and the run goes on as before.
TEST_F(PosmikTest, WindowIsPaintedWhileLentorMakesAnInvoice)
{
    if (!fakeLentor)
        GTEST_SKIP() << "the fake Lentor covers the window";
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox);
    script({"subject\t" + subject, "body\t" + body, "state", "press", "state"});
    const fs::path painted = dir_ / "painted.txt";
    const PosmikRun result =
        run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(), coverWindowDuringLentor(painted, false)});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(readBytes(painted), "painted");
    const std::string idle = idleColour(result);
    EXPECT_EQ(result.events, (Lines{state("Start", idle, 1), "press\tStart", state("STOP", red, 1), endMessage(2, 0),
                                    state("Start", idle, 5)}));
    EXPECT_EQ(recipients(), (Lines{addresses[1], addresses[3]}));
}

// The user closes the window (Alt+F4 through the window manager) while Lentor makes invoice 2's
// PDF: the window stays, painted, until that invoice is made and mailed; then it closes without
// the end message and without another invoice.
TEST_F(PosmikTest, WindowClosedWhileLentorMakesAnInvoiceClosesOnceTheInvoiceIsMailed)
{
    if (!fakeLentor)
        GTEST_SKIP() << "the fake Lentor closes the window";
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox);
    script({"subject\t" + subject, "body\t" + body, "press", "state"});
    const fs::path painted = dir_ / "painted.txt";
    const PosmikRun result =
        run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(), coverWindowDuringLentor(painted, true)});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(readBytes(painted), "painted");
    EXPECT_EQ(result.events, (Lines{"press\tStart", state("STOP", red, 1)}));
    EXPECT_EQ(recipients(), (Lines{addresses[1]}));
    EXPECT_EQ(sendmailCalls(), (Lines{addresses[1]}));
}

std::string progress(const std::string& text, const std::string& button)
{
    return "progress\t" + text + "\t" + button + "\tfits";
}

struct ProgressCase {
    const char* label;
    Lines whileSecond; // the user's commands while Lentor makes invoice 2's PDF
    Lines afterSecond; // once that PDF is made
    Lines expected;    // the events from those commands on
    Lines recipients;
};

void PrintTo(const ProgressCase& row, std::ostream* out) { *out << row.label; }

class PosmikProgressTest : public PosmikTest, public ::testing::WithParamInterface<ProgressCase> {};

// On a desktop with a window manager, a run over invoices 1, 2 and 4 with a Lentor that takes
// its time over each PDF until the test lets it go: the window shows which invoice of how many
// is in hand, once "STOP" is pressed or the window closed that this invoice is the last, and
// at the end how many invoices were mailed and how many were not.
TEST_P(PosmikProgressTest, WindowShowsWhereTheRunIsAndHowItEnded)
{
    if (!fakeLentor)
        GTEST_SKIP() << "the fake Lentor waits for the test";
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox);
    const auto lentor = [this](int invoice, const char* file) {
        return (log_ / (std::to_string(invoice) + file)).string();
    };
    Lines commands = {"subject\t" + subject, "body\t" + body, "tick\t1", "state", "start",
                      "await-file\t" + lentor(1, ".started"), "progress", "touch\t" + lentor(1, ".go"),
                      "await-file\t" + lentor(2, ".started"), "progress"};
    commands.insert(commands.end(), GetParam().whileSecond.begin(), GetParam().whileSecond.end());
    commands.push_back("touch\t" + lentor(2, ".go"));
    commands.insert(commands.end(), GetParam().afterSecond.begin(), GetParam().afterSecond.end());
    script(commands);
    const PosmikRun result = run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(), "POSMIK_FAKE_WAIT=1"});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;

    const std::string idle = idleColour(result);
    Lines expected = {state("Start", idle, 1), "press\tStart", state("STOP", red, 1),
                      progress("Faktura 1 z 3", "enabled"), progress("Faktura 2 z 3", "enabled")};
    for (std::string event : GetParam().expected) {
        if (const auto at = event.find("IDLE"); at != std::string::npos)
            event.replace(at, 4, idle);
        expected.push_back(event);
    }
    EXPECT_EQ(result.events, expected);
    EXPECT_EQ(recipients(), GetParam().recipients);
}

INSTANTIATE_TEST_SUITE_P(Rows, PosmikProgressTest, ::testing::Values(
    ProgressCase{"ToTheEnd", {}, {"await-end", "progress", "state"},
                 {endMessage(3, 0), progress("Odesláno faktur: 3\\nNeodesláno faktur: 0", "enabled"),
                  "state\tStart\tIDLE\t5\t5"},
                 {addresses[0], addresses[1], addresses[3]}},
    ProgressCase{"Stopped", {"press", "progress"}, {"await-end", "progress", "state"},
                 {"press\tSTOP", progress("Faktura 2 z 3\\nPo této faktuře se rozesílání zastaví", "disabled"),
                  endMessage(2, 1), progress("Odesláno faktur: 2\\nNeodesláno faktur: 1", "enabled"),
                  "state\tStart\tIDLE\t3\t5"},
                 {addresses[0], addresses[1]}},
    ProgressCase{"Closed", {"close", "progress"}, {},
                 {"close", progress("Faktura 2 z 3\\nPo této faktuře se okno zavře", "disabled")},
                 {addresses[0], addresses[1]}}),
    [](const auto& info) { return std::string(info.param.label); });

class PosmikPlacementTest : public PosmikTest,
                            public ::testing::WithParamInterface<test_support::XvfbDisplay::ScreenSize> {};

// On a desktop with a window manager where another window is open already, Posmik's window
// comes up with its frame centred on the screen; seen from outside, through the X server.
TEST_P(PosmikPlacementTest, WindowIsCentredBesideAnotherWindow)
{
    const auto [width, height] = GetParam();
    const test_support::XvfbDisplay display(test_support::XvfbDisplay::WindowManager::Openbox, GetParam());
    test_support::Environment onDisplay;
    onDisplay.set = {{"DISPLAY", display.name()}};
    // The other window ends by itself after a minute, should the kill at the end miss it.
    std::future<test_support::ToolResult> other = std::async(std::launch::async, [&] {
        return test_support::runTool({"xmessage", "-timeout", "60", "-geometry", "300x200+0+0", "Jiné okno"}, onDisplay);
    });
    const test_support::XWindow otherWindow = test_support::XWindow::find(display.name(), "xmessage");

    const fs::path release = dir_ / "release";
    script({"await-file\t" + release.string()});
    std::future<PosmikRun> running =
        std::async(std::launch::async, [&] { return run({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()}); });
    {
        const TouchOnExit releaseAtEnd(release);
        const test_support::XWindow window = test_support::XWindow::find(display.name(), "Rozeslani faktur mailem");
        test_support::ScreenBox frame;
        const bool centred = test_support::waitUntil(
            [&] {
                frame = window.frame();
                return std::abs(frame.left - (width - frame.width) / 2) <= 1
                    && std::abs(frame.top - (height - frame.height) / 2) <= 1;
            },
            std::chrono::seconds(20));
        EXPECT_TRUE(centred) << ::testing::PrintToString(frame);
        EXPECT_GT(frame.height, window.client().height) << "no title bar";
        EXPECT_EQ(otherWindow.client().width, 300) << "the other window is gone";
    }
    const PosmikRun result = running.get();
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    test_support::runTool({"xdotool", "search", "--name", "^xmessage$", "windowkill"}, onDisplay);
    other.get();
}

INSTANTIATE_TEST_SUITE_P(Screens, PosmikPlacementTest,
                         ::testing::Values(test_support::XvfbDisplay::ScreenSize{1024, 768},
                                           test_support::XvfbDisplay::ScreenSize{1280, 800}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The PDF-info XML of invoice 4, whose PDF is there already (so no Lentor runs): the host's
// folder is named relative to the folder Posmik runs in, which makes the file's bytes fixed.
TEST_F(PosmikTest, InfoPdfIsWrittenInCodePage1250WithoutIndentation)
{
    writeBytes(ini_, "[Start]\r\nCestaMORVAK=MORVAK\r\nSestavy=Faktury \xE8. 5\\seznam.xml\r\n");
    script({"subject\t" + subject, "body\t" + body, "row\t3", "press"});
    const PosmikRun result = run();
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    ASSERT_EQ(recipients(), (Lines{addresses[3]}));
    EXPECT_EQ(readBytes(list_ / "InfoPDF.XML"), readBytes(fs::path(TEST_FIXTURES) / "expected-InfoPDF.XML"));
}

struct SelectionCase {
    const char* label;
    Lines commands;   // before "press"
    Lines expected;   // the recipients, in order
};

void PrintTo(const SelectionCase& row, std::ostream* out) { *out << row.label; }

class PosmikSelectionTest : public PosmikTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PosmikSelectionTest, RunTakesTheTickedRowsFromTheCurrentOneDown)
{
    Lines commands = {"subject\t" + subject, "body\t" + body};
    commands.insert(commands.end(), GetParam().commands.begin(), GetParam().commands.end());
    commands.push_back("press");
    script(commands);
    const PosmikRun result = run();
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    ASSERT_FALSE(result.events.empty());
    EXPECT_EQ(result.events.back(), endMessage(GetParam().expected.size(), 0));
    EXPECT_EQ(recipients(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PosmikSelectionTest, ::testing::Values(
    SelectionCase{"FromRowThree", {"row\t3"}, {addresses[3]}},
    SelectionCase{"FromRowTwo", {"row\t2"}, {addresses[1], addresses[3]}},
    SelectionCase{"TickedRowsAboveTheCurrentOne", {"tick\t1", "tick\t3", "row\t5"}, {}},
    SelectionCase{"TicksTakenOff", {"tick\t2", "tick\t4", "tick\t5", "row\t1"}, {addresses[4]}},
    SelectionCase{"NothingTicked", {"tick\t2", "tick\t4", "row\t1"}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

struct FailureCase {
    const char* label;
    Lines environment;
    std::string refused;   // the address the fake sendmail refuses
    std::string address;   // invoice 2's address in the list, when not its own
    std::string error;     // the whole message; "%" stands for the list folder
    Lines sendmailCalls;   // the addresses sendmail was called for, in order
    bool needsFakeLentor;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.label; }

class PosmikFailureTest : public PosmikTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PosmikFailureTest, FailedInvoiceEndsTheRunWithItsErrorAndTheWindowIdle)
{
    if (GetParam().needsFakeLentor && !fakeLentor)
        GTEST_SKIP() << "the real Lentor makes its PDF";
    script({"subject\t" + subject, "body\t" + body, "state", "press", "state", "press", "state"});
    if (!GetParam().refused.empty())
        mail_.refuseRecipient(GetParam().refused);
    if (GetParam().address != addresses[1]) {
        std::string list = readBytes(list_ / "seznam.xml");
        const std::string attribute = "EMail=\"" + addresses[1] + "\"";
        list.replace(list.find(attribute), attribute.size(), "EMail=\"" + GetParam().address + "\"");
        writeBytes(list_ / "seznam.xml", list);
    }
    const PosmikRun result = run(GetParam().environment);
    ASSERT_EQ(result.exitCode, 0) << result.standardError;

    std::string error = GetParam().error;
    if (const auto at = error.find('%'); at != std::string::npos)
        error.replace(at, 1, listFolder());
    // The run stops at invoice 2 and shows why; the next one takes up after it, at row 3.
    const std::string idle = idleColour(result);
    EXPECT_EQ(result.events, (Lines{state("Start", idle, 1),
                                    "press\tStart", state("STOP", red, 1), "message\tError\tPosmik\t" + error,
                                    state("Start", idle, 3),
                                    "press\tStart", state("STOP", red, 3), endMessage(1, 0), state("Start", idle, 5)}));
    EXPECT_EQ(sendmailCalls(), GetParam().sendmailCalls);
    EXPECT_EQ(recipients(), (Lines{addresses[3]}));
}

// Each error names the invoice and its address before the mail layer's own text.
INSTANTIATE_TEST_SUITE_P(Rows, PosmikFailureTest, ::testing::Values(
    FailureCase{"SendmailFails", {}, addresses[1], addresses[1],
                "Faktura 2024-002, adresa eva.cerna@example.cz: Odeslání e-mailu se nezdařilo (sendmail skončil s kódem 1)",
                {addresses[1], addresses[3]}, false},
    FailureCase{"LentorMakesNoPdf", {"POSMIK_FAKE_NO_PDF=1"}, {}, addresses[1],
                "Faktura 2024-002, adresa eva.cerna@example.cz: Příloha %FA2024-002.pdf neexistuje", {addresses[3]},
                true},
    FailureCase{"AddressNotAMailbox", {}, {}, "eva.cerna example.cz",
                "Faktura 2024-002, adresa eva.cerna example.cz: Neplatná e-mailová adresa: eva.cerna example.cz",
                {addresses[3]}, false},
    FailureCase{"AddressMissing", {}, {}, "",
                "Faktura 2024-002, bez adresy: Není zadána adresa příjemce e-mailu", {addresses[3]}, false}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
