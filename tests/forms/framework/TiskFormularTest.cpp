// The main window offscreen with a recording form kind: its design, the first activation, the
// four buttons, a window whose handler could not be made, and the registry's choice of kind;
// and a kind with calculated columns on a real data file.
#include "forms/framework/frmTiskFormular.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "forms/framework/ChybovyDialog.h"
#include "forms/framework/FactorySpravaForm.h"
#include "forms/framework/SpravaFormAbstract.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/files/Files.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/UiAction.h"
#include "tests/support/FakeMail.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/LabelFit.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/TabOrder.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

namespace fs = std::filesystem;
using forms::TfrmTiskFormular;
using platform::MessageKind;
using test_support::RecordedDialog;
using test_support::nextTabStop;
using test_support::click;

// What the recording kind was asked to do, and which of its steps fail.
struct Journal {
    std::vector<std::string> calls;
    std::set<std::string> failing;
    std::string clipboardAtSave;
};

Journal journal;

// A form kind that records its calls. Its Uloz writes a small file.
class RecordingKind : public forms::TSpravaFormAbstract {
public:
    RecordingKind(TfrmTiskFormular& Form, std::string CestaINI)
        : TSpravaFormAbstract(Form, std::move(CestaINI),
                              {"", "", false, "Přiznání k DPH", "V příloze posílám přiznání k DPH v elektronické podobě"})
    {
        journal.calls.push_back("Create " + FCestaINI);
    }

    void ZpracujINI() override { step("ZpracujINI"); }
    void NastavFormular() override { step("NastavFormular"); }
    void Tisk() override { step("Tisk"); }
    void KopieDat() override { step("KopieDat"); }
    void Uloz(const std::string& Soubor) override
    {
        journal.clipboardAtSave = platform::clipboardText();
        step("Uloz " + Soubor);
        test_support::writeBytes(Soubor, "<Pisemnost/>");
    }

private:
    static void step(const std::string& name)
    {
        journal.calls.push_back(name);
        if (journal.failing.count(name.substr(0, name.find(' '))))
            throw std::runtime_error(name.substr(0, name.find(' ')) + " selhalo");
    }
};

class TiskFormularTest : public test_support::UiApplicationTest {
protected:
    static void SetUpTestSuite()
    {
        UiApplicationTest::SetUpTestSuite();
        // The program's registry holds the recording kind under "Zkouska" and as the fallback,
        // and under "ZkouskaZavreni": Email writes a file named after the key beside the program,
        // and tests that run at the same time must not share it.
        static const bool registered = [] {
            forms::TFactorySpravaForm& registr = forms::TFactorySpravaForm::Instance();
            registr.AddSpravaForm("Zkouska", &forms::VytvorSpravu<RecordingKind>, true);
            registr.AddSpravaForm("ZkouskaZavreni", &forms::VytvorSpravu<RecordingKind>, false);
            return true;
        }();
        static_cast<void>(registered);
    }

    void SetUp() override
    {
        journal = {};
        platform::setExceptionHandler(forms::ZobrazChybu);
        test_support::writeBytes(ini_, "[Start]\nParametr=Zkouska\n");
    }

    void TearDown() override { platform::setExceptionHandler({}); }

    static void showAndActivate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    test_support::TempFolder folder_;
    const std::string ini_ = (folder_.path() / "formular.ini").string();
};

struct ControlCase {
    const char* name;
    const char* text;
    QRect geometry;
    int pixelSize;  // 0: the window's font
    bool bold;
};

