#include "tests/forms/kinds/KindWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "forms/framework/ChybovyDialog.h"
#include "forms/kinds/DruhyFormularu.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "platform/ui/UiAction.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/Buttons.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"

namespace kinds_test {

namespace fs = std::filesystem;
using test_support::RecordedDialog;

namespace {

const RecordedDialog kHotovo = RecordedDialog::message(platform::MessageKind::Information, "Informace", "HOTOVO");
const platform::SaveFileRequest kSaveRequest{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};

} // namespace

void PrintTo(const WindowState& state, std::ostream* out)
{
    *out << '"' << state.title << "\" print " << state.print << " save " << state.save << " copy " << state.copy;
}

WindowState stateOf(forms::TfrmTiskFormular& window)
{
    EXPECT_EQ(window.btnUlozit->isEnabled(), window.btnEMail->isEnabled());
    EXPECT_FALSE(window.btnTisk->isHidden());
    return {window.labNazevFormulare->text().toStdString(), window.btnTisk->isEnabled(), window.btnUlozit->isEnabled(),
            !window.btnKopie->isHidden()};
}

void PrintTo(const Mode& mode, std::ostream* out)
{
    *out << mode.label;
}

void PrintTo(const PrintCase& row, std::ostream* out)
{
    *out << row.set;
}

std::string besideProgram(const std::string& name)
{
    return fs::weakly_canonical(platform::programFolder() + name).string();
}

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

std::vector<std::string> fieldsOf(const fs::path& file)
{
    platform::ClientDataSet dataSet;
    dataSet.SetFileName(file.string());
    dataSet.Open();
    std::vector<std::string> names;
    for (const platform::Field* field : dataSet.Fields())
        names.push_back(field->FieldName());
    return names;
}

std::vector<std::vector<std::string>> rowsOf(const fs::path& file, const std::vector<std::string>& columns)
{
    platform::ClientDataSet dataSet;
    dataSet.SetFileName(file.string());
    dataSet.Open();
    std::vector<std::vector<std::string>> rows;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        std::vector<std::string> row;
        for (const std::string& column : columns)
            row.push_back(dataSet.FieldByName(column).AsString());
        rows.push_back(row);
    }
    return rows;
}

int recordCount(const fs::path& file)
{
    platform::ClientDataSet dataSet;
    dataSet.SetFileName(file.string());
    dataSet.Open();
    return dataSet.RecordCount();
}

void KindWindowTest::SetUpTestSuite()
{
    UiApplicationTest::SetUpTestSuite();
    forms::RegistrujDruhyFormularu();
}

void KindWindowTest::SetUp()
{
    platform::setExceptionHandler(forms::ZobrazChybu);
}

void KindWindowTest::TearDown()
{
    platform::setExceptionHandler({});
}

std::string KindWindowTest::writeJob(const std::string& ini, const std::string& kind,
                                     const std::vector<std::string>& keys, const fs::path& set,
                                     const Replacements& replacements, bool edit) const
{
    std::string text = "[Start]\r\nParametr=" + kind + "\r\n";
    for (const std::string& key : keys) {
        const auto replacement = replacements.find(key);
        const fs::path source = replacement != replacements.end() ? replacement->second : set / (key + ".xml");
        fs::copy_file(source, dataOf(key), fs::copy_options::overwrite_existing);
        text += key + "=" + dataOf(key).string() + "\r\n";
    }
    if (edit)
        text += "Editovat=1\r\n";
    test_support::writeBytes(file(ini), text);
    return file(ini).string();
}

std::vector<std::string> KindWindowTest::filesLeft() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void KindWindowTest::showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

WindowState KindWindowTest::openedState(const std::string& ini)
{
    const test_support::ScriptedDialogs dialogs;
    forms::TfrmTiskFormular window(ini);
    showAndActivate(window);
    EXPECT_TRUE(dialogs.calls().empty());
    return stateOf(window);
}

