// The hand-off of the social-security filings to the form filler: the real Darvel, run offscreen
// from a program folder of its own with the driver plugin pressing "Tisk formuláře", and a fake
// filler, a script that records its arguments (one a line), its current folder and the two
// files' contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::splitLines;
using test_support::writeBytes;

const fs::path kKinds = KINDS_FIXTURES;

// Records into the folder it lies in; the record "argumenty" appears last, whole.
const char* const kFiller = "#!/bin/sh\n"
                            "d=$(dirname \"$0\")\n"
                            "printf '%s\\n' \"$@\" > \"$d/argumenty.tmp\"\n"
                            "pwd > \"$d/slozka\"\n"
                            "if [ -f \"$1\" ]; then cat \"$1\"; else echo CHYBI; fi > \"$d/sablona\"\n"
                            "cat \"$2\" > \"$d/xml\"\n"
                            "mv \"$d/argumenty.tmp\" \"$d/argumenty\"\n";

// How cssz.ini names the filler.
enum class Filler { Absolute, BareName, Relative, Missing, NoIni };

struct KindCase {
    const char* kind;       // "Prihl" or "RELDP"
    const char* xml;        // the filing in the program folder
    const char* copy;       // the template's copy
    const char* iniKey;     // the template's key in section "CSSZ"
    const char* set;        // fixture folder below tests/forms/kinds/fixtures
    const char* golden;
    std::vector<const char*> keys;
};

const KindCase kPrihl = {"Prihl", "prihlaska.xml", "pracprihlaska.zfo", "Prihlaska", "prihl/sada1",
                         "ONZ.golden.xml", {"Prihl"}};
const KindCase kReldp = {"RELDP", "reldp.xml", "pracreldp.zfo", "RELDP", "reldp/sada1",
                         "RELDP.golden.xml", {"EvListy", "RadkyEL"}};

class FormFillerTest : public ::testing::Test {
protected:
    // Darvel in a program folder whose name holds blanks, quotes and "$(x)", the filler in the
    // folder "nastroje" of the test's own folder, the data files beside the job.
    void SetUp() override
    {
        fs::create_directories(program_);
        fs::copy_file(DARVEL, program_ / "Darvel");
        fs::permissions(program_ / "Darvel", fs::perms::owner_all);
        fs::create_directories(tools_);
        writeBytes(tools_ / "vyplnovac", kFiller);
        fs::permissions(tools_ / "vyplnovac", fs::perms::owner_all);
        fs::create_directories(program_ / "sablony");
    }

    // The job of the kind, with "Editovat=1" in edit mode, on the data files of its set.
    std::string job(const KindCase& kind, bool edit = false) const
    {
        std::string ini = std::string("[Start]\r\nParametr=") + kind.kind + "\r\n";
        for (const char* key : kind.keys) {
            const fs::path data = dir_ / (std::string(key) + ".xml");
            if (!fs::exists(data))
                fs::copy_file(kKinds / kind.set / (std::string(key) + ".xml"), data);
            ini += std::string(key) + "=" + data.string() + "\r\n";
        }
        if (edit)
            ini += "Editovat=1\r\n";
        writeBytes(dir_ / "job.ini", ini);
        return (dir_ / "job.ini").string();
    }

    // cssz.ini naming the filler as asked and the template "sablony\<copy>" below the program folder.
    void configure(const KindCase& kind, Filler filler) const
    {
        const char* cesta = "";
        switch (filler) {
        case Filler::Absolute: cesta = nullptr; break;
        case Filler::BareName: cesta = "vyplnovac"; break;
        case Filler::Relative: cesta = "nastroje/vyplnovac"; break;
        case Filler::Missing: cesta = "/nikde/vyplnovac"; break;
        case Filler::NoIni: return;
        }
        const std::string named = cesta ? cesta : (tools_ / "vyplnovac").string();
        writeBytes(program_ / "cssz.ini", "[FormFiller]\r\nCesta=" + named + "\r\n[CSSZ]\r\n" + kind.iniKey
                                              + "=sablony\\" + kind.kind + ".zfo\r\n");
    }

