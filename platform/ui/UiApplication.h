#pragma once

#include "platform/ui/Display.h"

#include <memory>

class QApplication;

namespace platform {

class CzechTranslation;

// The process's user-interface application (a QApplication); the thread that creates it is
// the user-interface thread. Create it only when a window or dialog is to be shown; at most
// one exists at a time. Qt's own texts (the buttons and labels of its dialogs) are Czech.
class UiApplication {
public:
    // argc and argv must outlive the object; Qt's own options are taken out of them.
    // Raises UiError when no display is available or an application exists already.
    UiApplication(int& argc, char** argv);
    ~UiApplication();
    UiApplication(const UiApplication&) = delete;
    UiApplication& operator=(const UiApplication&) = delete;

    // Runs the event loop until the last window closes or quit is asked; returns the exit code.
    int run();

private:
    std::unique_ptr<QApplication> application_;
    // Goes before the application it is installed in.
    std::unique_ptr<CzechTranslation> translation_;
};

} // namespace platform
