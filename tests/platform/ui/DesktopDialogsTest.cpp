// The Qt dialogs behind platform::dialogs() on a real X server without a window manager, the
// setting of a desktop that activates no window: each belongs to the program's window and gives
// it the focus back when it closes, and they speak Czech, Qt's own texts included.
#include "platform/ui/DialogService.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using test_support::ModalAnswer;

// A text without its mnemonic marks: "Název &souboru:" gives "Název souboru:".
std::string shown(const QString& text)
{
    return QString(text).remove(QLatin1Char('&')).toStdString();
}

// The application on an X server of the test's own.
class DesktopTest : public test_support::UiApplicationTest {
public:
    static void SetUpTestSuite()
    {
        display_ = std::make_unique<test_support::XvfbDisplay>();
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DISPLAY", display_->name().c_str(), 1);
        UiApplicationTest::SetUpTestSuite();
    }

    static void TearDownTestSuite()
    {
        UiApplicationTest::TearDownTestSuite();
        display_.reset();
    }

private:
    static std::unique_ptr<test_support::XvfbDisplay> display_;
};

std::unique_ptr<test_support::XvfbDisplay> DesktopTest::display_;

// The program's window, shown and not activated, with the focus on its button.
class ProgramWindowTest : public DesktopTest {
protected:
    void SetUp() override
    {
        button_ = new QPushButton(QStringLiteral("Tisk formuláře"), &window_);
        window_.resize(385, 280);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        button_->setFocus();
        QTest::qWait(100);
        ASSERT_EQ(QApplication::activeWindow(), nullptr) << "something activated the window";
    }

    QWidget window_;
    QPushButton* button_ = nullptr;
};

struct DialogCase {
    const char* label;
    std::function<void()> show;
};

void PrintTo(const DialogCase& row, std::ostream* out) { *out << row.label; }

class DialogOwnerTest : public ProgramWindowTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogOwnerTest, BelongsToTheProgramsWindowAndGivesItTheFocusBack)
{
    ModalAnswer answer([this](QWidget& modal) {
        EXPECT_EQ(modal.parentWidget(), &window_) << modal.metaObject()->className();
        EXPECT_TRUE(modal.isWindow());
        static_cast<QDialog&>(modal).reject();
    });
    GetParam().show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    EXPECT_EQ(QApplication::focusWidget(), button_);
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogOwnerTest, ::testing::Values(
    DialogCase{"MessageBox", [] { platform::dialogs().showMessage(platform::MessageKind::Information, "Darvel", "HOTOVO"); }},
    DialogCase{"ExceptionDialog", [] { platform::dialogs().showException("Darvel", "Chyba", "Zásobník volání:\n"); }},
    DialogCase{"SaveDialog", [] { platform::dialogs().saveFileName({"Uložení", "Format XML (*.xml)|*.xml", "xml"}); }}),
    [](const auto& info) { return std::string(info.param.label); });

using CzechDialogTest = DesktopTest;

TEST_F(CzechDialogTest, ErrorBoxShowsAndHidesItsDetailsInCzech)
{
    ModalAnswer answer([](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        ASSERT_NE(box, nullptr) << modal.metaObject()->className();
        EXPECT_EQ(shown(box->button(QMessageBox::Ok)->text()), "OK");
        QAbstractButton* details = nullptr;
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                details = button;
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(shown(details->text()), "Ukázat podrobnosti...");
        details->click();
        EXPECT_EQ(shown(details->text()), "Skrýt podrobnosti...");
        box->button(QMessageBox::Ok)->click();
    });
    platform::dialogs().showException("Darvel", "Není definován soubor se vstupními daty", "Zásobník volání:\n");
}

