// The kind "Vykazy" in the real main window, offscreen: its set-up, the filing "DPPDP8" saved
// through "Uložit" and mailed through "Email", a failed save, the data copy and the print.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/framework/ChybovyDialog.h"
#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/DruhyFormularu.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/ui/UiAction.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using platform::MessageKind;
using test_support::readBytes;
using test_support::RecordedDialog;
using test_support::click;
using test_support::writeBytes;

const fs::path kFixtures = TEST_FIXTURES;
const char* const kFiles[] = {"UdFirmy", "Vysledovka", "Aktiva", "Pasiva"};
const RecordedDialog kHotovo = RecordedDialog::message(MessageKind::Information, "Informace", "HOTOVO");
const platform::SaveFileRequest kSaveRequest{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};

class VykazyTest : public test_support::UiApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        UiApplicationTest::SetUpTestSuite();
        forms::RegistrujDruhyFormularu();
    }

    void SetUp() override { platform::setExceptionHandler(forms::ZobrazChybu); }
    void TearDown() override { platform::setExceptionHandler({}); }

    // Copies a fixture set's four data files (or the replacements given by INI key) into the
    // test's folder and writes the job's INI file naming them.
    std::string prepare(const std::string& set, const std::map<std::string, fs::path>& replacements = {},
                        bool edit = false) const
    {
        std::string ini = "[Start]\r\nParametr=Vykazy\r\n";
        for (const char* key : kFiles) {
            const auto replacement = replacements.find(key);
            const fs::path source = replacement != replacements.end()
                ? kFixtures / replacement->second
                : kFixtures / set / (std::string(key) + ".xml");
            const fs::path copy = data(key);
            fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
            ini += std::string(key) + "=" + copy.string() + "\r\n";
        }
        if (edit)
            ini += "Editovat=1\r\n";
        const fs::path path = folder_.path() / "vykazy.ini";
        writeBytes(path, ini);
        return path.string();
    }

    fs::path data(const std::string& key) const { return folder_.path() / (key + ".xml"); }

    static void showAndActivate(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const test_support::TempFolder folder_;
};

struct WindowCase {
    const char* label;
    bool edit;
};

void PrintTo(const WindowCase& row, std::ostream* out) { *out << row.label; }

class VykazyWindowTest : public VykazyTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(VykazyWindowTest, TitleAndButtons)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare("vykazy1", {}, GetParam().edit));
    showAndActivate(window);
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Výkazy podvojného účetnictví");
    EXPECT_TRUE(window.btnTisk->isEnabled());
    EXPECT_TRUE(window.btnUlozit->isEnabled());
    EXPECT_TRUE(window.btnEMail->isEnabled());
    EXPECT_EQ(window.btnKopie->isHidden(), !GetParam().edit);
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, VykazyWindowTest,
                         ::testing::Values(WindowCase{"Normal", false}, WindowCase{"EditMode", true}),
                         [](const auto& info) { return std::string(info.param.label); });

struct SaveCase {
    const char* set;
    const char* czechText;  // a text of the set as iconv decodes it
};

void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.set; }

class VykazySaveTest : public VykazyTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(VykazySaveTest, SavedFilingEqualsTheGoldenFile)
{
    const std::string target = (folder_.path() / "výkazy.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare(GetParam().set));
    showAndActivate(window);

    const std::string golden = readBytes(kFixtures / GetParam().set / "DPPDP8.golden.xml");
    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), golden);
    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), golden);
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{RecordedDialog::saveFile(kSaveRequest), kHotovo,
                                                            RecordedDialog::saveFile(kSaveRequest), kHotovo}));

    EXPECT_EQ(platform::runAndWait({XMLLINT, "--noout", "--nonet", target}), 0);
    const fs::path decoded = folder_.path() / "decoded.txt";
    EXPECT_EQ(platform::runAndWait({ICONV, "-f", "windows-1250", "-t", "utf-8", "-o", decoded.string(), target}), 0);
    EXPECT_NE(readBytes(decoded).find(GetParam().czechText), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FixtureSets, VykazySaveTest,
                         ::testing::Values(SaveCase{"vykazy1", "zkrobchjm=\"Dvořák &amp; syn, s.r.o.\""},
                                           SaveCase{"vykazy2", "opr_prijmeni=\"Žáková\""}),
                         [](const auto& info) { return std::string(info.param.set); });

