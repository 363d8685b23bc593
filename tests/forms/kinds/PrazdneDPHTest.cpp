// The kind "PrDPH", the blank VAT return, in the real main window, offscreen: a print-only kind
// of the company block alone, with the company columns of the VAT family in its print and in
// its data copy.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "forms/framework/ChybovyDialog.h"
#include "forms/framework/frmTiskFormular.h"
#include "forms/kinds/DruhyFormularu.h"
#include "forms/kinds/SpravaFormPrazdneDPH.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/process/Process.h"
#include "platform/ui/UiAction.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using platform::MessageKind;
using test_support::click;
using test_support::readBytes;
using test_support::RecordedDialog;
using test_support::writeBytes;

const fs::path kFixtures = fs::path(TEST_FIXTURES) / "dph" / "sada1";
const RecordedDialog kHotovo = RecordedDialog::message(MessageKind::Information, "Informace", "HOTOVO");

std::string singleBlanks(const std::string& text)
{
    std::string result;
    for (const char znak : text) {
        const bool blank = znak == ' ' || znak == '\n' || znak == '\t' || znak == '\f';
        if (!blank)
            result += znak;
        else if (result.empty() || result.back() != ' ')
            result += ' ';
    }
    return result;
}

class PrazdneDPHTest : public test_support::UiApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        UiApplicationTest::SetUpTestSuite();
        forms::RegistrujDruhyFormularu();
    }

    void SetUp() override { platform::setExceptionHandler(forms::ZobrazChybu); }
    void TearDown() override { platform::setExceptionHandler({}); }

    // The job's INI file with the company block and, as a VAT return's job would have them, the
    // header and the lines, all copied into the test's folder.
    std::string prepare(bool edit = false) const
    {
        std::string ini = "[Start]\r\nParametr=PrDPH\r\n";
        for (const char* file : {"UdFirmy", "HlavaDPH", "TabDPH"}) {
            const fs::path copy = folder_.path() / (std::string(file) + ".xml");
            fs::copy_file(kFixtures / (std::string(file) + ".xml"), copy);
            ini += std::string(file) + "=" + copy.string() + "\r\n";
        }
        if (edit)
            ini += "Editovat=1\r\n";
        writeBytes(ini_, ini);
        return ini_.string();
    }

    static void showAndActivate(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const test_support::TempFolder folder_;
    const fs::path ini_ = folder_.path() / "prdph.ini";
};

struct WindowCase {
    const char* label;
    bool edit;
};

void PrintTo(const WindowCase& row, std::ostream* out)
{
    *out << row.label;
}

class PrazdneDPHWindowTest : public PrazdneDPHTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(PrazdneDPHWindowTest, PrintOnlyWhateverTheJobNames)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare(GetParam().edit));
    showAndActivate(window);
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Prázdné přiznání k DPH");
    EXPECT_TRUE(window.btnTisk->isEnabled());
    EXPECT_FALSE(window.btnUlozit->isEnabled());
    EXPECT_FALSE(window.btnEMail->isEnabled());
    EXPECT_EQ(window.btnKopie->isHidden(), !GetParam().edit);
    EXPECT_TRUE(dialogs.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, PrazdneDPHWindowTest,
                         ::testing::Values(WindowCase{"Normal", false}, WindowCase{"EditMode", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrazdneDPHTest, SavesNothingAndNamesNoMail)
{
    const fs::path target = folder_.path() / "prazdne.xml";
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(prepare());
    forms::TSpravaFormPrazdneDPH kind(window, ini_.string());
    kind.ZpracujINI();
    kind.NastavFormular();
    kind.Uloz(target.string());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(kind.SubjektMailu(), "");
    EXPECT_EQ(kind.TeloMailu(), "");
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(PrazdneDPHTest, PrintShowsTheCompanyBlockAlone)
{
    const fs::path pdf = folder_.path() / "prdph.pdf";
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(pdf.string());
    TfrmTiskFormular window(prepare());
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
    const fs::path text = folder_.path() / "prdph.txt";
    ASSERT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0);
    const std::string printed = singleBlanks(readBytes(text));
    // The header is no dataset of this kind: its expression stays as the template has it.
    for (const char* expected : {"Šablona PrDPH", "Rok [HlavaDPH.\"Rok\"]", "Firma Dvořák & syn stavby, s.r.o.",
                                 "Zástupce <1234> <Karel Říha>", "Podepisuje <Jiří Dvořák / jednatel>",
                                 "Kontakt <Eva Malá>", "Firma Druhý řádek", "Zástupce <9999> <Druhý řádek>",
                                 "Podepisuje <Nikdo Nikdo / nikdo>", "Kontakt <Nikdo Nikdo>"})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
    EXPECT_EQ(printed.find("2024"), std::string::npos) << printed;
}

TEST_F(PrazdneDPHTest, CopyWritesTheCompanyBlockWithItsCalculatedColumns)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    TfrmTiskFormular window(prepare(true));
    showAndActivate(window);
    click(window, "btnKopie");
    EXPECT_EQ(dialogs.calls(), std::vector<RecordedDialog>{kHotovo});

    platform::ClientDataSet original;
    original.SetFileName((folder_.path() / "UdFirmy.xml").string());
    original.Open();
    platform::ClientDataSet copied;
    copied.SetFileName((folder_.path() / "KopieUdFirmy.xml").string());
    copied.Open();
    std::vector<std::string> names;
    for (const platform::Field* field : copied.Fields())
        names.push_back(field->FieldName());
    std::vector<std::string> expectedNames;
    for (const platform::Field* field : original.Fields())
        expectedNames.push_back(field->FieldName());
    for (const char* name : {"IdentifikaceZast", "TiskJmenoNeboFirma", "TiskOpravnenaOsoba", "TiskKontakt"})
        expectedNames.push_back(name);
    EXPECT_EQ(names, expectedNames);

    const std::vector<std::vector<std::string>> expected = {
        {"1234", "Karel Říha", "Jiří Dvořák / jednatel", "Eva Malá"},
        {"9999", "Druhý řádek", "Nikdo Nikdo / nikdo", "Nikdo Nikdo"}};
    ASSERT_EQ(copied.RecordCount(), static_cast<int>(expected.size()));
    copied.First();
    for (const std::vector<std::string>& row : expected) {
        EXPECT_EQ(copied.FieldByName("IdentifikaceZast").AsString(), row[0]);
        EXPECT_EQ(copied.FieldByName("TiskJmenoNeboFirma").AsString(), row[1]);
        EXPECT_EQ(copied.FieldByName("TiskOpravnenaOsoba").AsString(), row[2]);
        EXPECT_EQ(copied.FieldByName("TiskKontakt").AsString(), row[3]);
        EXPECT_EQ(copied.FieldByName("FirmaPO").AsString(), original.FieldByName("FirmaPO").AsString());
        copied.Next();
        original.Next();
    }

    // Only the company block is the kind's: the other files the job names are not copied.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"HlavaDPH.xml", "KopieUdFirmy.xml", "TabDPH.xml", "UdFirmy.xml", "prdph.ini"}));
}

} // namespace
