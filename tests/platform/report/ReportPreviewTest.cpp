// The modal preview, shown offscreen: paging, zoom, export through the save dialog, close;
// two previews one after the other.
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>

#include "platform/report/PagePainter.h"
#include "platform/ui/UiError.h"
#include "tests/platform/printer/CupsQueue.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/ModalAnswer.h"
#include "tests/support/ui/ScriptedDialogs.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace {

using namespace platform;
using test_support::ModalAnswer;

template <class Widget>
Widget& child(QWidget& parent, const char* name)
{
    Widget* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no widget ") + name);
    return *found;
}

std::string pageLabel(QWidget& preview)
{
    return child<QLabel>(preview, "pageLabel").text().toStdString();
}

void click(QWidget& preview, const char* name)
{
    QAbstractButton& button = child<QAbstractButton>(preview, name);
    ASSERT_TRUE(button.isEnabled()) << name;
    QTest::mouseClick(&button, Qt::LeftButton);
}

// Whether the page view shows anything but white paper.
bool showsInk(QWidget& preview)
{
    const QImage image = child<QWidget>(preview, "pageView").grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

class ReportPreviewTest : public test_support::UiApplicationTest {
protected:
    void SetUp() override { report_test::itemsTable(items, 60); }

    void load(Report& report, const std::string& name)
    {
        report.addDataSet("Polozky", &items);
        report.loadFromFile(std::string(TEST_FIXTURES "/") + name);
    }

    ClientDataSet items;
};

TEST_F(ReportPreviewTest, PagesThroughZoomsAndCloses)
{
    Report report;
    load(report, "Polozky.fr3");
    bool shown = false;
    ModalAnswer answer([&](QWidget& preview) {
        shown = true;
        EXPECT_EQ(preview.windowTitle().toStdString(), "Náhled sestavy");
        EXPECT_EQ(pageLabel(preview), "Strana 1 z 3");
        EXPECT_FALSE(child<QToolButton>(preview, "previousPage").isEnabled());
        EXPECT_TRUE(showsInk(preview));
        click(preview, "nextPage");
        EXPECT_EQ(pageLabel(preview), "Strana 2 z 3");
        click(preview, "lastPage");
        EXPECT_EQ(pageLabel(preview), "Strana 3 z 3");
        EXPECT_FALSE(child<QToolButton>(preview, "nextPage").isEnabled());
        EXPECT_FALSE(child<QToolButton>(preview, "lastPage").isEnabled());
        // Keys reach the window the user works in.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        QTest::keyClick(&preview, Qt::Key_PageUp);
        EXPECT_EQ(pageLabel(preview), "Strana 2 z 3");
        click(preview, "firstPage");
        EXPECT_EQ(pageLabel(preview), "Strana 1 z 3");
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(pageLabel(preview), "Strana 2 z 3");

        QComboBox& zoom = child<QComboBox>(preview, "zoom");
        QWidget& view = child<QWidget>(preview, "pageView");
        // A4 at 96 dpi is 794 × 1123 pixels.
        zoom.setCurrentIndex(zoom.findText(QStringLiteral("100 %")));
        EXPECT_EQ(view.size(), QSize(794, 1123));
        zoom.setCurrentIndex(zoom.findText(QStringLiteral("50 %")));
        EXPECT_EQ(view.size(), QSize(397, 561));
        zoom.setCurrentIndex(zoom.findText(QStringLiteral("Celá stránka")));
        const QSize room = child<QWidget>(preview, "pageArea").size();
        EXPECT_LE(view.height(), room.height());
        EXPECT_LE(view.width(), room.width());

        click(preview, "close");
        EXPECT_FALSE(preview.isVisible());
    });
    report.showPreview();
    EXPECT_TRUE(shown);
}

TEST_F(ReportPreviewTest, ExportsThroughTheSaveDialog)
{
    test_support::TempFolder folder;
    const std::string pdf = (folder.path() / "export.pdf").string();
    test_support::ScriptedDialogs dialogs;
    dialogs.cancelSave();
    dialogs.acceptSave(pdf);
    Report report;
    load(report, "Polozky.fr3");
    ModalAnswer answer([&](QWidget& preview) {
        click(preview, "exportPdf");
        EXPECT_FALSE(std::filesystem::exists(pdf));
        click(preview, "exportPdf");
        click(preview, "close");
    });
    report.showPreview();
    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].request, (SaveFileRequest{"Export do PDF", "Dokument PDF (*.pdf)|*.pdf", "pdf", true}));
    EXPECT_EQ(test_support::readBytes(pdf).substr(0, 5), "%PDF-");
}

TEST_F(ReportPreviewTest, SecondPreviewOpensAfterTheFirstCloses)
{
    test_support::TempFolder folder;
    std::vector<std::string> seen;
    const auto closeAfter = [&](QWidget& preview) {
        seen.push_back(pageLabel(preview));
        EXPECT_EQ(child<QPushButton>(preview, "print").isEnabled(), seen.size() == 1);
        EXPECT_EQ(child<QPushButton>(preview, "exportPdf").isEnabled(), seen.size() == 1);
        click(preview, "close");
    };
    {
        Report first;
        load(first, "Polozky.fr3");
        ModalAnswer answer(closeAfter);
        first.showPreview();
    }
    {
        // A missing template: an empty preview and no message.
        test_support::ScriptedDialogs noDialogs;
        Report second;
        second.addDataSet("Polozky", &items);
        second.loadFromFile((folder.path() / "PrilohaZD.fr3").string());
        ModalAnswer answer(closeAfter);
        second.showPreview();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Strana 1 z 3", "Strana 0 z 0"}));
}

// With a printer installed (a queue of the test's own), "Tisk" opens the print dialog.
TEST_F(ReportPreviewTest, PrintOpensThePrintDialog)
{
    if (!printer_test::cupsRunning())
        GTEST_SKIP() << "cupsd cannot be started here: no printer to offer";
    const printer_test::CupsLock lock;
    const printer_test::CupsQueue queue("nahled_dialog");
    Report report;
    load(report, "Polozky.fr3");
    ModalAnswer answer([&](QWidget& preview) {
        {
            ModalAnswer printDialog([&](QWidget& dialog) {
                auto* print = qobject_cast<QPrintDialog*>(&dialog);
                ASSERT_NE(print, nullptr) << dialog.metaObject()->className();
                EXPECT_EQ(print->minPage(), 1);
                EXPECT_EQ(print->maxPage(), 3);
                print->reject();
            });
            click(preview, "print");
        }
        click(preview, "close");
    });
    report.showPreview();
}

TEST(ReportPreviewWithoutApplicationTest, RaisesUiError)
{
    Report report;
    EXPECT_THROW(report.showPreview(), UiError);
}

} // namespace
