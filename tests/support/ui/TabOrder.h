#pragma once

class QWidget;

namespace test_support {

// The widget that Tab moves the focus to from `widget`: the next one in its focus chain that
// takes focus by Tab; `widget` itself when there is none.
QWidget* nextTabStop(QWidget* widget);

} // namespace test_support
