#pragma once

#include "printjob/Plocha.h"

#include <exception>
#include <functional>
#include <memory>

namespace lentor {

// Makes the desktop of a run: argc and argv are for Qt and must outlive it.
using TVyrobaPlochy = std::function<std::unique_ptr<TPlocha>(int& argc, char** argv)>;

// The desktop from Lentor's module beside the program (its file name, LENTOR_PLOCHA, comes from
// the build), which stays loaded to the end of the process. Raises platform::ModuleError when
// it cannot be loaded.
std::unique_ptr<TPlocha> NactiPlochu(int& argc, char** argv);

// The user interface of one run, made only when a dialog is shown, a printer is used or an
// error box is due.
class TAplikace {
public:
    // argc and argv must outlive the object. Notes whether a display is available; makes
    // nothing yet. Vyroba makes the desktop at its first use.
    TAplikace(int& argc, char** argv, TVyrobaPlochy Vyroba = NactiPlochu);
    ~TAplikace();
    TAplikace(const TAplikace&) = delete;
    TAplikace& operator=(const TAplikace&) = delete;

    // The desktop, made at the first call. Raises what the making raises.
    TPlocha& Plocha();
    // Reports a failure that ended the run: its kind and message on standard error and, when
    // a display is available, in the error box "Application Error".
    void OznamChybu(const std::exception_ptr& Chyba);

private:
    int& FArgc;
    char** FArgv;
    bool FObrazovka;
    TVyrobaPlochy FVyroba;
    std::unique_ptr<TPlocha> FPlocha;
};

} // namespace lentor
