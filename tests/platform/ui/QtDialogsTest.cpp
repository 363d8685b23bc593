// The Qt dialogs behind platform::dialogs(), shown offscreen and answered through the widgets.
#include "platform/ui/DialogService.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include <optional>
#include <string>

namespace {

using platform::MessageKind;
using test_support::ModalAnswer;

struct MessageCase {
    MessageKind kind;
    QMessageBox::Icon icon;
};

class QtMessageBoxTest : public test_support::UiApplicationTest,
                         public ::testing::WithParamInterface<MessageCase> {};

TEST_P(QtMessageBoxTest, ShowsCaptionTextIconAndOk)
{
    ModalAnswer answer([](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr) << modal.metaObject()->className();
        EXPECT_EQ(box->windowTitle().toStdString(), "Tiskový formulář");
        EXPECT_EQ(box->text().toStdString(), "HOTOVO");
        EXPECT_EQ(box->icon(), GetParam().icon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_TRUE(box->detailedText().isEmpty());
        box->button(QMessageBox::Ok)->click();
    });
    platform::dialogs().showMessage(GetParam().kind, "Tiskový formulář", "HOTOVO");
}

INSTANTIATE_TEST_SUITE_P(Kinds, QtMessageBoxTest, ::testing::Values(
    MessageCase{MessageKind::Information, QMessageBox::Information},
    MessageCase{MessageKind::Error, QMessageBox::Critical}),
    [](const auto& info) { return info.param.kind == MessageKind::Information ? "Information" : "Error"; });

using QtExceptionDialogTest = test_support::UiApplicationTest;

TEST_F(QtExceptionDialogTest, ShowsMessageAndDetails)
{
    const std::string details = "Zásobník volání:\n./Darvel(+0x1d2e) [0x55d1c0a1b2c3]\n";
    ModalAnswer answer([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr) << modal.metaObject()->className();
        EXPECT_EQ(box->windowTitle().toStdString(), "Darvel");
        EXPECT_EQ(box->text().toStdString(), "Není definován soubor se vstupními daty");
        EXPECT_EQ(box->detailedText().toStdString(), details);
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });
    platform::dialogs().showException("Darvel", "Není definován soubor se vstupními daty", details);
}

class QtSaveDialogTest : public test_support::UiApplicationTest {
protected:
    const platform::SaveFileRequest request_{"Uložení formuláře ve formátu XML", "Format XML (*.xml)|*.xml", "xml"};
    const test_support::TempFolder folder_;
};

void expectAsRequested(const QFileDialog& dialog)
{
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Uložení formuláře ve formátu XML");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Format XML (*.xml)"});
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(QtSaveDialogTest, ReturnsTheTypedNameWithTheDefaultExtension)
{
    const std::string typed = (folder_.path() / "přiznání").string();
    ModalAnswer answer([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
        expectAsRequested(*dialog);
        dialog->selectFile(QString::fromStdString(typed));
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    EXPECT_EQ(platform::dialogs().saveFileName(request_), typed + ".xml");
}

TEST_F(QtSaveDialogTest, CancelledGivesNone)
{
    ModalAnswer answer([](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
        expectAsRequested(*dialog);
        dialog->reject();
    });
    EXPECT_EQ(platform::dialogs().saveFileName(request_), std::nullopt);
}

// Asked to, the dialog asks before a typed name that exists once the default extension is added.
TEST_F(QtSaveDialogTest, AsksBeforeOverwritingWhenTheRequestSaysSo)
{
    const std::string existing = (folder_.path() / "tisk.pdf").string();
    test_support::writeBytes(existing, "%PDF-1.3\n");
    ModalAnswer answer([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        dialog->selectFile(QString::fromStdString((folder_.path() / "tisk").string()));
        ModalAnswer question([](QWidget& asked) {
            auto* box = qobject_cast<QMessageBox*>(&asked);
            ASSERT_NE(box, nullptr) << asked.metaObject()->className();
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(platform::dialogs().saveFileName({"", "PDF dokument (*.pdf)|*.pdf", "pdf", true}), existing);
}

} // namespace