std::string KindWindowTest::save(forms::TfrmTiskFormular& window, const std::string& name) const
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(file(name).string());
    dialogs.acceptMessage();
    test_support::click(window, "btnUlozit");
    EXPECT_EQ(dialogs.calls(), (std::vector<RecordedDialog>{RecordedDialog::saveFile(kSaveRequest), kHotovo}));
    return test_support::readBytes(file(name));
}

std::string KindWindowTest::failedSave(forms::TfrmTiskFormular& window, const std::string& name) const
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptSave(file(name).string());
    dialogs.acceptException();
    test_support::click(window, "btnUlozit");
    const std::vector<RecordedDialog>& calls = dialogs.calls();
    if (calls.size() != 2 || calls[1].type != test_support::DialogType::Exception) {
        ADD_FAILURE() << "no error dialog after the save dialog";
        return {};
    }
    return calls[1].text;
}

std::string KindWindowTest::refused(forms::TfrmTiskFormular& window, const char* button)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptException();
    test_support::click(window, button);
    const std::vector<RecordedDialog>& calls = dialogs.calls();
    if (calls.size() != 1 || calls[0].type != test_support::DialogType::Exception) {
        ADD_FAILURE() << button << ": not the error dialog alone";
        return {};
    }
    return calls[0].text;
}

void KindWindowTest::copyData(forms::TfrmTiskFormular& window)
{
    test_support::ScriptedDialogs dialogs;
    dialogs.acceptMessage();
    test_support::click(window, "btnKopie");
    EXPECT_EQ(dialogs.calls(), std::vector<RecordedDialog>{kHotovo});
}

Printed KindWindowTest::print(forms::TfrmTiskFormular& window)
{
    const fs::path pdf = file("tisk" + std::to_string(++prints_) + ".pdf");
    Printed shown;
    {
        test_support::ScriptedDialogs dialogs;
        dialogs.acceptSave(pdf.string());
        const test_support::ModalAnswer exportAndClose([&](QWidget& preview) {
            if (const auto* label = preview.findChild<QLabel*>(QStringLiteral("pageLabel")))
                shown.pages = label->text().toStdString();
            test_support::click(preview, "exportPdf");
            test_support::click(preview, "close");
        });
        test_support::click(window, "btnTisk");
    }
    const fs::path text = file(pdf.filename().string() + ".txt");
    EXPECT_EQ(platform::runAndWait({PDFTOTEXT, "-enc", "UTF-8", pdf.string(), text.string()}), 0) << pdf;
    if (fs::exists(text))
        shown.text = test_support::readBytes(text);
    return shown;
}

std::string KindWindowTest::printShows(forms::TfrmTiskFormular& window, const PrintCase& row)
{
    const Printed shown = print(window);
    EXPECT_EQ(shown.pages, "Strana 1 z 1");
    const std::string printed = singleBlanks(shown.text);
    for (const std::string& expected : row.printed)
        EXPECT_NE(printed.find(singleBlanks(expected)), std::string::npos) << expected << " in\n" << printed;
    for (const std::string& unexpected : row.absent)
        EXPECT_EQ(printed.find(singleBlanks(unexpected)), std::string::npos) << unexpected << " in\n" << printed;
    return printed;
}

Mailed KindWindowTest::email(const std::string& ini, const std::string& name)
{
    const std::string attachment = platform::programFolder() + name;
    fs::remove(attachment);
    const test_support::FakeMail mail;
    {
        forms::TfrmTiskFormular window(ini);
        showAndActivate(window);
        test_support::click(window, "btnEMail");
    }
    Mailed mailed{mail.waitForComposeCalls(1), test_support::readBytes(attachment)};
    fs::remove(attachment);
    return mailed;
}

std::string KindWindowTest::fromWindows1250(const fs::path& source) const
{
    const fs::path decoded = file("decoded.txt");
    EXPECT_EQ(
        platform::runAndWait({ICONV, "-f", "windows-1250", "-t", "utf-8", "-o", decoded.string(), source.string()}), 0);
    return test_support::readBytes(decoded);
}

} // namespace kinds_test
