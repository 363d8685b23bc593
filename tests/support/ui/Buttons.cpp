#include "tests/support/ui/Buttons.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace test_support {

QPushButton& button(QWidget& window, const char* name)
{
    auto* found = window.findChild<QPushButton*>(QString::fromLatin1(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no button ") + name);
    return *found;
}

void click(QWidget& window, const char* name)
{
    QPushButton& pressed = button(window, name);
    ASSERT_TRUE(pressed.isEnabled()) << name;
    QTest::mouseClick(&pressed, Qt::LeftButton);
}

} // namespace test_support