TEST_F(VykazyTest, EmailMailsTheFilingNamedAfterTheKey)
{
    const std::string attachment = platform::programFolder() + "Vykazy.xml";
    fs::remove(attachment);
    const test_support::FakeMail mail;
    test_support::ScriptedDialogs dialogs;
    {
        TfrmTiskFormular window(prepare("vykazy1"));
        showAndActivate(window);
        click(window, "btnEMail");
    }
    const test_support::ComposeCall compose = {"", "Výkazy podvojného účetnictví",
                                               "V příloze posílám výkazy podvojného účetnictví v elektronické podobě",
                                               {fs::canonical(attachment).string()}};
    EXPECT_EQ(mail.waitForComposeCalls(1), std::vector<test_support::ComposeCall>{compose});
    EXPECT_EQ(readBytes(attachment), readBytes(kFixtures / "vykazy1" / "DPPDP8.golden.xml"));
    EXPECT_TRUE(dialogs.calls().empty());
    fs::remove(attachment);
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
    const std::string target = (folder_.path() / "výkazy.xml").string();
    if (GetParam().oldContent)
        writeBytes(target, *GetParam().oldContent);
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptException();
    TfrmTiskFormular window(prepare("vykazy1", {{GetParam().key, GetParam().file}}));
    showAndActivate(window);

    click(window, "btnUlozit");
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[1].type, test_support::DialogType::Exception);
    EXPECT_EQ(dialogs.calls()[1].text, GetParam().message);
    if (GetParam().oldContent)
        EXPECT_EQ(readBytes(target), *GetParam().oldContent);
    else
        EXPECT_FALSE(fs::exists(target));
    // No temporary file is left beside the target either.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"Aktiva.xml", "Pasiva.xml", "UdFirmy.xml", "Vysledovka.xml", "vykazy.ini"};
    if (GetParam().oldContent)
        expected.push_back("výkazy.xml");
    EXPECT_EQ(left, expected);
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
    const std::string target = (folder_.path() / "výkazy.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare("vykazy1", {}, true));
    showAndActivate(window);

    click(window, "btnKopie");
    const std::map<std::string, int> rows = {{"UdFirmy", 2}, {"Vysledovka", 2}, {"Aktiva", 3}, {"Pasiva", 2}};
    for (const auto& [key, count] : rows) {
        SCOPED_TRACE(key);
        platform::ClientDataSet copy;
        copy.SetFileName((folder_.path() / ("Kopie" + key + ".xml")).string());
        copy.Open();
        EXPECT_EQ(copy.RecordCount(), count);
    }

    click(window, "btnUlozit");
    EXPECT_EQ(readBytes(target), readBytes(kFixtures / "vykazy1" / "DPPDP8.golden.xml"));
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{kHotovo, RecordedDialog::saveFile(kSaveRequest), kHotovo}));
}

TEST_F(VykazyTest, PrintShowsTheFourDatasetsUnderTheirAliases)
{
    const fs::path pdf = folder_.path() / "vykazy.pdf";
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(pdf.string());
    TfrmTiskFormular window(prepare("vykazy1"));
    showAndActivate(window);

    std::string pageLabel;
    {
        const test_support::ModalAnswer exportAndClose([&](QWidget& preview) {
            if (auto* label = preview.findChild<QLabel*>(QStringLiteral("pageLabel")))
                pageLabel = label->text().toStdString();
            if (auto* exportPdf = preview.findChild<QAbstractButton*>(QStringLiteral("exportPdf")))
                exportPdf->click();
            preview.close();
        });
        click(window, "btnTisk");
    }
    EXPECT_EQ(pageLabel, "Strana 1 z 1");
    ASSERT_TRUE(fs::exists(pdf));
    const fs::path text = folder_.path() / "vykazy.txt";
    ASSERT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0);
    const std::string printed = readBytes(text);
    for (const char* expected : {"Firma Dvořák & syn, s.r.o.", "Firma Druhý řádek", "Vysledovka 1 950000,75",
                                 "Aktiva 3 -1234,25", "Pasiva 25 0,01"})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
}

} // namespace