TEST_F(TiskFormularTest, DesignStateBeforeTheWindowIsShown)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini_);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"Create " + ini_});

    EXPECT_EQ(window.windowTitle().toStdString(), "Tiskový formulář");
    EXPECT_EQ(window.size(), QSize(385, 280));
    EXPECT_EQ(window.font().family().toStdString(), "Tahoma");
    EXPECT_EQ(window.font().pixelSize(), 11);
    const ControlCase controls[] = {
        {"btnTisk", "Tisk formuláře", {64, 112, 97, 41}, 0, false},
        {"btnUlozit", "Uložit", {264, 81, 97, 41}, 0, false},
        {"btnEMail", "Email", {264, 128, 97, 41}, 0, false},
        {"labNazevFormulare", "Zkouška názvu formuláře", {24, 24, 178, 19}, 16, false},
        {"labPoznamka", "Poznámka:", {24, 192, 91, 19}, 16, true},
        {"labTextPoznamky",
         "Cesta k uloženému souboru se automaticky ukládá do schránky, ze které jí můžete vložit do formuláře "
         "pomocí CTRL+ V",
         {24, 217, 317, 48}, 13, false},
        {"btnKopie", "Kopie dat", {264, 175, 97, 41}, 0, false},
    };
    for (const ControlCase& control : controls) {
        SCOPED_TRACE(control.name);
        QWidget* widget = window.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text().toStdString(), control.text);
            EXPECT_EQ(label->wordWrap(), std::string(control.name) == "labTextPoznamky");
        } else {
            auto* pushButton = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(pushButton, nullptr);
            EXPECT_EQ(pushButton->text().toStdString(), control.text);
            EXPECT_TRUE(pushButton->isEnabled());
            EXPECT_FALSE(pushButton->isHidden());
        }
        // A label keeps its design place and fits its text from there; a word-wrapped one keeps
        // its design width too.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->pos(), control.geometry.topLeft());
            if (label->wordWrap()) {
                EXPECT_EQ(label->width(), control.geometry.width());
            }
        } else {
            EXPECT_EQ(widget->geometry(), control.geometry);
        }
        EXPECT_EQ(widget->font().family().toStdString(), "Tahoma");
        EXPECT_EQ(widget->font().pixelSize(), control.pixelSize == 0 ? 11 : control.pixelSize);
        EXPECT_EQ(widget->font().bold(), control.bold);
    }
    // Tab order: the four buttons in turn, and back to the first.
    EXPECT_EQ(nextTabStop(window.btnTisk), window.btnUlozit);
    EXPECT_EQ(nextTabStop(window.btnUlozit), window.btnEMail);
    EXPECT_EQ(nextTabStop(window.btnEMail), window.btnKopie);
    EXPECT_EQ(nextTabStop(window.btnKopie), window.btnTisk);
    EXPECT_TRUE(dialogs.calls().empty());
}

// The title of every kind, and the longest a fallback job may give, in the window's labels
// with the fonts installed here.
TEST_F(TiskFormularTest, EveryKindsTitleShowsWhole)
{
    const char* const titles[] = {
        "Souhrnné hlášení", "Přiznání k DPH", "Potvrzení o zdanitelných příjmech", "Prázdné přiznání k DPH",
        "Žádost o daňový bonus - měsíční", "Žádost o daňový bonus - roční", "Tisk formuláře", "Příloha DPH",
        "Příloha vyúčtování zálohové daně", "Přihláška / Odhláška - ČSSZ", "Evidenční list",
        "Vyúčtování srážkové daně", "Přehled o výši pojistného",
        "Potvrzení o zdanitelných příjmech - srážková daň", "Výkazy podvojného účetnictví",
        "Příloha - nemocenské dávky", "Kontrolní hlášení DPH", "Vyúčtování zálohové daně",
    };
    for (const char* title : titles) {
        SCOPED_TRACE(title);
        test_support::ScriptedDialogs dialogs;
        TfrmTiskFormular window(ini_);
        window.labNazevFormulare->setCaption(QString::fromUtf8(title));
        window.show();
        test_support::expectLabelsShowTheirText(window);
    }
}

// A desktop that keeps the focus elsewhere shows the window without activating it; the set-up
// runs all the same, once, and a later activation does not repeat it.
TEST_F(TiskFormularTest, ShowingWithoutActivationSetsUpOnce)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini_);
    // The offscreen desktop activates every window it shows: the showing alone, as such a
    // desktop delivers it.
    QShowEvent shown;
    QCoreApplication::sendEvent(&window, &shown);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"Create " + ini_});
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isActiveWindow());
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Create " + ini_, "ZpracujINI", "NastavFormular"}));

    showAndActivate(window);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Create " + ini_, "ZpracujINI", "NastavFormular"}));
}

TEST_F(TiskFormularTest, OnlyTheFirstActivationSetsUp)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini_);
    showAndActivate(window);
    QWidget other;
    showAndActivate(other);
    showAndActivate(window);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Create " + ini_, "ZpracujINI", "NastavFormular"}));
}

