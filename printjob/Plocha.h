#pragma once

#include "platform/printer/PrinterSystem.h"

#include <optional>
#include <string>

namespace lentor {

// The target chosen in the save-or-mail dialog.
struct TVolbaPDF {
    std::string Soubor;
    std::string Adresar;
    bool IsMail = false;
};

// The desktop of a run: its dialogs, the system's printers and the error box, all through Qt.
// It lives in a module of its own (see TAplikace), so that a run which shows no window and
// uses no printer loads no Qt. Used from the thread that made it; makes nothing before a call.
class TPlocha {
public:
    virtual ~TPlocha() = default;

    // Makes the application for a dialog when none exists. Raises platform::UiError when no
    // display is available.
    virtual void Inicializuj() = 0;
    // Shows the dialog "Uložení PDF souboru"; none when the user cancels it.
    virtual std::optional<TVolbaPDF> UlozeniPDF() = 0;
    // The system's printers. Their first use makes the application when none exists; printing
    // needs no screen, so without a display the offscreen platform serves.
    virtual platform::PrinterSystem& Tiskarny() = 0;
    // Shows the text in the error box "Application Error". Raises platform::UiError when no
    // display is available.
    virtual void ZobrazChybu(const std::string& Text) = 0;
};

// The module's function that makes its desktop: TPlocha* (int& argc, char** argv), the caller
// owning the result; argc and argv must outlive it.
using TVytvorPlochu = TPlocha*(int& argc, char** argv);
inline constexpr const char* kVytvorPlochu = "lentor_vytvor_plochu";

} // namespace lentor
