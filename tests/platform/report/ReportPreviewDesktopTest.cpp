// The preview under a window manager (openbox on Xvfb): where the keyboard starts, and that the
// control holding it shows so; keys typed through the X server, as a user types them.
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/printer/CupsQueue.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XWindow.h"
#include "tests/support/ui/DesktopApplicationTest.h"
#include "tests/support/ui/ModalAnswer.h"

namespace {

using test_support::ModalAnswer;

template <class Widget> Widget& child(QWidget& parent, const char* name)
{
    Widget* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no widget ") + name);
    return *found;
}

// Types the keys on the X server and lets the application handle them until the focus is
// on `focused`, or 20 s.
void type(const std::string& keys, const QWidget* focused)
{
    test_support::typeKeys(test_support::DesktopApplicationTest::display(), keys);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focused; }, 20000))
        << keys << " took the focus elsewhere";
}

class ReportPreviewDesktopTest : public test_support::DesktopApplicationTest {
protected:
    void SetUp() override
    {
        report_test::itemsTable(items_, 60);
        report_.addDataSet("Polozky", &items_);
        report_.loadFromFile(TEST_FIXTURES "/Polozky.fr3");
    }

    platform::ClientDataSet items_;
    platform::Report report_;
};

// The preview opens with the keyboard on "Tisk", drawn as focused; Tab takes the focus, and
// the look, to "Export do PDF"; Shift+Tab twice to the zoom list, which shows it; Tab brings
// it back to "Tisk", and Space presses it.
TEST_F(ReportPreviewDesktopTest, KeyboardStartsOnTiskAndTheFocusedControlShowsIt)
{
    // "Tisk" opens the print dialog when a printer is installed: a queue of the test's own.
    if (!printer_test::cupsRunning())
        GTEST_SKIP() << "cupsd cannot be started here: no printer to offer";
    const printer_test::CupsLock lock;
    const printer_test::CupsQueue queue("nahled_klavesy");
    bool shown = false;
    ModalAnswer answer([&](QWidget& preview) {
        shown = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview, 30000));
        auto& print = child<QPushButton>(preview, "print");
        auto& zoom = child<QComboBox>(preview, "zoom");
        EXPECT_EQ(QApplication::focusWidget(), &print);
        EXPECT_TRUE(print.isDefault());
        const QImage printFocused = print.grab().toImage();
        const QImage zoomUnfocused = zoom.grab().toImage();

        type("Tab", &child<QPushButton>(preview, "exportPdf"));
        EXPECT_NE(print.grab().toImage(), printFocused) << "\"Tisk\" looks focused without the focus";

        type("shift+Tab shift+Tab", &zoom);
        EXPECT_NE(zoom.grab().toImage(), zoomUnfocused) << "the zoom list shows no focus";

        type("Tab", &print);
        // The print dialog runs its own event loop while the key is being handled.
        bool printDialog = false;
        QTimer answerPrint;
        QObject::connect(&answerPrint, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                printDialog = true;
                dialog->reject();
            }
        });
        answerPrint.start(50);
        test_support::typeKeys(test_support::DesktopApplicationTest::display(), "space");
        EXPECT_TRUE(QTest::qWaitFor([&] { return printDialog; }, 20000)) << "Space did not press \"Tisk\"";
        answerPrint.stop();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        child<QPushButton>(preview, "close").click();
    });
    report_.showPreview();
    EXPECT_TRUE(shown);
}

// "Tisk" prints through the print dialog on the printer chosen there, a queue of the test's
// own; the job is named after the form's title in the queue.
TEST_F(ReportPreviewDesktopTest, PrintIsNamedAfterTheTitleInThePrintersQueue)
{
    if (!printer_test::cupsRunning())
        GTEST_SKIP() << "cupsd cannot be started here: no printer to print on";
    const printer_test::CupsLock lock;
    printer_test::CupsQueue queue("nahled_tisk");
    queue.pause();
    ModalAnswer answer([&](QWidget& preview) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview, 30000));
        ModalAnswer printDialog([&](QWidget& dialog) {
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            ASSERT_NE(printers, nullptr);
            const int index = printers->findText(QString::fromStdString(queue.name()));
            ASSERT_GE(index, 0) << queue.name() << " is not offered";
            printers->setCurrentIndex(index);
            static_cast<QDialog&>(dialog).accept();
        });
        child<QPushButton>(preview, "print").click();
        child<QPushButton>(preview, "close").click();
    });
    report_.setTitle("Přehled o výši pojistného");
    report_.showPreview();
    EXPECT_EQ(queue.jobNames(), std::vector<std::string>{"Přehled o výši pojistného"});
    queue.resume();
    EXPECT_TRUE(queue.nextDocument()) << "nothing reached " << queue.name();
}