TEST_F(TiskFormularTest, FailedSetUpShowsTheErrorDialogOnce)
{
    journal.failing = {"ZpracujINI"};
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(ini_);
    showAndActivate(window);
    QWidget other;
    showAndActivate(other);
    showAndActivate(window);

    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Create " + ini_, "ZpracujINI"}));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const RecordedDialog& shown = dialogs.calls()[0];
    EXPECT_EQ(shown.type, test_support::DialogType::Exception);
    EXPECT_EQ(shown.caption, "Darvel");
    EXPECT_EQ(shown.text, "ZpracujINI selhalo");
    for (const char* heading : {"Zásobník volání:\n", "\nNačtené moduly:\n", "\nSystém:\n"})
        EXPECT_NE(shown.details.find(heading), std::string::npos) << heading;
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Zkouška názvu formuláře");

    // The program goes on: a button still works.
    click(window, "btnTisk");
    EXPECT_EQ(journal.calls.back(), "Tisk");
}

TEST_F(TiskFormularTest, SaveAsksForTheFileSetsTheClipboardFirstAndEndsWithHotovo)
{
    const std::string target = (folder_.path() / "přiznání.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.cancelSave();
    dialogs.acceptMessage();
    dialogs.acceptSave(target);
    dialogs.acceptMessage();
    TfrmTiskFormular window(ini_);
    showAndActivate(window);
    platform::setClipboardText("předtím");

    click(window, "btnUlozit");
    EXPECT_EQ(platform::clipboardText(), "předtím");
    EXPECT_FALSE(fs::exists(target));
    click(window, "btnUlozit");
    EXPECT_EQ(platform::clipboardText(), target);
    EXPECT_EQ(journal.clipboardAtSave, target);
    EXPECT_EQ(test_support::readBytes(target), "<Pisemnost/>");

    const platform::SaveFileRequest request{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};
    const RecordedDialog hotovo = RecordedDialog::message(MessageKind::Information, "Informace", "HOTOVO");
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{RecordedDialog::saveFile(request), hotovo,
                                                            RecordedDialog::saveFile(request), hotovo}));
    EXPECT_EQ(journal.calls.back(), "Uloz " + target);
}

TEST_F(TiskFormularTest, FailedSaveOrCopyShowsNoHotovo)
{
    journal.failing = {"Uloz", "KopieDat"};
    const std::string target = (folder_.path() / "přiznání.xml").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(target);
    dialogs.acceptException();
    dialogs.acceptException();
    TfrmTiskFormular window(ini_);
    showAndActivate(window);

    click(window, "btnUlozit");
    EXPECT_EQ(platform::clipboardText(), target);
    click(window, "btnKopie");
    ASSERT_EQ(dialogs.calls().size(), 3u);
    EXPECT_EQ(dialogs.calls()[1].text, "Uloz selhalo");
    EXPECT_EQ(dialogs.calls()[2].text, "KopieDat selhalo");
}

TEST_F(TiskFormularTest, PrintAndCopyCallTheKind)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    TfrmTiskFormular window(ini_);
    showAndActivate(window);
    click(window, "btnTisk");
    click(window, "btnKopie");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Create " + ini_, "ZpracujINI", "NastavFormular", "Tisk",
                                                       "KopieDat"}));
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{
        RecordedDialog::message(MessageKind::Information, "Informace", "HOTOVO")}));
}

TEST_F(TiskFormularTest, EmailWritesBesideTheProgramAndMailsEachTime)
{
    const test_support::FakeMail mail;
    test_support::ScriptedDialogs dialogs;
    const std::string attachment = platform::programFolder() + "Zkouska.xml";
    {
        TfrmTiskFormular window(ini_);
        showAndActivate(window);
        click(window, "btnEMail");
        click(window, "btnEMail");
        EXPECT_EQ(test_support::readBytes(attachment), "<Pisemnost/>");
    }
    const test_support::ComposeCall compose = {"", "Přiznání k DPH",
                                               "V příloze posílám přiznání k DPH v elektronické podobě",
                                               {fs::canonical(attachment).string()}};
    EXPECT_EQ(mail.waitForComposeCalls(2), (std::vector<test_support::ComposeCall>{compose, compose}));
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"Create " + ini_, "ZpracujINI", "NastavFormular",
                                                       "Uloz " + attachment, "Uloz " + attachment}));
    EXPECT_TRUE(dialogs.calls().empty());
    fs::remove(attachment);
}

