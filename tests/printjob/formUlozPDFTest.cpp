// The save-or-mail dialog offscreen, its save dialog answered from a script: its design, and
// what the buttons, the close box and Escape leave it with.
#include "printjob/plocha/formUlozPDF.h"

#include "tests/support/ui/LabelFit.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/TabOrder.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lentor::TformUlozPDF;
using test_support::RecordedDialog;

const platform::SaveFileRequest pdfRequest{"", "PDF dokument (*.pdf)|*.pdf", "pdf", true};

template <typename Widget>
Widget& control(TformUlozPDF& form, const char* name)
{
    auto* found = form.findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

using TformUlozPDFTest = test_support::UiApplicationTest;

struct ControlCase {
    const char* name;
    const char* text;
    QRect geometry;
    int pixelSize;
};

TEST_F(TformUlozPDFTest, Design)
{
    TformUlozPDF form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Uložení PDF souboru");
    EXPECT_EQ(form.size(), QSize(582, 155));
    EXPECT_EQ(form.font().family().toStdString(), "Tahoma");
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_EQ(form.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    EXPECT_EQ(control<QLabel>(form, "labPopis").text().toStdString(),
              "Zvolte, kam se má PDF soubor uložit, případně i odeslat mailem.");
    const ControlCase controls[] = {
        {"labPopis", "", {32, 32, 368, 16}, 13},
        {"btnUlozit", "Uložit", {32, 88, 129, 33}, 11},
        {"btnUlozitAPoslat", "Poslat mailem", {216, 88, 129, 33}, 11},
        {"btnZrusit", "Zrušit", {400, 88, 129, 33}, 11},
    };
    for (const ControlCase& expected : controls) {
        SCOPED_TRACE(expected.name);
        QWidget& widget = control<QWidget>(form, expected.name);
        if (auto* button = qobject_cast<QPushButton*>(&widget)) {
            EXPECT_EQ(button->text().toStdString(), expected.text);
        }
        // The label keeps its design place and fits its text from there.
        if (qobject_cast<QLabel*>(&widget) != nullptr)
            EXPECT_EQ(widget.pos(), expected.geometry.topLeft());
        else
            EXPECT_EQ(widget.geometry(), expected.geometry);
        EXPECT_EQ(widget.font().family().toStdString(), "Tahoma");
        EXPECT_EQ(widget.font().pixelSize(), expected.pixelSize);
    }
    test_support::expectLabelsShowTheirText(form);
    QWidget* ulozit = &control<QPushButton>(form, "btnUlozit");
    QWidget* poslat = &control<QPushButton>(form, "btnUlozitAPoslat");
    QWidget* zrusit = &control<QPushButton>(form, "btnZrusit");
    EXPECT_EQ(test_support::nextTabStop(ulozit), poslat);
    EXPECT_EQ(test_support::nextTabStop(poslat), zrusit);
    EXPECT_EQ(test_support::nextTabStop(zrusit), ulozit);
}

// One act on the open window: a button (its object name), "close box" or "Escape". A button
// that saves gets the save dialog's answer: the path, or none for a cancelled dialog.
struct Act {
    const char* what;
    std::optional<std::string> path;
};

struct ChoiceCase {
    const char* name;
    std::vector<Act> acts;
    bool staysOpen; // after the acts; the test then closes it with "Zrušit"
    int result;
    bool isMail = false; // these three are read only after QDialog::Accepted
    const char* soubor = "";
    const char* adresar = "";
};

class TformUlozPDFChoiceTest : public test_support::UiApplicationTest,
                               public ::testing::WithParamInterface<ChoiceCase> {};

void perform(TformUlozPDF& form, const Act& act, test_support::ScriptedDialogs& dialogs, int& saveDialogs)
{
    const std::string what = act.what;
    if (what == "close box") {
        form.close();
    } else if (what == "Escape") {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
    } else {
        if (what != "btnZrusit") {
            if (act.path)
                dialogs.acceptSave(*act.path);
            else
                dialogs.cancelSave();
            ++saveDialogs;
        }
        control<QPushButton>(form, act.what).click();
    }
}

TEST_P(TformUlozPDFChoiceTest, ClosesOnlyOnceAPathIsChosenOrOnCancel)
{
    const ChoiceCase& row = GetParam();
    test_support::ScriptedDialogs dialogs;
    TformUlozPDF form;
    int saveDialogs = 0;
    test_support::ModalAnswer answer([&](QWidget& modal) {
        ASSERT_EQ(&modal, &form);
        for (const Act& act : row.acts) {
            ASSERT_TRUE(form.isVisible()) << "closed before " << act.what;
            perform(form, act, dialogs, saveDialogs);
        }
        EXPECT_EQ(form.isVisible(), row.staysOpen);
        if (form.isVisible())
            control<QPushButton>(form, "btnZrusit").click();
    });
    EXPECT_EQ(form.exec(), row.result);
    EXPECT_EQ(dialogs.calls(), std::vector<RecordedDialog>(saveDialogs, RecordedDialog::saveFile(pdfRequest)));
    if (row.result == QDialog::Accepted) {
        EXPECT_EQ(form.IsMail(), row.isMail);
        EXPECT_EQ(form.Soubor(), row.soubor);
        EXPECT_EQ(form.Adresar(), row.adresar);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TformUlozPDFChoiceTest, ::testing::Values(
    ChoiceCase{"SaveThenCancelledFileDialog", {{"btnUlozit", std::nullopt}}, true, QDialog::Rejected},
    ChoiceCase{"MailCancelledThenSave",
               {{"btnUlozitAPoslat", std::nullopt}, {"btnUlozit", "/tmp/x/a.pdf"}}, false, QDialog::Accepted,
               false, "a.pdf", "/tmp/x/"},
    ChoiceCase{"Mail", {{"btnUlozitAPoslat", "/tmp/x/a.pdf"}}, false, QDialog::Accepted, true, "a.pdf", "/tmp/x/"},
    ChoiceCase{"SaveWithBackslashes", {{"btnUlozit", "C:\\Doc\\a.pdf"}}, false, QDialog::Accepted,
               false, "a.pdf", "C:\\Doc\\"},
    ChoiceCase{"SaveAfterADrive", {{"btnUlozit", "C:a.pdf"}}, false, QDialog::Accepted, false, "a.pdf", "C:"},
    ChoiceCase{"SaveWithoutFolder", {{"btnUlozit", "a.pdf"}}, false, QDialog::Accepted, false, "a.pdf", ""},
    ChoiceCase{"Cancel", {{"btnZrusit", std::nullopt}}, false, QDialog::Rejected},
    ChoiceCase{"MailCancelledThenCancel", {{"btnUlozitAPoslat", std::nullopt}, {"btnZrusit", std::nullopt}},
               false, QDialog::Rejected},
    ChoiceCase{"CloseBox", {{"close box", std::nullopt}}, false, QDialog::Rejected},
    ChoiceCase{"EscapeDoesNothing", {{"Escape", std::nullopt}}, true, QDialog::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