// With no printer installed at all (a CUPS client that finds no scheduler lists none), "Tisk"
// says so in the error box instead of opening a print dialog with nothing to print on.
TEST_F(ReportPreviewDesktopTest, PrintWithoutAnyPrinterSaysThatNoneIsInstalled)
{
    const test_support::TempFolder folder;
    ::setenv("CUPS_SERVER", (folder.path() / "no-cupsd.sock").c_str(), 1);
    std::string error;
    ModalAnswer answer([&](QWidget& preview) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview, 30000));
        ModalAnswer box([&](QWidget& dialog) {
            auto* message = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(message, nullptr) << dialog.metaObject()->className();
            error = message->text().toStdString();
            message->accept();
        });
        child<QPushButton>(preview, "print").click();
        child<QPushButton>(preview, "close").click();
    });
    report_.setTitle("Přehled o výši pojistného");
    report_.showPreview();
    ::unsetenv("CUPS_SERVER");
    EXPECT_EQ(error, "Není nainstalována žádná tiskárna");
}

// Home and End, with or without Ctrl, typed through the X server, go to the first and the last
// sheet.
TEST_F(ReportPreviewDesktopTest, HomeAndEndGoToTheFirstAndLastSheet)
{
    const std::size_t sheets = report_.prepare().pages.size();
    ASSERT_GT(sheets, 2u);
    const QString last = QStringLiteral("Strana %1 z %1").arg(sheets);
    const QString first = QStringLiteral("Strana 1 z %1").arg(sheets);
    bool shown = false;
    ModalAnswer answer([&](QWidget& preview) {
        shown = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview, 30000));
        auto& page = child<QLabel>(preview, "pageLabel");
        for (const auto& [keys, expected] : {std::pair{"End", last}, std::pair{"Home", first},
                                             std::pair{"ctrl+End", last}, std::pair{"ctrl+Home", first}}) {
            test_support::typeKeys(test_support::DesktopApplicationTest::display(), keys);
            EXPECT_TRUE(QTest::qWaitFor([&] { return page.text() == expected; }, 20000))
                << keys << " left " << page.text().toStdString();
        }
        child<QPushButton>(preview, "close").click();
    });
    report_.showPreview();
    EXPECT_TRUE(shown);
}

// "Export do PDF" proposes the report's title as the file name, and asks, in Czech, before it
// overwrites a file: the file stays as it was until the user says yes.
TEST_F(ReportPreviewDesktopTest, ExportProposesTheTitleAndKeepsAnExistingFileUntilTheUserSaysYes)
{
    namespace fs = std::filesystem;
    const test_support::TempFolder folder;
    const fs::path existing = folder.path() / "priznani.pdf";
    report_.setTitle("Přehled o příjmech a výdajích OSVČ a o pojistném");
    for (const bool yes : {false, true}) {
        test_support::writeBytes(existing, "stary obsah");
        ModalAnswer answer([&](QWidget& preview) {
            ModalAnswer save([&](QWidget& modal) {
                auto* dialog = qobject_cast<QFileDialog*>(&modal);
                ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
                ASSERT_EQ(dialog->selectedFiles().size(), 1);
                EXPECT_EQ(fs::path(dialog->selectedFiles().constFirst().toStdString()).filename(),
                          "Přehled o příjmech a výdajích OSVČ a o pojistném.pdf");
                dialog->selectFile(QString::fromStdString(existing.string()));
                bool asked = false;
                {
                    ModalAnswer question([&](QWidget& box) {
                        auto* message = qobject_cast<QMessageBox*>(&box);
                        ASSERT_NE(message, nullptr) << box.metaObject()->className();
                        asked = true;
                        EXPECT_NE(message->text().toStdString().find("již existuje"), std::string::npos)
                            << message->text().toStdString();
                        EXPECT_EQ(test_support::readBytes(existing), "stary obsah");
                        message->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
                    });
                    static_cast<QDialog*>(dialog)->accept();
                }
                EXPECT_TRUE(asked);
                if (!yes) {
                    EXPECT_TRUE(dialog->isVisible()) << "the save dialog closed on No";
                    dialog->reject();
                }
            });
            child<QPushButton>(preview, "exportPdf").click();
            child<QPushButton>(preview, "close").click();
        });
        report_.showPreview();
        const std::string bytes = test_support::readBytes(existing);
        if (yes)
            EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.substr(0, 20);
        else
            EXPECT_EQ(bytes, "stary obsah");
    }
}

} // namespace