TEST_F(TiskFormularTest, ClosingRightAfterEmailWaitsForTheHandOff)
{
    // A slow mail client: the hand-off is still under way when the window closes.
    test_support::FakeMail mail;
    mail.setComposeDelay(std::chrono::milliseconds(300));
    test_support::writeBytes(ini_, "[Start]\nParametr=ZkouskaZavreni\n");
    test_support::ScriptedDialogs dialogs;
    const std::string attachment = platform::programFolder() + "ZkouskaZavreni.xml";
    {
        TfrmTiskFormular window(ini_);
        showAndActivate(window);
        click(window, "btnEMail");
        window.close();
    }
    EXPECT_EQ(mail.composeCalls(), (std::vector<test_support::ComposeCall>{
        {"", "Přiznání k DPH", "V příloze posílám přiznání k DPH v elektronické podobě",
         {fs::canonical(attachment).string()}}}));
    EXPECT_TRUE(dialogs.calls().empty());
    fs::remove(attachment);
}

// A kind of two data files with the same columns; the first gets two calculated columns, the
// surname out of "Jmeno" and twice "Deti".
class CalculatedKind : public forms::TSpravaFormAbstract {
public:
    CalculatedKind(TfrmTiskFormular& Form, std::string CestaINI)
        : TSpravaFormAbstract(Form, std::move(CestaINI), {"Počty dětí", "Deti.fr3", false},
                              {{"Bonus", "Bonus", &FXMLBonus}, {"Druhy", "Druhy", &FXMLDruhy}})
    {
    }

    platform::ClientDataSet* FXMLBonus = nullptr;
    platform::ClientDataSet* FXMLDruhy = nullptr;

protected:
    void PredOtevrenim(const forms::TDatovySoubor& Soubor, platform::ClientDataSet& DataSet) override
    {
        if (Soubor.DataSet != &FXMLBonus)
            return;
        PripojSloupce(
            DataSet,
            [](forms::TProceduryDataSet& sloupce) {
                sloupce.PridejSloupecString("Prijmeni", 10);
                sloupce.PridejSloupecInteger("DvakratDeti");
            },
            [](platform::ClientDataSet& radek) {
                const std::string jmeno = radek.FieldByName("Jmeno").AsString();
                radek.FieldByName("Prijmeni").SetAsString(jmeno.substr(jmeno.find(' ') + 1));
                radek.FieldByName("DvakratDeti").SetAsInteger(2 * radek.FieldByName("Deti").AsInteger());
            });
    }
};

std::vector<std::string> fieldNames(platform::ClientDataSet& dataSet)
{
    std::vector<std::string> names;
    for (const platform::Field* field : dataSet.Fields())
        names.push_back(field->FieldName() + (field->Calculated() ? " (calculated)" : ""));
    return names;
}

TEST_F(TiskFormularTest, CalculatedColumnsAreFilledFromTheFirstRowOfTheDataFile)
{
    const fs::path bonus = folder_.path() / "Bonus.xml";
    fs::copy_file(fs::path(KINDS_FIXTURES) / "Bonus.xml", bonus);
    test_support::writeBytes(ini_, "[Start]\nParametr=Zkouska\nBonus=" + bonus.string() + "\nDruhy=" + bonus.string() +
                                       "\n");
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini_);
    CalculatedKind kind(window, ini_);
    kind.ZpracujINI();
    kind.NastavFormular();
    EXPECT_EQ(window.labNazevFormulare->text().toStdString(), "Počty dětí");

    ASSERT_NE(kind.FXMLBonus, nullptr);
    platform::ClientDataSet& calculated = *kind.FXMLBonus;
    EXPECT_EQ(fieldNames(calculated), (std::vector<std::string>{"Jmeno", "Deti", "Castka", "Prijmeni (calculated)",
                                                                "DvakratDeti (calculated)"}));
    EXPECT_EQ(calculated.RecNo(), 1);
    EXPECT_EQ(calculated.FieldByName("Prijmeni").AsString(), "Dvořák");
    EXPECT_EQ(calculated.FieldByName("DvakratDeti").AsInteger(), 4);
    calculated.Next();
    EXPECT_EQ(calculated.FieldByName("Prijmeni").AsString(), "Černá");
    EXPECT_EQ(calculated.FieldByName("DvakratDeti").AsInteger(), 2);

    ASSERT_NE(kind.FXMLDruhy, nullptr);
    EXPECT_EQ(fieldNames(*kind.FXMLDruhy), (std::vector<std::string>{"Jmeno", "Deti", "Castka"}));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(TiskFormularTest, WindowWithoutHandlerRefusesEveryButton)
{
    // A folder in place of the INI file cannot be read: the window comes without a handler.
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    TfrmTiskFormular window(folder_.path().string());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].type, test_support::DialogType::Exception);
    EXPECT_NE(dialogs.calls()[0].text.find("nelze přečíst"), std::string::npos) << dialogs.calls()[0].text;

    showAndActivate(window);
    EXPECT_EQ(dialogs.calls().size(), 1u);
    for (const char* name : {"btnTisk", "btnUlozit", "btnEMail", "btnKopie"}) {
        dialogs.acceptException();
        click(window, name);
        EXPECT_EQ(dialogs.calls().back(), RecordedDialog::exception(
            "Darvel", "Formulář nelze použít, protože se jej nepodařilo spustit", dialogs.calls().back().details))
            << name;
    }
    EXPECT_EQ(dialogs.calls().size(), 5u);
    EXPECT_TRUE(journal.calls.empty());
}