    void writeTemplate(const KindCase& kind) const
    {
        writeBytes(program_ / "sablony" / (std::string(kind.kind) + ".zfo"), std::string("ZFO ") + kind.kind);
    }

    // Runs Darvel on the job, the driver pressing the buttons, from the test's folder as the
    // current folder and with the filler's folder last on PATH; gives the driver's events.
    std::vector<std::string> run(const std::string& ini, const std::string& presses) const
    {
        writeBytes(dir_ / "press", presses);
        const fs::path errors = dir_ / "stderr.txt";
        const char* path = std::getenv("PATH");
        const std::vector<std::string> argv = {
            "/bin/sh", "-c", "err=$1; cd \"$2\" || exit 99; shift 2; exec env \"$@\" 2>\"$err\"", "sh",
            errors.string(), dir_.string(), "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=offscreen",
            "QT_PLUGIN_PATH=" DRIVER_PLUGINS, "QT_QPA_GENERIC_PLUGINS=darveldriver:" + dir_.string(),
            "PATH=" + std::string(path ? path : "/usr/bin:/bin") + ":" + tools_.string(),
            (program_ / "Darvel").string(), ini};
        EXPECT_EQ(platform::runAndWait(argv), 0) << readBytes(errors);
        return splitLines(readBytes(dir_ / "events.txt"));
    }

    // Waits (at most ten seconds) for the filler's record; whether it came.
    bool fillerRan(std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!fs::exists(tools_ / "argumenty")) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string recorded(const char* name) const { return readBytes(tools_ / name); }

    std::vector<std::string> programFiles() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(program_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> quietPrint(const std::string& state, int presses = 1)
    {
        std::vector<std::string> events = {state};
        for (int i = 0; i < presses; ++i)
            events.push_back("press\tbtnTisk");
        events.push_back(state);
        return events;
    }

    static std::string state(const KindCase& kind, bool edit = false)
    {
        const std::string title = std::string(kind.kind) == "Prihl" ? "Přihláška / Odhláška - ČSSZ" : "Evidenční list";
        return "state\t" + title + "\tbtnTisk,btnUlozit,btnEMail,btnKopie" + (edit ? "" : " hidden");
    }

    test_support::TempFolder folder_;
    const fs::path& dir_ = folder_.path();
    const fs::path program_ = dir_ / "Program \"Files\" $(x) 'a' b";
    const fs::path tools_ = dir_ / "nastroje";
};

struct HandOffCase {
    const char* label;
    KindCase kind;
    Filler filler;
    bool edit;
};

void PrintTo(const HandOffCase& row, std::ostream* out) { *out << row.label; }

class FormFillerHandOffTest : public FormFillerTest, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(FormFillerHandOffTest, FillerGetsExactlyTheCopyAndTheFiling)
{
    const KindCase& kind = GetParam().kind;
    configure(kind, GetParam().filler);
    writeTemplate(kind);
    writeBytes(program_ / kind.copy, "starší kopie");
    EXPECT_EQ(run(job(kind, GetParam().edit), "btnTisk\n"), quietPrint(state(kind, GetParam().edit)));

