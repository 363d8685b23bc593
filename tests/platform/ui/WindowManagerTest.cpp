// The Qt dialogs behind platform::dialogs() under a window manager (openbox on Xvfb), seen on
// the X server: what openbox draws around them.
#include "platform/ui/DialogService.h"

#include "tests/support/XWindow.h"
#include "tests/support/ui/DesktopApplicationTest.h"
#include "tests/support/ui/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

using test_support::ScreenBox;
using test_support::XWindow;

using WindowManagerTest = test_support::DesktopApplicationTest;

// The title bar that the window manager drew above the window, as it is on the screen.
QImage titleBar(const XWindow& window)
{
    const ScreenBox frame = window.frame();
    const ScreenBox client = window.client();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(frame.left, frame.top, frame.width,
                                                                          client.top - frame.top);
}

// The title bar once the window manager has drawn it and left it alone for a while.
QImage drawnTitleBar(const XWindow& window)
{
    QImage drawn;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage before = titleBar(window);
            QTest::qWait(200);
            drawn = titleBar(window);
            return drawn == before && drawn.pixel(drawn.width() / 2, drawn.height() / 2) != qRgb(0, 0, 0);
        },
        30000))
        << "no title bar drawn";
    return drawn;
}

// How wide the window manager drew the window's title: the columns of its title bar that
// change when the title becomes a blank.
int drawnTitleWidth(const XWindow& window)
{
    const QImage titled = drawnTitleBar(window);
    window.rename(" ");
    QImage untitled;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (untitled = titleBar(window)) != titled; }, 30000)) << "no title drawn";
    untitled = drawnTitleBar(window);
    if (untitled.size() != titled.size())
        return 0;

    std::optional<int> first;
    int last = 0;
    for (int x = 0; x < titled.width(); ++x) {
        for (int y = 0; y < titled.height(); ++y) {
            if (titled.pixel(x, y) != untitled.pixel(x, y)) {
                first = first.value_or(x);
                last = x;
                break;
            }
        }
    }
    return first ? last - *first + 1 : 0;
}

// The window manager shows the whole caption of a box whose text is shorter than the caption:
// the caption is drawn as wide as in a window wide enough for any caption.
TEST_F(WindowManagerTest, MessageBoxShowsItsWholeCaption)
{
    int wholeWidth = 0;
    {
        QWidget wide;
        wide.setWindowTitle(QStringLiteral("Informace"));
        wide.resize(600, 100);
        wide.show();
        // openbox does not always give the focus to a new window that no user action asked
        // for: the test asks for it as the program does for its dialogs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide, 30000));
        wide.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wide, 30000));
        wholeWidth = drawnTitleWidth(XWindow::find(test_support::DesktopApplicationTest::display(), "Informace"));
        ASSERT_GT(wholeWidth, 0);
    }
    bool shown = false;
    test_support::ModalAnswer answer([&](QWidget& box) {
        shown = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box, 30000));
        const XWindow framed = XWindow::find(test_support::DesktopApplicationTest::display(), "Informace");
        EXPECT_EQ(drawnTitleWidth(framed), wholeWidth) << "the box is " << box.width() << " pixels wide";
        static_cast<QMessageBox&>(box).accept();
    });
    platform::dialogs().showMessage(platform::MessageKind::Information, "Informace", "HOTOVO");
    EXPECT_TRUE(shown);
}

} // namespace