// Kinds of a registry for the test of the choice, told apart by their class.
template <int N>
class Kind : public forms::TSpravaFormAbstract {
public:
    using TSpravaFormAbstract::TSpravaFormAbstract;
    void ZpracujINI() override {}
    void NastavFormular() override {}
    void Tisk() override {}
    void KopieDat() override {}
};

struct Entry {
    const char* key;
    forms::TSpravaFormClass kind;
    bool fallback;
};

struct ChoiceCase {
    const char* label;
    std::vector<Entry> entries;
    const char* key;
    const std::type_info* expected;  // null: no handler
};

void PrintTo(const ChoiceCase& row, std::ostream* out) { *out << row.label; }

const forms::TSpravaFormClass kind1 = &forms::VytvorSpravu<Kind<1>>;
const forms::TSpravaFormClass kind2 = &forms::VytvorSpravu<Kind<2>>;
const forms::TSpravaFormClass kind3 = &forms::VytvorSpravu<Kind<3>>;

class RegistryChoiceTest : public TiskFormularTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RegistryChoiceTest, ExactKeyElseTheLastFallback)
{
    test_support::ScriptedDialogs dialogs;
    TfrmTiskFormular window(ini_);
    forms::TFactorySpravaForm registry;
    for (const Entry& entry : GetParam().entries)
        registry.AddSpravaForm(entry.key, entry.kind, entry.fallback);
    if (GetParam().expected == nullptr) {
        EXPECT_THROW(registry.CreateSpravaForm(GetParam().key, ini_, window), std::runtime_error);
        return;
    }
    const std::unique_ptr<forms::TSpravaFormAbstract> handler = registry.CreateSpravaForm(GetParam().key, ini_, window);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(typeid(*handler), *GetParam().expected);
}

const std::vector<Entry> usual = {{"DBMes", kind1, false}, {"Ostatni", kind2, true}, {"PrilohaZD", kind3, false}};

INSTANTIATE_TEST_SUITE_P(Rows, RegistryChoiceTest, ::testing::Values(
    ChoiceCase{"ExactKey", usual, "DBMes", &typeid(Kind<1>)},
    ChoiceCase{"KeyAfterTheFallback", usual, "PrilohaZD", &typeid(Kind<3>)},
    ChoiceCase{"FallbackByItsKey", usual, "Ostatni", &typeid(Kind<2>)},
    ChoiceCase{"OtherLetterCase", usual, "dbmes", &typeid(Kind<2>)},
    ChoiceCase{"NotTrimmed", usual, "DBMes ", &typeid(Kind<2>)},
    ChoiceCase{"EmptyKey", usual, "", &typeid(Kind<2>)},
    ChoiceCase{"UnknownKey", usual, "Vlastni", &typeid(Kind<2>)},
    ChoiceCase{"FirstOfTwoEqualKeys", {{"DPH", kind1, false}, {"DPH", kind2, false}, {"X", kind3, true}}, "DPH",
               &typeid(Kind<1>)},
    ChoiceCase{"LaterFallbackWins", {{"A", kind1, true}, {"B", kind2, true}, {"C", kind3, false}}, "D",
               &typeid(Kind<2>)},
    ChoiceCase{"NoFallback", {{"DPH", kind1, false}}, "Vlastni", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