    ASSERT_TRUE(fillerRan());
    EXPECT_EQ(splitLines(recorded("argumenty")),
              (std::vector<std::string>{(program_ / kind.copy).string(), (program_ / kind.xml).string()}));
    EXPECT_EQ(splitLines(recorded("slozka")), std::vector<std::string>{dir_.string()});
    EXPECT_EQ(recorded("sablona"), std::string("ZFO ") + kind.kind);
    EXPECT_EQ(recorded("xml"), readBytes(kKinds / kind.set / kind.golden));
    EXPECT_EQ(readBytes(program_ / kind.xml), readBytes(kKinds / kind.set / kind.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormFillerHandOffTest,
    ::testing::Values(HandOffCase{"PrihlAbsolute", kPrihl, Filler::Absolute, false},
                      HandOffCase{"ReldpAbsolute", kReldp, Filler::Absolute, false},
                      HandOffCase{"PrihlBareNameOnPath", kPrihl, Filler::BareName, false},
                      HandOffCase{"ReldpRelativeToCurrentFolder", kReldp, Filler::Relative, false},
                      HandOffCase{"PrihlEditMode", kPrihl, Filler::Absolute, true},
                      HandOffCase{"ReldpEditMode", kReldp, Filler::Absolute, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FormFillerTest, WithoutCsszIniOnlyTheFilingIsWritten)
{
    EXPECT_EQ(run(job(kPrihl), "btnTisk\n"), quietPrint(state(kPrihl)));
    EXPECT_EQ(readBytes(program_ / "prihlaska.xml"), readBytes(kKinds / "prihl/sada1/ONZ.golden.xml"));
    EXPECT_EQ(programFiles(), (std::vector<std::string>{"Darvel", "prihlaska.xml", "sablony"}));
    EXPECT_FALSE(fillerRan(std::chrono::seconds(1)));
}

TEST_F(FormFillerTest, MissingTemplateIsSilentAndTheFillerStillStarts)
{
    configure(kReldp, Filler::Absolute);
    EXPECT_EQ(run(job(kReldp), "btnTisk\n"), quietPrint(state(kReldp)));
    ASSERT_TRUE(fillerRan());
    EXPECT_EQ(recorded("sablona"), "CHYBI\n");
    EXPECT_EQ(recorded("xml"), readBytes(kKinds / "reldp/sada1/RELDP.golden.xml"));
    EXPECT_FALSE(fs::exists(program_ / "pracreldp.zfo"));
}

TEST_F(FormFillerTest, MissingFillerIsSilent)
{
    configure(kPrihl, Filler::Missing);
    writeTemplate(kPrihl);
    EXPECT_EQ(run(job(kPrihl), "btnTisk\n"), quietPrint(state(kPrihl)));
    EXPECT_EQ(readBytes(program_ / "pracprihlaska.zfo"), "ZFO Prihl");
    EXPECT_EQ(readBytes(program_ / "prihlaska.xml"), readBytes(kKinds / "prihl/sada1/ONZ.golden.xml"));
}

TEST_F(FormFillerTest, RepeatedPrintOverwritesBothFiles)
{
    configure(kPrihl, Filler::Absolute);
    writeTemplate(kPrihl);
    writeBytes(program_ / "prihlaska.xml", "starší");
    EXPECT_EQ(run(job(kPrihl), "btnTisk\nbtnTisk\n"), quietPrint(state(kPrihl), 2));
    ASSERT_TRUE(fillerRan());
    EXPECT_EQ(readBytes(program_ / "prihlaska.xml"), readBytes(kKinds / "prihl/sada1/ONZ.golden.xml"));
    EXPECT_EQ(readBytes(program_ / "pracprihlaska.zfo"), "ZFO Prihl");
}

// A column the data lack: the error reaches the program's handling, the earlier filing stays
// byte for byte and no filler starts.
TEST_F(FormFillerTest, GenerationErrorKeepsTheEarlierFilingAndStartsNoFiller)
{
    configure(kPrihl, Filler::Absolute);
    writeTemplate(kPrihl);
    const std::string earlier = readBytes(kKinds / "prihl/sada2/ONZ.golden.xml");
    writeBytes(program_ / "prihlaska.xml", earlier);
    std::string data = readBytes(kKinds / "prihl/sada1/Prihl.xml");
    const std::string column = "      <FIELD attrname=\"CiziID\" fieldtype=\"string\" WIDTH=\"60\"/>\n";
    ASSERT_NE(data.find(column), std::string::npos);
    data.erase(data.find(column), column.size());
    writeBytes(dir_ / "Prihl.xml", data);

    const std::vector<std::string> events = run(job(kPrihl), "btnTisk\n");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], "press\tbtnTisk");
    EXPECT_EQ(events[2].substr(0, events[2].rfind('\t')),
              "exception\tDarvel\tPole 'CiziID' nebylo nalezeno (soubor " + (dir_ / "Prihl.xml").string() + ")");
    EXPECT_EQ(readBytes(program_ / "prihlaska.xml"), earlier);
    EXPECT_FALSE(fs::exists(program_ / "pracprihlaska.zfo"));
    EXPECT_FALSE(fillerRan(std::chrono::seconds(1)));
}

} // namespace
