#pragma once

class QApplication;

namespace platform {

// The UiError message for a call made while no application exists.
inline constexpr const char* noApplicationMessage = "Uživatelské rozhraní není spuštěno";

// The running application, checked to be used from its own thread; raises UiError otherwise.
QApplication& uiApplication();

} // namespace platform
