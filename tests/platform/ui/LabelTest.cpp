#include "platform/ui/Label.h"

#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <QWidget>

namespace {

using LabelTest = test_support::UiApplicationTest;

// The width a label's text needs in the window, its left margin on the right as well.
int neededWidth(const platform::Label& label)
{
    return label.x() + label.fontMetrics().horizontalAdvance(label.text()) + label.x();
}

// Two labels that both reach past a window's design width, the narrower first: the window takes
// the wider one's width, which the window manager is given as its minimum, and keeps it once it
// is on the screen and the labels are fitted again, and when the narrower one gets a longer text.
TEST_F(LabelTest, WindowTakesTheWidthOfItsWidestLabel)
{
    QWidget window;
    window.resize(385, 280);
    const QFont font(QStringLiteral("DejaVu Sans"), 12);
    auto* narrower = new platform::Label(QStringLiteral("Poznámka k přehledu o příjmech a výdajích"), &window,
                                         {24, 192, 91, 19}, font);
    auto* wide = new platform::Label(QStringLiteral("Přehled o příjmech a výdajích OSVČ a o pojistném"), &window,
                                     {24, 24, 178, 19}, font);
    ASSERT_GT(neededWidth(*wide), neededWidth(*narrower));
    ASSERT_GT(neededWidth(*narrower), 385);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    EXPECT_GE(window.width(), neededWidth(*wide));
    EXPECT_GE(window.minimumWidth(), neededWidth(*wide));
    narrower->setCaption(QStringLiteral("Poznámka k přehledu o příjmech a výdajích OSVČ"));
    EXPECT_GE(window.width(), neededWidth(*wide));
}

} // namespace
