#pragma once

class QPushButton;
class QWidget;

namespace test_support {

// The push button of that object name inside the window; raises std::runtime_error when there
// is none.
QPushButton& button(QWidget& window, const char* name);

// Clicks the named button with the mouse; a test failure, and no click, when it is disabled.
void click(QWidget& window, const char* name);

} // namespace test_support