// As Lentor asks for its PDF: no title of its own, a question before an existing file is
// replaced.
TEST_F(CzechDialogTest, SaveDialogAndItsQuestionAreCzech)
{
    const test_support::TempFolder folder;
    fs::create_directory(folder.path() / "Faktury");
    test_support::writeBytes(folder.path() / "tisk.pdf", "%PDF-1.3\n");
    ModalAnswer answer([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Uložit jako");
        const std::pair<const char*, const char*> labels[] = {
            {"lookInLabel", "Hledat v:"}, {"fileNameLabel", "Název souboru:"}, {"fileTypeLabel", "Soubory typu:"}};
        for (const auto& [name, text] : labels) {
            const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(shown(label->text()), text);
        }
        const auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(shown(buttons->button(QDialogButtonBox::Save)->text()), "Uložit");
        EXPECT_EQ(shown(buttons->button(QDialogButtonBox::Cancel)->text()), "Zrušit");

        // A folder's kind in the list.
        dialog->setDirectory(QString::fromStdString(folder.path().string()));
        const auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        const QString subfolder = QString::fromStdString((folder.path() / "Faktury").string());
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->index(subfolder).isValid(); }));
        EXPECT_EQ(files->index(subfolder).siblingAtColumn(2).data().toString().toStdString(), "Složka");

        dialog->selectFile(QString::fromStdString((folder.path() / "tisk").string()));
        ModalAnswer question([](QWidget& asked) {
            auto* box = qobject_cast<QMessageBox*>(&asked);
            ASSERT_NE(box, nullptr) << asked.metaObject()->className();
            EXPECT_EQ(shown(box->button(QMessageBox::Yes)->text()), "Ano");
            EXPECT_EQ(shown(box->button(QMessageBox::No)->text()), "Ne");
            EXPECT_NE(box->text().toStdString().find("již existuje"), std::string::npos) << box->text().toStdString();
            box->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(platform::dialogs().saveFileName({"", "PDF dokument (*.pdf)|*.pdf", "pdf", true}),
              (folder.path() / "tisk.pdf").string());
}

// Notes every text that Qt asks to translate while it lives, and translates none.
class AskedTexts : public QTranslator {
public:
    AskedTexts() { QCoreApplication::installTranslator(this); }

    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (context != nullptr && sourceText != nullptr && *sourceText != '\0')
            asked_.emplace(context, sourceText);
        return {};
    }
    bool isEmpty() const override { return false; }

    const std::set<std::pair<std::string, std::string>>& asked() const { return asked_; }

private:
    mutable std::set<std::pair<std::string, std::string>> asked_;
};

// Every text of Qt's standard dialogs that the programs show (the file dialog, the message box
// with details, the print dialog and its printer's properties) is translated, but for the
// names of keys and Qt's layout direction, which are no texts.
TEST_F(CzechDialogTest, EveryTextOfQtsDialogsIsTranslated)
{
    const test_support::TempFolder folder;
    fs::create_directory(folder.path() / "Faktury");
    test_support::writeBytes(folder.path() / "tisk.pdf", "%PDF-1.3\n");
    test_support::writeBytes(folder.path() / "poznamky", "text\n");
    std::set<std::pair<std::string, std::string>> asked;
    {
        const AskedTexts texts;
        {
            ModalAnswer answer([&](QWidget& modal) {
                auto* dialog = qobject_cast<QFileDialog*>(&modal);
                ASSERT_NE(dialog, nullptr);
                dialog->setDirectory(QString::fromStdString(folder.path().string()));
                const auto* files = dialog->findChild<QFileSystemModel*>();
                const QString file = QString::fromStdString((folder.path() / "tisk.pdf").string());
                EXPECT_TRUE(QTest::qWaitFor([&] { return files->index(file).isValid(); }));
                QTest::qWait(200);
                dialog->reject();
            });
            platform::dialogs().saveFileName({"", "PDF dokument (*.pdf)|*.pdf", "pdf", true});
        }
        {
            ModalAnswer answer([](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                ASSERT_NE(box, nullptr);
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QMessageBox::ActionRole)
                        button->click();
                box->button(QMessageBox::Ok)->click();
            });
            platform::dialogs().showException("Darvel", "Chyba", "Zásobník volání:\n");
        }
        {
            QPrinter printer;
            QPrintDialog dialog(&printer);
            dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
            ModalAnswer answer([](QWidget& modal) {
                auto* properties = modal.findChild<QPushButton*>(QStringLiteral("properties"));
                if (properties != nullptr && properties->isEnabled()) {
                    ModalAnswer closed([](QWidget& shownProperties) { static_cast<QDialog&>(shownProperties).reject(); });
                    properties->click();
                }
                static_cast<QDialog&>(modal).reject();
            });
            dialog.exec();
        }
        asked = texts.asked();
    }
    ASSERT_FALSE(asked.empty());
    // A text is translated by Qt's installed translation (some read as in English, such as the
    // paper sizes), or else by the application into a text of its own.
    QTranslator installed;
    ASSERT_TRUE(installed.load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    for (const auto& [context, english] : asked) {
        if (context == "QShortcut" || english == "QT_LAYOUT_DIRECTION")
            continue;
        if (!installed.translate(context.c_str(), english.c_str()).isEmpty())
            continue;
        const QString czech = QCoreApplication::translate(context.c_str(), english.c_str());
        EXPECT_NE(czech.toStdString(), english) << context << ": " << english;
    }
}

} // namespace
