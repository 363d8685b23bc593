#pragma once

#include <exception>
#include <memory>

namespace platform {
class UiApplication;
}

namespace lentor {

// Qt's user interface of one run, made only when a dialog is shown, a printer is used or an
// error box is due.
class TAplikace {
public:
    // argc and argv must outlive the object. Notes whether a display is available; makes
    // nothing yet.
    TAplikace(int& argc, char** argv);
    ~TAplikace();
    TAplikace(const TAplikace&) = delete;
    TAplikace& operator=(const TAplikace&) = delete;

    // Makes the application for a dialog when none exists. Raises platform::UiError when no
    // display is available.
    void Inicializuj();
    // Makes the application for printing when none exists; printing needs no screen, so
    // without a display the offscreen platform serves.
    void InicializujProTisk();
    // Reports a failure that ended the run: its kind and message on standard error and, when
    // a display is available, in the error box "Application Error".
    void OznamChybu(const std::exception_ptr& Chyba);

private:
    int& FArgc;
    char** FArgv;
    bool FObrazovka;
    std::unique_ptr<platform::UiApplication> FAplikace;
};

} // namespace lentor
