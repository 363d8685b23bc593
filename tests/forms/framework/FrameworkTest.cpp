// The frame's pieces that need no window: data-file paths, the form-kind key, template names
// and the mail worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "forms/framework/ParametrINI.h"
#include "forms/framework/SpravaFormAbstract.h"
#include "forms/framework/ThreadPoslatMail.h"
#include "forms/framework/TiskReportu.h"
#include "platform/files/Files.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The folder of this test program, with a trailing "/".
std::string testProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

struct PathCase {
    const char* label;
    const char* name;
    const char* expected;  // "@/" stands for the program's folder
};

void PrintTo(const PathCase& row, std::ostream* out) { *out << '"' << row.name << '"'; }

class PlnaCestaTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PlnaCestaTest, PutsTheProgramFolderBeforeBareNamesOnly)
{
    std::string expected = GetParam().expected;
    if (expected.rfind("@/", 0) == 0)
        expected = testProgramFolder() + expected.substr(2);
    EXPECT_EQ(forms::TSpravaFormAbstract::PlnaCesta(GetParam().name), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlnaCestaTest, ::testing::Values(
    PathCase{"BareName", "Bonus.xml", "@/Bonus.xml"},
    PathCase{"Empty", "", "@/"},
    PathCase{"RelativeFolder", "data/Bonus.xml", "data/Bonus.xml"},
    PathCase{"RelativeWindowsFolder", "data\\Bonus.xml", "data/Bonus.xml"},
    PathCase{"ParentFolder", "..\\Bonus.xml", "../Bonus.xml"},
    PathCase{"Absolute", "/srv/morvak/Bonus.xml", "/srv/morvak/Bonus.xml"},
    PathCase{"DriveWithFolder", "C:\\MORVAK\\Bonus.xml", "C:/MORVAK/Bonus.xml"},
    PathCase{"DriveOnly", "C:Bonus.xml", "C:Bonus.xml"},
    PathCase{"BlankInName", "Daňový bonus.xml", "@/Daňový bonus.xml"}),
    [](const auto& info) { return std::string(info.param.label); });

struct KeyCase {
    const char* label;
    const char* ini;
    const char* expected;
};

void PrintTo(const KeyCase& row, std::ostream* out) { *out << row.label; }

class TypFormulareTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TypFormulareTest, ReadsParametrOfSectionStart)
{
    const test_support::TempFolder folder;
    const fs::path ini = folder.path() / "formular.ini";
    test_support::writeBytes(ini, GetParam().ini);
    EXPECT_EQ(forms::TParametrINI(ini.string()).TypFormulare(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, TypFormulareTest, ::testing::Values(
    KeyCase{"Plain", "[Start]\r\nParametr=DBMes\r\nBonus=b.xml\r\n", "DBMes"},
    KeyCase{"NamesInOtherCaseValueAsItIs", "[START]\nparametr = dbMes \n", "dbMes"},
    KeyCase{"Utf8WithMark", "\xEF\xBB\xBF[Start]\nParametr=Příloha\n", "Příloha"},
    KeyCase{"OtherSection", "[Konec]\nParametr=DBMes\n", ""},
    KeyCase{"NoEqualsSign", "[Start]\nParametr\n", ""},
    KeyCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TypFormulareFileTest, MissingFileGivesTheEmptyKeyAndUnreadableOneFails)
{
    const test_support::TempFolder folder;
    EXPECT_EQ(forms::TParametrINI((folder.path() / "chybi.ini").string()).TypFormulare(), "");
    EXPECT_THROW(forms::TParametrINI(folder.path().string()).TypFormulare(), platform::FileError);
}

class TemplateNameTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TemplateNameTest, NameWithAPathIsRefused)
{
    forms::TTiskReportu tisk(GetParam());
    try {
        tisk.NactiReport();
        ADD_FAILURE() << "loaded " << GetParam();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), std::string("Název šablony sestavy nesmí obsahovat cestu: ") + GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TemplateNameTest, ::testing::Values(
    "../Bonus.fr3", "..\\Bonus.fr3", "sablony/Bonus.fr3", "sablony\\Bonus.fr3", "/etc/Bonus.fr3", "..fr3"));

TEST(TemplateNameTest, MissingTemplateInTheProgramFolderIsNoError)
{
    forms::TTiskReportu tisk("Chybejici sablona.fr3");
    EXPECT_NO_THROW(tisk.NactiReport());
}

struct MailCase {
    const char* label;
    const char* subject;
    const char* body;
    test_support::ComposeCall handedOn;  // without the attachment
};

void PrintTo(const MailCase& row, std::ostream* out) { *out << row.label; }

class MailWorkerTest : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailWorkerTest, OpensTheComposeWindowWithoutRecipient)
{
    const test_support::FakeMail mail;
    const test_support::TempFolder folder;
    const std::string attachment = (folder.path() / "Příloha DPH.xml").string();
    test_support::writeBytes(attachment, "<Pisemnost/>");
    forms::TThreadPoslatMail worker;
    worker.SetSubjekt(GetParam().subject);
    worker.SetTeloMailu(GetParam().body);
    worker.SetCestaSouboru(attachment);
    worker.Execute();
    test_support::ComposeCall expected = GetParam().handedOn;
    expected.attachments = {fs::canonical(attachment).string()};
    EXPECT_EQ(mail.composeCalls(), std::vector<test_support::ComposeCall>{expected});
}

// xdg-email writes line ends as CR LF and drops the final ones; it refuses an empty option, so
// empty texts must not reach it as such.
INSTANTIATE_TEST_SUITE_P(Rows, MailWorkerTest, ::testing::Values(
    MailCase{"OneLine", "Přiznání k DPH", "V příloze posílám přiznání k DPH v elektronické podobě",
             {"", "Přiznání k DPH", "V příloze posílám přiznání k DPH v elektronické podobě", {}}},
    MailCase{"BodyWithLineEnd", "Hlášení", "Dobrý den\n", {"", "Hlášení", "Dobrý den", {}}},
    MailCase{"TwoLines", "Hlášení", "Dobrý den,\nposílám hlášení.\n",
             {"", "Hlášení", "Dobrý den,\r\nposílám hlášení.", {}}},
    MailCase{"EmptyTexts", "", "", {"", "", "", {}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MailWorkerFailureTest, MissingAttachmentEndsTheWorkerQuietly)
{
    const test_support::FakeMail mail;
    forms::TThreadPoslatMail worker;
    worker.SetSubjekt("Přiznání");
    worker.SetCestaSouboru("/neexistuje/DPH.xml");
    worker.Execute();
    EXPECT_TRUE(mail.composeCalls().empty());
}

TEST(MailWorkerThreadTest, StartRunsTheWorkerOnItsOwnThread)
{
    const test_support::FakeMail mail;
    const test_support::TempFolder folder;
    const std::string attachment = (folder.path() / "DPH.xml").string();
    test_support::writeBytes(attachment, "<Pisemnost/>");
    std::vector<std::future<void>> workers;
    for (const char* subject : {"První", "Druhý"}) {
        auto worker = std::make_unique<forms::TThreadPoslatMail>();
        worker->SetSubjekt(subject);
        worker->SetTeloMailu("Text");
        worker->SetCestaSouboru(attachment);
        workers.push_back(forms::TThreadPoslatMail::Start(std::move(worker)));
    }
    std::vector<std::string> subjects;
    for (const test_support::ComposeCall& call : mail.waitForComposeCalls(2)) {
        EXPECT_EQ(call.to, "");
        EXPECT_EQ(call.body, "Text");
        EXPECT_EQ(call.attachments, std::vector<std::string>{fs::canonical(attachment).string()});
        subjects.push_back(call.subject);
    }
    std::sort(subjects.begin(), subjects.end());
    EXPECT_EQ(subjects, (std::vector<std::string>{"Druhý", "První"}));
}

TEST(MailWorkerThreadTest, ReleasingTheStartedWorkerWaitsForItsHandOff)
{
    // A slow mail client: the worker is still running when Start returns.
    test_support::FakeMail mail;
    mail.setComposeDelay(std::chrono::milliseconds(300));
    const test_support::TempFolder folder;
    const std::string attachment = (folder.path() / "DPH.xml").string();
    test_support::writeBytes(attachment, "<Pisemnost/>");
    auto worker = std::make_unique<forms::TThreadPoslatMail>();
    worker->SetSubjekt("Přiznání k DPH");
    worker->SetCestaSouboru(attachment);
    std::future<void> running = forms::TThreadPoslatMail::Start(std::move(worker));
    EXPECT_EQ(running.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    running = {};
    EXPECT_EQ(mail.composeCalls(), (std::vector<test_support::ComposeCall>{
        {"", "Přiznání k DPH", "", {fs::canonical(attachment).string()}}}));
}

} // namespace
